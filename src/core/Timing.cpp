#include "Timing.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>

namespace {

Timing scaled(double divisor) {
    Timing timing;
    if (divisor <= 1.0)
        return timing;
    int* fields[] = {&timing.tabAnimation,
                     &timing.themeAnimation,
                     &timing.chromeHide,
                     &timing.chromeFade,
                     &timing.captionPollFast,
                     &timing.captionPollSlow,
                     &timing.progressFastTick,
                     &timing.progressSlowTick,
                     &timing.revisionBanner,
                     &timing.scrollbarHide,
                     &timing.speedSample,
                     &timing.snackBar,
                     &timing.toast,
                     &timing.linkSnackBar,
                     &timing.loadErrorSnackBar,
                     &timing.importSnackBar,
                     &timing.playbackNotify,
                     &timing.transferStall,
                     &timing.databaseBusyWait};
    for (int* field : fields)
        *field = std::max(1, static_cast<int>(*field / divisor));
    return timing;
}

Timing& instance() {
    static Timing timing = scaled(qEnvironmentVariable("VELO_TIME_SCALE").toDouble());
    return timing;
}

} // namespace

const Timing& Timing::current() {
    return instance();
}

void Timing::setScale(double divisor) {
    instance() = scaled(divisor);
}
