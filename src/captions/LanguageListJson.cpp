/*
 * Reads caption languages from a service reply or from cached texts, and writes the cache texts.
 * parseReply and fromReply are separate steps, so a caller can log the rendered reply before an
 * element that cannot be converted raises.
 */
#include "LanguageListJson.h"

#include "JsonReading.h"
#include "ReplyLog.h"
#include "ReplyText.h"
#include "ServiceErrors.h"

#include <utility>

namespace LanguageListJson {

ParsedReply parseReply(const HttpReply& reply, const ServiceCredentials& credentials) {
    OrderedJson parsed = JsonReading::parse(ReplyText::byCharset(reply));
    if (!parsed.is_array())
        throw ReplyFormatError(QStringLiteral("Expected the languages reply to be a JSON array"));
    // Must come before the return below, which moves `parsed` away.
    QString rendered = ReplyLog::capped(Log::render(parsed, ReplyLog::neededLength(credentials)),
                                        reply.body.size(), credentials);
    return {std::move(parsed), std::move(rendered)};
}

QList<SubtitleLanguage> fromReply(const OrderedJson& parsed) {
    QList<SubtitleLanguage> languages;
    languages.reserve(static_cast<qsizetype>(parsed.size()));
    for (const OrderedJson& element : parsed)
        languages.append(SubtitleLanguage::fromJson(element));
    return languages;
}

// One bad text raises for the whole list, so a partial list is never returned.
QList<SubtitleLanguage> fromCache(const QStringList& texts) {
    QList<SubtitleLanguage> languages;
    for (const QString& text : texts)
        languages.append(SubtitleLanguage::fromJson(JsonReading::parse(text)));
    return languages;
}

// Each text is one language's toJson, the form fromCache parses.
QStringList cacheTexts(const QList<SubtitleLanguage>& languages) {
    QStringList texts;
    for (const SubtitleLanguage& language : languages)
        texts << QString::fromStdString(language.toJson().dump());
    return texts;
}

} // namespace LanguageListJson
