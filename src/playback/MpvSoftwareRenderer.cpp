/*
 * Draws mpv's frames into a QImage in memory. mpv's update callback goes through a QueuedNotifier
 * to the target's thread, where the owner answers with renderIfNeeded(); that asks mpv whether a
 * frame is due and draws it into _frame, where the owner reads it. For the release, stopUpdates()
 * comes first, and drawUntilQuiet() then goes on taking frames until they stop coming or time runs
 * out.
 */
#include "MpvSoftwareRenderer.h"

#include "MpvLibrary.h"
#include "PlaybackError.h"

#include <QElapsedTimer>
#include <QThread>

MpvSoftwareRenderer::MpvSoftwareRenderer(std::shared_ptr<MpvCore> core, QObject* target,
                                         std::function<void()> onUpdate)
    : _core(std::move(core)), _update(std::make_unique<QueuedNotifier>(target, onUpdate)) {
    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    const int status = libmpv().renderContextCreate(&_context, _core->handle(), params);
    // A throw here skips the destructor, which would otherwise free a context that was not made.
    if (status < 0)
        throw PlaybackError(QStringLiteral("The software video renderer could not start: ") +
                            QString::fromUtf8(libmpv().errorString(status)));
    libmpv().renderContextSetUpdateCallback(_context, &QueuedNotifier::forward, _update.get());
}

MpvSoftwareRenderer::~MpvSoftwareRenderer() {
    stopUpdates();
    libmpv().renderContextFree(_context);
}

void MpvSoftwareRenderer::stopUpdates() {
    // mpv is detached first; a callback still under way then finds the notifier without a target.
    libmpv().renderContextSetUpdateCallback(_context, nullptr, nullptr);
    _update->clear();
}

void MpvSoftwareRenderer::drawUntilQuiet(std::chrono::milliseconds quiet,
                                         std::chrono::milliseconds limit) {
    // Nobody sees these frames: drawn tiny, they cost the engine's scaler next to nothing.
    const QSize size(16, 16);
    QElapsedTimer sinceLastFrame;
    sinceLastFrame.start();
    QElapsedTimer sinceStart;
    sinceStart.start();
    // With quiet at 100 ms, frames 40 ms apart keep restarting the first timer, so only the limit
    // ends the loop; a drawing error leaves it as an exception.
    while (sinceLastFrame.elapsed() < quiet.count() && sinceStart.elapsed() < limit.count()) {
        if (renderIfNeeded(size))
            sinceLastFrame.restart();
        else
            QThread::msleep(2);
    }
}

bool MpvSoftwareRenderer::renderIfNeeded(QSize videoSize) {
    // Until a frame size is known the pending frame is left unclaimed: reading the update flag
    // consumes it, and a paused engine would not announce the frame again.
    if (videoSize.isEmpty())
        return false;
    const bool newFrame = libmpv().renderContextUpdate(_context) & MPV_RENDER_UPDATE_FRAME;
    // A frame drawn at another size is drawn again: the engine keeps its last frame.
    const bool resized = !_frame.isNull() && _frame.size() != videoSize;
    if (!newFrame && !resized)
        return false;
    // The image is kept while the size stays the same, and the new frame is drawn over the last
    // one.
    if (_frame.size() != videoSize)
        _frame = QImage(videoSize, QImage::Format_RGB32);
    int size[] = {videoSize.width(), videoSize.height()};
    char format[] = "bgr0";
    // Rows of 32-bit pixels need no padding, so a frame 1920 pixels wide has a stride of 7680
    // bytes.
    size_t stride = static_cast<size_t>(_frame.bytesPerLine());
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, _frame.bits()},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    const int status = libmpv().renderContextRender(_context, params);
    if (status < 0)
        throw PlaybackError(QStringLiteral("The video frame could not be drawn: ") +
                            QString::fromUtf8(libmpv().errorString(status)));
    return true;
}
