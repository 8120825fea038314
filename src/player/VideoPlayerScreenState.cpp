#include "VideoPlayerScreenState.h"

#include "AppError.h"
#include "Attempt.h"
#include "DirectoryHelper.h"
#include "FileHasher.h"
#include "Log.h"
#include "MpvLibrary.h"
#include "PlaybackPreferences.h"
#include "PlayerChrome.h"
#include "SelectedLanguages.h"
#include "SnackBarHelper.h"
#include "StackTrace.h"
#include "Timing.h"
#include "VideoBloc.h"
#include "VideoHistoryDatabaseHelper.h"
#include "YouTubeContentUrl.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <qcoro/qcorofuture.h>

VideoPlayerScreenState::VideoPlayerScreenState(QObject* parent)
    : QObject(parent), _captionJob(new CaptionJob(*this)) {
    // The media engine's libraries load while the rest of the screen is built.
    preloadLibmpv();
    _animationController.setDuration(Timing::current().chromeFade);
    _animationController.setStartValue(1.0);
    _animationController.setEndValue(0.0);
    connect(&_animationController, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) {
                _animation = value.toDouble();
                emit chromeOpacityChanged();
            });
    _hideTimer.setSingleShot(true);
    connect(&_hideTimer, &QTimer::timeout, this, [this] {
        if (_shown)
            _hideControls();
    });
}

VideoPlayerScreenState::~VideoPlayerScreenState() {
    leave();
}

void VideoPlayerScreenState::setTitle(const QString& title) {
    _title = title;
    emit argumentsChanged();
}

void VideoPlayerScreenState::setPath(const QString& path) {
    _path = path;
    emit argumentsChanged();
}

void VideoPlayerScreenState::setContentUrl(const QString& contentUrl) {
    _contentUrl = contentUrl;
    emit argumentsChanged();
}

void VideoPlayerScreenState::setContentId(const QVariant& contentId) {
    _contentIdArgument = contentId;
    emit argumentsChanged();
}

void VideoPlayerScreenState::setStartPosition(qint64 startPosition) {
    _startPosition = startPosition;
    emit argumentsChanged();
}

void VideoPlayerScreenState::start() {
    if (_started)
        return;
    _started = true;
    Log::line(QStringLiteral("VideoPlayerScreen initialized with contentId: ") +
              Log::render(_contentIdArgument));
    const bool absent = !_contentIdArgument.isValid() || _contentIdArgument.isNull();
    _contentId = absent ? QString() : _contentIdArgument.toString();
    Log::line(QStringLiteral("contentID loaded from Cinema Tab: ") + _contentId);
    initVideoPlayer();
    Log::line(QStringLiteral("init called"));
    _videoBloc = &VideoBloc::instance();
    _startHideTimer();
}

void VideoPlayerScreenState::firstFrameDrawn(QQuickItem* controls) {
    if (!controls) {
        Log::line(
            QStringLiteral("Controls key context is null, unable to measure controls height."));
    } else {
        _controlsHeight = controls->height();
        emit controlsHeightChanged();
        Log::line(QStringLiteral("Controls height measured: ") +
                  Log::renderDouble(_controlsHeight));
    }
    SelectedLanguages::instance().loadLanguages();
    Log::line(QStringLiteral("Preloading subtitle languages..."));
}

void VideoPlayerScreenState::windowSizeChanged(double width, double height) {
    const double size = PlayerChrome::captionFontSize(std::min(width, height));
    if (size == _captionFontSize)
        return;
    _captionFontSize = size;
    emit captionFontSizeChanged();
}

// Each step below starts asynchronous work that touches nothing of the screen and hands its
// outcome to the next step through QCoro::connect, which calls it only while the screen exists.

namespace {

QCoro::Task<void> verifiedVideoFile(QString path) {
    auto verifying = DirectoryHelper::verifyVideoFile(path);
    if (!co_await verifying)
        throw AppError(QStringLiteral("Video file is not accessible at path: ") + path);
}

} // namespace

void VideoPlayerScreenState::initVideoPlayer() {
    filePath = _path;
    videoUrl = _contentUrl;
    Log::line(QStringLiteral("Attempting to initialize video at path: ") + filePath);
    // The check starts once the caller has carried on, so its log lines always follow the
    // caller's (a check on another thread would otherwise race them).
    QMetaObject::invokeMethod(
        this,
        [this] {
            QCoro::connect(
                attempt(verifiedVideoFile(filePath)), this,
                [this](const Attempt<void>& verified) { onVideoFileVerified(verified); });
        },
        Qt::QueuedConnection);
}

