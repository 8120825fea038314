#pragma once

#include <QUrl>
#include <optional>

// Where requests that carry the account values may go: https anywhere, plain http only to this
// machine (a local service under test), so the key never travels in clear.
namespace ServiceAddress {

bool isAllowed(const QUrl& url);
// `text` parsed strictly when it names an allowed address: an address the service hands back
// (a download, a picture) is fetched or shown only then.
std::optional<QUrl> parse(const QString& text);
// Raises TransportError naming the address when it is not allowed.
void require(const QUrl& url);

} // namespace ServiceAddress
