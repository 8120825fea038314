#include "FolderProcedures.h"

#include "AppError.h"
#include "AppFolders.h"
#include "Log.h"
#include "StackTrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct FolderTexts {
    const char* exists;
    const char* created;
    const char* error;
    const char* failure;
};

const FolderTexts korvaneTexts = {
    "Korvane directory already exists at: ", "Korvane directory created at: ",
    "Error creating Korvane directory: ", "Failed to create or access Korvane directory"};
const FolderTexts captionsTexts = {
    "Captions directory already exists at: ", "Captions directory created at: ",
    "Error creating Captions directory: ", "Failed to create or access Captions directory"};
const FolderTexts subtitlesTexts = {
    "Subtitles directory already exists at: ", "Subtitles directory created at: ",
    "Error creating Subtitles directory: ", "Failed to create or access Subtitles directory"};

QString ensureFolder(const QString& path, const FolderTexts& texts) {
    const QString native = QDir::toNativeSeparators(path);
    if (QFileInfo(path).isDir()) {
        Log::line(QLatin1String(texts.exists) + native);
    } else {
        if (!QDir().mkpath(path))
            throw AppError(QStringLiteral("Could not create the folder ") + native);
        Log::line(QLatin1String(texts.created) + native);
    }
    return native;
}

template <typename Steps> QString guarded(const FolderTexts& texts, Steps steps) {
    try {
        return steps();
    } catch (...) {
        Log::line(QLatin1String(texts.error) + describeCurrentError());
        Log::line(QStringLiteral("StackTrace: ") + currentStackTrace());
        throw AppError(QLatin1String(texts.failure));
    }
}

} // namespace

namespace FolderProcedures {

QString korvaneDirectory() {
    return guarded(korvaneTexts, [] {
        const QString documents = AppFolders::documentsFolder();
        if (documents.isEmpty())
            throw AppError(QStringLiteral("The platform reports no Documents folder"));
        return ensureFolder(QDir(documents).filePath(QStringLiteral("Korvane/Velo")), korvaneTexts);
    });
}

QString captionsDirectory() {
    return guarded(captionsTexts, [] {
        return ensureFolder(QDir(korvaneDirectory()).filePath(QStringLiteral("Captions")),
                            captionsTexts);
    });
}

QString subtitlesDirectory() {
    return guarded(subtitlesTexts, [] {
        return ensureFolder(QDir(korvaneDirectory()).filePath(QStringLiteral("Subtitles")),
                            subtitlesTexts);
    });
}

bool verifyVideoFile(const QString& path) {
    const QString normalised = QDir::toNativeSeparators(QDir::cleanPath(path));
    try {
        if (!QFileInfo::exists(normalised)) {
            Log::line(QStringLiteral("Video file not found at path: ") + normalised);
            return false;
        }
        // Opening a pipe or a device would wait for a writer or read without end.
        if (!QFileInfo(normalised).isFile())
            throw AppError(QStringLiteral("Not a regular file: ") + normalised);
        QFile file(normalised);
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(file.errorString() + QStringLiteral(": ") + normalised);
        if (file.read(1).isEmpty()) {
            const QString reason = file.error() == QFileDevice::NoError
                                       ? QStringLiteral("No data to read")
                                       : file.errorString();
            throw AppError(reason + QStringLiteral(": ") + normalised);
        }
        Log::line(QStringLiteral("Video file verified at path: ") + normalised);
        return true;
    } catch (...) {
        Log::line(QStringLiteral("Error verifying video file: ") + describeCurrentError());
        Log::line(QStringLiteral("Stack trace: ") + currentStackTrace());
        return false;
    }
}

} // namespace FolderProcedures
