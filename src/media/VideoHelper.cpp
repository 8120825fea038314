/*
 * Runs one import from the pick to the player as a chain of coroutines. pickAndSaveMedia() awaits
 * the pick, checks the file and passes it to importVideo() or importAudio(), which return an
 * Imported, or nothing once they have told the user why. The result becomes a HistoryRecord for
 * VideoBloc and then the arguments of the player screen. Downloads and thumbnails are first
 * written to a staged path and get their final name from LibraryFileCommit::commit(), so a
 * half-written file does not carry a library name.
 */
#include "VideoHelper.h"

#include "AccountKeyStore.h"
#include "AppError.h"
#include "Background.h"
#include "ChildProcess.h"
#include "DirectoryHelper.h"
#include "FfmpegExecutable.h"
#include "FileDownload.h"
#include "ImportCopy.h"
#include "LibraryFileCommit.h"
#include "LibraryFolder.h"
#include "LocalFileName.h"
#include "Log.h"
#include "MediaFormats.h"
#include "NavigationManager.h"
#include "PlayerLaunch.h"
#include "PreferencesStore.h"
#include "ServiceAddress.h"
#include "SidecarSubtitles.h"
#include "SnackBarHelper.h"
#include "StackTrace.h"
#include "StratoAPI.h"
#include "Timing.h"
#include "VideoBloc.h"
#include "VideoPlaybackComponent.h"
#include "WaitingDialog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <qcoro/qcorofuture.h>
#include <utility>

// g++ 12 destroys a lambda that is built inside a co_await expression twice, so every awaited
// task and future is built into a local first.

namespace {

void showMessage(const QString& text) {
    SnackBarHelper::instance().showCustomSnackBar(QString(), text,
                                                  Timing::current().importSnackBar);
}

// Meant for catch blocks: describeCurrentError() takes no argument, so it depends on the exception
// being handled.
void logFailure(const QString& what) {
    Log::line(what + describeCurrentError());
    Log::line(QStringLiteral("Stack Trace: ") + currentStackTrace());
}

// Joins the fields as "key: value" pairs inside braces, in the order keys() gives them; a record
// without keys yields "{}".
QString renderRecord(const HistoryRecord& record) {
    QStringList entries;
    for (const QString& key : record.keys())
        entries << key + QStringLiteral(": ") + Log::render(record.value(key));
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// What tells a video download from a picture download: the log texts and the size cap. The video
// download leaves maxBytes at -1, while the picture download sets FileDownload::maxThumbnailBytes.
struct DownloadTexts {
    QString invalid;
    QString done;
    QString status;
    QString error;
    qint64 maxBytes = -1;
};

// Shared body of _downloadVideo() and _downloadImage(); an empty result stands for failure. The
// parameters are taken by value because the coroutine suspends: a reference to a caller's
// temporary could dangle after the first co_await.
QCoro::Task<QString> download(QString url, QString folder, QString fileName, DownloadTexts texts,
                              ServiceCredentials credentials) {
    // Holds the staged path for as long as a failure here has to remove that file; empty before
    // staging and again after the hand-over to commit().
    QString staged;
    try {
        // Only https (or this machine): a service answer never makes the program read a local
        // file or fetch in clear from elsewhere.
        const std::optional<QUrl> parsed = ServiceAddress::parse(url);
        if (!parsed) {
            Log::line(credentials.redact(texts.invalid + url));
            co_return QString();
        }
        staged = LibraryFolder::stage(folder, QString());
        FileDownload transfer(*parsed, staged);
        transfer.setMaxBytes(texts.maxBytes);
        auto running = transfer.run([](int status) { return status == 200; });
        const int status = co_await std::move(running);
        // An unwanted status is not an exception, so the staged file has to be removed here as
        // well as in the catch block.
        if (status != 200) {
            QFile::remove(staged);
            Log::line(texts.status + QString::number(status));
            co_return QString();
        }
        // std::exchange empties `staged` as the path is handed over, so the catch block does not
        // delete a file that commit() is now responsible for. The path to use afterwards is the
        // returned one, since a taken name leads to a different free name.
        auto committing =
            LibraryFileCommit::commit(std::exchange(staged, QString()), folder, fileName);
        const QString target = co_await std::move(committing);
        Log::line(texts.done + target);
        co_return target;
    } catch (...) {
        if (!staged.isEmpty())
            QFile::remove(staged);
        Log::line(credentials.redact(texts.error + describeCurrentError()));
        Log::line(QStringLiteral("Stack Trace: ") + currentStackTrace());
        co_return QString();
    }
}

// A converted thumbnail is named after its media ("song (2).mp4" gets "song (2).jpg"), so no two
// entries share a picture; the picture's own type is kept when the address names one.
QString thumbnailNameFor(const QString& mediaPath, const QString& url) {
    static const QStringList pictureSuffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                             QStringLiteral("png"), QStringLiteral("webp"),
                                             QStringLiteral("gif"), QStringLiteral("bmp")};
    // QUrl::path() leaves out the query, so an address ending in "cover.PNG?v=1.2" gives "png". A
    // path ending in "cover.php", or one without a suffix, falls back to "jpg" below.
    const QString suffix = QFileInfo(QUrl(url).path()).suffix().toLower();
    return QFileInfo(mediaPath).completeBaseName() + QLatin1Char('.') +
           (pictureSuffixes.contains(suffix) ? suffix : QStringLiteral("jpg"));
}

// Opens the file in a player just to learn its length. The duration is read after initialize() has
// completed and before dispose(). Fractions are cut: 61900 ms gives 61.
QCoro::Task<int> measuredSeconds(QString path) {
    VideoPlaybackComponent player(path);
    auto opening = player.initialize();
    co_await std::move(opening);
    const qint64 milliseconds = player.duration();
    player.dispose();
    co_return static_cast<int>(milliseconds / 1000);
}

} // namespace

