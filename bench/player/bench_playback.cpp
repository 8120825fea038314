// Opening and playing a 1080p clip in a real window (Xvfb), Velo's player screen against Debian's
// mpv in the same run: time to the first drawn frame, and the CPU used over the 30 s of playback
// that follow it (the process itself, and the X server, which does the presenting copy for mpv's
// EGL output). Xvfb offers no direct rendering, so Velo draws with Qt Quick's software renderer
// and libmpv's software render interface; with QSG_RHI_BACKEND=opengl it draws with OpenGL
// through Mesa instead. Software OpenGL cannot keep up with 1080p at 30 fps on a small machine,
// so mpv drops frames; the CPU per shown frame compares the work done for what reached the screen.
// Each round ends by leaving the playing video: the UI thread's longest stall while it goes, and
// when the clip's file is closed.
// Each round also opens the same clip with the tracks a film has (a second audio track, two
// subtitle tracks): its first frame beside the plain clip's shows what listing the tracks costs
// the opening, and its playback is measured with both subtitle tracks drawn at once, as the
// first and the second line.
//
//   bench_player_playback [clip [seconds]]   (without a clip, a 40 s 1920x1080 30 fps clip is
//                                             made with ffmpeg under /tmp/velo-bench)
#include "MpvCore.h"
#include "MpvLibrary.h"
#include "NavigationManager.h"
#include "PlayRequest.h"
#include "PlayerTracks.h"
#include "PreferencesStore.h"
#include "QmlModule.h"
#include "VideoHistoryDatabaseHelper.h"
#include "VideoPlaybackComponent.h"
#include "VideoPlayerScreenState.h"
#include "ViewsAhead.h"
#include "WindowIcon.h"
#include "support/Clip1080.h"
#include "support/ProcessCpu.h"
#include "support/ProcessMappings.h"
#include "support/StallMeter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

// The seconds of playback measured after the first frame (the second argument; 30 unless given).
int playSeconds = 30;

struct Result {
    double firstFrameMs = 0;
    double cpuSeconds = 0;
    double xCpuSeconds = 0;
    qint64 droppedFrames = -1;
    double leaveStallMs = -1;
    double fileClosedMs = -1;
    double tracksListedMs = -1;
    QString note;
};

const char* const dropCounters[] = {"frame-drop-count", "decoder-frame-drop-count"};

// The frames a running mpv dropped so far (at the output and in the decoder), asked over its IPC
// socket.
qint64 mpvDroppedFrames(const QString& socketPath) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(2000))
        return -1;
    qint64 total = 0;
    for (const char* property : dropCounters) {
        socket.write(R"({"command": ["get_property", ")" + QByteArray(property) + "\"]}\n");
        socket.waitForBytesWritten(2000);
        QByteArray line;
        while (!line.contains("\"error\"") && socket.waitForReadyRead(2000))
            line += socket.readAll();
        for (const QByteArray& reply : line.split('\n'))
            if (reply.contains("\"data\""))
                total += QJsonDocument::fromJson(reply).object().value("data").toInteger();
    }
    return total;
}

