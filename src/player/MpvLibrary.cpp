/*
 * Loads libmpv at run time and offers its functions as one table of typed pointers. The first call
 * to libmpv() runs load(), which opens the library from a list of candidate names and then fills
 * the table by symbol name. Later calls return the same table.
 */
#include "MpvLibrary.h"

#include "PlaybackError.h"
#include "RuntimeLibrary.h"

namespace {

// The file names libmpv's releases install under, newest API first.
std::vector<RuntimeLibrary::Candidate> candidates() {
#if defined(Q_OS_WIN)
    return {{QStringLiteral("libmpv-2")}, {QStringLiteral("mpv-2")}, {QStringLiteral("mpv-1")}};
#else
    // The same base name is listed with two numbers, 2 before 1, whereas the Windows entries carry
    // the number in the name.
    return {{QStringLiteral("mpv"), 2}, {QStringLiteral("mpv"), 1}};
#endif
}

MpvLibrary load() {
    const RuntimeLibrary::Description engine{QStringLiteral("The media engine"),
                                             QStringLiteral("libmpv")};
    // Destroying the QLibrary leaves the library loaded, as engines and render contexts need.
    const std::unique_ptr<QLibrary> library =
        RuntimeLibrary::open<PlaybackError>(candidates(), engine);
    // Taking the pointer by reference as `auto&` lets one helper fill table members of different
    // function types.
    const auto resolve = [&](const char* name, auto& function) {
        RuntimeLibrary::resolve<PlaybackError>(*library, name, function, engine);
    };
    MpvLibrary mpv{};
    resolve("mpv_create", mpv.create);
    resolve("mpv_initialize", mpv.initialize);
    resolve("mpv_terminate_destroy", mpv.terminateDestroy);
    resolve("mpv_error_string", mpv.errorString);
    resolve("mpv_set_option_string", mpv.setOptionString);
    resolve("mpv_set_wakeup_callback", mpv.setWakeupCallback);
    resolve("mpv_wait_event", mpv.waitEvent);
    resolve("mpv_command_async", mpv.commandAsync);
    resolve("mpv_set_property_async", mpv.setPropertyAsync);
    resolve("mpv_set_property_string", mpv.setPropertyString);
    resolve("mpv_get_property", mpv.getProperty);
    resolve("mpv_get_property_async", mpv.getPropertyAsync);
    resolve("mpv_observe_property", mpv.observeProperty);
    resolve("mpv_render_context_create", mpv.renderContextCreate);
    resolve("mpv_render_context_free", mpv.renderContextFree);
    resolve("mpv_render_context_render", mpv.renderContextRender);
    resolve("mpv_render_context_update", mpv.renderContextUpdate);
    resolve("mpv_render_context_set_update_callback", mpv.renderContextSetUpdateCallback);
    return mpv;
}

} // namespace

const MpvLibrary& libmpv() {
    // Initialisation of a local static is thread-safe, and if load() throws, the next call tries
    // again.
    static const MpvLibrary library = load();
    return library;
}
