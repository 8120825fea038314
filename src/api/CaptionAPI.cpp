#include "CaptionAPI.h"

#include "ReplyText.h"
#include "core/AppError.h"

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
    Log::line(QStringLiteral("CAPTIONS RESPONSE BODY => ") +
              credentials.redact(ReplyText::utf8(reply.body)));
    co_return reply;
}
