/*
 * Keeps the slider's value, which is fed from two sides: the playback position through
 * onPlaybackChanged() and the user's hand through the drag methods. _isDragging decides whether a
 * playback notice may overwrite it.
 */
#include "VideoPlayerControlsState.h"

#include <algorithm>

VideoPlayerControlsState::VideoPlayerControlsState(QObject* parent) : QObject(parent) {}

void VideoPlayerControlsState::setController(VideoPlaybackComponent* controller) {
    if (_controller == controller)
        return;
    disconnect(_positionObserver);
    disconnect(_durationObserver);
    _controller = controller;
    if (controller) {
        _sliderValue = static_cast<double>(controller->position());
        _positionObserver = connect(controller, &VideoPlaybackComponent::positionChanged, this,
                                    &VideoPlayerControlsState::onPlaybackChanged);
        _durationObserver = connect(controller, &VideoPlaybackComponent::durationChanged, this,
                                    &VideoPlayerControlsState::onPlaybackChanged);
    }
    emit controllerChanged();
    emit changed();
}

void VideoPlayerControlsState::onPlaybackChanged() {
    if (!_isDragging)
        _sliderValue = static_cast<double>(_controller->position());
    // Sent during a drag too, as the duration, and with it sliderMaximum, may have changed.
    emit changed();
}

double VideoPlayerControlsState::sliderMaximum() const {
    const qint64 duration = _controller ? _controller->duration() : 0;
    // A duration of 0 gives 1.0, so the slider's range does not collapse to 0..0.
    return duration < 1 ? 1.0 : static_cast<double>(duration);
}

double VideoPlayerControlsState::sliderValue() const {
    return std::clamp(_sliderValue, 0.0, sliderMaximum());
}

void VideoPlayerControlsState::dragStarted() {
    _isDragging = true;
    emit changed();
}

void VideoPlayerControlsState::dragMoved(double value) {
    _isDragging = true;
    _sliderValue = value;
    emit changed();
}

void VideoPlayerControlsState::dragEnded(double value) {
    _sliderValue = value;
    // Seeks while still marked as dragging, so a position notice raised inside seekTo() cannot
    // pull the slider back.
    if (_controller)
        _controller->seekTo(static_cast<qint64>(value));
    _isDragging = false;
    emit changed();
}
