#include "StartupView.h"

#include "AppFolders.h"
#include "PreferencesStore.h"
#include "QmlModule.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>

namespace StartupView {

void load(QQmlApplicationEngine& engine) {
    if (PreferencesStore::instance().isReady()) {
        // The window's views compile first. The home page's views then compile on the engine's
        // loader thread while this thread creates the window, which loads the graphics driver;
        // Home asks for them right after.
        const QQmlComponent mainWindow(&engine, QmlModule::mainWindowUrl());
        const QQmlComponent homePage(&engine, QmlModule::homePageUrl(),
                                     QQmlComponent::Asynchronous);
        engine.load(QmlModule::mainWindowUrl());
        return;
    }
    engine.setInitialProperties(
        {{QStringLiteral("folder"), QDir::toNativeSeparators(AppFolders::configFolder())}});
    engine.load(QUrl(QStringLiteral("qrc:/Velo/Shell/PreferencesFolderError.qml")));
}

} // namespace StartupView
