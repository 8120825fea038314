/*
 * Turns lists of cues into JSON and back, leaving each cue's own members to GeneratedCaption.
 * Reading is all or nothing: one cue that raises ends the call, and no shorter list comes back.
 */
#include "CaptionListJson.h"

#include "AppError.h"
#include "JsonReading.h"

namespace CaptionListJson {

QList<GeneratedCaption> fromReplyObject(const OrderedJson& captions) {
    JsonReading::requireObject(captions, "the captions");
    QList<GeneratedCaption> cues;
    cues.reserve(static_cast<qsizetype>(captions.size()));
    for (const auto& [name, cue] : captions.items())
        cues.append(GeneratedCaption::fromJson(cue));
    return cues;
}

QList<GeneratedCaption> fromStoredText(const QString& text, const QString& storageKey) {
    const OrderedJson array = JsonReading::parse(text);
    if (!array.is_array())
        throw AppError(QStringLiteral("Stored captions are not a list: ") + storageKey);
    QList<GeneratedCaption> cues;
    cues.reserve(static_cast<qsizetype>(array.size()));
    for (const OrderedJson& cue : array)
        cues.append(GeneratedCaption::fromJson(cue));
    return cues;
}

QString storedText(const QList<GeneratedCaption>& cues) {
    // Starting from an explicit array makes an empty list "[]", which fromStoredText accepts; a
    // default-constructed value would dump as "null" and be refused there.
    OrderedJson array = OrderedJson::array();
    for (const GeneratedCaption& cue : cues)
        array.push_back(cue.toJson());
    return QString::fromStdString(array.dump());
}

} // namespace CaptionListJson
