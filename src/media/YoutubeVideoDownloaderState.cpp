#include "YoutubeVideoDownloaderState.h"

#include "AccountKeyStore.h"
#include "AppError.h"
#include "CancelToken.h"
#include "DecimalText.h"
#include "DirectoryHelper.h"
#include "DownloadSpeed.h"
#include "FileDownload.h"
#include "Log.h"
#include "MyHttpOverrides.h"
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
#include "YoutubeSavePath.h"
#include "YtbLinkCubit.h"

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <cmath>

// g++ 12 destroys a lambda that is built inside a co_await expression twice, so every awaited
// task is built into a local first.

namespace {

constexpr double bytesPerMegabyte = 1048576.0;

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
    if (!url)
        throw AppError(QStringLiteral("Invalid download URL: ") + credentials.redact(text));
    return *url;
}

HistoryRecord recordOf(const QString& repaired, const QString& safe, qint64 duration,
                       const QString& path, const QString& thumbnail, const QString& videoId,
                       const QString& link, const QString& contentId) {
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

} // namespace

YoutubeVideoDownloaderState::YoutubeVideoDownloaderState(QObject* parent)
    : QObject(parent), _cancelToken(std::make_shared<CancelToken>()) {
    connect(&_speedTimer, &QTimer::timeout, this, &YoutubeVideoDownloaderState::sampleSpeed);
}

YoutubeVideoDownloaderState::~YoutubeVideoDownloaderState() {
    _speedTimer.stop();
    _cancelToken->cancel();
}

QString YoutubeVideoDownloaderState::validateLink(const QString& text) const {
    return ValidationRules::link(text);
}

void YoutubeVideoDownloaderState::linkEdited(const QString& text) {
    if (_link != text) {
        _link = text;
        emit linkChanged();
    }
    const bool visible = ValidationRules::link(text).isEmpty() && !text.isEmpty();
    if (visible != _buttonVisible) {
        _buttonVisible = visible;
        emit changed();
    }
}

void YoutubeVideoDownloaderState::download() {
    if (_downloading || !_buttonVisible)
        return;
    YtbLinkCubit::instance().setLink(_link);
    _downloadYouTubeVideo(_link);
}

void YoutubeVideoDownloaderState::cancelDownload() {
    if (!_downloading || _cancelToken->isCancelled())
        return;
    _cancelToken->cancel(QStringLiteral("Download canceled by user."));
    _downloading = false;
    _progress = 0;
    emit changed();
}

