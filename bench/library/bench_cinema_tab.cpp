// The cinema page over a library of 10,000 entries with 200 distinct 640x360 JPEG thumbnails:
// the time from VideoLoaded to the first frame that shows it, then a scroll through the whole
// list (a fixed step per frame) with each frame's work (from the step to the frame on screen),
// and the resident memory along the way. Figures on standard error.
//
// With --floor the page is replaced by a list of as many plain rounded rectangles of the same
// height: what scrolling costs the machine's renderer before any of our content is drawn.
//
// The window draws with the renderer Velo picks for the display: under Xvfb, which offers no
// direct rendering, Qt Quick's software renderer; QSG_RHI_BACKEND=opengl measures OpenGL instead.
//
//   xvfb-run -a build/release/bench/bench_cinema_tab [--floor] > /dev/null

#include "QmlModule.h"
#include "SampleLibrary.h"
#include "TextureAtlasSize.h"
#include "VideoPlaybackComponent.h"
#include "support/BenchHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

constexpr int entries = 10000;
constexpr int pictures = 200;
constexpr qreal stepPixels = 300;
// One frame at 60 Hz.
constexpr double frameBudgetMs = 16.0;

double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

QStringList makeThumbnails(const QString& folder) {
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < pictures; ++i) {
        QImage image(640, 360, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 360 / pictures, 160, 200));
        QPainter painter(&image);
        painter.setPen(Qt::white);
        painter.setFont(QFont(QStringLiteral("Sans"), 48));
        painter.drawText(image.rect(), Qt::AlignCenter, QString::number(i));
        painter.end();
        const QString file = folder + QStringLiteral("/thumb_%1.jpg").arg(i);
        image.save(file, "JPG", 85);
        files.append(file);
    }
    return files;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

} // namespace

