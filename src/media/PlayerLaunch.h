#pragma once

#include <QString>
#include <optional>

// Opens the player screen on top of Home for one library entry.
namespace PlayerLaunch {

// `contentId` is absent when none is known; `startPosition` in milliseconds; the stored captions
// of `captionLanguage` (an English name), or the entry's `subtitleFile`, show from the start
// unless it is "".
void push(const QString& title, const QString& path, const QString& contentUrl,
          const std::optional<QString>& contentId, qint64 startPosition,
          const QString& captionLanguage = QString(), const QString& subtitleFile = QString());

} // namespace PlayerLaunch
