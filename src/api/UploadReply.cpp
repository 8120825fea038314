#include "UploadReply.h"

#include "JsonReading.h"
#include "ReplyLog.h"
#include "ReplyText.h"

#include <utility>

namespace UploadReply {

Parsed parse(const QByteArray& body, const ServiceCredentials& credentials) {
    OrderedJson parsed = JsonReading::parse(ReplyText::utf8(body));
    QString rendered = ReplyLog::capped(Log::render(parsed, ReplyLog::neededLength(credentials)),
                                        body.size(), credentials);
    return {std::move(parsed), std::move(rendered)};
}

QString contentId(const OrderedJson& parsed) {
    JsonReading::requireObject(parsed, "the upload reply");
    return JsonReading::requiredString(parsed, "content_id");
}

QString failureText(const QByteArray& body, const ServiceCredentials& credentials) {
    // Enough bytes for the capped text: one UTF-16 unit takes at most three of them.
    const QString start =
        ReplyText::lenientUtf8(body.left(3 * ReplyLog::neededLength(credentials)));
    return ReplyLog::capped(start, body.size(), credentials);
}

} // namespace UploadReply
