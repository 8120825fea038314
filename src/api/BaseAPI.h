#pragma once

#include "HttpReply.h"
#include "ServiceCredentials.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <memory>

class MultipartBody;
struct AppConfig;

// The common base of the media service clients: the endpoint addresses, built from the configured
// base addresses, and the default headers of JSON requests. Clients are cheap; make one per
// operation. Their operations copy what they need before the first wait, so a client may be a
// temporary in the co_await expression.
class BaseAPI {
public:
    BaseAPI();

    const QList<QPair<QByteArray, QByteArray>> defaultHeaders;
    const QString downloadPath;
    const QString audioUploadPath;
    const QString captionsPath;
    const QString languagesPath;
    const QString convertPath;

    // The account values as stored now (the key from the keychain first, then the "key" entry);
    // "" for a value that is absent.
    static QCoro::Task<ServiceCredentials> getDetails();

protected:
    // POSTs `body` as compact UTF-8 JSON with the default headers. Static, because callers reach
    // it after waiting for the credentials, when a temporary client is already gone.
    static QCoro::Task<HttpReply> postJson(QString url, OrderedJson body);
    // POSTs a multipart form with its Content-Type and length and no other headers.
    static QCoro::Task<HttpReply> postMultipart(QString url, std::unique_ptr<MultipartBody> form);

private:
    explicit BaseAPI(const AppConfig& config);
    static QList<QPair<QByteArray, QByteArray>> jsonHeaders();
};
