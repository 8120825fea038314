/*
 * Creates staged files and moves them to final names without replacing anything. An import calls
 * stage(), writes the file, and then moveToFreeName() tries one numbered name after another
 * through moveUnlessTaken(). A taken name is an ordinary false that leads to the next number,
 * while other failures throw and end the search.
 */
#include "LibraryFolder.h"

#include "AppError.h"
#include "FreeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

#if !defined(Q_OS_WIN)
// Without a no-replace rename (an older kernel, some file systems), a hard link is made, which
// fails on an existing name just the same, and the staged name is then removed.
bool linkUnlessTaken(const QByteArray& from, const QByteArray& to) {
    // On failure nothing may run between the link and the return that could change errno, because
    // the caller reads it to tell a taken name from a real error.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}
#endif

} // namespace

namespace LibraryFolder {

bool isProgramName(const QString& fileName) {
    static const QStringList names{QStringLiteral("video_history.db"),
                                   QStringLiteral("video_history.db-wal"),
                                   QStringLiteral("video_history.db-shm"),
                                   QStringLiteral("video_history.db-journal"),
                                   QStringLiteral("captions"),
                                   QStringLiteral("subtitles"),
                                   QStringLiteral("preferences.db"),
                                   QStringLiteral("preferences.db-wal"),
                                   QStringLiteral("preferences.db-shm"),
                                   QStringLiteral("preferences.db-journal"),
                                   QStringLiteral("preferences.ini"),
                                   QStringLiteral("config.ini"),
                                   QStringLiteral("temp_audio.mp3")};
    // The start-up clean-up removes entries with these prefixes (LeftoverTempFiles::prefixes()),
    // so a media file given such a name would be deleted by a later run. The prefixes must be in
    // lower case, as they are compared with the lowered name.
    static const QStringList temporaryPrefixes{
        QStringLiteral(".incoming-"), QStringLiteral(".import-"), QStringLiteral(".download-"),
        QStringLiteral("caption_job_")};
    const QString lowered = fileName.toLower();
    if (names.contains(lowered))
        return true;
    for (const QString& prefix : temporaryPrefixes) {
        if (lowered.startsWith(prefix))
            return true;
    }
    return false;
}

QString stage(const QString& folder, const QString& suffix) {
    // Opening creates the file at once with the X's replaced by a unique part, so two imports
    // running together get different files.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".incoming-XXXXXX") + suffix));
    if (!file.open())
        throw AppError(QStringLiteral("Cannot write into ") + folder + QStringLiteral(": ") +
                       file.errorString());
    // Without this the destructor would delete the file on return. From here on the caller owns it
    // and has to move or remove it.
    file.setAutoRemove(false);
    return file.fileName();
}

bool moveUnlessTaken(const QString& from, const QString& to) {
#if defined(Q_OS_WIN)
    // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing name.
    if (MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()), 0))
        return true;
    const DWORD error = GetLastError();
    // Both codes mean that the name is taken, which is an answer and not a failure.
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return false;
    throw AppError(QStringLiteral("Cannot move ") + from + QStringLiteral(" to ") + to +
                   QStringLiteral(": error %1").arg(error));
#else
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    // These codes say that the rename with this flag is not supported, not that the name is taken,
    // so the hard link gets a try.
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        if (linkUnlessTaken(source, target))
            return true;
    }
    // The code tested here is the rename's, or the link's if that was tried and failed; either
    // reports a taken name as EEXIST.
    if (errno == EEXIST)
        return false;
    throw AppError(QStringLiteral("Cannot move ") + from + QStringLiteral(" to ") + to +
                   QStringLiteral(": ") + systemError());
#endif
}

// `number` is shared with the caller's loop. If "clip.mp4" exists, the file lands on "clip
// (2).mp4" with `number` at 2; when a library row holds that path, LibraryFileCommit::commit()
// steps to 3 and calls again with the moved file as `from`.
QString moveToFreeName(const QString& from, const QString& folder, const QString& name,
                       int& number) {
    const QDir dir(folder);
    for (;; ++number) {
        const QString candidate = FreeFileName::candidate(name, number);
        if (isProgramName(candidate))
            continue;
        const QString target = QDir::cleanPath(dir.filePath(candidate));
        // The move itself is the test. Checking for the file first would leave a gap in which
        // another program could take the name.
        if (moveUnlessTaken(from, target))
            return target;
    }
}

} // namespace LibraryFolder
