#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// The private folder of one fuzzer process, removed when it ends. It lies in memory where the
// system offers a memory file system, so that creating, syncing and deleting files per input costs
// no disk time.
inline const QString& fuzzFolder() {
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/velo-fuzz-XXXXXX")
                                    : QDir::temp().filePath(QStringLiteral("velo-fuzz-XXXXXX")));
    static const QString path = folder.path();
    return path;
}
