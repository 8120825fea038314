#pragma once

#include <QFuture>
#include <QString>

// SHA-256 of a whole file, read front to back in chunks (memory stays bounded whatever the size).
namespace FileHasher {

// Blocking; 64 lowercase hexadecimal characters. Throws AppError when the file cannot be read.
QString sha256Hex(const QString& path);
// The same on a worker thread; the future carries the error.
QFuture<QString> sha256HexInBackground(const QString& path);

} // namespace FileHasher
