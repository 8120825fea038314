/*
 * Runs one player screen from request to departure. setRequest() hands the media to the caption
 * job, start() queues open(), which checks the file, creates and opens the controller and then
 * identifies the media, and leave() takes everything down once. What identify() finds flows
 * through applyIdentity() into _identity, the caption job and the tracks. The coroutines can
 * outlive the screen, so they hold it by QPointer and look at it again after each wait; _shown
 * tells a screen that was left from one still in use.
 */
#include "VideoPlayerScreenState.h"

#include "AppError.h"
#include "Attempt.h"
#include "CaptionIndexTable.h"
#include "DirectoryHelper.h"
#include "FileHasher.h"
#include "Log.h"
#include "MediaSession.h"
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
    : QObject(parent), _captionJob(new CaptionJob(*this, this)), _tracks(new PlayerTracks(this)) {
    // The media engine's libraries load while the rest of the screen is built.
    preloadLibmpv();
    connect(&_chrome, &ChromeVisibility::opacityChanged, this,
            &VideoPlayerScreenState::chromeOpacityChanged);
    connect(&_chrome, &ChromeVisibility::visibleChanged, this,
            &VideoPlayerScreenState::controlsVisibleChanged);
    wireCaptionJob();
}

VideoPlayerScreenState::~VideoPlayerScreenState() {
    leave();
}

// The media goes to the caption job before its stored captions are asked for, so that the job is
// asked about this request and not the one before.
void VideoPlayerScreenState::setRequest(const PlayRequest& request) {
    _request = request;
    updateCaptionMedia();
    if (!_request.captionLanguage.isEmpty())
        _captionJob->showStoredCaptions(_request.captionLanguage);
    emit argumentsChanged();
}

// Writes both copies of the id, the screen's and the caption job's, which have to agree. An empty
// id means none is known.
void VideoPlayerScreenState::setKnownContentId(const QString& contentId) {
    _identity.contentId = contentId;
    _captionJob->setContentId(contentId);
}

void VideoPlayerScreenState::updateCaptionMedia() {
    _captionJob->setMedia(CaptionMedia{_request.path, _request.contentUrl, _request.title,
                                       _identity.fileHash, _identity.contentId});
}

void VideoPlayerScreenState::wireCaptionJob() {
    // Only the screen's copy is written here, as the job that sends the signal has the id already.
    connect(_captionJob, &CaptionJob::contentIdLearned, this,
            [this](const QString& contentId) { _identity.contentId = contentId; });
    connect(_captionJob, &CaptionJob::errorSnackBarWanted, this, [](const QString& message) {
        SnackBarHelper::instance().showCustomSnackBar(QStringLiteral("error"), message);
    });
    // The answer comes back through applyIdentity(), as setFileHash() or, when no hash could be
    // had, fileHashUnavailable().
    connect(_captionJob, &CaptionJob::fileHashWanted, this, &VideoPlayerScreenState::identifyMedia);
    connect(_captionJob, &CaptionJob::toastWanted, this,
            [](const QString& message) { SnackBarHelper::instance().showToast(message); });
    connect(_captionJob, &CaptionJob::captionsChanged, _tracks,
            &PlayerTracks::serviceCaptionsChanged);
}

bool VideoPlayerScreenState::isPlaying() const {
    return _controller && _controller->isPlaying();
}

void VideoPlayerScreenState::play() {
    if (_controller)
        _controller->play();
}

void VideoPlayerScreenState::pause() {
    if (_controller)
        _controller->pause();
}

