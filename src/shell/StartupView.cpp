#include "StartupView.h"

#include "FirstFrameWarmUp.h"
#include "PreferencesStore.h"
#include "QmlModule.h"
#include "SnackBarHelper.h"
#include "Timing.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>

namespace StartupView {

void load(QQmlApplicationEngine& engine) {
    if (PreferencesStore::instance().isReady()) {
        // The window's views compile first, on the engine's loader thread, while this thread
        // prepares what their first frame needs. The home page's views then compile there while
        // this thread creates the window, which loads the graphics driver; Home asks for them
        // right after.
        const QQmlComponent mainWindowAhead(&engine, QmlModule::mainWindowUrl(),
                                            QQmlComponent::Asynchronous);
        FirstFrameWarmUp::whileViewsCompile(engine);
        const QQmlComponent mainWindow(&engine, QmlModule::mainWindowUrl());
        const QQmlComponent homePage(&engine, QmlModule::homePageUrl(),
                                     QQmlComponent::Asynchronous);
        engine.load(QmlModule::mainWindowUrl());
        const QString notice = PreferencesStore::instance().startNotice();
        if (!notice.isEmpty())
            SnackBarHelper::instance().showCustomSnackBar(QStringLiteral("error"), notice,
                                                          Timing::current().loadErrorSnackBar);
        return;
    }
    engine.setInitialProperties(
        {{QStringLiteral("message"), PreferencesStore::instance().failureMessage()}});
    engine.load(QUrl(QStringLiteral("qrc:/Velo/Shell/PreferencesFolderError.qml")));
}

} // namespace StartupView
