#include "TestCertificate.h"

#include <QProcess>

bool TestCertificate::generate() {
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
                                QStringLiteral("/CN=127.0.0.1"),
                                QStringLiteral("-addext"),
                                QStringLiteral("subjectAltName=IP:127.0.0.1"),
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