void VideoPlayerScreenState::start() {
    // A second start would open a second controller over the first.
    if (_started)
        return;
    _started = true;
    Log::line(QStringLiteral("VideoPlayerScreen initialized with contentId: ") +
              Log::render(_request.contentIdValue()));
    setKnownContentId(_request.contentId.value_or(QString()));
    Log::line(QStringLiteral("contentID loaded from Cinema Tab: ") + _identity.contentId);
    Log::line(QStringLiteral("Attempting to initialize video at path: ") + _request.path);
    // The opening starts once the caller has carried on, so its log lines always follow the
    // caller's (a check on another thread would otherwise race them).
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Runs from the event loop, after the rest of start(), so the tracks, the bloc and the
            // media session exist before the file is opened.
            QCoro::connect(open(this), this,
                           [this](const MediaIdentity& identity) { applyIdentity(identity); });
        },
        Qt::QueuedConnection);
    Log::line(QStringLiteral("init called"));
    _tracks->start(_request.path, _request.contentUrl, _request.subtitleFile,
                   _request.subtitleTrack);
    // Needed by _onDispose() to save the watch time, which is why leave() calls that only for a
    // started screen.
    _videoBloc = &VideoBloc::instance();
    _startHideTimer();
    _mediaSession = std::make_unique<MediaSession>(*this);
}

// Without controls the previous height stays and only the measuring is skipped; the languages are
// loaded either way.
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
    // Sized by the shorter side: 1920x1080 and 1080x1920 both pass 1080. onCaptionSizeChanged()
    // writes the same field, so the later of the two calls wins.
    const double size = PlayerChrome::captionFontSize(std::min(width, height));
    if (size == _captionFontSize)
        return;
    _captionFontSize = size;
    emit captionFontSizeChanged();
}

namespace {

// Turns the answer "not accessible" into an exception, so that attempt() hands open() one kind of
// failure whether the check says no or throws itself. The path is taken by value because the
// coroutine keeps it across the wait.
QCoro::Task<void> verifiedVideoFile(QString path) {
    auto verifying = DirectoryHelper::verifyVideoFile(path);
    if (!co_await verifying)
        throw AppError(QStringLiteral("Video file is not accessible at path: ") + path);
}

} // namespace

// Completes with the identity found, or an empty one if the screen was destroyed meanwhile. A file
// that fails the check or does not open is reported but does not end the run: identification
// follows in each case, since captions depend on it and not on the picture.
QCoro::Task<MediaIdentity> VideoPlayerScreenState::open(QPointer<VideoPlayerScreenState> screen) {
    auto verifying = attempt(verifiedVideoFile(screen->_request.path));
    const Attempt<void> verified = co_await verifying;
    if (!screen)
        co_return MediaIdentity{};
    if (verified.failed()) {
        screen->reportInitFailure(verified);
    } else if (screen->_shown) {
        // A screen left meanwhile gets no playback instance: nothing would release it.
        VideoPlaybackComponent* controller = screen->createController();
        QElapsedTimer clock;
        clock.start();
        // leave() may dispose of the controller during this wait; initialize() then fails, and
        // reportInitFailure() logs that without a snack bar because _shown is already false.
        auto initializing = attempt(controller->initialize());
        const Attempt<void> initialized = co_await initializing;
        if (!screen)
            co_return MediaIdentity{};
        if (initialized.failed()) {
            screen->reportInitFailure(initialized);
        } else {
            Log::line(
                QStringLiteral("VideoPlaybackComponent initialized in %1 ms").arg(clock.elapsed()));
            // _onDispose() clears _controller when the screen is left, and startPlayback() uses it
            // unchecked, so it must not run after that.
            if (screen->_shown)
                screen->startPlayback();
        }
    }
    // The pointer is not null here: it was tested after the last wait, and nothing has suspended
    // since.
    auto identifying = identify(screen);
    co_return co_await identifying;
}