void VideoPlayerScreenState::onVideoFileVerified(const Attempt<void>& verified) {
    if (verified.failed()) {
        reportInitFailure(verified);
        identifyMedia();
        return;
    }
    // A screen left meanwhile gets no playback instance: nothing would release it.
    if (!_shown) {
        identifyMedia();
        return;
    }
    _controller = new VideoPlaybackComponent(filePath);
    emit controllerChanged();
    Log::line(QStringLiteral("Initializing VideoPlaybackComponent..."));
    _initClock.start();
    QCoro::connect(attempt(_controller->initialize()), this,
                   [this](const Attempt<void>& initialized) { onPlayerInitialized(initialized); });
}

void VideoPlayerScreenState::onPlayerInitialized(const Attempt<void>& initialized) {
    if (initialized.failed()) {
        reportInitFailure(initialized);
    } else {
        Log::line(QStringLiteral("VideoPlaybackComponent initialized in %1 ms")
                      .arg(_initClock.elapsed()));
        if (_shown)
            startPlayback();
    }
    identifyMedia();
}

void VideoPlayerScreenState::startPlayback() {
    Log::line(QStringLiteral("Video Aspect Ratio: %1 (%2x%3)")
                  .arg(Log::renderDouble(_controller->aspectRatio()),
                       Log::renderDouble(_controller->frameWidth()),
                       Log::renderDouble(_controller->frameHeight())));
    _controller->seekTo(_startPosition);
    PlaybackPreferences::applyTo(*_controller);
    _controller->play();
    connect(_controller, &VideoPlaybackComponent::changed, this,
            &VideoPlayerScreenState::_videoPlayerListener);
    emit controllerChanged();
}

void VideoPlayerScreenState::reportInitFailure(const AttemptFailure& failure) {
    Log::line(QStringLiteral("Error initializing video player: ") + failure.error);
    Log::line(QStringLiteral("Stack Trace: ") + failure.stackTrace);
    if (_shown)
        SnackBarHelper::instance().showCustomSnackBar(
            QStringLiteral("error"), QStringLiteral("Error loading video: ") + failure.error,
            Timing::current().loadErrorSnackBar);
}

void VideoPlayerScreenState::identifyMedia() {
    if (!YouTubeContentUrl::isYouTubeUrl(videoUrl)) {
        hashMP4File(filePath);
        return;
    }
    QString videoId;
    try {
        videoId = YouTubeContentUrl::videoId(videoUrl);
    } catch (...) {
        Log::line(QStringLiteral("No YouTube video ID in ") + videoUrl + QStringLiteral(": ") +
                  describeCurrentError());
        return;
    }
    _fileHash = videoId;
    emit fileHashChanged();
    Log::line(QStringLiteral("Using YouTube video ID as hash: ") + videoId);
    QCoro::connect(
        attempt(VideoHistoryDatabaseHelper::instance().updateFileHash(filePath, videoId)), this,
        [this](const Attempt<void>& saved) {
            if (saved.failed()) {
                Log::line(QStringLiteral("Error saving file hash: ") + saved.error);
                return;
            }
            lookUpContentId();
        });
}

void VideoPlayerScreenState::hashMP4File(const QString& path) {
    Log::line(QStringLiteral("Generating hash for file: ") + path);
    QCoro::connect(attempt(FileHasher::sha256HexInBackground(path)), this,
                   [this, path](const Attempt<QString>& hashed) { onHashed(path, hashed); });
}

void VideoPlayerScreenState::onHashed(const QString& path, const Attempt<QString>& hashed) {
    if (hashed.failed()) {
        reportHashFailure(hashed);
        lookUpContentId();
        return;
    }
    if (!_shown) {
        Log::line(QStringLiteral("VideoPlayerScreen is no longer shown. Hash not set."));
        lookUpContentId();
        return;
    }
    _fileHash = *hashed.value;
    emit fileHashChanged();
    Log::line(QStringLiteral("Generated hash: ") + _fileHash);
    QCoro::connect(attempt(VideoHistoryDatabaseHelper::instance().updateFileHash(path, _fileHash)),
                   this, [this](const Attempt<void>& saved) {
                       if (saved.failed())
                           reportHashFailure(saved);
                       lookUpContentId();
                   });
}

