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

    // "mm:ss" of the minutes and seconds within the hour; negative durations read "00:00".
    Q_INVOKABLE static QString _formatDuration(qint64 milliseconds);
    // The slider thumb: 8 up to a shorter side of 360, 12 above 720, 10 between.
    Q_INVOKABLE static int calculateThumbRadius(double shortestSide);
    // The header and the captions use their large sizes from a shorter side of 600.
    Q_INVOKABLE static bool isLargeLayout(double shortestSide);
    Q_INVOKABLE static double captionFontSize(double shortestSide);
    // ResponsivePlayButton's side: a tenth of the window width, 25..50 when wider than 600,
    // else 15..30.
    Q_INVOKABLE static double playButtonSide(double windowWidth);
};
