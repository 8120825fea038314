/*
 * Converts cue times between text and milliseconds. parse cuts the text at the first '.' or ',',
 * reads the fraction on its right and the colon-separated clock on its left, and gives nothing if
 * any part is malformed.
 */
#include "SubtitleTimestamp.h"

#include <QString>

namespace {

// Nine digits keep every sum below the range of qint64.
constexpr qsizetype maxDigits = 9;

// Digits only: a sign, a blank or an empty field fails.
std::optional<qint64> parseNumber(QStringView digits) {
    if (digits.isEmpty() || digits.size() > maxDigits)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Any number of digits; those past the millisecond are dropped.
std::optional<qint64> parseFraction(QStringView digits) {
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // Missing places count as zeros, so "45" gives 4, 45, then 450 ms, and "4567" gives 456.
    qint64 milliseconds = 0;
    for (qsizetype i = 0; i < 3; ++i)
        milliseconds = milliseconds * 10 + (i < digits.size() ? digits[i].unicode() - u'0' : 0);
    return milliseconds;
}

} // namespace

namespace SubtitleTimestamp {

// Minutes and seconds are not held below 60: "00:90" reads as 90000 ms. At least one colon is
// required, and a separator with nothing after it fails.
std::optional<qint64> parse(QStringView text) {
    qsizetype fractionStart = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'.' || text[i] == u',') {
            fractionStart = i;
            break;
        }
    }
    qint64 milliseconds = 0;
    if (fractionStart < text.size()) {
        const std::optional<qint64> fraction = parseFraction(text.sliced(fractionStart + 1));
        if (!fraction)
            return std::nullopt;
        milliseconds = *fraction;
    }
    const QStringView clock = text.first(fractionStart);
    const qsizetype lastColon = clock.lastIndexOf(u':');
    if (lastColon < 0)
        return std::nullopt;
    // Stays -1 when there are no hours, which makes the minutes slice below start at 0. For
    // "02:03.456" lastColon is 2, so the slice is 2 - (-1) - 1 = 2 characters, "02", and the
    // result is 123456.
    const qsizetype firstColon = clock.first(lastColon).lastIndexOf(u':');
    if (firstColon >= 0 && clock.first(firstColon).contains(u':'))
        return std::nullopt;
    const std::optional<qint64> seconds = parseNumber(clock.sliced(lastColon + 1));
    const std::optional<qint64> minutes =
        parseNumber(clock.sliced(firstColon + 1, lastColon - firstColon - 1));
    const std::optional<qint64> hours =
        firstColon < 0 ? std::optional<qint64>(0) : parseNumber(clock.first(firstColon));
    if (!seconds || !minutes || !hours)
        return std::nullopt;
    return ((*hours * 60 + *minutes) * 60 + *seconds) * 1000 + milliseconds;
}

// Expects a time of zero or more, since a negative one would leave a sign in every remainder.
// 3723004 gives "01:02:03.004".
QString formatWebVtt(qint64 milliseconds) {
    const qint64 hours = milliseconds / 3'600'000;
    const qint64 minutes = milliseconds / 60'000 % 60;
    const qint64 seconds = milliseconds / 1000 % 60;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(milliseconds % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace SubtitleTimestamp