VideoHelper::VideoHelper(PathProvider pick) : _pick(std::move(pick)) {}

QCoro::Task<void> VideoHelper::pickAndSaveMedia(bool) {
    try {
        // A provider that is a coroutine lambda keeps its captures inside _pick, so this helper
        // has to outlive the awaited pick.
        auto picking = _pick();
        const std::optional<QString> chosen = co_await std::move(picking);
        if (!chosen || chosen->isEmpty()) {
            showMessage(QStringLiteral("No media selected."));
            co_return;
        }
        const QFileInfo info(*chosen);
        // The extension is rebuilt in lower case with its dot, the form looked up in the
        // MediaFormats lists. "Song (2).MP3" gives the extension ".mp3" and the title "Song (2)",
        // while the file name keeps its case; a name without a suffix gives "" and not a lone dot.
        const QString suffix = info.suffix().toLower();
        const Picked picked{*chosen, suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix,
                            info.fileName(), info.completeBaseName()};

        // The video list is asked first, so an extension found in both lists would be imported as
        // a video.
        const bool isVideo = MediaFormats::videoExtensions().contains(picked.extension);
        if (!isVideo && !MediaFormats::audioExtensions().contains(picked.extension)) {
            showMessage(QStringLiteral("Unsupported media format selected."));
            co_return;
        }
        // A pipe or a device would hold the import (and every later one) waiting for ever; a
        // file that is gone fails in the import's own steps.
        if (info.exists() && !info.isFile()) {
            Log::line(QStringLiteral("Not a regular file: ") + picked.path);
            showMessage(QStringLiteral("Only regular files can be imported."));
            co_return;
        }

        std::optional<Imported> imported;
        if (isVideo) {
            auto importing = importVideo(picked);
            imported = co_await std::move(importing);
        } else {
            auto importing = importAudio(picked);
            imported = co_await std::move(importing);
        }
        // Nothing returned means that the import step has already shown its own message, so no
        // second one follows.
        if (!imported)
            co_return;

        const HistoryRecord record = recordOf(picked, *imported);
        Log::line(QStringLiteral("Media data to be saved: ") + renderRecord(record));
        VideoBloc::instance().add(AddVideo{record});
        // Content id "42" gives "server/42"; a copied video at "D:/lib/a.mp4" has no id and gives
        // "local/D:/lib/a.mp4".
        const QString contentUrl = imported->contentId
                                       ? QStringLiteral("server/") + *imported->contentId
                                       : QStringLiteral("local/") + imported->path;
        // A player still open (started while this import ran) leaves first, keeping its place.
        NavigationManager::instance().popScreen();
        // Playback starts at 0 ms, and the caption and subtitle arguments keep their defaults, so
        // none is preselected for a new entry.
        PlayerLaunch::push(picked.title, imported->path, contentUrl, imported->contentId, 0);
    } catch (...) {
        // Besides the pick, the checks and the opening of the player, this catches what reading
        // the account key throws in importAudio(), because that happens before that function's own
        // try block.
        logFailure(QStringLiteral("Error during media selection: "));
        showMessage(QStringLiteral("An error occurred while selecting the media."));
    }
}

