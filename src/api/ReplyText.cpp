#include "ReplyText.h"

#include "HttpReply.h"
#include "ServiceErrors.h"

#include <QStringDecoder>

namespace {

std::optional<QStringConverter::Encoding> charsetOf(const QByteArray& contentType) {
    for (const QByteArray& parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (!trimmed.toLower().startsWith("charset="))
            continue;
        QByteArray name = trimmed.mid(8).trimmed();
        if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
            name = name.mid(1, name.size() - 2);
        const auto encoding = QStringConverter::encodingForName(name.constData());
        // The local machine's own encoding says nothing about what the service sent.
        if (encoding == QStringConverter::System)
            return std::nullopt;
        return encoding;
    }
    return std::nullopt;
}

QString decodeStrictly(const QByteArray& bytes, QStringConverter::Encoding encoding) {
    QStringDecoder decoder(encoding);
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw ReplyFormatError(
            QStringLiteral("Reply body is not valid %1 text")
                .arg(QLatin1String(QStringConverter::nameForEncoding(encoding))));
    return text;
}

} // namespace

namespace ReplyText {

QString utf8(const QByteArray& bytes) {
    return decodeStrictly(bytes, QStringConverter::Utf8);
}

QString lenientUtf8(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

QString byCharset(const HttpReply& reply) {
    const auto encoding = charsetOf(reply.header("Content-Type"));
    return decodeStrictly(reply.body, encoding.value_or(QStringConverter::Latin1));
}

} // namespace ReplyText
