#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh self-signed certificate for 127.0.0.1 (or another host name) and its private key, made
// with the openssl command line in a temporary folder. No system trusts it.
class TestCertificate {
public:
    // False (with the reason in error()) when openssl is missing or fails. `host` is an IP
    // address or a DNS name.
    bool generate(const QString& host = QStringLiteral("127.0.0.1"));

    QString certificateFile() const { return _dir.filePath(QStringLiteral("cert.pem")); }
    QString keyFile() const { return _dir.filePath(QStringLiteral("key.pem")); }
    QString error() const { return _error; }

private:
    QTemporaryDir _dir;
    QString _error;
};