void VideoPlayerScreenState::reportHashFailure(const AttemptFailure& failure) {
    Log::line(QStringLiteral("Error hashing file: ") + failure.error);
    Log::line(QStringLiteral("Stack Trace: ") + failure.stackTrace);
}

void VideoPlayerScreenState::lookUpContentId() {
    if (!_contentId.isEmpty())
        return;
    QCoro::connect(attempt(VideoHistoryDatabaseHelper::instance().getVideoByPath(filePath)), this,
                   [this](const Attempt<std::optional<HistoryRecord>>& read) {
                       if (read.failed()) {
                           Log::line(QStringLiteral("Error loading contentID from database: ") +
                                     read.error);
                           return;
                       }
                       const std::optional<HistoryRecord>& row = *read.value;
                       if (!row)
                           return;
                       const QVariant contentId = row->value(QStringLiteral("content_id"));
                       if (contentId.isNull() || contentId.toString().isEmpty())
                           return;
                       _contentId = contentId.toString();
                       Log::line(QStringLiteral("Loaded contentID from database: ") + _contentId);
                   });
}

void VideoPlayerScreenState::_videoPlayerListener() {
    if (!_shown || !_controller)
        return;
    _positionNotifier = _controller->position();
    _positionReported = true;
    emit positionChanged();
    const QString error = _controller->errorDescription();
    if (!error.isEmpty())
        SnackBarHelper::instance().showToast(QStringLiteral("Video playback error: ") + error);
}

void VideoPlayerScreenState::runChromeAnimation(QAbstractAnimation::Direction direction) {
    if (_animationController.state() == QAbstractAnimation::Running) {
        _animationController.setDirection(direction);
        return;
    }
    const double target = direction == QAbstractAnimation::Forward ? 0.0 : 1.0;
    if (_animation == target)
        return;
    _animationController.setDirection(direction);
    _animationController.start();
}

void VideoPlayerScreenState::_hideControls() {
    runChromeAnimation(QAbstractAnimation::Forward);
    _controlsVisible = false;
    emit controlsVisibleChanged();
}

void VideoPlayerScreenState::_showControls() {
    runChromeAnimation(QAbstractAnimation::Backward);
    _controlsVisible = true;
    emit controlsVisibleChanged();
    _startHideTimer();
}

void VideoPlayerScreenState::_startHideTimer() {
    Log::line(QStringLiteral("Hide timer started"));
    _hideTimer.start(Timing::current().chromeHide);
}

void VideoPlayerScreenState::_cancelHideTimer() {
    Log::line(QStringLiteral("Hide timer canceled"));
    _hideTimer.stop();
}

void VideoPlayerScreenState::onPlayPressed() {
    if (!_shown || !_controller)
        return;
    _cancelHideTimer();
    const bool pausing = _controller->isPlaying();
    _captionJob->playPressed(pausing);
    if (pausing)
        _controller->pause();
    else
        _controller->play();
    _startHideTimer();
}

void VideoPlayerScreenState::leave() {
    if (!_shown)
        return;
    _shown = false;
    _animationController.stop();
    _hideTimer.stop();
    if (_started)
        _onDispose();
    _captionJob->end();
}

void VideoPlayerScreenState::captionSettingsOpening() {
    _captionJob->pauseForDialog();
}

void VideoPlayerScreenState::captionSettingsClosed() {
    if (_shown)
        _captionJob->resumeAfterDialog();
}

void VideoPlayerScreenState::onCaptionSizeChanged(double size) {
    if (!_shown || size == _captionFontSize)
        return;
    _captionFontSize = size;
    emit captionFontSizeChanged();
}

void VideoPlayerScreenState::onCaptionColorChanged(const QColor& color) {
    if (!_shown || color == _captionColor)
        return;
    _captionColor = color;
    emit captionColorChanged();
}

void VideoPlayerScreenState::_onDispose() {
    if (_controller) {
        disconnect(_controller, nullptr, this, nullptr);
        if (_controller->isPlaying())
            _controller->pause();
        VideoPlaybackComponent* released = std::exchange(_controller, nullptr);
        emit controllerChanged();
        released->dispose();
        released->deleteLater();
        Log::line(QStringLiteral("VideoPlaybackComponent released"));
    }
    // A screen left before any position was reported keeps the saved watch time.
    if (_positionReported)
        _videoBloc->add(UpdateVideo{_path, static_cast<int>(_positionNotifier / 1000)});
    Log::line(QStringLiteral("disposed ---------"));
}
