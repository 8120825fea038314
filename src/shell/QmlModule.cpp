#include "QmlModule.h"

#include "AssetImageProvider.h"

#include <QQmlEngine>

namespace QmlModule {

void prepare(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QLatin1String(AssetImageProvider::id), new AssetImageProvider);
}

QUrl mainWindowUrl() {
    return QUrl(QStringLiteral("qrc:/Velo/qml/shell/Main.qml"));
}

QUrl homePageUrl() {
    return QUrl(QStringLiteral("qrc:/Velo/qml/shell/HomeTab.qml"));
}

QUrl playerScreenUrl() {
    return QUrl(QStringLiteral("qrc:/Velo/qml/player/VideoPlayerScreen.qml"));
}

} // namespace QmlModule
