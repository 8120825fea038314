#include "LanguageSupportApi.h"

#include "AppError.h"
#include "Background.h"
#include "JsonReading.h"
#include "ReplyLog.h"
#include "ReplyText.h"
#include "ServiceErrors.h"

#include <QCoro/QCoroFuture>
#include <utility>

QCoro::Task<QList<SubtitleLanguage>> LanguageSupportApi::fetchLanguagesFromApi() const {
    const QString url = languagesPath;
    const ServiceCredentials credentials = co_await getDetails();
    const OrderedJson body = {{"key", credentials.key.toStdString()},
                              {"email", credentials.email.toStdString()},
                              {"feature", "captions"}};
    const HttpReply reply = co_await postJson(url, body);
    if (reply.statusCode != 200)
        throw AppError(QStringLiteral("Failed to load languages from API"));

    auto parsing = Background::run([reply, credentials] {
        OrderedJson parsed = JsonReading::parse(ReplyText::byCharset(reply));
        if (!parsed.is_array())
            throw ReplyFormatError(
                QStringLiteral("Expected the languages reply to be a JSON array"));
        QString rendered =
            ReplyLog::capped(Log::render(parsed, ReplyLog::neededLength(credentials)),
                             reply.body.size(), credentials);
        return std::make_pair(std::move(parsed), std::move(rendered));
    });
    const auto [parsed, rendered] = co_await parsing;
    Log::line(QStringLiteral("API 48894 => ") + rendered);
    QList<SubtitleLanguage> languages;
    languages.reserve(static_cast<qsizetype>(parsed.size()));
    for (const OrderedJson& element : parsed)
        languages.append(SubtitleLanguage::fromJson(element));
    co_return languages;
}
