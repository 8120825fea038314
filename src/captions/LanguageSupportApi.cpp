/*
 * Posts the credentials and the feature name to the languages service and turns the reply into a
 * list of languages, with the parsing handed to Background::run.
 */
#include "LanguageSupportApi.h"

#include "AppError.h"
#include "Background.h"
#include "LanguageListJson.h"

#include <QCoro/QCoroFuture>

QCoro::Task<QList<SubtitleLanguage>> LanguageSupportApi::fetchLanguagesFromApi() const {
    const QString url = languagesPath;
    const ServiceCredentials credentials = co_await getDetails();
    const OrderedJson body = {{"key", credentials.key.toStdString()},
                              {"email", credentials.email.toStdString()},
                              {"feature", "captions"}};
    const HttpReply reply = co_await postJson(url, body);
    if (reply.statusCode != 200)
        throw AppError(QStringLiteral("Failed to load languages from API"));

    // The lambda holds its own copies of the reply and the credentials, so it refers to nothing in
    // this frame.
    auto parsing = Background::run(
        [reply, credentials] { return LanguageListJson::parseReply(reply, credentials); });
    const LanguageListJson::ParsedReply parsed = co_await parsing;
    // Logged before the conversion, so a reply with an unreadable element still shows up in the
    // log.
    Log::line(QStringLiteral("API 48894 => ") + parsed.rendered);
    co_return LanguageListJson::fromReply(parsed.parsed);
}
