#pragma once

#include "HttpReply.h"

#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <memory>

class QHttpMultiPart;

// Sends one request through MyHttpOverrides' manager and collects the whole reply. A reply with
// any HTTP status is returned; a transport failure (connection, TLS, a transfer cut short, a body
// over maxReplyBytes) raises TransportError with the network layer's text. No time-out, no retry.
namespace HttpTransport {

constexpr qint64 maxReplyBytes = 64 * 1024 * 1024;

QCoro::Task<HttpReply> post(QNetworkRequest request, QByteArray body);
QCoro::Task<HttpReply> post(QNetworkRequest request, std::unique_ptr<QHttpMultiPart> form);

} // namespace HttpTransport
