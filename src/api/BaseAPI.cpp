#include "BaseAPI.h"

#include "AccountKeyStore.h"
#include "AppConfig.h"
#include "HttpTransport.h"
#include "PreferencesStore.h"

#include "MultipartBody.h"

namespace {

QString endpoint(const QString& base, const char* path) {
    QString address = base;
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address + QLatin1String(path);
}

} // namespace

BaseAPI::BaseAPI() : BaseAPI(AppConfig::load()) {}

BaseAPI::BaseAPI(const AppConfig& config)
    : defaultHeaders(jsonHeaders()),
      downloadPath(endpoint(config.conversionBaseUrl, "/v1/download")),
      audioUploadPath(endpoint(config.uploadBaseUrl, "/v1/mp3")),
      captionsPath(endpoint(config.captionsBaseUrl, "/v2/captions")),
      languagesPath(endpoint(config.languagesBaseUrl, "/v1/languages")),
      convertPath(endpoint(config.conversionBaseUrl, "/v1/convert")) {}

QList<QPair<QByteArray, QByteArray>> BaseAPI::jsonHeaders() {
    return {{"Accept", "application/json; charset=UTF-8"},
            {"Content-Type", "application/json; charset=UTF-8"}};
}

QCoro::Task<ServiceCredentials> BaseAPI::getDetails() {
    const StoredKey stored = co_await AccountKeyStore::read();
    const PreferencesStore& store = PreferencesStore::instance();
    co_return ServiceCredentials{stored.key,
                                 store.getString(QStringLiteral("email")).value_or(QString())};
}

QCoro::Task<HttpReply> BaseAPI::postJson(QString url, OrderedJson body) {
    QNetworkRequest request{QUrl(url)};
    for (const auto& [name, value] : jsonHeaders())
        request.setRawHeader(name, value);
    const std::string compact = body.dump();
    co_return co_await HttpTransport::post(request, QByteArray::fromStdString(compact));
}

QCoro::Task<HttpReply> BaseAPI::postMultipart(QString url, std::unique_ptr<MultipartBody> form) {
    co_return co_await HttpTransport::post(QUrl(url), std::move(form));
}
