/*
 * Computes the time texts and size steps of the player chrome from plain numbers, without keeping
 * state.
 */
#include "PlayerChrome.h"

#include <algorithm>

QString PlayerChrome::_formatDuration(qint64 milliseconds, bool showHours) {
    if (milliseconds < 0)
        return showHours ? QStringLiteral("0:00:00") : QStringLiteral("00:00");
    const qint64 seconds = milliseconds / 1000;
    // 3725000 ms is 3725 s: 62 % 60 gives 2 minutes and 3725 % 60 gives 5 seconds, so "02:05",
    // then "1:02:05" with the hour.
    const QString minutesAndSeconds = QStringLiteral("%1:%2")
                                          .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                          .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (!showHours && seconds < 3600)
        return minutesAndSeconds;
    return QString::number(seconds / 3600) + QLatin1Char(':') + minutesAndSeconds;
}

QString PlayerChrome::timeText(qint64 position, qint64 duration) {
    // The length decides for both parts: 65 s into an hour reads "0:01:05 / 1:00:00".
    const bool hours = duration >= 3600 * 1000;
    return _formatDuration(position, hours) + QStringLiteral(" / ") +
           _formatDuration(duration, hours);
}

int PlayerChrome::calculateThumbRadius(double shortestSide) {
    if (shortestSide <= 360)
        return 8;
    if (shortestSide > 720)
        return 12;
    return 10;
}

bool PlayerChrome::isLargeLayout(double shortestSide) {
    return shortestSide >= 600;
}

double PlayerChrome::captionFontSize(double shortestSide) {
    return isLargeLayout(shortestSide) ? 33.0 : 18.0;
}

double PlayerChrome::playButtonSide(double windowWidth) {
    const double side = windowWidth * 0.1;
    // The limits jump at 600: a width of 600 gives 60, cut to 30, while 700 gives 70, cut to 50.
    return windowWidth > 600 ? std::clamp(side, 25.0, 50.0) : std::clamp(side, 15.0, 30.0);
}
