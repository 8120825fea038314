#include "MyHttpOverrides.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QThread>

namespace {

MyHttpOverrides& factory() {
    static MyHttpOverrides instance;
    return instance;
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
    static QNetworkAccessManager* uiManager = factory().create(nullptr);
    return *uiManager;
}

QNetworkAccessManager* MyHttpOverrides::create(QObject* parent) {
    auto* manager = new QNetworkAccessManager(parent);
    // Redirects are followed only when they do not leave HTTPS.
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    return manager;
}
