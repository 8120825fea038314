#pragma once

#include "MpvCore.h"
#include "MpvSoftwareRenderer.h"

#include <memory>

// Lets go of an engine off the UI thread. Freeing a render context while a video plays waits for
// the engine's video thread, and destroying the core waits for its file to close; neither may
// freeze the window. The frames the engine hands over meanwhile are drawn (tiny, unseen): its
// video output would otherwise wait 200 ms for each, and the file would close that much later.
namespace EngineRelease {

// Frees `renderer` (may be null), then drops `core`, which ends the engine unless a view's
// renderer still holds it.
void inBackground(std::unique_ptr<MpvSoftwareRenderer> renderer, std::shared_ptr<MpvCore> core);

// Blocks until every release started so far has ended: the files they played are closed.
void waitForAll();

} // namespace EngineRelease
