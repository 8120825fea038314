#include "HandOverMessage.h"

#include <QDataStream>
#include <QIODevice>

namespace HandOverMessage {

QByteArray encode(const QStringList& paths) {
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << paths;
    return message;
}

std::optional<QStringList> decode(const QByteArray& message) {
    if (message.size() > maxBytes)
        return std::nullopt;
    QDataStream stream(message);
    quint32 count = 0;
    stream >> count;
    // Every path takes at least the four bytes of its length. The toolkit's own list reader would
    // first reserve room for any count a message claims, gigabytes for a few bytes.
    if (stream.status() != QDataStream::Ok || count > (message.size() - sizeof count) / 4)
        return std::nullopt;
    QStringList paths;
    paths.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        QString path;
        stream >> path;
        if (stream.status() != QDataStream::Ok)
            return std::nullopt;
        paths.append(path);
    }
    return paths;
}

} // namespace HandOverMessage
