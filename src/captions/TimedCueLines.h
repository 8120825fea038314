#pragma once

#include "CaptionCue.h"

#include <QList>
#include <QStringView>
#include <functional>
#include <optional>

// The cue structure SubRip and WebVTT share: a timing line "start --> end [settings]", then the
// text lines up to an empty line. Read the way real files need: numbers, identifiers and header
// or comment blocks between cues are passed over, and a cue number straight after a text (no
// empty line before it) still starts the next cue.
namespace TimedCueLines {

struct Span {
    qint64 startMs = 0;
    qint64 endMs = 0;
};

// The times of a timing line, or nothing when the line is not one.
std::optional<Span> parseTiming(QStringView line);

// The cues in file order; `cleanLine` turns one line of cue text into the text to show. Cues that
// end before they start or whose text cleans away are left out.
QList<CaptionCue> read(QStringView text, const std::function<QString(QStringView)>& cleanLine);

// The lines of a text ending in "\n", "\r\n" or "\r".
QList<QStringView> splitLines(QStringView text);

} // namespace TimedCueLines
