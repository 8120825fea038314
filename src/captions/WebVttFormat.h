#pragma once

#include "CaptionCue.h"
#include "GeneratedCaption.h"

#include <QList>
#include <QString>

// WebVTT (.vtt) text: read from the user's files and written for "Save captions as".
namespace WebVttFormat {

// "WEBVTT", then each cue after an empty line: "HH:MM:SS.mmm --> HH:MM:SS.mmm" and its text. The
// text is escaped ("&", "<", ">") and its empty lines dropped, since an empty line would end the
// cue. A cue whose times do not parse or that does not end after it starts cannot be written as
// WebVTT and is left out.
QString write(const QList<GeneratedCaption>& cues);

// The cues of a WebVTT text in file order; the header, NOTE, STYLE and REGION blocks, cue
// identifiers and cue settings are passed over. Tags (<c.x>, <i>, <v Name>, <00:01.000>) are
// dropped and character references decoded: the overlay draws plain text in the user's style.
QList<CaptionCue> read(QStringView text);

} // namespace WebVttFormat
