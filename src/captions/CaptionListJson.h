#pragma once

#include "GeneratedCaption.h"

#include <QList>
#include <QString>

// The JSON forms of a list of cues: the "captions" object of the service's reply, and the array
// kept in the preferences store for the player.
namespace CaptionListJson {

// The member values of a reply's "captions" object in document order; raises on a malformed cue.
QList<GeneratedCaption> fromReplyObject(const OrderedJson& captions);

// The cues of a stored text; raises when it is not a JSON array of cues. `storageKey` names the
// entry in the error.
QList<GeneratedCaption> fromStoredText(const QString& text, const QString& storageKey);
QString storedText(const QList<GeneratedCaption>& cues);

} // namespace CaptionListJson
