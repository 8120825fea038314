#include "ReplyLog.h"

#include <algorithm>

namespace {

// The longest escape of one UTF-16 unit is "\uXXXX".
constexpr qsizetype escapedUnitLength = 6;

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

namespace ReplyLog {

qsizetype neededLength(const ServiceCredentials& credentials) {
    return maxTextBytes + escapedUnitLength * credentials.key.size() + 1;
}

QString capped(const QString& text, qint64 replyBytes, const ServiceCredentials& credentials) {
    const qsizetype kept = neededLength(credentials);
    // A rendering stopped at `kept` characters is at least that long.
    const bool shortened = text.size() >= kept;
    const QByteArray redacted = credentials.redact(text.left(kept)).toUtf8();
    if (!shortened && redacted.size() <= maxTextBytes)
        return QString::fromUtf8(redacted);
    qsizetype cut = std::min<qsizetype>(maxTextBytes, redacted.size());
    while (cut > 0 && cut < redacted.size() && isContinuationByte(redacted.at(cut)))
        --cut;
    return QString::fromUtf8(redacted.left(cut)) + QStringLiteral("… (") +
           QString::number(replyBytes) + QStringLiteral(" bytes)");
}

} // namespace ReplyLog
