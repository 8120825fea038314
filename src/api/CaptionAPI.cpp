#include "CaptionAPI.h"

#include "AppError.h"
#include "Background.h"
#include "ReplyLog.h"
#include "ReplyText.h"

#include <QCoro/QCoroFuture>

QCoro::Task<HttpReply> CaptionAPI::getCaptions(QString contentId, QString language) const {
    const QString url = captionsPath;
    const ServiceCredentials credentials = co_await getDetails();
    OrderedJson body = {{"email", credentials.email.toStdString()},
                        {"content_id", contentId.toStdString()},
                        {"subtitle_type", "b2"},
                        {"format", "json"},
                        {"key", credentials.key.toStdString()}};
    if (!language.isEmpty())
        body["language"] = language.toStdString();

    OrderedJson logged = body;
    logged.erase("key");
    Log::line(QStringLiteral("CAPTIONS REQUEST BODY => ") + Log::render(logged));
    Log::line(QStringLiteral("CAPTIONS REQUEST JSON => ") + QString::fromStdString(logged.dump()));

    HttpReply reply;
    try {
        reply = co_await postJson(url, body);
    } catch (...) {
        Log::line(QStringLiteral("CAPTIONS => ") + credentials.redact(describeCurrentError()));
        throw;
    }
    Log::line(QStringLiteral("Response headers: ") + Log::render(reply.headersAsJson()));
    auto rendering = Background::run([body = reply.body, credentials] {
        return ReplyLog::capped(ReplyText::utf8(body), body.size(), credentials);
    });
    Log::line(QStringLiteral("CAPTIONS RESPONSE BODY => ") + co_await rendering);
    co_return reply;
}
