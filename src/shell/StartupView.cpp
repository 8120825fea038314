#include "StartupView.h"

#include "QmlModule.h"
#include "core/AppFolders.h"
#include "core/PreferencesStore.h"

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
