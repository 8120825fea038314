#include "HomeFrameProbe.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <cstdio>
#include <ctime>

namespace HomeFrameProbe {

void installIfRequested(QQuickWindow* window) {
    if (!qEnvironmentVariableIsSet("VELO_PRINT_HOME_FRAME_AND_QUIT") || !window)
        return;
    // The window's "homeShown" turns true when Home replaces the splash screen.
    QObject::connect(window, SIGNAL(homeShownChanged()), window, SLOT(requestUpdate()));
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window] {
        if (!window->property("homeShown").toBool())
            return;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("home-frame-ns %lld\n",
                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace HomeFrameProbe
