#pragma once

#include <QString>
#include <optional>

// Opens the player screen on top of Home for one library entry.
namespace PlayerLaunch {

// `contentId` is absent when none is known; `startPosition` in milliseconds; the stored captions
// of `captionLanguage` (an English name), the entry's `subtitleFile` or the file's subtitle track
// of stream index `subtitleTrack` show from the start unless it is "" (-1).
void push(const QString& title, const QString& path, const QString& contentUrl,
          const std::optional<QString>& contentId, qint64 startPosition,
          const QString& captionLanguage = QString(), const QString& subtitleFile = QString(),
          int subtitleTrack = -1);

} // namespace PlayerLaunch
