// The subtitle overlay's CPU cost during 1080p playback in a real window (Xvfb, OpenGL through
// Mesa): the player screen plays the clip with the overlay fed by the player's position reports,
// once with no captions and once with a 20-word caption that changes every second, in alternating
// rounds of the same run. Printed: CPU of the process and of the X server, in % of one core.
//
//   bench_captions_overlay_cpu [clip]   (without a clip, a 40 s 1920x1080 30 fps clip is made
//                                        with ffmpeg under /tmp/velo-bench)
#include "NavigationManager.h"
#include "PlayRequest.h"
#include "QmlModule.h"
#include "SubtitleWidget.h"
#include "VideoPlaybackComponent.h"
#include "VideoPlayerScreenState.h"
#include "support/BenchHome.h"
#include "support/Clip1080.h"
#include "support/ProcessCpu.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

constexpr int measuredSeconds = 12;
constexpr int rounds = 3;

QString timeText(qint64 ms) {
    return QStringLiteral("00:%1:%2,%3")
        .arg(ms / 60'000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// A caption for 800 ms of every second of the clip.
QList<GeneratedCaption> cues() {
    QList<GeneratedCaption> captions;
    for (int second = 0; second < 40; ++second)
        captions.append({timeText(second * 1000), timeText(second * 1000 + 800),
                         QStringLiteral("Second %1 of the clip brings a caption of twenty words "
                                        "that the overlay balances over two lines for us")
                             .arg(second)});
    return captions;
}

struct Usage {
    double process = 0;
    double xServer = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QProcess xvfb;
    xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xvfb.start(QStringLiteral("Xvfb"),
               {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1920x1080x24"});
    if (!xvfb.waitForReadyRead(20000))
        return 1;
    qputenv("DISPLAY", ":" + xvfb.readLine().trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("VELO_LANGUAGES_BASE_URL", "http://127.0.0.1:9");
    BenchHome home;
    {
        QGuiApplication app(argc, argv);
        QGuiApplication::setOrganizationName(QStringLiteral("Korvane"));
        QGuiApplication::setApplicationName(QStringLiteral("Velo"));
        VideoPlaybackComponent::registerBackend(
            {{"platforms", QStringList{"windows", "macos", "linux"}},
             {"ao", "null"},
             {"hwdec", "no"},
             {"gpu-hwdec-interop", "no"}});
        const QString clip = app.arguments().value(1, makeClip1080());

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
    StackView { id: stack; objectName: "stack"; anchors.fill: parent; initialItem: Item {} }
    Connections {
        target: NavigationManager
        function onPushRequested(screen, properties) { stack.push(screen, properties, StackView.Immediate) }
        function onPopRequested() { stack.pop(StackView.Immediate) }
    }
})",
                     QUrl());
        std::unique_ptr<QObject> root(host.create());
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        if (!window || !QTest::qWaitForWindowExposed(window)) {
            std::printf("no window: %s\n", qPrintable(host.errorString()));
            return 1;
        }
        NavigationManager::instance().pushScreen(QmlModule::playerScreenUrl(),
                                                 PlayRequest{.title = "1080p",
                                                             .path = clip,
                                                             .contentUrl = "local/" + clip,
                                                             .contentId = std::nullopt,
                                                             .startPosition = 0}
                                                     .screenProperties());
        QObject* stack = root->findChild<QObject*>(QStringLiteral("stack"));
        QQuickItem* screen = nullptr;
        VideoPlaybackComponent* player = nullptr;
        QElapsedTimer clock;
        clock.start();
        while (!(player && player->isInitialized()) && clock.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            screen = qvariant_cast<QQuickItem*>(stack->property("currentItem"));
            if (auto* state = screen ? screen->findChild<VideoPlayerScreenState*>() : nullptr)
                player = state->controller();
        }
        if (!player || !player->isInitialized()) {
            std::printf("the clip did not open\n");
            return 1;
        }

        auto* overlay = new SubtitleWidget(screen);
        overlay->setWidth(screen->width());
        overlay->setHeight(240);
        overlay->setY(screen->height() - 300);
        overlay->setFontSize(33);
        const auto follow = [player, overlay] {
            overlay->setPlaying(player->isPlaying());
            overlay->setPosition(player->position());
        };
        QObject::connect(player, &VideoPlaybackComponent::positionChanged, overlay, follow);
        QObject::connect(player, &VideoPlaybackComponent::playingChanged, overlay, follow);
        const QList<CaptionCue> captions = CaptionCue::fromCaptions(cues());

        const auto measure = [&](bool captionsOn) {
            player->seekTo(0);
            player->play();
            overlay->setCaptions(captionsOn ? captions : QList<CaptionCue>());
            QTest::qWait(1000);
            const double process0 = processCpu(QCoreApplication::applicationPid());
            const double x0 = processCpu(xvfb.processId());
            QTest::qWait(measuredSeconds * 1000);
            return Usage{100 * (processCpu(QCoreApplication::applicationPid()) - process0) /
                             measuredSeconds,
                         100 * (processCpu(xvfb.processId()) - x0) / measuredSeconds};
        };
        Usage offTotal;
        Usage onTotal;
        for (int round = 1; round <= rounds; ++round) {
            const Usage off = measure(false);
            const Usage on = measure(true);
            offTotal = {offTotal.process + off.process, offTotal.xServer + off.xServer};
            onTotal = {onTotal.process + on.process, onTotal.xServer + on.xServer};
            std::printf("round %d  captions off: process %5.1f %%  X %5.1f %%   captions on: "
                        "process %5.1f %%  X %5.1f %%\n",
                        round, off.process, off.xServer, on.process, on.xServer);
        }
        std::printf("mean added by the overlay: process %+.1f %% of a core, X server %+.1f %%\n",
                    (onTotal.process - offTotal.process) / rounds,
                    (onTotal.xServer - offTotal.xServer) / rounds);
        NavigationManager::instance().popScreen();
        QTest::qWait(500);
    }
    xvfb.terminate();
    xvfb.waitForFinished();
    return 0;
}
