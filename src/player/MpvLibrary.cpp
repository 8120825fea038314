#include "MpvLibrary.h"

#include "PlaybackError.h"

#include <QLibrary>
#include <QStringList>
#include <memory>
#include <vector>

namespace {

// The file names libmpv's releases install under, newest API first.
std::vector<std::unique_ptr<QLibrary>> candidates() {
    std::vector<std::unique_ptr<QLibrary>> libraries;
#if defined(Q_OS_WIN)
    for (const char* name : {"libmpv-2", "mpv-2", "mpv-1"})
        libraries.push_back(std::make_unique<QLibrary>(QString::fromLatin1(name)));
#else
    for (int major : {2, 1})
        libraries.push_back(std::make_unique<QLibrary>(QStringLiteral("mpv"), major));
#endif
    return libraries;
}

std::unique_ptr<QLibrary> openLibmpv() {
    QStringList failures;
    for (std::unique_ptr<QLibrary>& library : candidates()) {
        if (library->load())
            return std::move(library);
        failures << library->errorString();
    }
    throw PlaybackError(QStringLiteral("The media engine (libmpv) could not be loaded: ") +
                        failures.join(QStringLiteral("; ")));
}

template <typename Function> void resolve(QLibrary& library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        throw PlaybackError(QStringLiteral("The media engine (%1) lacks %2")
                                .arg(library.fileName(), QString::fromLatin1(name)));
}

MpvLibrary load() {
    // Destroying the QLibrary leaves the library loaded, as engines and render contexts need.
    const std::unique_ptr<QLibrary> library = openLibmpv();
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