// Finds the file hash first (the video id for a YouTube address, else the SHA-256 of the file),
// then a content id from the history database if none is known. The hash is applied as soon as it
// is there, before it is saved, so captions need not wait for the database. The caller applies the
// returned identity once more, which also reports a hash that could not be found.
QCoro::Task<MediaIdentity>
VideoPlayerScreenState::identify(QPointer<VideoPlayerScreenState> screen) {
    // Copied out, because the waits below may outlast the screen or see its request replaced.
    const QString path = screen->_request.path;
    const QString contentUrl = screen->_request.contentUrl;
    MediaIdentity identity;
    if (YouTubeContentUrl::isYouTubeUrl(contentUrl)) {
        try {
            // videoId() may throw; the hash then stays empty and the run ends below, just as for
            // an empty id.
            identity.fileHash = YouTubeContentUrl::videoId(contentUrl);
        } catch (...) {
            Log::line(QStringLiteral("No YouTube video ID in ") + contentUrl +
                      QStringLiteral(": ") + describeCurrentError());
        }
        if (identity.fileHash.isEmpty())
            co_return identity;
        screen->applyIdentity(identity);
        Log::line(QStringLiteral("Using YouTube video ID as hash: ") + identity.fileHash);
        auto saving =
            attempt(VideoHistoryDatabaseHelper::instance().updateFileHash(path, identity.fileHash));
        const Attempt<void> saved = co_await saving;
        if (!screen)
            co_return identity;
        if (saved.failed()) {
            Log::line(QStringLiteral("Error saving file hash: ") + saved.error);
            co_return identity;
        }
    } else {
        Log::line(QStringLiteral("Generating hash for file: ") + path);
        auto hashing = attempt(FileHasher::sha256HexInBackground(path));
        const Attempt<QString> hashed = co_await hashing;
        if (!screen)
            co_return identity;
        // Neither a failed hash nor a screen left meanwhile returns here: the content id is looked
        // up by path and does not need the hash.
        if (hashed.failed()) {
            reportHashFailure(hashed);
        } else if (!screen->_shown) {
            Log::line(QStringLiteral("VideoPlayerScreen is no longer shown. Hash not set."));
        } else {
            identity.fileHash = *hashed.value;
            screen->applyIdentity(identity);
            Log::line(QStringLiteral("Generated hash: ") + identity.fileHash);
            auto saving = attempt(
                VideoHistoryDatabaseHelper::instance().updateFileHash(path, identity.fileHash));
            const Attempt<void> saved = co_await saving;
            if (!screen)
                co_return identity;
            if (saved.failed())
                reportHashFailure(saved);
        }
    }
    // A content id given with the screen or learned by the caption run meanwhile is kept.
    if (!screen->_identity.contentId.isEmpty())
        co_return identity;
    // Reached only while the screen has no content id, so a database row cannot replace one that
    // is already known.
    auto reading = attempt(VideoHistoryDatabaseHelper::instance().getVideoByPath(path));
    const Attempt<std::optional<HistoryRecord>> read = co_await reading;
    if (!screen)
        co_return identity;
    if (read.failed()) {
        Log::line(QStringLiteral("Error loading contentID from database: ") + read.error);
        co_return identity;
    }
    // Two levels of optional: the outer one is filled because the read succeeded, the inner one is
    // empty when the history has no row for this path.
    const std::optional<HistoryRecord>& row = *read.value;
    if (!row)
        co_return identity;
    const QVariant contentId = row->value(QStringLiteral("content_id"));
    if (contentId.isNull() || contentId.toString().isEmpty())
        co_return identity;
    identity.contentId = contentId.toString();
    Log::line(QStringLiteral("Loaded contentID from database: ") + identity.contentId);
    co_return identity;
}

// Repeats the identification without reopening the video, when the caption job asks for a hash.
void VideoPlayerScreenState::identifyMedia() {
    QCoro::connect(identify(this), this,
                   [this](const MediaIdentity& identity) { applyIdentity(identity); });
}

// Merges a result into what is known: an empty field leaves the known value alone, and a hash
// equal to the present one is not announced again. This makes it fit to be called twice for one
// run, early by identify() and again at its end.
void VideoPlayerScreenState::applyIdentity(const MediaIdentity& identity) {
    if (!identity.fileHash.isEmpty() && identity.fileHash != _identity.fileHash) {
        _identity.fileHash = identity.fileHash;
        emit fileHashChanged();
        _captionJob->setFileHash(identity.fileHash);
        _tracks->setIdentity(identity.fileHash);
    }
    if (!identity.contentId.isEmpty())
        setKnownContentId(identity.contentId);
    // Tests the merged hash, not the argument: a later run that finds nothing is no failure while
    // an earlier hash stands. With no hash from either, the caption job is told so that it does
    // not go on waiting.
    if (_shown && _identity.fileHash.isEmpty())
        _captionJob->fileHashUnavailable();
}

