/*
 * Shows the controller's software-rendered frames as a textured scene graph node. A changed frame
 * or controller schedules an update, and updatePaintNode() then reads the current frame.
 */
#include "MpvSoftwareView.h"

#include "VideoPlaybackComponent.h"

#include <QQuickWindow>
#include <QSGImageNode>

MpvSoftwareView::MpvSoftwareView(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

void MpvSoftwareView::setController(VideoPlaybackComponent* controller) {
    if (_controller == controller)
        return;
    disconnect(_frameConnection);
    _controller = controller;
    if (controller)
        _frameConnection = connect(controller, &VideoPlaybackComponent::softwareFrameChanged, this,
                                   &QQuickItem::update);
    update();
    emit controllerChanged();
}

QSGNode* MpvSoftwareView::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    const QImage frame = _controller ? _controller->softwareFrame() : QImage();
    if (frame.isNull() || width() <= 0 || height() <= 0) {
        // Returning null without deleting the node would leak it; an empty frame thus clears the
        // picture.
        delete node;
        return nullptr;
    }
    auto* image = static_cast<QSGImageNode*>(node);
    if (!image)
        image = window()->createImageNode();
    image->setTexture(window()->createTextureFromImage(frame));
    // The node frees its old texture when the next frame replaces it.
    image->setOwnsTexture(true);
    image->setFiltering(QSGTexture::Linear);
    image->setRect(boundingRect());
    return image;
}
