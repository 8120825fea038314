/*
 * Runs a YouTube download as a chain of steps on the view's object, from the pressed button to the
 * history record and the opened player. Each step starts one coroutine and names the next step as
 * its callback: stored key, service reply, target folder, size, transfer. Errors end in
 * failDownload or withTransfer, and every path closes with finish, which emits downloadFinished.
 * The steps share the progress, byte counters and speed timer of the object, while the data of one
 * download travels by value from callback to callback. A cancel token made for each download tells
 * whether a late step may still change that shared state.
 */
#include "YoutubeVideoDownloaderState.h"

#include "AccountKeyStore.h"
#include "AppError.h"
#include "CancelToken.h"
#include "DecimalText.h"
#include "DirectoryHelper.h"
#include "DownloadSpeed.h"
#include "FileDownload.h"
#include "LibraryFileCommit.h"
#include "LibraryFolder.h"
#include "Log.h"
#include "MyHttpOverrides.h"
#include "NavigationManager.h"
#include "PlayerLaunch.h"
#include "PreferencesStore.h"
#include "SanitizeFileName.h"
#include "ServiceAddress.h"
#include "ServiceCredentials.h"
#include "SnackBarHelper.h"
#include "StackTrace.h"
#include "StratoAPI.h"
#include "Timing.h"
#include "ValidationRules.h"
#include "VideoBloc.h"
#include "YoutubeFileName.h"
#include "YoutubeLink.h"
#include "YtbLinkCubit.h"

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <cmath>
#include <qcoro/qcorotask.h>
#include <utility>

// g++ 12 destroys a lambda that is built inside a co_await expression twice, so every awaited
// task is built into a local first.

