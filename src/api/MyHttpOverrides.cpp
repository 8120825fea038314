#include "MyHttpOverrides.h"

#include "FileDownload.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QThread>

namespace {

MyHttpOverrides& factory() {
    static MyHttpOverrides instance;
    return instance;
}

constexpr qint64 viewCacheBytes = 64 * 1024 * 1024;

void makeSafe(QNetworkAccessManager& manager) {
    // Redirects are followed only when they do not leave HTTPS.
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QNetworkAccessManager* newManager(QObject* parent) {
    auto* manager = new QNetworkAccessManager(parent);
    makeSafe(*manager);
    return manager;
}

// The views fetch pictures only: a body larger than any thumbnail is cut off, so an address the
// service named cannot fill memory or the disk cache.
class PictureManager : public QNetworkAccessManager {
public:
    explicit PictureManager(QObject* parent) : QNetworkAccessManager(parent) { makeSafe(*this); }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* body) override {
        QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, body);
        connect(reply, &QNetworkReply::downloadProgress, reply,
                [reply](qint64 received, qint64 total) {
                    if (received > FileDownload::maxThumbnailBytes ||
                        total > FileDownload::maxThumbnailBytes)
                        reply->abort();
                });
        return reply;
    }
};

} // namespace

void MyHttpOverrides::install(QQmlEngine* engine) {
    manager();
    if (engine && engine->networkAccessManagerFactory() != &factory())
        engine->setNetworkAccessManagerFactory(&factory());
}

QNetworkAccessManager& MyHttpOverrides::manager() {
    Q_ASSERT(!QCoreApplication::instance() ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
    static QNetworkAccessManager* uiManager = newManager(nullptr);
    return *uiManager;
}

QNetworkAccessManager* MyHttpOverrides::create(QObject* parent) {
    auto* manager = new PictureManager(parent);
    // Network pictures of the views (thumbnails) are kept on disk between runs; media downloads
    // go through manager(), which caches nothing.
    auto* cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                             QStringLiteral("/images"));
    cache->setMaximumCacheSize(viewCacheBytes);
    manager->setCache(cache);
    return manager;
}
