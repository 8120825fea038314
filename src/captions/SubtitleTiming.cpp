/*
 * Reads a four-field cue time into microseconds, adding up one field per unit and refusing any
 * value that would overflow.
 */
#include "SubtitleTiming.h"

#include <array>
#include <limits>

namespace SubtitleTiming {

namespace {

std::optional<qint64> parseField(QStringView field) {
    if (field.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : field) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Leaves room for the multiplication and for a digit up to 9.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

// The last field is a count of milliseconds, not a decimal fraction: "00:00:01,5" gives 1005000.
// Text after a fourth separator is ignored.
std::optional<qint64> parseDuration(QStringView time) {
    constexpr std::array<qint64, 4> unitMicros{3'600'000'000, 60'000'000, 1'000'000, 1'000};
    qint64 total = 0;
    qsizetype fieldStart = 0;
    for (const qint64 unit : unitMicros) {
        qsizetype fieldEnd = fieldStart;
        while (fieldEnd < time.size() && time[fieldEnd] != u':' && time[fieldEnd] != u',')
            ++fieldEnd;
        const std::optional<qint64> value =
            parseField(time.sliced(fieldStart, fieldEnd - fieldStart));
        if (!value || *value > (std::numeric_limits<qint64>::max() - total) / unit)
            return std::nullopt;
        total += *value * unit;
        // Each field but the last needs a separator after it; without this check the next slice
        // would start past the end.
        if (unit != unitMicros.back() && fieldEnd == time.size())
            return std::nullopt;
        fieldStart = fieldEnd + 1;
    }
    return total;
}

} // namespace SubtitleTiming
