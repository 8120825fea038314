/*
 * Shows the controller's software frames as one textured scene graph node. Each
 * softwareFrameChanged signal schedules an update(), and Qt then calls updatePaintNode(), which
 * takes the current frame, makes a texture of it and places it, turned, in the item.
 */
#include "MpvSoftwareView.h"

#include "VideoPlaybackComponent.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTransformNode>

MpvSoftwareView::MpvSoftwareView(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

void MpvSoftwareView::setController(VideoPlaybackComponent* controller) {
    if (_controller == controller)
        return;
    // The old controller's frames must no longer repaint this item; on the first call the
    // connection is empty and nothing happens.
    disconnect(_frameConnection);
    _controller = controller;
    if (controller) {
        controller->attachSoftwareView();
        _frameConnection = connect(controller, &VideoPlaybackComponent::softwareFrameChanged, this,
                                   &QQuickItem::update);
    }
    update();
    emit controllerChanged();
}

QSGNode* MpvSoftwareView::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    const QImage frame = _controller ? _controller->softwareFrame() : QImage();
    if (frame.isNull() || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    // A transform node turning one image node: the frame comes unturned from the engine.
    auto* turn = static_cast<QSGTransformNode*>(node);
    if (!turn) {
        turn = new QSGTransformNode;
        QSGImageNode* image = window()->createImageNode();
        // The node deletes its previous texture when given the next one; otherwise each frame
        // would leave one behind.
        image->setOwnsTexture(true);
        image->setFiltering(QSGTexture::Linear);
        turn->appendChildNode(image);
    }
    auto* image = static_cast<QSGImageNode*>(turn->firstChild());
    image->setTexture(window()->createTextureFromImage(frame));

    const int rotation = _controller->rotation();
    const bool quarter = rotation == 90 || rotation == 270;
    // Drawn unturned in a box of the turned sides, centred, then turned about the centre.
    const QSizeF unturned = quarter ? QSizeF(height(), width()) : size();
    // A 200x100 item with rotation 90 gets a 100x200 rectangle from (-50, -100); the turn makes it
    // 200x100 and the shift by (100, 50) fills the item.
    image->setRect(QRectF(QPointF(-unturned.width() / 2, -unturned.height() / 2), unturned));
    QMatrix4x4 matrix;
    matrix.translate(width() / 2, height() / 2);
    matrix.rotate(rotation, 0, 0, 1);
    turn->setMatrix(matrix);
    return turn;
}
