#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

// The libmpv functions the player calls, resolved at run time. libmpv pulls in some 250 shared
// libraries and tens of MiB; loading it when the first player opens, not at start, keeps the
// window's start-up close to an empty window's.
struct MpvLibrary {
    decltype(&::mpv_create) create;
    decltype(&::mpv_initialize) initialize;
    decltype(&::mpv_terminate_destroy) terminateDestroy;
    decltype(&::mpv_error_string) errorString;
    decltype(&::mpv_set_option_string) setOptionString;
    decltype(&::mpv_set_wakeup_callback) setWakeupCallback;
    decltype(&::mpv_wait_event) waitEvent;
    decltype(&::mpv_command_async) commandAsync;
    decltype(&::mpv_set_property_async) setPropertyAsync;
    decltype(&::mpv_set_property_string) setPropertyString;
    decltype(&::mpv_get_property) getProperty;
    decltype(&::mpv_get_property_async) getPropertyAsync;
    decltype(&::mpv_observe_property) observeProperty;
    decltype(&::mpv_unobserve_property) unobserveProperty;
    decltype(&::mpv_render_context_create) renderContextCreate;
    decltype(&::mpv_render_context_free) renderContextFree;
    decltype(&::mpv_render_context_render) renderContextRender;
    decltype(&::mpv_render_context_update) renderContextUpdate;
    decltype(&::mpv_render_context_set_update_callback) renderContextSetUpdateCallback;
};

// Loads libmpv on the first call (any thread); later calls return the same table. Throws
// PlaybackError naming the reason when libmpv or one of its functions cannot be found, and tries
// again on the next call.
const MpvLibrary& libmpv();

// Starts loading libmpv on a worker thread, so that a player screen being built does not wait for
// its libraries on the UI thread. A failure is not reported here: the next libmpv() call tries
// again and throws it.
void preloadLibmpv();
