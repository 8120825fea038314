#pragma once

#include <QString>

// The account values sent with every request to the media service.
struct ServiceCredentials {
    QString key;
    QString email;

    // `text` with every occurrence of the key masked, for log lines and error messages that carry
    // text the service sent back (a reply may echo the request). A raw JSON body holds the key in
    // escaped form when it contains a quote, a backslash, a slash or a non-ASCII letter, so those
    // spellings are masked too.
    QString redact(QString text) const;
};
