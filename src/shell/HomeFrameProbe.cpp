#include "HomeFrameProbe.h"

#include "PeakResidentMemory.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>

namespace HomeFrameProbe {

void installIfRequested(QQuickWindow* window) {
    if (!qEnvironmentVariableIsSet("VELO_PRINT_HOME_FRAME_AND_QUIT") || !window)
        return;
    // The window's "homeShown" turns true when Home replaces the splash screen; the first frame
    // synchronised after that shows Home. Frames are synchronised and swapped on the render
    // thread, so the flags are atomic and the time is taken right at the swap.
    auto armed = std::make_shared<std::atomic<bool>>(false);
    auto homeSynchronised = std::make_shared<std::atomic<bool>>(false);
    auto printed = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(window, SIGNAL(homeShownChanged()), window, SLOT(requestUpdate()));
    QObject::connect(window, &QQuickWindow::afterAnimating, window,
                     [window, armed] { armed->store(window->property("homeShown").toBool()); });
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [armed, homeSynchronised] { homeSynchronised->store(armed->load()); },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [homeSynchronised, printed] {
            if (!homeSynchronised->load() || printed->exchange(true))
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
}

} // namespace HomeFrameProbe
