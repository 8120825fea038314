#include "RegularFileContent.h"

#include "AppError.h"

#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#endif

namespace {

AppError notRegular(const QString& path) {
    return AppError(QStringLiteral("Not a regular file: ") + path);
}

AppError unreadable(const QString& path, const QString& reason) {
    return AppError(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + reason);
}

#if defined(Q_OS_UNIX)
QFileDevice::Permissions permissionsOf(mode_t mode) {
    constexpr std::pair<mode_t, QFileDevice::Permission> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner},  {S_IWUSR, QFileDevice::WriteOwner},
        {S_IXUSR, QFileDevice::ExeOwner},   {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup}, {S_IXGRP, QFileDevice::ExeGroup},
        {S_IROTH, QFileDevice::ReadOther},  {S_IWOTH, QFileDevice::WriteOther},
        {S_IXOTH, QFileDevice::ExeOther}};
    QFileDevice::Permissions permissions;
    for (const auto& [bit, permission] : bits) {
        if (mode & bit)
            permissions |= permission;
    }
    return permissions;
}
#endif

// Opens `file` on `path` once it is known to be a regular file; yields its permissions.
QFileDevice::Permissions openRegular(QFile& file, const QString& path) {
    // Looked at before opening, since opening some devices already acts on them.
    if (!QFileInfo(path).isFile())
        throw notRegular(path);
#if defined(Q_OS_UNIX)
    // The path may have been replaced by a pipe meanwhile: opening without blocking and looking at
    // what was opened never waits for a writer that does not come.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        throw unreadable(path, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw notRegular(path);
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw unreadable(path, file.errorString());
    }
    return permissionsOf(status.st_mode);
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable(path, file.errorString());
    return file.permissions();
#endif
}

} // namespace

namespace RegularFileContent {

Content read(const QString& path, qint64 maxBytes) {
    QFile file;
    const QFileDevice::Permissions permissions = openRegular(file, path);
    const qint64 size = file.size();
    if (size > maxBytes)
        throw AppError(QStringLiteral("The file is too large: ") + path);
    Content content{QByteArray(size, Qt::Uninitialized), permissions};
    qint64 filled = 0;
    while (filled < size) {
        const qint64 read = file.read(content.bytes.data() + filled, size - filled);
        if (read < 0)
            throw unreadable(path, file.errorString());
        if (read == 0)
            break;
        filled += read;
    }
    content.bytes.truncate(filled);
    return content;
}

} // namespace RegularFileContent
