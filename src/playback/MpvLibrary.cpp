/*
 * Finds libmpv at run time and fills one table of function pointers that libmpv() hands out.
 * load() runs inside that function's static initializer, so the first caller does the work and
 * callers arriving meanwhile wait for it; preloadLibmpv() lets a pool thread be that first caller.
 */
#include "MpvLibrary.h"

#include "PlaybackError.h"
#include "RuntimeLibrary.h"

#include <QThreadPool>

namespace {

// The file names libmpv's releases install under, newest API first.
std::vector<RuntimeLibrary::Candidate> candidates() {
#if defined(Q_OS_WIN)
    return {{QStringLiteral("libmpv-2")}, {QStringLiteral("mpv-2")}, {QStringLiteral("mpv-1")}};
#else
    // The version is a separate number here, while on Windows it is part of the file name.
    return {{QStringLiteral("mpv"), 2}, {QStringLiteral("mpv"), 1}};
#endif
}

MpvLibrary load() {
    // Destroying the QLibrary leaves the library loaded, as engines and render contexts need.
    const RuntimeLibrary::Opened<PlaybackError> library(
        candidates(), {QStringLiteral("The media engine"), QStringLiteral("libmpv")});
    // Each pair below has to name the same function: the field gives the pointer its type, and a
    // swapped name would be called with the wrong signature.
    MpvLibrary mpv{};
    library.resolve("mpv_create", mpv.create);
    library.resolve("mpv_initialize", mpv.initialize);
    library.resolve("mpv_terminate_destroy", mpv.terminateDestroy);
    library.resolve("mpv_error_string", mpv.errorString);
    library.resolve("mpv_set_option_string", mpv.setOptionString);
    library.resolve("mpv_set_wakeup_callback", mpv.setWakeupCallback);
    library.resolve("mpv_wait_event", mpv.waitEvent);
    library.resolve("mpv_command_async", mpv.commandAsync);
    library.resolve("mpv_set_property_async", mpv.setPropertyAsync);
    library.resolve("mpv_set_property_string", mpv.setPropertyString);
    library.resolve("mpv_get_property", mpv.getProperty);
    library.resolve("mpv_get_property_async", mpv.getPropertyAsync);
    library.resolve("mpv_observe_property", mpv.observeProperty);
    library.resolve("mpv_unobserve_property", mpv.unobserveProperty);
    library.resolve("mpv_render_context_create", mpv.renderContextCreate);
    library.resolve("mpv_render_context_free", mpv.renderContextFree);
    library.resolve("mpv_render_context_render", mpv.renderContextRender);
    library.resolve("mpv_render_context_update", mpv.renderContextUpdate);
    library.resolve("mpv_render_context_set_update_callback", mpv.renderContextSetUpdateCallback);
    return mpv;
}

} // namespace

const MpvLibrary& libmpv() {
    // A throw from load() leaves the static uninitialized, so the next call runs load() again.
    static const MpvLibrary library = load();
    return library;
}

void preloadLibmpv() {
    QThreadPool::globalInstance()->start([] {
        // An exception leaving a pool task would end the program.
        try {
            libmpv();
        } catch (const PlaybackError&) {
            // Thrown again, and reported, by the call that needs the library.
        }
    });
}
