#pragma once

#include <QStringView>
#include <QtGlobal>
#include <optional>

// Cue times as subtitle files write them: "01:02:03,456" (SubRip), "01:02:03.456" or "02:03.456"
// (WebVTT), "1:02:03.45" (ASS, hundredths). Hours may have any number of digits; the fraction is a
// decimal fraction of a second, read to the millisecond.
namespace SubtitleTimestamp {

// Milliseconds, or nothing when the text is not such a time.
std::optional<qint64> parse(QStringView text);

// "HH:MM:SS.mmm", hours widened past 99 when needed.
QString formatWebVtt(qint64 milliseconds);

} // namespace SubtitleTimestamp
