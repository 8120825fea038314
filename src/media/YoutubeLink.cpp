/*
 * Builds the YouTube link patterns from configured host names, read anew on each call, and leaves
 * finding the video id to YouTubeContentUrl.
 */
#include "YoutubeLink.h"

#include "AppConfig.h"
#include "YouTubeContentUrl.h"

namespace YoutubeLink {

QString watchMarker() {
    return AppConfig::load().youtubeMainDomain + QStringLiteral("/watch");
}

QString shortLinkPrefix() {
    return QStringLiteral("https://") + AppConfig::load().youtubeShortDomain;
}

} // namespace YoutubeLink

QString extractVideoId(const QString& link) {
    return YouTubeContentUrl::videoId(link);
}
