/*
 * Gives the controls a slider value and maximum to draw in place of the raw position and duration,
 * and takes their drag reports in return.
 */
#pragma once

#include "VideoPlaybackComponent.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The seek slider of VideoPlayerControls: follows the playback position except while the user
// drags it, and seeks once, when the drag ends.
class VideoPlayerControlsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoPlaybackComponent* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(bool dragging READ isDragging NOTIFY changed)
    // Milliseconds, within 0..sliderMaximum.
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY changed)
    Q_PROPERTY(double sliderMaximum READ sliderMaximum NOTIFY changed)

public:
    explicit VideoPlayerControlsState(QObject* parent = nullptr);

    VideoPlaybackComponent* controller() const { return _controller; }
    void setController(VideoPlaybackComponent* controller);
    bool isDragging() const { return _isDragging; }
    double sliderValue() const;
    double sliderMaximum() const;

    Q_INVOKABLE void dragStarted();
    // Marks the drag by itself, so a move reported without dragStarted() is handled as well.
    Q_INVOKABLE void dragMoved(double value);
    Q_INVOKABLE void dragEnded(double value);

signals:
    void controllerChanged();
    void changed();

private:
    void onPlaybackChanged();

    // Not owned; becomes null by itself when the controller is destroyed.
    QPointer<VideoPlaybackComponent> _controller;
    // Kept so that setController() can cut exactly these links to the previous controller.
    QMetaObject::Connection _positionObserver;
    QMetaObject::Connection _durationObserver;
    bool _isDragging = false;
    // Milliseconds, stored unclamped; sliderValue() limits it on reading, against the duration of
    // that moment.
    double _sliderValue = 0;
};
