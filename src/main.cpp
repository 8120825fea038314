#include "AccountKeyStore.h"
#include "CaptionIndex.h"
#include "CommandLine.h"
#include "CommandLinePaths.h"
#include "ExternalFiles.h"
#include "FirstFrame.h"
#include "HomeFrameProbe.h"
#include "LeftoverTempFiles.h"
#include "MpvLibrary.h"
#include "MyHttpOverrides.h"
#include "PreferencesStore.h"
#include "QmlModule.h"
#include "SingleInstance.h"
#include "StartupView.h"
#include "SubtitleFileIndex.h"
#include "TextureAtlasSize.h"
#include "VideoBloc.h"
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

    // --help and --version answer without a display; an unknown option is refused before any
    // window opens.
    QStringList givenArguments;
    for (int i = 0; i < argc; ++i)
        givenArguments.append(QString::fromLocal8Bit(argv[i]));
    if (const CommandLine asked = CommandLine::parse(givenArguments);
        asked.action() != CommandLine::Action::Run)
        return asked.answer();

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
    QGuiApplication::setApplicationVersion(CommandLine::version());
    // Names the installed .desktop file, so desktops match the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.korvane.Velo"));
    // libmpv parses numbers with the C locale.
    std::setlocale(LC_NUMERIC, "C");
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // One window per user: a running one takes this start's files, and this process ends.
    // Read again from the toolkit, which has taken its own options out and, on Windows, reads
    // the command line without a code page.
    const QStringList arguments = QGuiApplication::arguments();
    const QStringList files = CommandLinePaths::fromArguments(
        QStringList{arguments.first()} + CommandLine::parse(arguments).files(),
        QDir::currentPath());
    SingleInstance singleInstance;
    switch (singleInstance.start(files)) {
    case SingleInstance::Start::Run:
        break;
    case SingleInstance::Start::HandedOver:
        return 0;
    case SingleInstance::Start::Unanswered:
        std::fprintf(stderr, "Velo is already running but does not answer; nothing was opened. "
                             "Close the running Velo, or wait until it responds, and try again.\n");
        return 1;
    case SingleInstance::Start::TooManyFiles:
        std::fprintf(stderr, "Velo is already running, and these are too many files to hand to "
                             "it at once; nothing was opened. Open fewer files at a time.\n");
        return 1;
    }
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
    // A key an earlier version left in plain text goes into the keychain now, not at the next
    // save of the account card.
    if (PreferencesStore::instance().isReady())
        QCoro::connect(AccountKeyStore::moveIntoKeychain(), &app, [](const KeyChange&) {});
    StartupView::load(engine);
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    WindowIcon::setAfterFirstFrame(window);
    // The media engine's library (some 90 ms of loading and 40 MiB) is needed at the first
    // opening of a video; it loads once the player's views have compiled.
    ViewsAhead::compileAfterFirstFrame(window, engine, {QmlModule::playerScreenUrl()},
                                       preloadLibmpv);
    HomeFrameProbe::installIfRequested(window);
    FirstFrame::then(window, qApp, [startedAt] {
        LeftoverTempFiles::removeFromAppFolder(startedAt);
        // Writes before this moment wait in the index's queue and are taken in now.
        if (PreferencesStore::instance().isReady())
            CaptionIndex::instance().start();
        // The library's subtitle files change with imports, deletions and the player.
        SubtitleFileIndex::instance().sync();
        QObject::connect(&VideoBloc::instance(), &VideoBloc::stateChanged, qApp, [] {
            if (std::holds_alternative<VideoLoaded>(VideoBloc::instance().state()))
                SubtitleFileIndex::instance().sync();
        });
    });
    return QGuiApplication::exec();
}
