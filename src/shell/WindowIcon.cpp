#include "WindowIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQuickWindow>

namespace WindowIcon {

void setAfterFirstFrame(QQuickWindow* window) {
    // Queued: the frame is swapped on the render thread; the icon is set on this one.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, qApp,
        [] { QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/logo.png"))); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace WindowIcon
