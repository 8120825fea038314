// The floor of the start-up benchmark: the smallest Qt Quick window program, an empty dark window.
// With --text it also draws one line of text and one rounded rectangle, which shows what drawing
// anything at all costs on the machine's renderer. With --controls it draws the same text and
// rectangle as a label and a button of Qt Quick Controls (Basic style) in an application window,
// the toolkit velo's views are built with: what the toolkit costs before any view of velo. Prints
// "home-frame-ns <CLOCK_MONOTONIC nanoseconds> peak-kib <peak resident memory so far>" once its
// first frame is presented, then quits, like velo does under VELO_PRINT_HOME_FRAME_AND_QUIT.
#include "PeakResidentMemory.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    const char* const mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "--controls") == 0)
        engine.loadData("import QtQuick\n"
                        "import QtQuick.Controls.Basic\n"
                        "ApplicationWindow { visible: true; width: 1280; height: 800;\n"
                        "  color: \"#111111\"\n"
                        "  Label { text: \"Welcome\"; color: \"white\"; font.pixelSize: 28 }\n"
                        "  Button { y: 60; width: 300; height: 60; text: \"Select\" } }\n");
    else if (std::strcmp(mode, "--text") == 0)
        engine.loadData("import QtQuick\n"
                        "Window { visible: true; width: 1280; height: 800; color: \"#111111\"\n"
                        "  Text { text: \"Welcome\"; color: \"white\"; font.pixelSize: 28 }\n"
                        "  Rectangle { y: 60; width: 300; height: 60; radius: 16;\n"
                        "              color: \"#03A9F4\" } }\n");
    else
        engine.loadData("import QtQuick\n"
                        "Window { visible: true; width: 1280; height: 800; color: \"#111111\" }\n");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    // Timed right at the swap, on the render thread, as velo does.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            static std::atomic<bool> printed(false);
            if (printed.exchange(true))
                return;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("home-frame-ns %lld peak-kib %lld\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                        PeakResidentMemory::kib());
            std::fflush(stdout);
            QMetaObject::invokeMethod(QCoreApplication::instance(),
                                      [] { QCoreApplication::exit(0); });
        },
        Qt::DirectConnection);
    return QGuiApplication::exec();
}
