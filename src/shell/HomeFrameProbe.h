#pragma once

class QQuickWindow;

// Start-up measurement for the benchmark: when VELO_PRINT_HOME_FRAME_AND_QUIT is set, the
// program prints "home-frame-ns <CLOCK_MONOTONIC nanoseconds> peak-kib <peak resident memory so
// far>" once the first frame showing Home has been presented, then quits. Without the variable it
// does nothing.
namespace HomeFrameProbe {

void installIfRequested(QQuickWindow* window);

} // namespace HomeFrameProbe
