/*
 * Applies volume, mute and speed changes to the current playback instance and saves them
 * afterwards. The relative and reset methods go through setVolume() and setSpeed(), which hold the
 * limits. Without a controller a change does nothing.
 */
#include "PlaybackAdjustments.h"

#include "PlaybackPreferences.h"

#include <algorithm>
#include <array>

namespace {

// Must stay in ascending order: changeSpeed() searches it by bisection, and setSpeed() takes its
// ends as limits.
constexpr std::array speeds{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 3.0, 4.0};

} // namespace

void PlaybackAdjustments::setController(VideoPlaybackComponent* controller) {
    if (_controller == controller)
        return;
    _controller = controller;
    emit controllerChanged();
}

QVariantList PlaybackAdjustments::speedList() {
    QVariantList list;
    for (double speed : speeds)
        list.append(speed);
    return list;
}

void PlaybackAdjustments::setVolume(double volume) {
    if (!_controller)
        return;
    const double clamped = std::clamp(volume, 0.0, 1.0);
    // Compared before the new volume is set: muted at 0.5, a change to 0.6 unmutes, while 0.4
    // stays muted.
    if (_controller->isMuted() && clamped > _controller->volume())
        _controller->setMuted(false);
    _controller->setVolume(clamped);
    remember();
}

void PlaybackAdjustments::changeVolume(double delta) {
    if (_controller)
        setVolume(_controller->volume() + delta);
}

void PlaybackAdjustments::toggleMuted() {
    if (!_controller)
        return;
    _controller->setMuted(!_controller->isMuted());
    remember();
}

void PlaybackAdjustments::setSpeed(double speed) {
    if (!_controller)
        return;
    _controller->setSpeed(std::clamp(speed, speeds.front(), speeds.back()));
    remember();
}

void PlaybackAdjustments::changeSpeed(int steps) {
    if (!_controller)
        return;
    const double current = _controller->speed();
    // The nearest listed speed at or past the current one in the direction of travel, so a speed
    // between two entries moves to its neighbour rather than skipping it.
    const auto place = steps > 0 ? std::upper_bound(speeds.begin(), speeds.end(), current)
                                 : std::lower_bound(speeds.begin(), speeds.end(), current);
    // From 1.1, one step up finds 1.25 at index 4 and stays there; one step down finds the same
    // entry and moves to index 3, 1.0.
    const auto index = (place - speeds.begin()) + (steps > 0 ? steps - 1 : steps);
    setSpeed(speeds[std::clamp<std::ptrdiff_t>(index, 0, speeds.size() - 1)]);
}

void PlaybackAdjustments::resetSpeed() {
    setSpeed(1.0);
}

void PlaybackAdjustments::remember() {
    // Callers have already checked that _controller is set.
    PlaybackPreferences::remember(*_controller);
}
