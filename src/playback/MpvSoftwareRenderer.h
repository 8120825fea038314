#pragma once

#include "MpvCore.h"

#include <QImage>
#include <chrono>
#include <memory>
#include <mpv/render.h>

// mpv's software render API, used when Qt Quick draws without OpenGL (offscreen) or when no view
// shows the video. Renders on the UI thread each new frame into a QImage of the video's
// own size.
class MpvSoftwareRenderer {
public:
    // `onUpdate` is queued onto `target`'s thread whenever mpv has something new to draw.
    MpvSoftwareRenderer(std::shared_ptr<MpvCore> core, QObject* target,
                        std::function<void()> onUpdate);
    // Frees the render context: not on the UI thread while a video plays (EngineRelease).
    ~MpvSoftwareRenderer();
    MpvSoftwareRenderer(const MpvSoftwareRenderer&) = delete;
    MpvSoftwareRenderer& operator=(const MpvSoftwareRenderer&) = delete;

    // Renders the next frame if mpv has one, or the last one again at a new size; true when
    // `frame` changed. Throws PlaybackError when mpv cannot draw it.
    bool renderIfNeeded(QSize videoSize);
    const QImage& frame() const { return _frame; }
    // Another file opens: its first frame is awaited, not the last one of the file before.
    void forgetFrame() { _frame = QImage(); }
    // No further `onUpdate` calls; on the target's thread, before the target goes.
    void stopUpdates();
    // After stopUpdates, on the releasing thread: draws the frames the engine still hands over
    // until none has come for `quiet`, or `limit` has passed. The engine's video output waits up
    // to 200 ms for each frame it hands over to be drawn, and until it is let go the engine
    // neither takes the "stop" that closes the file nor lets the render context be freed.
    void drawUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);

private:
    std::shared_ptr<MpvCore> _core;
    mpv_render_context* _context = nullptr;
    std::unique_ptr<QueuedNotifier> _update;
    QImage _frame;
};
