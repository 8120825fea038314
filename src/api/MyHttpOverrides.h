#pragma once

#include <QQmlNetworkAccessManagerFactory>

class QNetworkAccessManager;
class QQmlEngine;

// The one source of HTTP clients in the process: the service clients use manager(), and the QML
// engine gets its managers (network images, cached on disk) from the same factory. Certificates are verified
// against the system trust store; nothing here relaxes that.
class MyHttpOverrides : public QQmlNetworkAccessManagerFactory {
public:
    // Start-up step; call it again with the engine once that exists.
    static void install(QQmlEngine* engine = nullptr);
    // The manager of the UI thread, created on first use.
    static QNetworkAccessManager& manager();

    QNetworkAccessManager* create(QObject* parent) override;
};
