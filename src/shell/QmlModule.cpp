#include "QmlModule.h"

#include "AssetImageProvider.h"

#include <QQmlEngine>

namespace QmlModule {

void prepare(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QLatin1String(AssetImageProvider::id), new AssetImageProvider);
}

QUrl mainWindowUrl() {
    return QUrl(QStringLiteral("qrc:/Velo/Main.qml"));
}

QUrl homePageUrl() {
    return QUrl(QStringLiteral("qrc:/Velo/HomeTab.qml"));
}

QUrl playerScreenUrl() {
    return QUrl(QStringLiteral("qrc:/Velo/Player/VideoPlayerScreen.qml"));
}

} // namespace QmlModule
