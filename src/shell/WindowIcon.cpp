#include "WindowIcon.h"

#include "FirstFrame.h"

#include <QGuiApplication>
#include <QIcon>

namespace WindowIcon {

void setAfterFirstFrame(QQuickWindow* window) {
    FirstFrame::then(window, qApp, [] {
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/logo.png")));
    });
}

} // namespace WindowIcon