Result runMpv(const QString& clip, qint64 xPid) {
    Result result;
    const QString log = QStringLiteral("/tmp/velo-bench/mpv-bench.log");
    QFile::remove(log);
    QProcess mpv;
    mpv.start(QStringLiteral("mpv"),
              {"--no-config", "--vo=gpu", "--gpu-sw=yes", "--ao=null", "--hwdec=no",
               "--geometry=1920x1080", "--no-terminal", "--msg-time", "--msg-level=cplayer=v",
               "--log-file=" + log, "--input-ipc-server=/tmp/velo-bench/mpv.sock", clip});
    mpv.waitForStarted();
    QElapsedTimer wait;
    wait.start();
    QByteArray shown;
    while (shown.isEmpty() && wait.elapsed() < 30000) {
        QThread::msleep(20);
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.contains("first video frame after restart shown"))
                shown = line;
    }
    if (shown.isEmpty()) {
        result.note = QStringLiteral("mpv showed no frame");
        return result;
    }
    // "[   0.614][v][cplayer] first video frame ..." : seconds since mpv started.
    result.firstFrameMs = shown.mid(1, shown.indexOf(']') - 1).trimmed().toDouble() * 1000;
    const QString socket = QStringLiteral("/tmp/velo-bench/mpv.sock");
    const double cpu0 = processCpu(mpv.processId());
    const double x0 = processCpu(xPid);
    const qint64 dropped0 = mpvDroppedFrames(socket);
    QThread::sleep(playSeconds);
    result.cpuSeconds = processCpu(mpv.processId()) - cpu0;
    result.xCpuSeconds = processCpu(xPid) - x0;
    result.droppedFrames = mpvDroppedFrames(socket) - dropped0;
    mpv.kill();
    mpv.waitForFinished();
    return result;
}

// Shows the first two subtitle tracks of the open file as the first and the second line, and
// returns when both have cues, or an error.
QString showTwoLines(PlayerTracks& tracks) {
    QStringList codes;
    for (const QVariant& source : tracks.sources())
        if (source.toMap().value("kind").toString() == QLatin1String("track"))
            codes << source.toMap().value("code").toString();
    if (codes.size() < 2)
        return QStringLiteral("the clip lists %1 subtitle tracks").arg(codes.size());
    tracks.choosePrimary(codes.at(0));
    tracks.chooseSecondary(codes.at(1));
    QElapsedTimer wait;
    wait.start();
    while ((tracks.primaryCues().isEmpty() || tracks.secondaryCues().isEmpty()) &&
           wait.elapsed() < 20000)
        QTest::qWait(20);
    if (tracks.primaryCues().isEmpty() || tracks.secondaryCues().isEmpty())
        return QStringLiteral("the subtitle tracks were not read");
    return {};
}

enum class Lines { none, two };

