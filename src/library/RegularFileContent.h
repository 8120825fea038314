#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Reading a small file that comes from outside the application folder (a subtitle file beside a
// video, or one the user picked), which may be anything its name does not say: a link, a pipe, a
// device, a file of the kernel's that claims no size, or a huge sparse one. Blocking: run it off
// the UI thread.
namespace RegularFileContent {

struct Content {
    QByteArray bytes;
    // The file's own permissions (a link's target's).
    QFileDevice::Permissions permissions;
};

// The bytes of the regular file at `path` (a link counts by its target), read no further than the
// size it had when it was opened, so a file that grows or claims no size gives no more. Throws
// AppError when it is no regular file (a pipe or a device is refused without waiting on it), when
// it is larger than `maxBytes` (before a byte is read), or when it cannot be read.
Content read(const QString& path, qint64 maxBytes);

} // namespace RegularFileContent
