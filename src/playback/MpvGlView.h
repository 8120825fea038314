#pragma once

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class MpvCore;
class QueuedNotifier;
#include "VideoPlaybackComponent.h"

// Draws a playback instance with mpv's OpenGL render API when Qt Quick renders with OpenGL.
// The render context is created on the render thread and freed there, before the core goes.
class MpvGlView : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoPlaybackComponent* controller READ controller WRITE setController NOTIFY
                   controllerChanged)

public:
    explicit MpvGlView(QQuickItem* parent = nullptr);
    ~MpvGlView() override;

    VideoPlaybackComponent* controller() const { return _controller; }
    void setController(VideoPlaybackComponent* controller);

    Renderer* createRenderer() const override;

    // Read by the renderer while the UI thread waits in the scene graph's synchronization.
    std::shared_ptr<MpvCore> core() const { return _core; }
    std::shared_ptr<QueuedNotifier> updateNotifier() const { return _updateNotifier; }
    std::shared_ptr<QueuedNotifier> createdNotifier() const { return _createdNotifier; }
    std::shared_ptr<QueuedNotifier> failedNotifier() const { return _failedNotifier; }
    void setFailure(const QString& error) { _failure = error; }

signals:
    void controllerChanged();

private:
    QPointer<VideoPlaybackComponent> _controller;
    std::shared_ptr<MpvCore> _core;
    std::shared_ptr<QueuedNotifier> _updateNotifier;
    std::shared_ptr<QueuedNotifier> _createdNotifier;
    std::shared_ptr<QueuedNotifier> _failedNotifier;
    QString _failure;
};
