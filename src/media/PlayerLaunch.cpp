/*
 * Bundles the arguments of one playback into a PlayRequest and pushes the player's QML screen with
 * the properties that request yields.
 */
#include "PlayerLaunch.h"

#include "NavigationManager.h"
#include "PlayRequest.h"
#include "QmlModule.h"

#include <QUrl>

namespace PlayerLaunch {

void push(const QString& title, const QString& path, const QString& contentUrl,
          const std::optional<QString>& contentId, qint64 startPosition,
          const QString& captionLanguage, const QString& subtitleFile, int subtitleTrack) {
    // Values are matched by position, and several neighbours are strings, so two swapped ones
    // would still compile.
    const PlayRequest request{title,           path,         contentUrl,   contentId, startPosition,
                              captionLanguage, subtitleFile, subtitleTrack};
    NavigationManager::instance().pushScreen(QmlModule::playerScreenUrl(),
                                             request.screenProperties());
}

} // namespace PlayerLaunch
