#pragma once

#include "Log.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One answer of the media service, whatever its status: what the clients and their callers read.
struct HttpReply {
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The value of the header `name` (any case), empty when absent.
    QByteArray header(const QByteArray& name) const;
    // The headers as a map with lower-case names, in the order they arrived.
    OrderedJson headersAsJson() const;
    // A short description for log lines: status and headers, never the body.
    QString describe() const;
};
