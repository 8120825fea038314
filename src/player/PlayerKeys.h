#pragma once

#include "PlaybackAdjustments.h"
#include "VideoPlaybackComponent.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// What the player's keys do. Keys that only touch playback act on the instance here; those that
// concern the screen (play/pause with its caption bookkeeping, fullscreen, leaving, the key list)
// are signalled to it.
class PlayerKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoPlaybackComponent* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(PlaybackAdjustments* adjustments READ adjustments WRITE setAdjustments NOTIFY
                   adjustmentsChanged)

public:
    using QObject::QObject;

    VideoPlaybackComponent* controller() const { return _controller; }
    void setController(VideoPlaybackComponent* controller);
    PlaybackAdjustments* adjustments() const { return _adjustments; }
    void setAdjustments(PlaybackAdjustments* adjustments);

    // `key` is a Qt::Key, `text` the character it typed; true when the key was one of ours.
    Q_INVOKABLE bool handleKey(int key, const QString& text);

signals:
    void controllerChanged();
    void adjustmentsChanged();
    void playPauseRequested();
    void fullscreenToggleRequested();
    void escapeRequested();
    void keyListRequested();
    // G: subtitles one step earlier (-1), H: one step later (+1).
    void subtitleDelayRequested(int steps);

private:
    bool handlePlaybackKey(int key);
    void seekBy(qint64 milliseconds);

    QPointer<VideoPlaybackComponent> _controller;
    QPointer<PlaybackAdjustments> _adjustments;
};