// isVideo is 1 for converted audio too, because the library then holds the video made from it. The
// two original_file fields keep what the user picked, such as ".mp3", while path points to the
// file in the library.
HistoryRecord VideoHelper::recordOf(const Picked& picked, const Imported& imported) {
    HistoryRecord record{{QStringLiteral("title"), picked.title},
                         {QStringLiteral("duration"), imported.duration},
                         {QStringLiteral("path"), imported.path},
                         {QStringLiteral("thumbnail"), imported.thumbnail},
                         {QStringLiteral("isVideo"), 1},
                         {QStringLiteral("original_file_format"), picked.extension},
                         {QStringLiteral("original_file_name"), picked.fileName}};
    // Set for converted audio alone; the record of a copied video has no content_id key at all.
    if (imported.contentId)
        record.set(QStringLiteral("content_id"), *imported.contentId);
    return record;
}

QCoro::Task<std::optional<VideoHelper::Imported>> VideoHelper::importVideo(Picked picked) {
    WaitingDialog& dialog = WaitingDialog::instance();
    dialog.show(QStringLiteral("Preparing video..."));
    Imported imported;
    try {
        // Measured on the picked file before the copy, so an exception from the player ends the
        // import while the library is still untouched.
        auto measuring = measuredSeconds(picked.path);
        imported.duration = co_await std::move(measuring);
        auto locating = DirectoryHelper::getKorvaneDirectory();
        const QString folder = co_await std::move(locating);
        // Large files: the copy runs on a worker so the window keeps drawing.
        auto copying = Background::run(
            [source = picked.path, folder] { return ImportCopy::into(source, folder); });
        const ImportCopy::Placement placed = co_await std::move(copying);
        imported.path = placed.path;
        // A reused placement keeps the path it was reported with; a fresh copy still has to be
        // committed under the picked file's name.
        if (!placed.reused) {
            auto committing = LibraryFileCommit::commit(placed.path, folder, picked.fileName);
            imported.path = co_await std::move(committing);
        }
        // A missing thumbnail does not fail the import: the entry is saved with "" as its picture.
        // The frame is taken from the library's file, so this follows the commit.
        auto thumbnailing = generateThumbnail(imported.path, folder);
        imported.thumbnail = (co_await std::move(thumbnailing)).value_or(QString());
        // The sidecars are searched beside the picked file but stored for the committed path, so
        // this step cannot move ahead of the commit. The lambda holds copies of both paths, which
        // keeps the worker away from this coroutine's variables.
        auto bringingSubtitles = Background::run([video = picked.path, media = imported.path] {
            return SidecarSubtitles::bringIn(video, media);
        });
        const SidecarSubtitles::LeftOut leftOut = co_await std::move(bringingSubtitles);
        // At most one message is shown, and failed files take precedence: with 1 failed and 2
        // without subtitles the user reads about the copying, while the log names all three.
        if (leftOut.failed > 0)
            showMessage(
                QStringLiteral("Some subtitle files beside the video could not be copied."));
        else if (leftOut.withoutSubtitles > 0)
            showMessage(QStringLiteral(
                "Some subtitle files beside the video hold no subtitles and were left out."));
    } catch (...) {
        logFailure(QStringLiteral("Error during video processing: "));
        showMessage(QStringLiteral("An error occurred while processing the video."));
        dialog.close();
        co_return std::nullopt;
    }
    dialog.close();
    co_return imported;
}

