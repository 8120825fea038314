#include "ServiceAddress.h"

#include "ServiceErrors.h"

#include <QHostAddress>

namespace {

bool isLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

namespace ServiceAddress {

bool isAllowed(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && isLoopback(url.host()));
}

std::optional<QUrl> parse(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!isAllowed(url))
        return std::nullopt;
    return url;
}

void require(const QUrl& url) {
    if (!isAllowed(url))
        throw TransportError(QStringLiteral("Refused to send the account values to ") +
                             url.toString(QUrl::RemoveUserInfo) +
                             QStringLiteral(": only https addresses are accepted (plain http "
                                            "only to this machine)"));
}

} // namespace ServiceAddress
