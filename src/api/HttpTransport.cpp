#include "HttpTransport.h"

#include "MultipartBody.h"
#include "MyHttpOverrides.h"
#include "ServiceAddress.h"
#include "ServiceErrors.h"
#include "StreamingPost.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Errors that Qt reports for an HTTP status it received; the status then decides, not the error.
bool isStatusError(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return (code >= 201 && code <= 299) || error == QNetworkReply::ProtocolInvalidOperationError ||
           (code >= 401 && code <= 499);
}

QCoro::Task<HttpReply> collect(QNetworkReply* raw) {
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(raw);
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, tooLarge] {
        if (raw->bytesAvailable() > HttpTransport::maxReplyBytes && !*tooLarge) {
            *tooLarge = true;
            raw->abort();
        }
    });
    if (!raw->isFinished())
        co_await raw;

    if (*tooLarge)
        throw TransportError(QStringLiteral("Reply body larger than %1 MiB")
                                 .arg(HttpTransport::maxReplyBytes / (1024 * 1024)));
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() ||
        (raw->error() != QNetworkReply::NoError && !isStatusError(raw->error())))
        throw TransportError(raw->errorString());

    HttpReply result;
    result.statusCode = status.toInt();
    result.headers = raw->rawHeaderPairs();
    result.body = raw->readAll();
    co_return result;
}

} // namespace

namespace HttpTransport {

QCoro::Task<HttpReply> post(QNetworkRequest request, QByteArray body) {
    ServiceAddress::require(request.url());
    // The body carries the account values: a redirect may only lead back to the same origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    co_return co_await collect(MyHttpOverrides::manager().post(request, body));
}

QCoro::Task<HttpReply> post(QUrl url, std::unique_ptr<MultipartBody> body) {
    ServiceAddress::require(url);
    // Deleted later: the exchange resumes this coroutine from inside its own signal.
    const std::unique_ptr<StreamingPost, DeleteLater> exchange(
        new StreamingPost(url, std::move(body), maxReplyBytes));
    exchange->start();
    if (!exchange->isFinished())
        co_await qCoro(exchange.get(), &StreamingPost::finished);
    if (!exchange->succeeded())
        throw TransportError(exchange->error());
    co_return exchange->reply();
}

} // namespace HttpTransport
