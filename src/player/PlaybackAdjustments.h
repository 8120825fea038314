#pragma once

#include "VideoPlaybackComponent.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The volume, mute and speed changes of the player's keys, wheel and chrome: each is applied to
// the playback instance and remembered for the next sessions.
class PlaybackAdjustments : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoPlaybackComponent* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    // The speeds offered by the menu and stepped through by the keys, slowest first.
    Q_PROPERTY(QVariantList speeds READ speedList CONSTANT)

public:
    using QObject::QObject;

    VideoPlaybackComponent* controller() const { return _controller; }
    void setController(VideoPlaybackComponent* controller);
    static QVariantList speedList();

    // 0.0..1.0; sound comes back on when the volume is raised while muted.
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void changeVolume(double delta);
    Q_INVOKABLE void toggleMuted();
    Q_INVOKABLE void setSpeed(double speed);
    // Moves `steps` places along the speed list from the current speed.
    Q_INVOKABLE void changeSpeed(int steps);
    Q_INVOKABLE void resetSpeed();

signals:
    void controllerChanged();

private:
    void remember();

    QPointer<VideoPlaybackComponent> _controller;
};
