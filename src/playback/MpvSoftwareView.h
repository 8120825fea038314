#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "VideoPlaybackComponent.h"

// Draws the frames a playback instance renders in software, for Qt Quick without OpenGL, turned
// by the rotation the media asks for.
class MpvSoftwareView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoPlaybackComponent* controller READ controller WRITE setController NOTIFY
                   controllerChanged)

public:
    explicit MpvSoftwareView(QQuickItem* parent = nullptr);

    VideoPlaybackComponent* controller() const { return _controller; }
    void setController(VideoPlaybackComponent* controller);

signals:
    void controllerChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    QPointer<VideoPlaybackComponent> _controller;
    QMetaObject::Connection _frameConnection;
};
