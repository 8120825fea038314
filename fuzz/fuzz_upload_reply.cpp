// The upload's reading of the service's reply: a 200 body is strict UTF-8 JSON whose "content_id"
// is a text, anything else fails with the program's own errors; the log texts of both outcomes
// are capped and never show the account key.

#include "AppError.h"
#include "FuzzInput.h"
#include "ReplyLog.h"
#include "ServiceErrors.h"
#include "UploadReply.h"

#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// A key of eight or more characters that "<redacted>" cannot itself contain never survives.
void requireHidden(const QString& logged, const QString& key) {
    require(logged.toUtf8().size() <= ReplyLog::maxTextBytes + 64);
    if (key.size() >= 8 && !QStringLiteral("<redacted>").contains(key, Qt::CaseInsensitive) &&
        !key.contains(QLatin1Char('<')) && !key.contains(QLatin1Char('>')))
        require(!logged.contains(key, Qt::CaseInsensitive));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const ServiceCredentials credentials{input.text(), QStringLiteral("a@b.c")};
    const QByteArray body = input.rest();

    requireHidden(UploadReply::failureText(body, credentials), credentials.key);
    try {
        const UploadReply::Parsed reply = UploadReply::parse(body, credentials);
        requireHidden(reply.rendered, credentials.key);
        const QString contentId = UploadReply::contentId(reply.parsed);
        require(reply.parsed.is_object());
        require(QString::fromStdString(reply.parsed.at("content_id").get<std::string>()) ==
                contentId);
    } catch (const ServiceError&) {
    } catch (const AppError&) {
    }
    return 0;
}
