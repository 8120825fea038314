#include "ExternalFiles.h"
#include "FirstFrame.h"
#include "HomeFrameProbe.h"
#include "LeftoverTempFiles.h"
#include "MyHttpOverrides.h"
#include "QmlModule.h"
#include "SingleInstance.h"
#include "StartupView.h"
#include "TextureAtlasSize.h"
#include "VideoPlaybackComponent.h"
#include "ViewsAhead.h"
#include "WindowIcon.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <clocale>
#include <cstdio>
#include <sqlite3.h>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

// Qt aborts when it cannot reach a display; say what is missing instead.
bool displayAvailable() {
#if defined(Q_OS_LINUX)
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char* argv[]) {
    // Staged files older than this are leftovers of an earlier run, never of a job of this one.
    const QDateTime startedAt = QDateTime::currentDateTime();
    if (!displayAvailable()) {
        std::fprintf(stderr, "Velo needs a graphical display, and none is available (DISPLAY and "
                             "WAYLAND_DISPLAY are unset).\n");
        return 1;
    }

    TextureAtlasSize::applyDefault();
    // The toolkit's binding to the platform comes first: everything after may use its services.
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Korvane"));
    QGuiApplication::setApplicationName(QStringLiteral("Velo"));
    // libmpv parses numbers with the C locale.
    std::setlocale(LC_NUMERIC, "C");
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // One window per user: a running one takes this start's files, and this process ends.
    const QStringList files =
        ExternalFiles::pathsFromArguments(QGuiApplication::arguments(), QDir::currentPath());
    SingleInstance singleInstance;
    if (singleInstance.handOver(files))
        return 0;
    singleInstance.listen();
    QObject::connect(&singleInstance, &SingleInstance::filesReceived, &ExternalFiles::instance(),
                     &ExternalFiles::openHandedOver);
    ExternalFiles::instance().open(files);

    // The video backend is registered before the first window: it picks Qt Quick's graphics API.
    const QVariantMap videoBackendOptions{
        {QStringLiteral("platforms"),
         QStringList{QStringLiteral("windows"), QStringLiteral("macos"), QStringLiteral("linux")}}};
    VideoPlaybackComponent::registerBackend(videoBackendOptions);

    if (sqlite3_initialize() != SQLITE_OK) {
        std::fprintf(stderr, "The SQLite engine could not be initialised.\n");
        return 1;
    }

    // A desktop window turns with the screen by itself: there is no orientation to request.

    QQmlApplicationEngine engine;

    // Every HTTP request of the process, the views' network images included, gets its client here.
    MyHttpOverrides::install(&engine);

    // The application-wide stores are QML singletons, created on their first lookup; the root
    // view Main.qml is the application frame.
    QmlModule::prepare(engine);
    StartupView::load(engine);
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    WindowIcon::setAfterFirstFrame(window);
    ViewsAhead::compileAfterFirstFrame(window, engine, {QmlModule::playerScreenUrl()});
    HomeFrameProbe::installIfRequested(window);
    FirstFrame::then(window, qApp,
                     [startedAt] { LeftoverTempFiles::removeFromAppFolder(startedAt); });
    return QGuiApplication::exec();
}