// Uploads the audio, waits for the service to convert it and downloads the resulting video, then
// its picture. The credentials are checked before the dialog opens, so that early exit has nothing
// to close; the later exits close it themselves.
QCoro::Task<std::optional<VideoHelper::Imported>> VideoHelper::importAudio(Picked picked) {
    Log::line(QStringLiteral("Platform is Windows. Performing server-side audio to video "
                             "conversion."));
    const std::optional<QString> email =
        PreferencesStore::instance().getString(QStringLiteral("email"));
    auto readingKey = AccountKeyStore::read();
    const StoredKey storedKey = co_await std::move(readingKey);
    // With KeyPlace::None the key text is not looked at, and the import ends below as if there
    // were no account.
    const std::optional<QString> key =
        storedKey.place == KeyPlace::None ? std::nullopt : std::optional<QString>(storedKey.key);
    if (!email || !key) {
        showMessage(QStringLiteral("User credentials not found."));
        co_return std::nullopt;
    }
    // The service may echo the request, key included, in any member of its answer.
    const ServiceCredentials credentials{*key, *email};
    WaitingDialog& dialog = WaitingDialog::instance();
    try {
        dialog.show(QStringLiteral("Preparing audio..."));
        auto converting = StratoAPI().uploadAndConvertAudio(picked.path, *email, *key);
        const StratoConvertResponse reply = co_await std::move(converting);
        Log::line(QStringLiteral("Conversion response: ") +
                  credentials.redact(Log::render(reply.toJson())));
        // A reply without the word "successful", in whatever letter case, ends the import, and its
        // own message is shown with the key masked.
        if (!reply.message.toLower().contains(QLatin1String("successful"))) {
            dialog.close();
            showMessage(credentials.redact(reply.message));
            co_return std::nullopt;
        }
        // "song" becomes "song.mp4", while "song.MP4" stays as it is.
        QString fileName = reply.file_name;
        if (!fileName.toLower().endsWith(QLatin1String(".mp4")))
            fileName += QStringLiteral(".mp4");
        Log::line(credentials.redact(QStringLiteral("Received content_id: ") + reply.content_id +
                                     QStringLiteral(", download_url: ") +
                                     reply.presigned_download_url +
                                     QStringLiteral(", thumbnail_url: ") + reply.thumbnail_url +
                                     QStringLiteral(", file_name: ") + fileName));
        dialog.close();
        dialog.show(QStringLiteral("Almost done..."));

        auto locating = DirectoryHelper::getKorvaneDirectory();
        const QString folder = co_await std::move(locating);
        auto downloadingVideo =
            _downloadVideo(reply.presigned_download_url, folder, fileName, credentials);
        Imported imported;
        imported.path = co_await std::move(downloadingVideo);
        // The picture is named after the path the video finally got, so the two downloads run one
        // after the other. Without a video no picture is fetched; a failed picture leaves "" and
        // the import still succeeds.
        if (!reply.thumbnail_url.isEmpty() && !imported.path.isEmpty()) {
            auto downloadingImage =
                _downloadImage(reply.thumbnail_url, folder, imported.path, credentials);
            imported.thumbnail = co_await std::move(downloadingImage);
        }
        dialog.close();
        if (imported.path.isEmpty()) {
            showMessage(QStringLiteral("Failed to download converted video."));
            co_return std::nullopt;
        }
        // Taken from the reply, so the downloaded file is not opened for measuring as
        // importVideo() does.
        imported.duration = static_cast<int>(reply.content_duration_seconds);
        // This id later makes the content address start with "server/" and adds content_id to the
        // record.
        imported.contentId = reply.content_id;
        co_return imported;
    } catch (...) {
        logFailure(QStringLiteral("Error during server-side conversion: "));
        // close() does nothing when the dialog is already shut, so this handler fits a throw from
        // either side of the close() calls above.
        dialog.close();
        showMessage(QStringLiteral("An error occurred during conversion."));
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> VideoHelper::generateThumbnail(QString videoPath,
                                                                   QString outputFolder) {
    QString staged;
    try {
        // Two thumbnails made in the same millisecond would ask for the same name; commit() then
        // gives the second a free one.
        const QString name =
            QStringLiteral("thumbnail_%1.jpg").arg(QDateTime::currentMSecsSinceEpoch());
        // FFmpeg writes over its output: it writes a file of this import's own, committed after.
        staged = LibraryFolder::stage(outputFolder, QStringLiteral(".jpg"));
        // "-y" lets FFmpeg overwrite the staged file without a prompt. "-ss" stands after "-i" and
        // so applies to the output: frames are decoded and dropped until one second is reached,
        // which is exact but slower than seeking in the input. "-vframes 1" ends the run after one
        // picture.
        const QStringList arguments{QStringLiteral("-y"),
                                    QStringLiteral("-i"),
                                    videoPath,
                                    QStringLiteral("-ss"),
                                    QStringLiteral("00:00:01"),
                                    QStringLiteral("-vframes"),
                                    QStringLiteral("1"),
                                    staged};
        auto running = ChildProcess::run(FfmpegExecutable::path(), arguments);
        const ChildProcess::Outcome outcome = co_await std::move(running);
        // A failed FFmpeg run is reported by its exit code and not by an exception, so the staged
        // file is removed here.
        if (outcome.exitCode != 0) {
            QFile::remove(staged);
            Log::line(QStringLiteral("Error in FFmpeg command: ") + outcome.standardError);
            co_return std::nullopt;
        }
        // As in download(), `staged` is emptied at the hand-over so that the catch block leaves
        // the file alone.
        auto committing =
            LibraryFileCommit::commit(std::exchange(staged, QString()), outputFolder, name);
        const QString output = co_await std::move(committing);
        Log::line(QStringLiteral("Thumbnail generated at ") + output);
        co_return output;
    } catch (...) {
        if (!staged.isEmpty())
            QFile::remove(staged);
        logFailure(QStringLiteral("Error generating thumbnail: "));
        co_return std::nullopt;
    }
}

QCoro::Task<QString> VideoHelper::_downloadVideo(QString url, QString folder, QString fileName,
                                                 ServiceCredentials credentials) {
    // The fallback passed here is empty, so an empty result shows that the service's name gave
    // nothing usable. The address is tried next, with "video.mp4" as the last resort.
    QString name = LocalFileName::from(fileName, QString());
    if (name.isEmpty())
        name = LocalFileName::fromUrl(url, QStringLiteral("video.mp4"));
    auto running = download(url, folder, name,
                            {QStringLiteral("Invalid download URL: "),
                             QStringLiteral("Video downloaded successfully to "),
                             QStringLiteral("Failed to download video. Status Code: "),
                             QStringLiteral("Error downloading video: ")},
                            credentials);
    co_return co_await std::move(running);
}

QCoro::Task<QString> VideoHelper::_downloadImage(QString url, QString folder, QString mediaPath,
                                                 ServiceCredentials credentials) {
    auto running = download(
        url, folder, thumbnailNameFor(mediaPath, url),
        {QStringLiteral("Invalid image URL: "), QStringLiteral("Image downloaded successfully to "),
         QStringLiteral("Failed to download image. Status Code: "),
         QStringLiteral("Error downloading image: "), FileDownload::maxThumbnailBytes},
        credentials);
    co_return co_await std::move(running);
}
