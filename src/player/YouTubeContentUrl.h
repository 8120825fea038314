#pragma once

#include <QString>

// A media entry's content URL seen as a YouTube link, by the two YouTube host names of AppConfig.
namespace YouTubeContentUrl {

// True when the text contains YouTube's main or short-link domain anywhere, except for the
// library's own files ("local/<path>", "server/<content id>"): a folder named after the domain
// must not stop a local file from being hashed.
bool isYouTubeUrl(const QString& text);
// The video id: the first path segment of a short link, the "v" query item of a main-domain link
// ("" when it has none). Throws AppError "Invalid YouTube URL" for any other URL.
QString videoId(const QString& url);

} // namespace YouTubeContentUrl
