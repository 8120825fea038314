/*
 * Maps a key press to a playback action or to a signal for the screen. handleKey() first serves
 * the keys that need no playback, then requires an initialised controller, and passes what is left
 * to handlePlaybackKey(). The result tells the caller whether the key was taken.
 */
#include "PlayerKeys.h"

namespace {

// Seek distances are in milliseconds; the volume step is a share of the 0.0..1.0 range.
constexpr qint64 shortSeek = 5000;
constexpr qint64 longSeek = 10000;
constexpr double volumeStep = 0.05;

} // namespace

void PlayerKeys::setController(VideoPlaybackComponent* controller) {
    if (_controller == controller)
        return;
    _controller = controller;
    emit controllerChanged();
}

void PlayerKeys::setAdjustments(PlaybackAdjustments* adjustments) {
    if (_adjustments == adjustments)
        return;
    _adjustments = adjustments;
    emit adjustmentsChanged();
}

bool PlayerKeys::handleKey(int key, const QString& text) {
    // Typed characters first: "?" and the brackets sit on different keys per keyboard layout.
    if (text == QLatin1String("?")) {
        emit keyListRequested();
        return true;
    }
    switch (key) {
    case Qt::Key_F:
    case Qt::Key_F11:
        emit fullscreenToggleRequested();
        return true;
    case Qt::Key_Escape:
        emit escapeRequested();
        return true;
    default:
        break;
    }
    // Fullscreen, Escape and the key list are handled above so that they work before playback is
    // ready. The code below uses _controller without checking it again.
    if (!_controller || !_controller->isInitialized())
        return false;
    // The key counts as handled even when no adjustments object is set to act on it.
    if (text == QLatin1String("[") || text == QLatin1String("]")) {
        if (_adjustments)
            _adjustments->changeSpeed(text == QLatin1String("]") ? 1 : -1);
        return true;
    }
    if (key == Qt::Key_G || key == Qt::Key_H) {
        emit subtitleDelayRequested(key == Qt::Key_H ? 1 : -1);
        return true;
    }
    if (text == QLatin1String(",") || text == QLatin1String(".")) {
        _controller->stepFrame(text == QLatin1String("."));
        return true;
    }
    return handlePlaybackKey(key);
}

// Relies on handleKey() having checked _controller.
bool PlayerKeys::handlePlaybackKey(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Digits jump to tenths of the length: 7 in a 200000 ms video gives 200000 * 7 / 10 =
        // 140000. Multiplying first avoids losing the remainder of the division early.
        _controller->seekTo(_controller->duration() * (key - Qt::Key_0) / 10);
        return true;
    }
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_K:
        emit playPauseRequested();
        return true;
    case Qt::Key_Left:
        seekBy(-shortSeek);
        return true;
    case Qt::Key_Right:
        seekBy(shortSeek);
        return true;
    case Qt::Key_J:
        seekBy(-longSeek);
        return true;
    case Qt::Key_L:
        seekBy(longSeek);
        return true;
    case Qt::Key_Home:
        _controller->seekTo(0);
        return true;
    case Qt::Key_End:
        _controller->seekTo(_controller->duration());
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (_adjustments)
            _adjustments->changeVolume(key == Qt::Key_Up ? volumeStep : -volumeStep);
        return true;
    case Qt::Key_M:
        if (_adjustments)
            _adjustments->toggleMuted();
        return true;
    case Qt::Key_Backspace:
        if (_adjustments)
            _adjustments->resetSpeed();
        return true;
    default:
        // False tells the caller that the key was not used here.
        return false;
    }
}

void PlayerKeys::seekBy(qint64 milliseconds) {
    _controller->seekTo(_controller->position() + milliseconds);
}
