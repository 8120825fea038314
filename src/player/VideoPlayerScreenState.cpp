#include "VideoPlayerScreenState.h"

#include "FileHasher.h"
#include "PlaybackPreferences.h"
#include "PlayerChrome.h"
#include "YouTubeContentUrl.h"
#include "captions/SelectedLanguages.h"
#include "core/AppError.h"
#include "core/Log.h"
#include "core/StackTrace.h"
#include "core/Timing.h"
#include "library/DirectoryHelper.h"
#include "library/VideoBloc.h"
#include "library/VideoHistoryDatabaseHelper.h"
#include "shell/SnackBarHelper.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <qcoro/qcorofuture.h>

VideoPlayerScreenState::VideoPlayerScreenState(QObject* parent)
    : QObject(parent), _captionJob(new CaptionJob(*this)) {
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

bool VideoPlayerScreenState::stillShown(const QPointer<VideoPlayerScreenState>& self) {
    return self && self->_shown;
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

QCoro::Task<void> VideoPlayerScreenState::initVideoPlayer() {
    QPointer<VideoPlayerScreenState> self(this);
    filePath = _path;
    videoUrl = _contentUrl;
    // Copies: they are read after waits, when the screen may be gone.
    const QString path = filePath;
    const QString url = videoUrl;
    const qint64 startPosition = _startPosition;
    Log::line(QStringLiteral("Attempting to initialize video at path: ") + path);
    try {
        auto verifying = DirectoryHelper::verifyVideoFile(path);
        const bool accessible = co_await verifying;
        if (!accessible)
            throw AppError(QStringLiteral("Video file is not accessible at path: ") + path);
        // A screen left meanwhile gets no playback instance: nothing would release it.
        if (!stillShown(self))
            co_return;
        _controller = new VideoPlaybackComponent(path);
        emit controllerChanged();
        Log::line(QStringLiteral("Initializing VideoPlaybackComponent..."));
        QElapsedTimer clock;
        clock.start();
        auto initializing = _controller->initialize();
        co_await initializing;
        Log::line(
            QStringLiteral("VideoPlaybackComponent initialized in %1 ms").arg(clock.elapsed()));
        if (!stillShown(self))
            co_return;
        Log::line(QStringLiteral("Video Aspect Ratio: %1 (%2x%3)")
                      .arg(Log::renderDouble(_controller->aspectRatio()),
                           Log::renderDouble(_controller->frameWidth()),
                           Log::renderDouble(_controller->frameHeight())));
        _controller->seekTo(startPosition);
        PlaybackPreferences::applyTo(*_controller);
        _controller->play();
        connect(_controller, &VideoPlaybackComponent::changed, this,
                &VideoPlayerScreenState::_videoPlayerListener);
        emit controllerChanged();
    } catch (...) {
        const QString error = describeCurrentError();
        Log::line(QStringLiteral("Error initializing video player: ") + error);
        Log::line(QStringLiteral("Stack Trace: ") + currentStackTrace());
        if (stillShown(self))
            SnackBarHelper::instance().showCustomSnackBar(
                QStringLiteral("error"), QStringLiteral("Error loading video: ") + error,
                Timing::current().loadErrorSnackBar);
    }
    if (!self)
        co_return;
    auto identifying = identifyMedia(self, path, url);
    co_await identifying;
}

QCoro::Task<void> VideoPlayerScreenState::identifyMedia(QPointer<VideoPlayerScreenState> self,
                                                        QString path, QString url) {
    VideoHistoryDatabaseHelper& database = VideoHistoryDatabaseHelper::instance();
    if (YouTubeContentUrl::isYouTubeUrl(url)) {
        QString videoId;
        try {
            videoId = YouTubeContentUrl::videoId(url);
        } catch (...) {
            Log::line(QStringLiteral("No YouTube video ID in ") + url + QStringLiteral(": ") +
                      describeCurrentError());
            co_return;
        }
        _fileHash = videoId;
        emit fileHashChanged();
        Log::line(QStringLiteral("Using YouTube video ID as hash: ") + videoId);
        try {
            auto updating = database.updateFileHash(path, videoId);
            co_await updating;
        } catch (...) {
            Log::line(QStringLiteral("Error saving file hash: ") + describeCurrentError());
            co_return;
        }
    } else {
        auto hashing = hashMP4File(path);
        co_await hashing;
    }
    if (!self || !_contentId.isEmpty())
        co_return;
    try {
        auto reading = database.getVideoByPath(path);
        const std::optional<HistoryRecord> row = co_await reading;
        if (!self || !row)
            co_return;
        const QVariant contentId = row->value(QStringLiteral("content_id"));
        if (contentId.isNull() || contentId.toString().isEmpty())
            co_return;
        _contentId = contentId.toString();
        Log::line(QStringLiteral("Loaded contentID from database: ") + _contentId);
    } catch (...) {
        Log::line(QStringLiteral("Error loading contentID from database: ") +
                  describeCurrentError());
    }
}

QCoro::Task<void> VideoPlayerScreenState::hashMP4File(QString path) {
    QPointer<VideoPlayerScreenState> self(this);
    Log::line(QStringLiteral("Generating hash for file: ") + path);
    try {
        auto hashing = FileHasher::sha256HexInBackground(path);
        const QString hash = co_await hashing;
        if (!stillShown(self)) {
            Log::line(QStringLiteral("VideoPlayerScreen is no longer shown. Hash not set."));
            co_return;
        }
        _fileHash = hash;
        emit fileHashChanged();
        Log::line(QStringLiteral("Generated hash: ") + _fileHash);
        auto updating = VideoHistoryDatabaseHelper::instance().updateFileHash(path, hash);
        co_await updating;
    } catch (...) {
        Log::line(QStringLiteral("Error hashing file: ") + describeCurrentError());
        Log::line(QStringLiteral("Stack Trace: ") + currentStackTrace());
    }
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
