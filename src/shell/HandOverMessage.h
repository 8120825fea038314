#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

// What a later start sends the running window over the local socket: the files it was given.
namespace HandOverMessage {

QByteArray encode(const QStringList& paths);
// The files of a whole message, or nothing when the bytes are not one.
std::optional<QStringList> decode(const QByteArray& message);

} // namespace HandOverMessage
