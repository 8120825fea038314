#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The measures and texts of the player chrome, for its views. Sizes are logical pixels.
class PlayerChrome : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static PlayerChrome* create(QQmlEngine*, QJSEngine*) { return new PlayerChrome; }

    // "MM:SS" below an hour, "H:MM:SS" from an hour on or when `showHours` (so a position keeps
    // the shape of its media's length); negative durations read as zero.
    Q_INVOKABLE static QString _formatDuration(qint64 milliseconds, bool showHours = false);
    // The bottom bar's "position / length"; both carry hours when the media lasts an hour or more.
    Q_INVOKABLE static QString timeText(qint64 position, qint64 duration);
    // The slider thumb: 8 up to a shorter side of 360, 12 above 720, 10 between.
    Q_INVOKABLE static int calculateThumbRadius(double shortestSide);
    // The header and the captions use their large sizes from a shorter side of 600.
    Q_INVOKABLE static bool isLargeLayout(double shortestSide);
    Q_INVOKABLE static double captionFontSize(double shortestSide);
    // ResponsivePlayButton's side: a tenth of the window width, 25..50 when wider than 600,
    // else 15..30.
    Q_INVOKABLE static double playButtonSide(double windowWidth);
};
