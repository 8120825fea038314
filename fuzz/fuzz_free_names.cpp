// The choice of a free name when an import's file is moved into the application folder: whatever
// the folder holds and whatever name is asked for, the file lands in that folder under the first
// numbered variant of the safe name that is neither taken nor the program's own, and no file that
// was there is replaced.

#include "AppError.h"
#include "FreeFileName.h"
#include "FuzzFolder.h"
#include "FuzzInput.h"
#include "LibraryFolder.h"
#include "LocalFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    require(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

bool writeNew(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
           file.write(content) == content.size();
}

// Names longer than a file system takes are refused by the move itself, not chosen around.
bool fitsFileSystem(const QString& name) {
    return FreeFileName::candidate(name, 99999).toUtf8().size() <= 255;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString folder = QDir(fuzzFolder()).filePath(QStringLiteral("library"));
    QDir(folder).removeRecursively();
    require(QDir().mkpath(folder));

    FuzzInput input(data, size);
    const int taken = input.byte() % 8;
    QHash<QString, QByteArray> before;
    for (int i = 0; i < taken; ++i) {
        const QString name = LocalFileName::from(input.text(), QStringLiteral("media"));
        const QByteArray content = QByteArray::number(i);
        if (!before.contains(name) && fitsFileSystem(name) &&
            writeNew(QDir(folder).filePath(name), content))
            before.insert(name, content);
    }
    const QString name = LocalFileName::from(input.text(), QStringLiteral("media"));
    const QString staged = LibraryFolder::stage(folder, QString());
    {
        QFile file(staged);
        require(file.open(QIODevice::WriteOnly) && file.write("staged") == 6);
    }

    int number = 1;
    QString target;
    try {
        target = LibraryFolder::moveToFreeName(staged, folder, name, number);
    } catch (const AppError&) {
        require(!fitsFileSystem(name));
        return 0;
    }
    const QString chosen = QFileInfo(target).fileName();
    require(QFileInfo(target).absolutePath() == QFileInfo(folder).absoluteFilePath());
    require(chosen == FreeFileName::candidate(name, number));
    require(!before.contains(chosen) && !LibraryFolder::isProgramName(chosen));
    for (int earlier = 1; earlier < number; ++earlier) {
        const QString skipped = FreeFileName::candidate(name, earlier);
        require(before.contains(skipped) || LibraryFolder::isProgramName(skipped));
    }
    require(!QFile::exists(staged) && contentOf(target) == "staged");
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        require(contentOf(QDir(folder).filePath(it.key())) == it.value());
    require(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() ==
            before.size() + 1);
    return 0;
}
