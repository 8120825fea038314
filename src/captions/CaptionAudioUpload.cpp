#include "CaptionAudioUpload.h"

#include "AppError.h"
#include "AudioExtraction.h"
#include "DirectoryHelper.h"
#include "Log.h"
#include "StackTrace.h"
#include "UploadAPI.h"
#include "VideoHistoryDatabaseHelper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each job gets a folder of its own, so two jobs never share the file; the file keeps the name
// the service knows.
std::unique_ptr<QTemporaryDir> makeJobFolder(const QString& appFolder) {
    auto folder =
        std::make_unique<QTemporaryDir>(appFolder + QStringLiteral("/caption_job_XXXXXX"));
    if (!folder->isValid())
        throw AppError(QStringLiteral("Cannot create a temporary folder in ") + appFolder);
    return folder;
}

void deleteTempAudioFile(const QString& path) {
    if (QFile::exists(path) && QFile::remove(path))
        Log::line(QStringLiteral("Temporary audio file deleted."));
}

} // namespace

namespace CaptionAudioUpload {

QCoro::Task<Outcome> extractAndUploadAudio(std::unique_ptr<AudioExtraction> extraction,
                                           QString filePath, QString videoUrl) {
    Outcome outcome;
    std::unique_ptr<QTemporaryDir> jobFolder;
    QString tempPath;
    try {
        auto gettingFolder = DirectoryHelper::getKorvaneDirectory();
        const QString appFolder = co_await gettingFolder;
        jobFolder = makeJobFolder(appFolder);
        tempPath = jobFolder->path() + QStringLiteral("/temp_audio.mp3");
        auto extracting = extraction->run(filePath, tempPath);
        co_await extracting;
        auto uploading = UploadAPI().uploadAudioFile(tempPath, videoUrl);
        outcome.contentId = co_await uploading;
        auto updating = VideoHistoryDatabaseHelper::instance().updateContentIdForVideoByPath(
            filePath, outcome.contentId);
        const int changed = co_await updating;
        if (changed < 1)
            Log::line(QStringLiteral("Failed to update content_id for filePath ") + filePath);
        else
            Log::line(QStringLiteral("Successfully updated content_id for filePath ") + filePath +
                      QStringLiteral(" with contentID: ") + outcome.contentId);
    } catch (...) {
        Log::line(QStringLiteral("An error occurred: ") + describeCurrentError());
        Log::line(QStringLiteral("Stack Trace: ") + currentStackTrace());
        outcome.failed = true;
    }
    if (!tempPath.isEmpty())
        deleteTempAudioFile(tempPath);
    co_return outcome;
}

} // namespace CaptionAudioUpload
