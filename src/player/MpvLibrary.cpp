#include "MpvLibrary.h"

#include "PlaybackError.h"
#include "RuntimeLibrary.h"

namespace {

// The file names libmpv's releases install under, newest API first.
std::vector<RuntimeLibrary::Candidate> candidates() {
#if defined(Q_OS_WIN)
    return {{QStringLiteral("libmpv-2")}, {QStringLiteral("mpv-2")}, {QStringLiteral("mpv-1")}};
#else
    return {{QStringLiteral("mpv"), 2}, {QStringLiteral("mpv"), 1}};
#endif
}

template <typename Function> void resolve(QLibrary& library, const char* name, Function& function) {
    if (!RuntimeLibrary::resolve(library, name, function))
        throw PlaybackError(QStringLiteral("The media engine (%1) lacks %2")
                                .arg(library.fileName(), QString::fromLatin1(name)));
}

MpvLibrary load() {
    QStringList failures;
    // Destroying the QLibrary leaves the library loaded, as engines and render contexts need.
    const std::unique_ptr<QLibrary> library = RuntimeLibrary::openFirst(candidates(), failures);
    if (!library)
        throw PlaybackError(QStringLiteral("The media engine (libmpv) could not be loaded: ") +
                            failures.join(QStringLiteral("; ")));
    MpvLibrary mpv{};
    resolve(*library, "mpv_create", mpv.create);
    resolve(*library, "mpv_initialize", mpv.initialize);
    resolve(*library, "mpv_terminate_destroy", mpv.terminateDestroy);
    resolve(*library, "mpv_error_string", mpv.errorString);
    resolve(*library, "mpv_set_option_string", mpv.setOptionString);
    resolve(*library, "mpv_set_wakeup_callback", mpv.setWakeupCallback);
    resolve(*library, "mpv_wait_event", mpv.waitEvent);
    resolve(*library, "mpv_command_async", mpv.commandAsync);
    resolve(*library, "mpv_set_property_async", mpv.setPropertyAsync);
    resolve(*library, "mpv_set_property_string", mpv.setPropertyString);
    resolve(*library, "mpv_get_property", mpv.getProperty);
    resolve(*library, "mpv_get_property_async", mpv.getPropertyAsync);
    resolve(*library, "mpv_observe_property", mpv.observeProperty);
    resolve(*library, "mpv_render_context_create", mpv.renderContextCreate);
    resolve(*library, "mpv_render_context_free", mpv.renderContextFree);
    resolve(*library, "mpv_render_context_render", mpv.renderContextRender);
    resolve(*library, "mpv_render_context_update", mpv.renderContextUpdate);
    resolve(*library, "mpv_render_context_set_update_callback", mpv.renderContextSetUpdateCallback);
    return mpv;
}

} // namespace

const MpvLibrary& libmpv() {
    static const MpvLibrary library = load();
    return library;
}
