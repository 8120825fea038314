#pragma once

#include <QUrl>

// Where requests that carry the account values may go: https anywhere, plain http only to this
// machine (a local service under test), so the key never travels in clear.
namespace ServiceAddress {

bool isAllowed(const QUrl& url);
// Raises TransportError naming the address when it is not allowed.
void require(const QUrl& url);

} // namespace ServiceAddress
