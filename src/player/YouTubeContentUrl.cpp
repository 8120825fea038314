#include "YouTubeContentUrl.h"

#include "AppConfig.h"
#include "AppError.h"

#include <QUrl>
#include <QUrlQuery>

bool YouTubeContentUrl::isYouTubeUrl(const QString& text) {
    if (text.startsWith(QLatin1String("local/")) || text.startsWith(QLatin1String("server/")))
        return false;
    const AppConfig config = AppConfig::load();
    return text.contains(config.youtubeMainDomain) || text.contains(config.youtubeShortDomain);
}

QString YouTubeContentUrl::videoId(const QString& url) {
    const AppConfig config = AppConfig::load();
    const QUrl parsed(url);
    const QString host = parsed.host();
    if (!host.isEmpty() && host.contains(config.youtubeShortDomain)) {
        const QString segment = parsed.path().section(QLatin1Char('/'), 1, 1);
        if (segment.isEmpty())
            throw AppError(QStringLiteral("Invalid YouTube URL"));
        return segment;
    }
    if (!host.isEmpty() && host.contains(config.youtubeMainDomain))
        return QUrlQuery(parsed).queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
    throw AppError(QStringLiteral("Invalid YouTube URL"));
}
