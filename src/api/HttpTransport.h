#pragma once

#include "HttpReply.h"

#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <memory>

class MultipartBody;

// Sends one request and collects the whole reply. A reply with any HTTP status is returned; a
// transport failure (connection, TLS, a transfer cut short, a body over maxReplyBytes, an address
// that ServiceAddress refuses, a redirect to another origin) raises TransportError with the
// network layer's text. No time-out, no retry.
namespace HttpTransport {

constexpr qint64 maxReplyBytes = 64 * 1024 * 1024;

// Through MyHttpOverrides' manager.
QCoro::Task<HttpReply> post(QNetworkRequest request, QByteArray body);
// A multipart body streamed from disk on a connection of its own (see StreamingPost).
QCoro::Task<HttpReply> post(QUrl url, std::unique_ptr<MultipartBody> body);

} // namespace HttpTransport
