#pragma once

#include "Log.h"
#include "ServiceCredentials.h"

#include <QByteArray>
#include <QString>

// The upload service's reply to an audio upload, read and logged as the upload reads it.
namespace UploadReply {

struct Parsed {
    OrderedJson parsed;
    // Its capped, redacted log text.
    QString rendered;
};

// The body of a 200 reply as strict UTF-8 JSON; raises when it is neither.
Parsed parse(const QByteArray& body, const ServiceCredentials& credentials);
// The "content_id" of a parsed reply; raises when the reply is no object or the member no text.
QString contentId(const OrderedJson& parsed);
// The capped, redacted log text of a reply with another status, whatever its bytes.
QString failureText(const QByteArray& body, const ServiceCredentials& credentials);

} // namespace UploadReply