// The controller has no parent; _onDispose() releases it. It is announced before open() calls
// initialize(), which gives an OpenGL view the chance to attach first, as initialize() waits for
// an attached view's render context.
VideoPlaybackComponent* VideoPlayerScreenState::createController() {
    _controller = new VideoPlaybackComponent(_request.path);
    emit controllerChanged();
    Log::line(QStringLiteral("Initializing VideoPlaybackComponent..."));
    return _controller;
}

void VideoPlayerScreenState::startPlayback() {
    Log::line(QStringLiteral("Video Aspect Ratio: %1 (%2x%3)")
                  .arg(Log::renderDouble(_controller->aspectRatio()),
                       Log::renderDouble(_controller->frameWidth()),
                       Log::renderDouble(_controller->frameHeight())));
    // The engine opens at the start: a seek there would decode the first frame a second time.
    if (_request.startPosition > 0)
        _controller->seekTo(_request.startPosition);
    // Preferences and tracks are set up between the seek and play(), so playback begins at the
    // saved position with both already handed over.
    PlaybackPreferences::applyTo(*_controller);
    _tracks->setController(_controller);
    _controller->play();
    // Connected last: a position change emitted during the calls above does not count as a
    // reported position.
    connect(_controller, &VideoPlaybackComponent::positionChanged, this,
            &VideoPlayerScreenState::onPositionChanged);
    connect(_controller, &VideoPlaybackComponent::errorDescriptionChanged, this,
            &VideoPlayerScreenState::onPlaybackError);
    // The pointer is the same as in createController(), but those who read it then saw a
    // controller with nothing opened yet.
    emit controllerChanged();
}

// The log gets each failure; the snack bar appears only while the screen is shown, so leaving
// during the opening raises no message.
void VideoPlayerScreenState::reportInitFailure(const AttemptFailure& failure) {
    Log::line(QStringLiteral("Error initializing video player: ") + failure.error);
    Log::line(QStringLiteral("Stack Trace: ") + failure.stackTrace);
    if (_shown)
        SnackBarHelper::instance().showCustomSnackBar(
            QStringLiteral("error"), QStringLiteral("Error loading video: ") + failure.error,
            Timing::current().loadErrorSnackBar);
}

void VideoPlayerScreenState::reportHashFailure(const AttemptFailure& failure) {
    Log::line(QStringLiteral("Error hashing file: ") + failure.error);
    Log::line(QStringLiteral("Stack Trace: ") + failure.stackTrace);
}

void VideoPlayerScreenState::onPositionChanged() {
    if (!_shown || !_controller)
        return;
    // Copied because _onDispose() gives up the controller before it saves the watch time. The time
    // is saved in whole seconds: 12999 ms becomes 12.
    _positionNotifier = _controller->position();
    // Tells a reported position of 0 from no report at all; only the former may overwrite the
    // saved watch time.
    _positionReported = true;
    emit positionChanged();
}

void VideoPlayerScreenState::onPlaybackError() {
    if (!_shown || !_controller)
        return;
    const QString error = _controller->errorDescription();
    // An empty description means there is no error to show, as when an earlier one was cleared.
    if (!error.isEmpty())
        SnackBarHelper::instance().showToast(QStringLiteral("Video playback error: ") + error);
}

void VideoPlayerScreenState::_hideControls() {
    _chrome.hide();
}

void VideoPlayerScreenState::_showControls() {
    _chrome.show();
}

void VideoPlayerScreenState::_startHideTimer() {
    _chrome.startHideTimer();
}

void VideoPlayerScreenState::_cancelHideTimer() {
    _chrome.cancelHideTimer();
}

