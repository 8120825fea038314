#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

// What a later start sends the running window over the local socket: the files it was given.
namespace HandOverMessage {

// The largest message: far more files than a command line names in practice (some 80,000 paths
// of a hundred characters), and a bound on what the running window holds for a connection.
constexpr qint64 maxBytes = 16 * 1024 * 1024;

QByteArray encode(const QStringList& paths);
// The files of a whole message, or nothing when the bytes are not one (or more than maxBytes).
std::optional<QStringList> decode(const QByteArray& message);

} // namespace HandOverMessage
