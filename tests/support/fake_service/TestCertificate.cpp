#include "TestCertificate.h"

#include <QHostAddress>
#include <QProcess>

bool TestCertificate::generate(const QString& host) {
    const QString altName =
        (QHostAddress(host).isNull() ? QStringLiteral("DNS:") : QStringLiteral("IP:")) + host;
    QProcess openssl;
    const QStringList arguments{QStringLiteral("req"),
                                QStringLiteral("-x509"),
                                QStringLiteral("-newkey"),
                                QStringLiteral("ec"),
                                QStringLiteral("-pkeyopt"),
                                QStringLiteral("ec_paramgen_curve:prime256v1"),
                                QStringLiteral("-nodes"),
                                QStringLiteral("-days"),
                                QStringLiteral("1"),
                                QStringLiteral("-subj"),
                                QStringLiteral("/CN=") + host,
                                QStringLiteral("-addext"),
                                QStringLiteral("subjectAltName=") + altName,
                                QStringLiteral("-keyout"),
                                keyFile(),
                                QStringLiteral("-out"),
                                certificateFile()};
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        _error = QStringLiteral("openssl failed: ") + openssl.errorString() + QLatin1Char(' ') +
                 QString::fromLocal8Bit(openssl.readAllStandardError());
        return false;
    }
    return true;
}