namespace {

constexpr double bytesPerMegabyte = 1048576.0;

// A coroutine may resume from inside the reply's own finished signal, where a plain delete would
// destroy the object while it is still emitting.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

void showError(const QString& text) {
    SnackBarHelper::instance().showCustomSnackBar(QStringLiteral("error"), text);
}

// Only https (or this machine): a service answer never makes the program read a local file or
// fetch in clear from elsewhere.
QUrl webUrl(const QString& text, const ServiceCredentials& credentials) {
    const std::optional<QUrl> url = ServiceAddress::parse(text);
    // The rejected text comes from the service and may contain the key, so it is redacted before
    // the error carries it into the log.
    if (!url)
        throw AppError(QStringLiteral("Invalid download URL: ") + credentials.redact(text));
    return *url;
}

// A file of the download's own, removed when the download ends before it is committed (a
// commit moves it away first).
struct StagedFile {
    QString path;
    // An empty path marks a file that has been handed over, so nothing is removed then.
    ~StagedFile() {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

HistoryRecord recordOf(const QString& repaired, const QString& safe, qint64 duration,
                       const QString& path, const QString& thumbnail, const QString& videoId,
                       const QString& link, const QString& contentId) {
    // The "videoId" key is the one YoutubeSavePath::choose compares to recognise the same video
    // again. "last_seen" is in milliseconds since the epoch, while "duration" holds the seconds
    // the service reported.
    return HistoryRecord{{QStringLiteral("title"), repaired},
                         {QStringLiteral("safe_title"), safe},
                         {QStringLiteral("duration"), duration},
                         {QStringLiteral("path"), path},
                         {QStringLiteral("thumbnail"), thumbnail},
                         {QStringLiteral("isVideo"), 1},
                         {QStringLiteral("videoId"), videoId},
                         {QStringLiteral("content_url"), link},
                         {QStringLiteral("content_id"), contentId},
                         {QStringLiteral("original_file_format"), QStringLiteral("mp4")},
                         {QStringLiteral("watch_time"), 0},
                         {QStringLiteral("last_seen"), QDateTime::currentMSecsSinceEpoch()}};
}

// The work of each step: functions of their inputs only, so they may finish after the view is
// gone. They log as they go; what the user sees is left to the step that applies their outcome.

QCoro::Task<StratoUploadResponse> requestVideo(QString link, ServiceCredentials credentials) {
    // Link and credentials are parameters by value, so the coroutine keeps its own copies;
    // references would dangle once the calling step has returned and the answer is still awaited.
    auto requesting = StratoAPI().uploadYouTubeVideo(link, credentials.email, credentials.key);
    const StratoUploadResponse reply = co_await std::move(requesting);
    // The service may echo the request, key included, in any member of its answer.
    Log::line(credentials.redact(QStringLiteral("Strato API Response: ") + reply.message));
    Log::line(credentials.redact(QStringLiteral("Download Link: ") + reply.download));
    Log::line(credentials.redact(QStringLiteral("File Name: ") + reply.file_name));
    Log::line(credentials.redact(QStringLiteral("Content ID: ") + reply.content_id));
    Log::line(credentials.redact(QStringLiteral("Thumbnail URL: ") + reply.thumbnail_url));
    Log::line(QStringLiteral("Duration (seconds): ") +
              QString::number(reply.content_duration_seconds));
    co_return reply;
}

QCoro::Task<QString> applicationFolder(QString saveName, ServiceCredentials credentials) {
    // The folder is the whole result; saveName is needed for the log line alone.
    auto locating = DirectoryHelper::getKorvaneDirectory();
    const QString folder = co_await std::move(locating);
    // The name is taken when the finished file is moved in (a numbered one when this name is
    // taken by then); this is the name it gets when free.
    Log::line(credentials.redact(QStringLiteral("Saving video to formatted path: ") +
                                 QDir::cleanPath(QDir(folder).filePath(saveName))));
    co_return folder;
}

// The length the server states, or nothing when it states none.
QCoro::Task<std::optional<qint64>> totalSize(QString url, ServiceCredentials credentials) {
    // A HEAD request brings the headers without the video itself. webUrl throws before any request
    // is made when the address is not acceptable.
    QNetworkRequest request(webUrl(url, credentials));
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(
        MyHttpOverrides::manager().head(request));
    // A reply that has already finished will not signal again, so the wait is skipped for it.
    if (!reply->isFinished())
        co_await reply.get();
    if (reply->error() != QNetworkReply::NoError)
        throw AppError(reply->errorString());
    // A missing header is an ordinary answer and gives nullopt, while an unreadable one throws.
    // withSize logs the two differently, and neither stops the download.
    if (!reply->hasRawHeader("content-length"))
        co_return std::nullopt;
    bool valid = false;
    // The whole trimmed value must be a number: " 1048576 " gives 1048576, while "12ab" leaves
    // valid false.
    const qint64 total = reply->rawHeader("content-length").trimmed().toLongLong(&valid);
    if (!valid)
        throw AppError(QStringLiteral("Invalid content-length: ") +
                       QString::fromLatin1(reply->rawHeader("content-length")));
    co_return total;
}

} // namespace

// Copied whole into the callback of each later step, so a newer download or an edit of the link
// field cannot change what this one works with. The last three fields are derived from the reply
// in withReply.
struct YoutubeVideoDownloaderState::Download {
    ServiceCredentials credentials;
    QString link;
    QString videoId;
    StratoUploadResponse reply;
    QString repaired;
    QString safe;
    QString saveName;
};

// The outcome decides which text is filled: path for Saved, error for Failed, neither for
// Cancelled. The default is Failed, so a result nobody filled in does not pass for a saved file.
struct YoutubeVideoDownloaderState::Transferred {
    enum class Outcome { Saved, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    QString path;
    QString error;
};

namespace {

// Streams the video into a file of its own and commits it under a free name.
QCoro::Task<YoutubeVideoDownloaderState::Transferred>
transferInto(QString url, ServiceCredentials credentials, QString folder, QString saveName,
             std::shared_ptr<CancelToken> token, FileDownload::Progress progress) {
    using Transferred = YoutubeVideoDownloaderState::Transferred;
    // Every exception becomes an outcome here, because this task is connected without the attempt
    // wrapper the other steps use. The cancel handler must stand before the general one, or a
    // cancelled download would be reported as a failed one.
    try {
        // Declared before the transfer, so it is destroyed after it: the transfer has let go of
        // the file by the time the destructor removes it.
        StagedFile staged{LibraryFolder::stage(folder, QString())};
        FileDownload transfer(webUrl(url, credentials), staged.path);
        transfer.setCancelToken(token);
        transfer.setProgressHandler(std::move(progress));
        auto transferring = transfer.run([](int status) { return status / 100 == 2; });
        const int status = co_await std::move(transferring);
        // Integer division keeps the hundreds digit: 206 gives 2 and goes on to the commit, 404
        // gives 4 and throws, which ends as Failed with the staged file removed.
        if (status / 100 != 2)
            throw AppError(QStringLiteral("HTTP status %1").arg(status));
        // The exchange empties staged.path while passing the path on, so the destructor no longer
        // removes a file that now belongs to the commit.
        auto committing =
            LibraryFileCommit::commit(std::exchange(staged.path, QString()), folder, saveName);
        // The record and the player must use this path, since a numbered name makes it differ from
        // folder plus saveName.
        const QString saved = co_await std::move(committing);
        co_return Transferred{Transferred::Outcome::Saved, saved, QString()};
    } catch (const TransferCancelled&) {
        co_return Transferred{Transferred::Outcome::Cancelled, QString(), QString()};
    } catch (...) {
        co_return Transferred{Transferred::Outcome::Failed, QString(), describeCurrentError()};
    }
}

} // namespace

// The token exists from the start, so cancelDownload and the destructor can use it without a null
// test even when no download has ever run.
YoutubeVideoDownloaderState::YoutubeVideoDownloaderState(QObject* parent)
    : QObject(parent), _cancelToken(std::make_shared<CancelToken>()) {
    connect(&_speedTimer, &QTimer::timeout, this, &YoutubeVideoDownloaderState::sampleSpeed);
}

// A transfer under way may outlive this object. It shares ownership of the token, so the cancel
// still reaches it, while callbacks tied to this object and the QPointer in the progress handler
// keep its late results away.
YoutubeVideoDownloaderState::~YoutubeVideoDownloaderState() {
    _speedTimer.stop();
    _cancelToken->cancel();
}

QString YoutubeVideoDownloaderState::validateLink(const QString& text) const {
    return ValidationRules::link(text);
}

// Called for typing and also by withTransfer with an empty text, which clears the field and hides
// the button in one go. Signals go out only on a real change, so setting the same text again does
// not start a loop with a bound field.
void YoutubeVideoDownloaderState::linkEdited(const QString& text) {
    if (_link != text) {
        _link = text;
        emit linkChanged();
    }
    // Empty text is tested separately, so the button stays hidden whatever the validator says
    // about it.
    const bool visible = ValidationRules::link(text).isEmpty() && !text.isEmpty();
    if (visible != _buttonVisible) {
        _buttonVisible = visible;
        emit changed();
    }
}

void YoutubeVideoDownloaderState::download() {
    // After a cancel _downloading is already false, so a new download may start while the steps of
    // the cancelled one are still ending. The token comparison in isCurrent keeps the two apart.
    if (_downloading || !_buttonVisible)
        return;
    YtbLinkCubit::instance().setLink(_link);
    _downloadYouTubeVideo(_link);
}

// Resets the view at once and leaves the token in place as the current one. The "Download
// canceled." message follows later, when the transfer has noticed the cancel and withTransfer
// receives the Cancelled outcome. The second condition ignores a repeated press.
void YoutubeVideoDownloaderState::cancelDownload() {
    if (!_downloading || _cancelToken->isCancelled())
        return;
    _cancelToken->cancel(QStringLiteral("Download canceled by user."));
    _downloading = false;
    _progress = 0;
    emit changed();
}

int YoutubeVideoDownloaderState::progressPercent() const {
    // The fraction is scaled first, so 0.25 gives 25.
    return DecimalText::fixed(_progress * 100, 0).toInt();
}

QString YoutubeVideoDownloaderState::speedText() const {
    return formatDownloadSpeed(_speed);
}

void YoutubeVideoDownloaderState::setDownloading(bool downloading) {
    _downloading = downloading;
    emit changed();
}

void YoutubeVideoDownloaderState::setProgress(double progress) {
    _progress = progress;
    emit changed();
}

// Takes the link by value because the callbacks need it after the field may have been edited.
void YoutubeVideoDownloaderState::_downloadYouTubeVideo(QString link) {
    const auto token = std::make_shared<CancelToken>();
    // Replacing the token makes isCurrent false for any earlier download from this moment, so it
    // must happen before the counters are reset; progress of the old one can then no longer reach
    // them.
    _cancelToken = token;
    _progress = 0;
    _receivedBytes = 0;
    _sampledBytes = 0;
    _totalBytes = 0;
    // Emits changed, so progress and counters have to be back at zero by now.
    setDownloading(true);
    const std::optional<QString> email =
        PreferencesStore::instance().getString(QStringLiteral("email"));
    // Passing this as the context drops the callback when the object is destroyed before the key
    // arrives. The same holds for each later step.
    QCoro::connect(AccountKeyStore::read(), this, [this, link, token, email](StoredKey storedKey) {
        withCredentials(link, token, email, storedKey);
    });
}

void YoutubeVideoDownloaderState::withCredentials(const QString& link,
                                                  const std::shared_ptr<CancelToken>& token,
                                                  const std::optional<QString>& email,
                                                  const StoredKey& storedKey) {
    // The place decides whether a key exists, not its text: a stored but empty key still counts as
    // present and goes on to the service.
    const std::optional<QString> key =
        storedKey.place == KeyPlace::None ? std::nullopt : std::optional<QString>(storedKey.key);
    if (!email || !key) {
        showError(QStringLiteral("Authentication details missing."));
        setDownloading(false);
        finish(token);
        return;
    }
    QString videoId;
    // The id is taken before the service is asked, so a link that is no YouTube video costs no
    // request.
    try {
        videoId = extractVideoId(link);
    } catch (...) {
        Log::line(QStringLiteral("Error extracting video ID: ") + describeCurrentError());
        showError(QStringLiteral("Invalid YouTube URL."));
        setDownloading(false);
        finish(token);
        return;
    }
    // The key comes first and the email second, the reverse of the order in which requestVideo
    // passes them on.
    const ServiceCredentials credentials{*key, *email};
    // attempt turns an exception of the task into a failed outcome, so withReply is reached either
    // way and the download always gets its end.
    QCoro::connect(attempt(requestVideo(link, credentials)), this,
                   [this, token, credentials, link, videoId](Attempt<StratoUploadResponse> reply) {
                       withReply(token, credentials, link, videoId, reply);
                   });
}

void YoutubeVideoDownloaderState::withReply(const std::shared_ptr<CancelToken>& token,
                                            const ServiceCredentials& credentials,
                                            const QString& link, const QString& videoId,
                                            const Attempt<StratoUploadResponse>& reply) {
    // Must come first: reply.value is dereferenced below and holds an answer only on success.
    if (reply.failed()) {
        failDownload(token, reply.error);
        return;
    }
    // The names build on each other: the repaired file name becomes the title, its safe form is
    // stored beside it, and the save name made from that form is the one asked for on disk. The
    // last two start empty because each needs the one before.
    Download download{credentials,
                      link,
                      videoId,
                      *reply.value,
                      YoutubeFileName::repair(reply.value->file_name),
                      QString(),
                      QString()};
    download.safe = YoutubeFileName::safeName(download.repaired);
    download.saveName = YoutubeFileName::saveName(download.safe);
    QCoro::connect(
        attempt(applicationFolder(download.saveName, credentials)), this,
        [this, token, download](Attempt<QString> folder) { withFolder(token, download, folder); });
}

void YoutubeVideoDownloaderState::withFolder(const std::shared_ptr<CancelToken>& token,
                                             const Download& download,
                                             const Attempt<QString>& folder) {
    // Without a folder the size is still asked; the download ends once it is known.
    if (folder.failed()) {
        Log::line(QStringLiteral("Error during download process: ") + folder.error);
        Log::line(QStringLiteral("Stack Trace: ") + folder.stackTrace);
    }
    // The folder outcome travels along, even a failed one, so that withSize can settle it after
    // the size is logged.
    QCoro::connect(attempt(totalSize(download.reply.download, download.credentials)), this,
                   [this, token, download, folder](Attempt<std::optional<qint64>> size) {
                       withSize(token, download, folder, size);
                   });
}

void YoutubeVideoDownloaderState::withSize(const std::shared_ptr<CancelToken>& token,
                                           const Download& download, const Attempt<QString>& folder,
                                           const Attempt<std::optional<qint64>>& size) {
    // A failed size request is only logged. The total is a convenience here; the transfer reports
    // its own total to onProgress, which replaces this one.
    if (size.failed()) {
        Log::line(QStringLiteral("Could not retrieve file size: ") + size.error);
    } else if (!*size.value) {
        Log::line(QStringLiteral("Total file size: Unknown"));
    } else {
        // The first star opens the outcome, the second the length inside it. For the log 1572864
        // bytes divided by 1048576 gives 1.5 MB.
        _totalBytes = **size.value;
        Log::line(QStringLiteral("Total file size: ") +
                  DecimalText::fixed(static_cast<double>(_totalBytes) / bytesPerMegabyte, 2) +
                  QStringLiteral(" MB"));
    }
    // Has to stand before the transfer starts, which dereferences folder.value.
    if (folder.failed()) {
        failDownload(token, folder.error);
        return;
    }

    // The clock must run before the timer does, since sampleSpeed reads the time elapsed from this
    // point at its first tick.
    _sampleTime.start();
    startSpeedTimer();
    // Progress comes while the transfer runs, so it is passed on only while this state exists.
    FileDownload::Progress progress = [self = QPointer(this), token](qint64 received,
                                                                     qint64 total) {
        // The pointer is null once the object is destroyed, and must be tested before the token.
        // The token test drops reports of a download that a newer one has replaced.
        if (self && self->isCurrent(token))
            self->onProgress(received, total);
    };
    QCoro::connect(transferInto(download.reply.download, download.credentials, *folder.value,
                                download.saveName, token, std::move(progress)),
                   this, [this, token, download](Transferred transferred) {
                       withTransfer(token, download, transferred);
                   });
}

void YoutubeVideoDownloaderState::withTransfer(const std::shared_ptr<CancelToken>& token,
                                               const Download& download,
                                               const Transferred& transferred) {
    // The user is told of a cancel or failure even when a newer download has taken over; just the
    // shared progress, flag and timer are left alone then.
    if (transferred.outcome != Transferred::Outcome::Saved) {
        if (transferred.outcome == Transferred::Outcome::Cancelled) {
            Log::line(QStringLiteral("Download canceled"));
            SnackBarHelper::instance().showCustomSnackBar(QStringLiteral("info"),
                                                          QStringLiteral("Download canceled."));
        } else {
            Log::line(QStringLiteral("Download transfer failed (HTTP client error): ") +
                      transferred.error);
            showError(QStringLiteral("Error downloading video."));
        }
        if (isCurrent(token)) {
            stopSpeedTimer();
            // Set directly, because setProgress right after it emits changed for both values.
            _downloading = false;
            setProgress(0);
        }
        finish(token);
        return;
    }

    const QString& savePath = transferred.path;
    stopSpeedTimer();
    _downloading = false;
    // Set to full explicitly, as onProgress skips reports without a known total and may have left
    // the bar at 0.
    setProgress(1);
    Log::line(download.credentials.redact(QStringLiteral("Download completed: ") + savePath));
    Log::line(QStringLiteral("Total bytes received: ") +
              DecimalText::plain(static_cast<double>(_receivedBytes) / bytesPerMegabyte) +
              QStringLiteral(" MB"));
    const StratoUploadResponse& reply = download.reply;
    // Title, link and ids come from the download's own copy, not from the field, which is cleared
    // just below.
    VideoBloc::instance().add(AddVideo{
        recordOf(download.repaired, download.safe, reply.content_duration_seconds, savePath,
                 reply.thumbnail_url, download.videoId, download.link, reply.content_id)});
    linkEdited(QString());
    // A player opened while the download ran leaves first, keeping its place.
    NavigationManager::instance().popScreen();
    PlayerLaunch::push(download.repaired, savePath, download.link, reply.content_id, 0);
    finish(token);
}

// Ends a download that failed before its transfer began. The log line and the message come in any
// case; the token guards the view's state, which may already belong to a newer download.
void YoutubeVideoDownloaderState::failDownload(const std::shared_ptr<CancelToken>& token,
                                               const QString& error) {
    Log::line(QStringLiteral("Error during download process: ") + error);
    showError(QStringLiteral("Error downloading video."));
    if (isCurrent(token)) {
        stopSpeedTimer();
        setDownloading(false);
    }
    finish(token);
}

// The last call on every path. The fresh token makes isCurrent false for the ended download, so
// late progress is dropped; resets guarded by isCurrent must therefore be done before calling
// this. An outdated token changes nothing here, but the signal is still sent.
void YoutubeVideoDownloaderState::finish(const std::shared_ptr<CancelToken>& token) {
    if (isCurrent(token)) {
        stopSpeedTimer();
        _cancelToken = std::make_shared<CancelToken>();
    }
    emit downloadFinished();
}

void YoutubeVideoDownloaderState::onProgress(qint64 received, qint64 total) {
    // A negative total means the length is unknown, and the report is dropped whole, received
    // bytes included.
    if (total < 0)
        return;
    _receivedBytes = received;
    _totalBytes = total;
    // 262144 of 1048576 bytes gives 0.25; a total of 0 gives 0 instead of a division by zero.
    setProgress(total > 0 ? static_cast<double>(received) / static_cast<double>(total) : 0);
}

// One sampler period counts as a second, so a time-scaled test run reads speeds per period.
void YoutubeVideoDownloaderState::sampleSpeed() {
    // Integer division counts whole periods: with a period of 1000 ms, 2100 ms gives 2, and
    // 2097152 new bytes then read as 1024 KB/s.
    const qint64 elapsed = _sampleTime.elapsed() / Timing::current().speedSample;
    // A tick arriving before a full period has passed gives 0 and is skipped. Clock and byte mark
    // stay as they are, so the next tick covers its bytes too.
    if (elapsed <= 0)
        return;
    _speed =
        static_cast<double>(_receivedBytes - _sampledBytes) / static_cast<double>(elapsed) / 1024.0;
    Log::line(QStringLiteral("Download speed: ") + DecimalText::fixed(_speed, 2) +
              QStringLiteral(" KB/s"));
    emit changed();
    // Byte mark and clock move together; renewing just one would set the bytes of one span against
    // the time of another.
    _sampledBytes = _receivedBytes;
    _sampleTime.start();
}

void YoutubeVideoDownloaderState::startSpeedTimer() {
    _speedTimer.start(Timing::current().speedSample);
}

// Stopping an idle timer does nothing, so failDownload and withTransfer may stop it before finish
// does so again.
void YoutubeVideoDownloaderState::stopSpeedTimer() {
    _speedTimer.stop();
}
