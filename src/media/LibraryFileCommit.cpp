#include "LibraryFileCommit.h"

#include "LibraryFolder.h"
#include "LocalFileName.h"
#include "VideoHistoryDatabaseHelper.h"

#include <QFile>

namespace LibraryFileCommit {

QCoro::Task<QString> commit(QString staged, QString folder, QString fileName) {
    const QString name = LocalFileName::from(fileName, QStringLiteral("media"));
    QString current = staged;
    try {
        for (int number = 1;; ++number) {
            current = LibraryFolder::moveToFreeName(current, folder, name, number);
            // A row whose file went missing still holds its name: the file moves on, so the
            // row's watch time and identifiers are not replaced.
            auto lookingUp = VideoHistoryDatabaseHelper::instance().getVideoByPath(current);
            if (!(co_await std::move(lookingUp)))
                co_return current;
        }
    } catch (...) {
        QFile::remove(current);
        throw;
    }
}

} // namespace LibraryFileCommit
