#include "StartupView.h"

#include "AppFolders.h"
#include "PreferencesStore.h"
#include "QmlModule.h"

#include <QDir>
#include <QQmlApplicationEngine>

namespace StartupView {

void load(QQmlApplicationEngine& engine) {
    if (PreferencesStore::instance().isReady()) {
        engine.load(QmlModule::mainWindowUrl());
        return;
    }
    engine.setInitialProperties(
        {{QStringLiteral("folder"), QDir::toNativeSeparators(AppFolders::configFolder())}});
    engine.load(QUrl(QStringLiteral("qrc:/Velo/qml/shell/PreferencesFolderError.qml")));
}

} // namespace StartupView