int YoutubeVideoDownloaderState::progressPercent() const {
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

QCoro::Task<void> YoutubeVideoDownloaderState::_downloadYouTubeVideo(QString link) {
    const QPointer<YoutubeVideoDownloaderState> self(this);
    const auto token = std::make_shared<CancelToken>();
    _cancelToken = token;
    _progress = 0;
    _receivedBytes = 0;
    _sampledBytes = 0;
    _totalBytes = 0;
    setDownloading(true);
    auto running = downloadSteps(link, token);
    co_await std::move(running);
    if (!self)
        co_return;
    if (isCurrent(token)) {
        stopSpeedTimer();
        _cancelToken = std::make_shared<CancelToken>();
    }
    emit downloadFinished();
}

QCoro::Task<void> YoutubeVideoDownloaderState::downloadSteps(QString link,
                                                             std::shared_ptr<CancelToken> token) {
    const QPointer<YoutubeVideoDownloaderState> self(this);

    const std::optional<QString> email =
        PreferencesStore::instance().getString(QStringLiteral("email"));
    auto readingKey = AccountKeyStore::read();
    const StoredKey storedKey = co_await std::move(readingKey);
    if (!self)
        co_return;
    const std::optional<QString> key =
        storedKey.place == KeyPlace::None ? std::nullopt : std::optional<QString>(storedKey.key);
    if (!email || !key) {
        showError(QStringLiteral("Authentication details missing."));
        setDownloading(false);
        co_return;
    }
    QString videoId;
    try {
        videoId = extractVideoId(link);
    } catch (...) {
        Log::line(QStringLiteral("Error extracting video ID: ") + describeCurrentError());
        showError(QStringLiteral("Invalid YouTube URL."));
        setDownloading(false);
        co_return;
    }

    try {
        auto requesting = StratoAPI().uploadYouTubeVideo(link, *email, *key);
        const StratoUploadResponse reply = co_await std::move(requesting);
        // The service may echo the request, key included, in any member of its answer.
        const ServiceCredentials credentials{*key, *email};
        Log::line(credentials.redact(QStringLiteral("Strato API Response: ") + reply.message));
        Log::line(credentials.redact(QStringLiteral("Download Link: ") + reply.download));
        Log::line(credentials.redact(QStringLiteral("File Name: ") + reply.file_name));
        Log::line(credentials.redact(QStringLiteral("Content ID: ") + reply.content_id));
        Log::line(credentials.redact(QStringLiteral("Thumbnail URL: ") + reply.thumbnail_url));
        Log::line(QStringLiteral("Duration (seconds): ") +
                  QString::number(reply.content_duration_seconds));
        if (!self)
            co_return;
        const QString repaired = YoutubeFileName::repair(reply.file_name);
        const QString safe = YoutubeFileName::safeName(repaired);
        const QString saveName = YoutubeFileName::saveName(safe);

        QString savePath;
        std::exception_ptr folderFailure;
        try {
            auto locating = DirectoryHelper::getKorvaneDirectory();
            const QString folder = co_await std::move(locating);
            auto choosing = YoutubeSavePath::choose(folder, saveName, videoId);
            savePath = co_await std::move(choosing);
            Log::line(
                credentials.redact(QStringLiteral("Saving video to formatted path: ") + savePath));
        } catch (...) {
            Log::line(QStringLiteral("Error during download process: ") + describeCurrentError());
            Log::line(QStringLiteral("Stack Trace: ") + currentStackTrace());
            folderFailure = std::current_exception();
        }
        if (!self)
            co_return;

        auto querying = queryTotalSize(reply.download, credentials);
        co_await std::move(querying);
        if (!self)
            co_return;
        if (folderFailure)
            std::rethrow_exception(folderFailure);

        _sampleTime.start();
        startSpeedTimer();
        try {
            FileDownload transfer(webUrl(reply.download, credentials), savePath);
            transfer.setCancelToken(token);
            transfer.setProgressHandler([self, token](qint64 received, qint64 total) {
                if (self && self->isCurrent(token))
                    self->onProgress(received, total);
            });
            auto transferring = transfer.run([](int status) { return status / 100 == 2; });
            const int status = co_await std::move(transferring);
            if (status / 100 != 2)
                throw AppError(QStringLiteral("HTTP status %1").arg(status));
        } catch (const TransferCancelled&) {
            if (!self)
                co_return;
            Log::line(QStringLiteral("Download canceled"));
            SnackBarHelper::instance().showCustomSnackBar(QStringLiteral("info"),
                                                          QStringLiteral("Download canceled."));
            if (isCurrent(token)) {
                stopSpeedTimer();
                _downloading = false;
                setProgress(0);
            }
            co_return;
        } catch (...) {
            if (!self)
                co_return;
            Log::line(QStringLiteral("Download transfer failed (HTTP client error): ") +
                      describeCurrentError());
            showError(QStringLiteral("Error downloading video."));
            if (isCurrent(token)) {
                stopSpeedTimer();
                _downloading = false;
                setProgress(0);
            }
            co_return;
        }
        if (!self)
            co_return;

        stopSpeedTimer();
        _downloading = false;
        setProgress(1);
        Log::line(credentials.redact(QStringLiteral("Download completed: ") + savePath));
        Log::line(QStringLiteral("Total bytes received: ") +
                  DecimalText::plain(static_cast<double>(_receivedBytes) / bytesPerMegabyte) +
                  QStringLiteral(" MB"));
        VideoBloc::instance().add(
            AddVideo{recordOf(repaired, safe, reply.content_duration_seconds, savePath,
                              reply.thumbnail_url, videoId, link, reply.content_id)});
        linkEdited(QString());
        PlayerLaunch::push(repaired, savePath, link, reply.content_id, 0);
    } catch (...) {
        if (!self)
            co_return;
        Log::line(QStringLiteral("Error during download process: ") + describeCurrentError());
        showError(QStringLiteral("Error downloading video."));
        if (isCurrent(token)) {
            stopSpeedTimer();
            setDownloading(false);
        }
    }
}

QCoro::Task<void> YoutubeVideoDownloaderState::queryTotalSize(QString url,
                                                              ServiceCredentials credentials) {
    const QPointer<YoutubeVideoDownloaderState> self(this);
    try {
        QNetworkRequest request(webUrl(url, credentials));
        const std::unique_ptr<QNetworkReply, DeleteLater> reply(
            MyHttpOverrides::manager().head(request));
        if (!reply->isFinished())
            co_await reply.get();
        if (reply->error() != QNetworkReply::NoError)
            throw AppError(reply->errorString());
        if (!self)
            co_return;
        if (!reply->hasRawHeader("content-length")) {
            Log::line(QStringLiteral("Total file size: Unknown"));
            co_return;
        }
        bool valid = false;
        const qint64 total = reply->rawHeader("content-length").trimmed().toLongLong(&valid);
        if (!valid)
            throw AppError(QStringLiteral("Invalid content-length: ") +
                           QString::fromLatin1(reply->rawHeader("content-length")));
        _totalBytes = total;
        Log::line(QStringLiteral("Total file size: ") +
                  DecimalText::fixed(static_cast<double>(total) / bytesPerMegabyte, 2) +
                  QStringLiteral(" MB"));
    } catch (...) {
        Log::line(QStringLiteral("Could not retrieve file size: ") + describeCurrentError());
    }
}

void YoutubeVideoDownloaderState::onProgress(qint64 received, qint64 total) {
    if (total < 0)
        return;
    _receivedBytes = received;
    _totalBytes = total;
    setProgress(total > 0 ? static_cast<double>(received) / static_cast<double>(total) : 0);
}

// One sampler period counts as a second, so a time-scaled test run reads speeds per period.
void YoutubeVideoDownloaderState::sampleSpeed() {
    const qint64 elapsed = _sampleTime.elapsed() / Timing::current().speedSample;
    if (elapsed <= 0)
        return;
    _speed =
        static_cast<double>(_receivedBytes - _sampledBytes) / static_cast<double>(elapsed) / 1024.0;
    Log::line(QStringLiteral("Download speed: ") + DecimalText::fixed(_speed, 2) +
              QStringLiteral(" KB/s"));
    emit changed();
    _sampledBytes = _receivedBytes;
    _sampleTime.start();
}

void YoutubeVideoDownloaderState::startSpeedTimer() {
    _speedTimer.start(Timing::current().speedSample);
}

void YoutubeVideoDownloaderState::stopSpeedTimer() {
    _speedTimer.stop();
}
