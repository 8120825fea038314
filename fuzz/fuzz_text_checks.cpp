// Checks of texts from outside: service addresses, media identifiers, YouTube links, and the
// redaction of the account key from reply texts.

#include "AppError.h"
#include "FuzzInput.h"
#include "MediaIdentifier.h"
#include "ServiceAddress.h"
#include "ServiceCredentials.h"
#include "YouTubeContentUrl.h"

#include <QUrl>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const QString text = input.text();

    const QUrl url(text);
    if (ServiceAddress::isAllowed(url))
        require(url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));

    if (MediaIdentifier::isFileHash(text))
        require(text.size() == 64);
    if (MediaIdentifier::isYouTubeId(text))
        require(text.size() == 11);

    if (YouTubeContentUrl::isYouTubeUrl(text)) {
        try {
            YouTubeContentUrl::videoId(text);
        } catch (const AppError&) {
        }
    }

    // A key of eight or more characters that "<redacted>" cannot itself contain never survives.
    const QString key = input.text();
    const QString redacted = ServiceCredentials{key, QString()}.redact(input.text());
    if (key.size() >= 8 && !QStringLiteral("<redacted>").contains(key, Qt::CaseInsensitive) &&
        !key.contains(QLatin1Char('<')) && !key.contains(QLatin1Char('>')))
        require(!redacted.contains(key, Qt::CaseInsensitive));
    return 0;
}