Result runVelo(const QString& clip, qint64 xPid, Lines lines) {
    Result result;
    QQmlEngine engine;
    QmlModule::prepare(engine);
    QQmlComponent host(&engine);
    host.setData(R"(
import QtQuick
import QtQuick.Controls.Basic
import Velo
ApplicationWindow {
    width: 1920; height: 1080; visible: true
    flags: Qt.FramelessWindowHint
    StackView {
        id: stack; objectName: "stack"; anchors.fill: parent
        initialItem: ListView { model: 3; delegate: Label { text: Tr.t("app_version") } }
    }
    Connections {
        target: NavigationManager
        function onPushRequested(screen, properties) { stack.push(screen, properties, StackView.Immediate) }
        function onPopRequested() { stack.pop(StackView.Immediate) }
    }
})",
                 QUrl());
    std::unique_ptr<QObject> root(host.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        result.note = host.errorString();
        return result;
    }
    // As in the program, where the player opens from the cinema tab's list: a list of texts in
    // the interface language has been drawn, the window icon set, the player's views compiled
    // after the first frame and the media engine's library loaded after them, and the
    // preferences and the library's database opened.
    PreferencesStore::instance();
    VideoHistoryDatabaseHelper::instance();
    WindowIcon::setAfterFirstFrame(window);
    ViewsAhead::compileAfterFirstFrame(window, engine, {QmlModule::playerScreenUrl()},
                                       preloadLibmpv);
    if (!QTest::qWaitForWindowExposed(window)) {
        result.note = QStringLiteral("the window was not shown");
        return result;
    }
    QTest::qWait(500);
    QObject* stack = root->findChild<QObject*>(QStringLiteral("stack"));

    QElapsedTimer clock;
    clock.start();
    NavigationManager::instance().pushScreen(QmlModule::playerScreenUrl(),
                                             PlayRequest{.title = "1080p",
                                                         .path = clip,
                                                         .contentUrl = "local/" + clip,
                                                         .contentId = std::nullopt,
                                                         .startPosition = 0}
                                                 .screenProperties());
    VideoPlaybackComponent* player = nullptr;
    PlayerTracks* tracks = nullptr;
    bool framed = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!framed && player && player->isInitialized()) {
            framed = true;
            result.firstFrameMs = clock.nsecsElapsed() / 1e6;
        }
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    giveUp.start(30000);
    // Waits for events rather than polling, which would take a core from the engine's threads.
    while (!framed && giveUp.isActive()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!player) {
            auto* screen = qvariant_cast<QQuickItem*>(stack->property("currentItem"));
            if (auto* state = screen ? screen->findChild<VideoPlayerScreenState*>() : nullptr) {
                player = state->controller();
                tracks = state->tracks();
                QObject::connect(tracks, &PlayerTracks::sourcesChanged, tracks, [&] {
                    if (result.tracksListedMs < 0 && !tracks->sources().isEmpty())
                        result.tracksListedMs = clock.nsecsElapsed() / 1e6;
                });
            }
        }
    }
    if (!framed) {
        result.note = QStringLiteral("Velo showed no frame");
        return result;
    }
    if (lines == Lines::two) {
        while (result.tracksListedMs < 0 && clock.elapsed() < 30000)
            QTest::qWait(10);
        result.note = showTwoLines(*tracks);
        if (!result.note.isEmpty())
            return result;
    }
    const auto dropped = [&] {
        qint64 total = 0;
        for (const char* property : dropCounters)
            total += player->core()->intProperty(property, 0);
        return total;
    };
    const double cpu0 = processCpu(QCoreApplication::applicationPid());
    const double x0 = processCpu(xPid);
    const qint64 dropped0 = dropped();
    const qint64 position0 = player->position();
    QTest::qWait(playSeconds * 1000);
    result.cpuSeconds = processCpu(QCoreApplication::applicationPid()) - cpu0;
    result.xCpuSeconds = processCpu(xPid) - x0;
    result.droppedFrames = dropped() - dropped0;
    result.note =
        QStringLiteral("position advanced %1 s%2")
            .arg((player->position() - position0) / 1000.0, 0, 'f', 1)
            .arg(lines == Lines::two ? QStringLiteral(", two subtitle lines shown") : QString());

    // Leaving while it plays: the UI thread's longest stall from the pop until the file is
    // closed, and 300 ms more, so a renderer freed at a later frame is counted too.
    const StallMeter stalls;
    QElapsedTimer leaving;
    leaving.start();
    NavigationManager::instance().popScreen();
    while (fileOpenHere(clip) && leaving.elapsed() < 10000)
        QTest::qWait(1);
    result.fileClosedMs = fileOpenHere(clip) ? -1 : leaving.nsecsElapsed() / 1e6;
    QTest::qWait(300);
    result.leaveStallMs = stalls.longestMs();
    return result;
}

constexpr int clipFps = 30;

// Frames shown in the measured 30 s.
double shownFrames(const Result& result) {
    return std::max<double>(1, playSeconds * clipFps - result.droppedFrames);
}

// CPU milliseconds, process and X server together, per shown frame.
double cpuPerFrameMs(const Result& result) {
    return 1000 * (result.cpuSeconds + result.xCpuSeconds) / shownFrames(result);
}

void print(const char* name, const Result& result) {
    std::printf("%s\n      first frame %6.0f ms  CPU %5.1f %% of a core  X server %5.1f %%  "
                "dropped %4lld of %d frames  %5.1f ms CPU per shown frame  %s\n",
                name, result.firstFrameMs, 100 * result.cpuSeconds / playSeconds,
                100 * result.xCpuSeconds / playSeconds, result.droppedFrames, playSeconds * clipFps,
                cpuPerFrameMs(result), qPrintable(result.note));
    if (result.tracksListedMs >= 0)
        std::printf("      subtitle and audio tracks listed %.0f ms after the opening began\n",
                    result.tracksListedMs);
    if (result.leaveStallMs >= 0)
        std::printf("      leaving: longest UI stall %.1f ms, file closed after %.0f ms\n",
                    result.leaveStallMs, result.fileClosedMs);
}

} // namespace

