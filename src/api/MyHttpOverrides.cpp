#include "MyHttpOverrides.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QThread>

namespace {

MyHttpOverrides& factory() {
    static MyHttpOverrides instance;
    return instance;
}

constexpr qint64 viewCacheBytes = 64 * 1024 * 1024;

QNetworkAccessManager* newManager(QObject* parent) {
    auto* manager = new QNetworkAccessManager(parent);
    // Redirects are followed only when they do not leave HTTPS.
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    return manager;
}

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
    QNetworkAccessManager* manager = newManager(parent);
    // Network pictures of the views (thumbnails) are kept on disk between runs; media downloads
    // go through manager(), which caches nothing.
    auto* cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                             QStringLiteral("/images"));
    cache->setMaximumCacheSize(viewCacheBytes);
    manager->setCache(cache);
    return manager;
}