// One or two names: the caption job's identifier if it has one, then the name under which subtitle
// files of this path are indexed, which is there even for a media not yet identified.
QStringList VideoPlayerScreenState::searchableMedias() const {
    QStringList medias;
    if (const QString identity = _captionJob->mediaIdentifier(); !identity.isEmpty())
        medias.append(identity);
    medias.append(CaptionIndexTable::subtitleFileMedia(_request.path));
    return medias;
}

void VideoPlayerScreenState::onPlayPressed() {
    if (!_shown || !_controller)
        return;
    // Cancelled here and started again at the end, so the controls stay for a full period counted
    // from this press.
    _cancelHideTimer();
    // Read once, before the caption job hears of the press, so that job and player act on the same
    // answer even if the job's reaction changes playback.
    const bool pausing = _controller->isPlaying();
    _captionJob->playPressed(pausing);
    if (pausing)
        _controller->pause();
    else
        _controller->play();
    _startHideTimer();
}

// Reached from the destructor too, so the first call does the work and later ones return at once.
void VideoPlayerScreenState::leave() {
    if (!_shown)
        return;
    // Cleared first, so that handlers and coroutines set off by the steps below already find the
    // screen left.
    _shown = false;
    // The session holds a reference to this screen and goes before the controller does.
    _mediaSession.reset();
    _chrome.end();
    _tracks->end();
    if (_started)
        _onDispose();
    // Not tied to start(), because setRequest() may have put the job to work already.
    _captionJob->end();
}

void VideoPlayerScreenState::captionSettingsOpening() {
    _captionJob->pauseForDialog();
}

void VideoPlayerScreenState::captionSettingsClosed() {
    // The dialog may close after the screen was left; the ended job must not resume then.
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

// Switches between two exclusive sources of the main subtitle line: a local track or file, drawn
// by the tracks, and the service's captions, run by the caption job. An invalid or null choice
// changes nothing.
void VideoPlayerScreenState::subtitleChosen(const QVariant& chosen) {
    if (!_shown || !chosen.isValid() || chosen.isNull())
        return;
    const QVariantMap entry = chosen.toMap();
    const QString code = entry.value(QStringLiteral("language_code")).toString();
    if (PlayerTracks::isSourceCode(code)) {
        if (code == _tracks->primaryCode())
            return;
        // The service is switched off before the local source is shown, so the two do not hold the
        // line together.
        _captionJob->languageChosen(OFF_LANGUAGE.toVariantMap());
        _tracks->choosePrimary(code);
        return;
    }
    const std::optional<SubtitleLanguage>& inUse = _captionJob->selectedLanguage();
    // Copied before languageChosen(), because `inUse` refers to the job's own state, which that
    // call may change. No selected language counts as off.
    const QString codeInUse = inUse ? inUse->language_code : OFF_LANGUAGE.language_code;
    // With "track:3" shown, choosing the service's language is a change even if the job had it
    // selected before; with no local source, choosing the language in use is none, and the tracks
    // are not told.
    const bool changed = !_tracks->primaryCode().isEmpty() || code != codeInUse;
    _captionJob->languageChosen(entry);
    if (changed)
        _tracks->serviceChosen(code == OFF_LANGUAGE.language_code);
}

void VideoPlayerScreenState::_onDispose() {
    if (_controller) {
        // Cut first, so that pausing and disposing cannot call back into this screen.
        disconnect(_controller, nullptr, this, nullptr);
        if (_controller->isPlaying())
            _controller->pause();
        // The member is cleared and the change announced before dispose(), so views can let go of
        // the controller while its engine still exists.
        VideoPlaybackComponent* released = std::exchange(_controller, nullptr);
        emit controllerChanged();
        released->dispose();
        // Deferred to the event loop, as an initialize() ended by dispose() may still have to
        // unwind through the object.
        released->deleteLater();
        Log::line(QStringLiteral("VideoPlaybackComponent released"));
    }
    // A screen left before any position was reported keeps the saved watch time.
    if (_positionReported)
        _videoBloc->add(UpdateVideo{_request.path, static_cast<int>(_positionNotifier / 1000)});
    Log::line(QStringLiteral("disposed ---------"));
}