int main(int argc, char* argv[]) {
    QProcess xvfb;
    xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xvfb.start(QStringLiteral("Xvfb"),
               {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1920x1080x24"});
    if (!xvfb.waitForReadyRead(20000))
        return 1;
    qputenv("DISPLAY", ":" + xvfb.readLine().trimmed());
    // A desktop session has a message bus with its services running; without a bus, each D-Bus
    // client of the player (the screen saver, the keychain) would fork dbus-launch to look for
    // one. This bus starts no services, so a keychain daemon is not launched mid-measurement.
    QTemporaryDir busDir;
    QFile busConfig(busDir.filePath(QStringLiteral("session.conf")));
    QProcess bus;
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") &&
        busConfig.open(QIODevice::WriteOnly)) {
        busConfig.write(R"(<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>
<auth>EXTERNAL</auth><policy context="default"><allow send_destination="*" eavesdrop="true"/>
<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>)");
        busConfig.close();
        bus.setStandardErrorFile(QProcess::nullDevice());
        bus.start(QStringLiteral("dbus-daemon"),
                  {"--config-file=" + busConfig.fileName(), "--nofork", "--print-address=1"});
        if (!bus.waitForReadyRead(20000))
            return 1;
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readLine().trimmed());
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("VELO_LANGUAGES_BASE_URL", "http://127.0.0.1:9");
    int status = 0;
    {
        QGuiApplication app(argc, argv);
        QGuiApplication::setOrganizationName(QStringLiteral("Korvane"));
        QGuiApplication::setApplicationName(QStringLiteral("Velo"));
        VideoPlaybackComponent::registerBackend(
            {{"platforms", QStringList{"windows", "macos", "linux"}},
             {"ao", "null"},
             {"hwdec", "no"},
             {"gpu-hwdec-interop", "no"}});
        const QString given = app.arguments().value(1);
        const QString clip = given.isEmpty() ? makeClip1080() : given;
        const QString clipWithTracks = makeClip1080WithTracks(clip);
        if (app.arguments().size() > 2)
            playSeconds = std::clamp(app.arguments().at(2).toInt(), 1, 35);
        for (const QString& file : {clip, clipWithTracks}) {
            QFile warm(file);
            warm.open(QIODevice::ReadOnly);
            while (!warm.read(1 << 20).isEmpty()) {
            }
        }
        for (int round = 1; round <= 3; ++round) {
            const Result mpv = runMpv(clip, xvfb.processId());
            const Result velo = runVelo(clip, xvfb.processId(), Lines::none);
            const Result withTracks = runVelo(clipWithTracks, xvfb.processId(), Lines::two);
            std::printf("round %d\n", round);
            print("mpv", mpv);
            print("Velo", velo);
            print("Velo, the clip with tracks", withTracks);
            if (withTracks.firstFrameMs > 0 && velo.firstFrameMs > 0)
                std::printf("with tracks/plain: first frame %.2fx (%+.0f ms)\n",
                            withTracks.firstFrameMs / velo.firstFrameMs,
                            withTracks.firstFrameMs - velo.firstFrameMs);
            if (mpv.cpuSeconds <= 0 || velo.firstFrameMs <= 0) {
                status = 1;
                continue;
            }
            std::printf("Velo/mpv: first frame %.2fx, CPU with X server %.2fx, CPU per shown "
                        "frame %.2fx\n",
                        velo.firstFrameMs / mpv.firstFrameMs,
                        (velo.cpuSeconds + velo.xCpuSeconds) / (mpv.cpuSeconds + mpv.xCpuSeconds),
                        cpuPerFrameMs(velo) / cpuPerFrameMs(mpv));
        }
    }
    bus.terminate();
    bus.waitForFinished();
    xvfb.terminate();
    xvfb.waitForFinished();
    return status;
}