int main(int argc, char** argv) {
    const BenchHome home;
    const bool floorOnly = argc > 1 && qstrcmp(argv[1], "--floor") == 0;
    qputenv("QSG_RENDER_LOOP", "basic");
    // Without a display's vertical sync, Qt waits 5 ms after each update request before it draws;
    // that wait is idle time, not a frame's work, so it is left out of what is timed here.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    TextureAtlasSize::applyDefault();
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Korvane"));
    QGuiApplication::setApplicationName(QStringLiteral("Velo"));
    VideoPlaybackComponent::registerBackend(
        {{QStringLiteral("platforms"),
          QStringList{QStringLiteral("windows"), QStringLiteral("macos"),
                      QStringLiteral("linux")}}});

    VideoBloc& bloc = VideoBloc::instance();
    bloc.add(LoadVideos{});
    SampleLibrary::waitForLoaded(bloc);
    const QString appFolder = home.path() + QStringLiteral("/Documents/Korvane/Velo");
    SampleLibrary::fill(appFolder + QStringLiteral("/video_history.db"), 0, entries,
                        makeThumbnails(appFolder + QStringLiteral("/thumbs")));

    QQmlEngine engine;
    QmlModule::prepare(engine);
    QQmlComponent host(&engine);
    host.setData(R"(
import QtQuick
import QtQuick.Controls.Basic
import Velo
ApplicationWindow {
    width: 800; height: 700; visible: true
    color: Theme.palette.bgColor
    Binding { target: ScreenScale; property: "windowWidth"; value: width }
    Binding { target: ScreenScale; property: "windowHeight"; value: height }
    CinemaTab { anchors.fill: parent; isVisible: true }
}
)",
                 QUrl());
    if (floorOnly)
        host.setData(R"(
import QtQuick
Window {
    width: 800; height: 700; visible: true; color: "#222222"
    ListView {
        objectName: "cinemaList"
        anchors.fill: parent; anchors.margins: 16; spacing: 16; reuseItems: true
        model: 10000
        delegate: Rectangle { width: ListView.view.width; height: 84; radius: 12; color: "#333333" }
    }
}
)",
                     QUrl());

    QElapsedTimer clock;
    clock.start();
    // The floor has no library to wait for.
    qint64 loadedAt = floorOnly ? 0 : -1;
    qint64 firstFrameAfterLoad = -1;
    QObject::connect(&bloc, &VideoBloc::stateChanged, &app, [&] {
        if (bloc.kind() == VideoBloc::StateKind::Loaded && loadedAt < 0)
            loadedAt = clock.nsecsElapsed();
    });
    const double memoryBefore = residentMiB();
    std::unique_ptr<QObject> root(host.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(host.errorString()));
        return 1;
    }
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    auto* list = root->findChild<QQuickItem*>(QStringLiteral("cinemaList"));

    std::vector<double> frameWork;
    std::vector<double> frameInterval;
    double peakMiB = 0;
    qint64 stepAt = -1;
    qint64 lastFrame = -1;
    bool scrolling = false;
    QEventLoop done;

    auto step = [&] {
        const qreal end = list->property("contentHeight").toReal() - list->height() +
                          list->property("originY").toReal();
        const qreal next = list->property("contentY").toReal() + stepPixels;
        if (next > end) {
            done.quit();
            return;
        }
        stepAt = clock.nsecsElapsed();
        list->setProperty("contentY", next);
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (loadedAt >= 0 && firstFrameAfterLoad < 0 &&
            list->property("count").toInt() == entries) {
            firstFrameAfterLoad = now;
            // Let the first thumbnails arrive, then scroll.
            QTimer::singleShot(500, &app, [&] {
                scrolling = true;
                lastFrame = -1;
                step();
            });
            return;
        }
        if (!scrolling)
            return;
        if (stepAt >= 0)
            frameWork.push_back((now - stepAt) / 1e6);
        if (lastFrame >= 0)
            frameInterval.push_back((now - lastFrame) / 1e6);
        lastFrame = now;
        if (frameWork.size() % 100 == 0)
            peakMiB = std::max(peakMiB, residentMiB());
        stepAt = -1;
        QTimer::singleShot(0, &app, step);
    });
    done.exec();
    peakMiB = std::max(peakMiB, residentMiB());

    std::fprintf(
        stderr, "%s: %d entries, %d distinct thumbnails, window 800x700, step %.0f px, %s\n",
        floorOnly ? "floor (plain rectangles)" : "cinema page", entries, pictures, stepPixels,
        window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
            ? "software renderer"
            : "OpenGL");
    if (!floorOnly)
        std::fprintf(stderr,
                     "VideoLoaded -> first frame showing it: %.1f ms (page created -> "
                     "VideoLoaded: %.1f ms)\n",
                     (firstFrameAfterLoad - loadedAt) / 1e6, loadedAt / 1e6);
    std::fprintf(
        stderr,
        "scroll through %zu frames: work per frame median %.2f ms  p99 %.2f ms  max "
        "%.2f ms  over %.0f ms: %lld;  frame interval median %.2f ms  max %.2f ms\n",
        frameWork.size(), percentile(frameWork, 0.5), percentile(frameWork, 0.99),
        *std::max_element(frameWork.begin(), frameWork.end()), frameBudgetMs,
        static_cast<long long>(std::count_if(frameWork.begin(), frameWork.end(),
                                             [](double ms) { return ms > frameBudgetMs; })),
        percentile(frameInterval, 0.5),
        *std::max_element(frameInterval.begin(), frameInterval.end()));
    // Where the slow frames fall tells a warm-up (the first frames, while the view still builds
    // rows it will reuse later) from a cost that comes back.
    std::fprintf(stderr, "frames over %.0f ms (number: ms):", frameBudgetMs);
    for (size_t frame = 0; frame < frameWork.size(); ++frame)
        if (frameWork[frame] > frameBudgetMs)
            std::fprintf(stderr, " %zu: %.1f", frame, frameWork[frame]);
    std::fprintf(stderr, "\n");
    std::fprintf(stderr,
                 "resident memory: before the page %.0f MiB, peak while scrolling %.0f MiB, "
                 "after %.0f MiB\n",
                 memoryBefore, peakMiB, residentMiB());
    return 0;
}
