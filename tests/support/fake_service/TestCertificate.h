#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh self-signed certificate for 127.0.0.1 and its private key, made with the openssl
// command line in a temporary folder. No system trusts it.
class TestCertificate {
public:
    // False (with the reason in error()) when openssl is missing or fails.
    bool generate();

    QString certificateFile() const { return _dir.filePath(QStringLiteral("cert.pem")); }
    QString keyFile() const { return _dir.filePath(QStringLiteral("key.pem")); }
    QString error() const { return _error; }

private:
    QTemporaryDir _dir;
    QString _error;
};
