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
    QStringList paths;
    QDataStream stream(message);
    stream >> paths;
    if (stream.status() != QDataStream::Ok)
        return std::nullopt;
    return paths;
}

} // namespace HandOverMessage
