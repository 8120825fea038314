#pragma once

#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace SubtitleTiming {

// "hh:mm:ss,mmm" (fields of any length, split at every ':' and ',') to microseconds. The first
// four fields must be decimal digits; anything else does not parse.
std::optional<qint64> parseDuration(QStringView time);

} // namespace SubtitleTiming
