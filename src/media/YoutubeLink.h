#pragma once

#include <QString>

// YouTube links as the downloader reads them, by the two host names of AppConfig.
namespace YoutubeLink {

// The main domain followed by "/watch".
QString watchMarker();
// "https://" followed by the short-link domain.
QString shortLinkPrefix();

} // namespace YoutubeLink

// The first path segment of a short link, the "v" parameter of a main-domain link ("" without
// one); throws AppError "Invalid YouTube URL" for any other link, or a short link without a path.
QString extractVideoId(const QString& link);
