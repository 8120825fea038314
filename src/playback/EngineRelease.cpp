#include "EngineRelease.h"

#include "PlaybackError.h"

#include <QThreadPool>

namespace {

QThreadPool& releases() {
    static QThreadPool pool;
    return pool;
}

} // namespace

void EngineRelease::inBackground(std::unique_ptr<MpvSoftwareRenderer> renderer,
                                 std::shared_ptr<MpvCore> core) {
    // The renderer's target may be gone by the time the worker runs.
    if (renderer)
        renderer->stopUpdates();
    // std::function needs a copyable callable: the pieces travel in one shared holder.
    struct Pieces {
        std::unique_ptr<MpvSoftwareRenderer> renderer;
        std::shared_ptr<MpvCore> core;
    };
    auto pieces = std::make_shared<Pieces>(Pieces{std::move(renderer), std::move(core)});
    releases().start([pieces] {
        if (pieces->renderer) {
            try {
                // Quiet for longer than a frame of a 12 fps video; a playing engine stops within
                // the limit.
                pieces->renderer->drawUntilQuiet(std::chrono::milliseconds(100),
                                                 std::chrono::seconds(2));
            } catch (const PlaybackError& error) {
                // Only delays the release: the engine stops waiting for the frame by itself.
                qWarning("%s", error.what());
            }
        }
        // The render context goes before the core it renders for.
        pieces->renderer.reset();
        pieces->core.reset();
    });
}

void EngineRelease::waitForAll() {
    releases().waitForDone();
}
