/*
 * Finds the picked file's content already in the folder, or copies it into a staged file there.
 * The numbered names are walked and compared until one is free; with no match a new staged file is
 * filled, on Linux by the kernel where it can and otherwise block by block. Errors travel as
 * AppError.
 */
#include "ImportCopy.h"

#include "AppError.h"
#include "FileContents.h"
#include "FreeFileName.h"
#include "LibraryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_LINUX)
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace {

void openForReading(QFile& file) {
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot read ") + file.fileName() + QStringLiteral(": ") +
                       file.errorString());
}

#if defined(Q_OS_LINUX)
// The kernel copies without passing the bytes through this process, as cp does. False when this
// file system pair cannot, before anything was copied; a failure part-way throws.
bool copyInKernel(QFile& input, QFile& output, const QString& target) {
    bool started = false;
    for (;;) {
        // Null offsets make the call use and advance both files' own positions, so each round
        // continues where the last one ended, with at most 1 GiB asked for at a time.
        const ssize_t copied = ::copy_file_range(input.handle(), nullptr, output.handle(), nullptr,
                                                 std::size_t(1) << 30, 0);
        if (copied > 0) {
            started = true;
            continue;
        }
        // Zero means the end of the source, so an empty source is done in the first round.
        if (copied == 0)
            return true;
        if (errno == EINTR)
            continue;
        // Falling back is possible only while both positions are still at the start: after a
        // partial copy the block copy would not begin at the first byte.
        if (!started && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP ||
                         errno == EINVAL || errno == EBADF))
            return false;
        throw AppError(QStringLiteral("Cannot write ") + target + QStringLiteral(": ") +
                       QString::fromLocal8Bit(std::strerror(errno)));
    }
}
#endif

void copyThroughBlocks(QFile& input, QFile& output, const QString& target) {
    QByteArray block(ImportCopy::blockBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 read = input.read(block.data(), block.size());
        if (read < 0)
            throw AppError(QStringLiteral("Cannot read ") + input.fileName() +
                           QStringLiteral(": ") + input.errorString());
        if (read == 0)
            break;
        if (output.write(block.constData(), read) != read)
            throw AppError(QStringLiteral("Cannot write ") + target + QStringLiteral(": ") +
                           output.errorString());
    }
}

// Copies `source` into `staged`, a file of this import's own; removes it when the copy fails.
void copyInto(const QString& source, const QString& staged) {
    try {
        QFile input(source);
        openForReading(input);
        QFile output(staged);
        if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw AppError(QStringLiteral("Cannot write ") + staged + QStringLiteral(": ") +
                           output.errorString());
#if defined(Q_OS_LINUX)
        if (!copyInKernel(input, output, staged))
            copyThroughBlocks(input, output, staged);
#else
        copyThroughBlocks(input, output, staged);
#endif
        // Buffered bytes can fail to reach the file as late as here, so a full disk has to be
        // caught before the copy counts as done.
        if (!output.flush())
            throw AppError(QStringLiteral("Cannot write ") + staged + QStringLiteral(": ") +
                           output.errorString());
    } catch (...) {
        // Unwinding has already closed both files, which Windows needs before a removal. A source
        // that cannot be opened ends here too, and the empty staged file goes.
        QFile::remove(staged);
        throw;
    }
}

} // namespace

namespace ImportCopy {

Placement into(const QString& source, const QString& folder) {
    const QString name = QFileInfo(source).fileName();
    const QDir dir(folder);
    for (int number = 1;; ++number) {
        const QString candidate = FreeFileName::candidate(name, number);
        if (LibraryFolder::isProgramName(candidate))
            continue;
        const QString target = dir.filePath(candidate);
        // If "clip.mp4" differs and "clip (2).mp4" matches, the second is reused. The first free
        // name ends the search but is not claimed: the commit looks for a name again.
        if (!QFileInfo::exists(target))
            break;
        if (FileContents::same(source, target))
            return {target, true};
    }
    const QString staged = LibraryFolder::stage(folder, QString());
    copyInto(source, staged);
    return {staged, false};
}

} // namespace ImportCopy
