#include "QmlModule.h"

#include <QQmlEngine>

namespace QmlModule {

void addImportPath(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
}

QUrl mainWindowUrl() {
    return QUrl(QStringLiteral("qrc:/Velo/qml/shell/Main.qml"));
}

QUrl homePageUrl() {
    return QUrl(QStringLiteral("qrc:/Velo/qml/shell/HomeTab.qml"));
}

} // namespace QmlModule
