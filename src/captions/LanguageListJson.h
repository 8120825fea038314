#pragma once

#include "HttpReply.h"
#include "ServiceCredentials.h"
#include "SubtitleLanguage.h"

#include <QList>
#include <QStringList>

// The JSON forms of the caption languages: the languages service's reply, and the cache in the
// preferences store (one JSON object text per language).
namespace LanguageListJson {

struct ParsedReply {
    // A JSON array.
    OrderedJson parsed;
    // Its capped, redacted log text.
    QString rendered;
};

// The body of a 200 reply in the charset it names; raises when it is not a JSON array.
ParsedReply parseReply(const HttpReply& reply, const ServiceCredentials& credentials);
// The languages of a parsed reply in its order; raises on an element that is not a language.
QList<SubtitleLanguage> fromReply(const OrderedJson& parsed);

// Raises on a text that is not a language's JSON object.
QList<SubtitleLanguage> fromCache(const QStringList& texts);
QStringList cacheTexts(const QList<SubtitleLanguage>& languages);

} // namespace LanguageListJson
