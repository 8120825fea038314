/*
 * Builds the YouTube watch marker and short-link prefix from the configured domains, and leaves
 * reading a link's video id to YouTubeContentUrl.
 */
#include "YoutubeLink.h"

#include "core/AppConfig.h"
#include "player/YouTubeContentUrl.h"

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
