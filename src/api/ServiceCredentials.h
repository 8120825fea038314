#pragma once

#include <QString>

// The account values sent with every request to the media service.
struct ServiceCredentials {
    QString key;
    QString email;

    // `text` with every occurrence of the key masked, for log lines and error messages that carry
    // text the service sent back (a reply may echo the request).
    QString redact(QString text) const {
        if (!key.isEmpty())
            text.replace(key, QStringLiteral("<redacted>"));
        return text;
    }
};
