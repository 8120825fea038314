#include "FirstFrame.h"

#include <QQuickWindow>

namespace FirstFrame {

void then(QQuickWindow* window, QObject* context, std::function<void()> work) {
    // Queued: the frame is swapped on the render thread.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, context, std::move(work),
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace FirstFrame
