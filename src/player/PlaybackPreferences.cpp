/*
 * Saves an instance's volume, mute state and speed as strings in the preferences store, and
 * applies them to another instance with checks on what is read.
 */
#include "PlaybackPreferences.h"

#include "PreferencesStore.h"
#include "VideoPlaybackComponent.h"

namespace {

const QString volumeKey = QStringLiteral("player_volume");
const QString mutedKey = QStringLiteral("player_muted");
const QString speedKey = QStringLiteral("player_speed");

// A missing, unparsable or out-of-range value gives the fallback: a stored speed of "7" is above
// 4.0 and yields 1.0.
double storedNumber(const QString& key, double fallback, double lowest, double highest) {
    bool ok = false;
    const double value =
        PreferencesStore::instance().getString(key).value_or(QString()).toDouble(&ok);
    return ok && value >= lowest && value <= highest ? value : fallback;
}

} // namespace

namespace PlaybackPreferences {

void applyTo(VideoPlaybackComponent& player) {
    player.setVolume(storedNumber(volumeKey, 1.0, 0.0, 1.0));
    player.setMuted(PreferencesStore::instance().getString(mutedKey) == QStringLiteral("true"));
    // These limits match the first and last speeds offered by PlaybackAdjustments.
    player.setSpeed(storedNumber(speedKey, 1.0, 0.25, 4.0));
}

void remember(const VideoPlaybackComponent& player) {
    PreferencesStore& store = PreferencesStore::instance();
    store.setString(volumeKey, QString::number(player.volume()));
    store.setString(mutedKey, player.isMuted() ? QStringLiteral("true") : QStringLiteral("false"));
    store.setString(speedKey, QString::number(player.speed()));
}

} // namespace PlaybackPreferences
