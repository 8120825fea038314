#pragma once

class VideoPlaybackComponent;

// The user's volume, mute and speed, kept in the preferences store across sessions.
namespace PlaybackPreferences {

// Gives a newly opened instance the remembered values (full volume, sound on, normal speed when
// none was kept).
void applyTo(VideoPlaybackComponent& player);
// Keeps the instance's current values.
void remember(const VideoPlaybackComponent& player);

} // namespace PlaybackPreferences
