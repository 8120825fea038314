/*
 * Plays one media file at a time through an mpv core and publishes its state as properties.
 * initialize() or load() registers an OpenWaiter, startLoading() sends the file, and engine events
 * move the stage on until settleOpening() wakes the waiting coroutine with success or an error.
 * Those events come in through drainEvents(), update the fields, and announceChanges() emits
 * signals for what differs from the last announced values. Setters change their field first and
 * then send an asynchronous request; reply ids and a count of pause requests keep late engine
 * reports from undoing newer wishes. prepareOutput() runs once, in initialize(), so the view
 * attached before then decides the output.
 */
#include "VideoPlaybackComponent.h"

#include "DisplayAcceleration.h"
#include "EngineRelease.h"
#include "MpvCore.h"
#include "MpvLibrary.h"
#include "MpvNode.h"
#include "MpvProperties.h"
#include "MpvSoftwareRenderer.h"
#include "PlaybackError.h"
#include "Timing.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <algorithm>
#include <cmath>
#include <qcoro/qcorosignal.h>
#include <string_view>

// Emits settled() once the opening ends; lives in the frame of the coroutine awaiting it, so
// that coroutine resumes even when the component is gone by then.
class OpenWaiter : public QObject {
    Q_OBJECT
public:
    // Written before settled() is emitted; without a value the opening succeeded.
    std::optional<QString> error;

signals:
    void settled();
};

namespace {

using WaiterHandle = std::unique_ptr<OpenWaiter, void (*)(OpenWaiter*)>;

// The handle is dropped when its coroutine ends, which can be while the waiter's own signal is
// still being delivered, so the deletion is left to the event loop.
WaiterHandle newWaiter() {
    return WaiterHandle(new OpenWaiter, [](OpenWaiter* object) { object->deleteLater(); });
}

// Taking the waiter by value puts it in this coroutine's frame. The component keeps only a bare
// pointer to it, which it clears before emitting, so a waiter is settled once. An error text turns
// into a PlaybackError for whoever awaits the opening.
QCoro::Task<void> settled(WaiterHandle waiter) {
    OpenWaiter* pending = waiter.get();
    // A named awaitable: g++ 12 destroys temporaries of a co_await expression twice.
    auto settling = qCoro(pending, &OpenWaiter::settled);
    co_await settling;
    // Only the waiter is read from here on: the component may be gone already.
    if (pending->error)
        throw PlaybackError(*pending->error);
}

// The observations started again for each file.
constexpr quint64 mediaObservations = MpvReply::id(MpvRequest::MediaObservation, 0);

// Shared by all players: registerBackend() replaces the map, and a player reads it while it is
// constructed, so a later registration does not reach players that already exist.
QVariantMap& engineOptions() {
    static QVariantMap options;
    return options;
}

QString currentPlatformName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

// Before the application object exists, the platform is known only from QT_QPA_PLATFORM. The
// offscreen and minimal platforms count as no display; on Linux, DISPLAY or WAYLAND_DISPLAY must
// be set as well.
bool displayPresent() {
    const QString platform =
        qGuiApp ? QGuiApplication::platformName() : qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.startsWith(QLatin1String("offscreen")) ||
        platform.startsWith(QLatin1String("minimal")))
        return false;
#if defined(Q_OS_LINUX)
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// A set QSG_RHI_BACKEND skips the probe and gives OpenGL. Otherwise Qt Quick's software renderer
// is chosen when OpenGL itself would run in software.
QSGRendererInterface::GraphicsApi graphicsApiForDisplay() {
    if (!qEnvironmentVariableIsSet("QSG_RHI_BACKEND") &&
        DisplayAcceleration::openGlIsSoftwareOnly())
        return QSGRendererInterface::Software;
    return QSGRendererInterface::OpenGL;
}

QVariantMap instanceOptions() {
    // keep-open holds a file at its end instead of unloading it, so the end of playback shows as
    // "eof-reached" and not as an END_FILE event. idle keeps the core running without a file, as
    // it is between construction and the first load.
    QVariantMap options{
        {QStringLiteral("vo"), QStringLiteral("libmpv")},
        {QStringLiteral("pause"), QStringLiteral("yes")},
        {QStringLiteral("keep-open"), QStringLiteral("yes")},
        {QStringLiteral("idle"), QStringLiteral("yes")},
        {QStringLiteral("hwdec"), QStringLiteral("auto-safe")},
        {QStringLiteral("terminal"), QStringLiteral("no")},
        {QStringLiteral("config"), QStringLiteral("no")},
        {QStringLiteral("load-scripts"), QStringLiteral("no")},
        {QStringLiteral("ytdl"), QStringLiteral("no")},
        {QStringLiteral("osc"), QStringLiteral("no")},
        {QStringLiteral("input-default-bindings"), QStringLiteral("no")},
        {QStringLiteral("input-vo-keyboard"), QStringLiteral("no")},
        {QStringLiteral("sub-auto"), QStringLiteral("no")},
        // Subtitles are drawn by the player's own overlay, never by the engine.
        {QStringLiteral("sid"), QStringLiteral("no")},
    };
    const QVariantMap& registered = engineOptions();
    // insert() replaces a value already there, so a registered "hwdec" of "no" wins over
    // "auto-safe" above.
    for (auto it = registered.cbegin(); it != registered.cend(); ++it)
        options.insert(it.key(), it.value());
    return options;
}

qint64 toMilliseconds(double seconds) {
    return static_cast<qint64>(std::floor(seconds * 1000.0 + 0.5));
}

// Expects an angle already brought into 0 to 359, as readVideoTrack() stores it; -90 would not
// count as a quarter turn.
bool quarterTurned(int rotation) {
    return rotation == 90 || rotation == 270;
}

// The size the engine will show a video track at, from what its container states, so its first
// frame can be drawn before the engine announces that size: a pixel that is not square widens or
// heightens the picture.
QSize shownTrackSize(const mpv_node& track) {
    // An empty size stands for "not known": renderIfNeeded() then leaves the pending frame with
    // the engine.
    const mpv_node* width = MpvNode::member(track, MpvTrackField::width);
    const mpv_node* height = MpvNode::member(track, MpvTrackField::height);
    if (!width || !height || width->format != MPV_FORMAT_INT64 ||
        height->format != MPV_FORMAT_INT64)
        return {};
    QSize size(static_cast<int>(width->u.int64), static_cast<int>(height->u.int64));
    const mpv_node* pixelShape = MpvNode::member(track, MpvTrackField::pixelAspect);
    const double shape =
        pixelShape && pixelShape->format == MPV_FORMAT_DOUBLE ? pixelShape->u.double_ : 1.0;
    // The picture only ever grows: 1000x500 with a shape of 1.5 becomes 1500x500, and with 0.5 it
    // becomes 1000x1000. A shape of zero or below changes nothing.
    if (shape > 1)
        size.setWidth(static_cast<int>(size.width() * shape));
    else if (shape > 0 && shape < 1)
        size.setHeight(static_cast<int>(size.height() / shape));
    return size;
}

} // namespace

// Takes the options only if their "platforms" list names this system; otherwise an earlier
// registration stays as it was. That key is removed because MpvCore::create() passes each entry to
// mpv, which would reject an option it does not know.
void VideoPlaybackComponent::registerBackend(const QVariantMap& options) {
    const QStringList platforms = options.value(QStringLiteral("platforms")).toStringList();
    if (!platforms.contains(currentPlatformName()))
        return;
    QVariantMap engine = options;
    engine.remove(QStringLiteral("platforms"));
    engineOptions() = engine;
    // Qt Quick settles its graphics API with the first window, so registration has to come before
    // one is created.
    if (displayPresent())
        QQuickWindow::setGraphicsApi(graphicsApiForDisplay());
}

VideoPlaybackComponent::VideoPlaybackComponent(QString path, QObject* parent)
    : QObject(parent), _path(std::move(path)) {
    _notifyTimer.setInterval(Timing::current().playbackNotify);
    connect(&_notifyTimer, &QTimer::timeout, this, &VideoPlaybackComponent::announcePosition);
    // The engine starts at once (nothing is opened yet) so a view can attach its renderer
    // before the file loads; a failure to start is reported by initialize().
    try {
        _core = MpvCore::create(instanceOptions());
    } catch (const PlaybackError& error) {
        _startError = QString::fromUtf8(error.what());
        // _core stays null, which initialize() and the volume, mute, speed and audio track setters
        // test for.
        return;
    }
    // These observations belong to group 0 and last for the life of the core. The frame size has a
    // group of its own, because observeMedia() ends and restarts it for each file.
    for (const char* name : {MpvProperty::pause, MpvProperty::eofReached})
        _core->observe(name, MPV_FORMAT_FLAG);
    for (const char* name : {MpvProperty::timePosition, MpvProperty::duration})
        _core->observe(name, MPV_FORMAT_DOUBLE);
    _core->observe(MpvProperty::trackList, MPV_FORMAT_NODE);
    _core->setWakeupTarget(this, [this] { drainEvents(); });
}

VideoPlaybackComponent::~VideoPlaybackComponent() {
    dispose();
}

// Opens the path for the first time; a second call throws. With an OpenGL view the load waits for
// the render context, without which mpv's "libmpv" video output cannot start, and
// openGlContextCreated() carries on from there.
QCoro::Task<void> VideoPlaybackComponent::initialize() {
    if (_disposed)
        throw PlaybackError(QStringLiteral("The player was already released"));
    if (_stage != Stage::Created)
        throw PlaybackError(QStringLiteral("The player was already initialized"));
    if (!_core)
        throw PlaybackError(_startError);
    WaiterHandle waiter = newWaiter();
    try {
        prepareOutput();
    } catch (...) {
        // The waiter is not registered yet, so this failure reaches the caller as the exception
        // itself.
        _stage = Stage::Failed;
        throw;
    }
    _openWaiter = waiter.get();
    if (_output != Output::OpenGl)
        startLoading();
    else if (_openGlReady)
        startLoading();
    else
        _stage = Stage::WaitingForRenderContext;
    // Nothing of the component is touched after the await, as it may be gone when the waiter
    // settles.
    auto opening = settled(std::move(waiter));
    co_await opening;
}

// Opens another file in the same engine, or the first one if initialize() has not run. A caller
// still waiting for an earlier file gets an error at once, and this call waits on its own waiter.
QCoro::Task<void> VideoPlaybackComponent::load(QString path) {
    if (_stage == Stage::Created) {
        if (path != _path) {
            _path = std::move(path);
            emit pathChanged();
        }
        auto opening = initialize();
        co_await opening;
        co_return;
    }
    if (_disposed)
        throw PlaybackError(QStringLiteral("The player was already released"));
    WaiterHandle waiter = newWaiter();
    // This clears _openWaiter, so the new waiter can be registered only afterwards.
    abandonOpening(QStringLiteral("Another file was opened instead"));
    _openWaiter = waiter.get();
    _path = std::move(path);
    emit pathChanged();
    // Opened paused, as the first file was, and with the tracks the engine picks for it.
    setPlayingFlag(false);
    ++_pauseRequestsInFlight;
    _core->setPropertyAsync(MpvProperty::pause, true, nextReplyId(MpvRequest::Pause));
    _core->setPropertyTextAsync(MpvProperty::audioTrack, QStringLiteral("auto"),
                                nextReplyId(MpvRequest::AudioTrack));
    // Until the new file is open, play(), pause(), seekTo() and stepFrame() do nothing.
    _initialized = false;
    // While one file is opening, the next is only noted, and settleOpening() starts it when the
    // first has opened or failed. If the render context is still awaited, nothing was sent yet,
    // and the load to come will read the new _path.
    if (_stage == Stage::Loading || _stage == Stage::WaitingForVideo)
        _loadQueued = true;
    else if (_stage != Stage::WaitingForRenderContext)
        startLoading();
    announceChanges();
    auto opening = settled(std::move(waiter));
    co_await opening;
}

// Tells the waiting caller without changing the stage, since the engine may still be busy with the
// old file. The pointer is cleared before the signal, so a caller that reacts by loading again can
// register its own waiter.
void VideoPlaybackComponent::abandonOpening(const QString& error) {
    if (OpenWaiter* waiter = std::exchange(_openWaiter, nullptr)) {
        waiter->error = error;
        emit waiter->settled();
    }
}

void VideoPlaybackComponent::prepareOutput() {
    switch (_output) {
    case Output::OpenGl:
        break;
    case Output::Software:
        // An offset of 0 has mpv hand over frames at their display time rather than ahead of it.
        // Its rotation is off because MpvSoftwareView turns the picture itself.
        libmpv().setPropertyString(_core->handle(), MpvProperty::videoTimingOffset, "0");
        libmpv().setPropertyString(_core->handle(), MpvProperty::videoRotate, "no");
        _softwareRenderer =
            std::make_unique<MpvSoftwareRenderer>(_core, this, [this] { renderSoftwareFrame(); });
        break;
    case Output::None:
        // Decoded frames are dropped: measuring a file draws nothing, nor turns it.
        libmpv().setPropertyString(_core->handle(), MpvProperty::videoOutput, "null");
        libmpv().setPropertyString(_core->handle(), MpvProperty::videoRotate, "no");
        break;
    }
}

void VideoPlaybackComponent::attachOpenGlView() {
    _output = Output::OpenGl;
}

// An OpenGL view keeps its place when a software view is attached as well, while
// attachOpenGlView() replaces either other output.
void VideoPlaybackComponent::attachSoftwareView() {
    if (_output == Output::None)
        _output = Output::Software;
}

namespace {

template <typename Value, typename Signal>
void announceIfChanged(VideoPlaybackComponent* component, Value& announced, const Value& current,
                       Signal signal) {
    if (announced == current)
        return;
    // Stored before the signal goes out, so a slot that leads back to announceChanges() does not
    // announce the same value twice.
    announced = current;
    emit(component->*signal)();
}

} // namespace

// Several changes made before one call give at most one signal per property. A slot may run before
// the later properties are announced, but their getters already return the new values.
void VideoPlaybackComponent::announceChanges() {
    using Self = VideoPlaybackComponent;
    announceIfChanged(this, _announced.initialized, _initialized, &Self::initializedChanged);
    announceIfChanged(this, _announced.duration, _duration, &Self::durationChanged);
    announceIfChanged(this, _announced.frameWidth, frameWidth(), &Self::frameWidthChanged);
    announceIfChanged(this, _announced.frameHeight, frameHeight(), &Self::frameHeightChanged);
    announceIfChanged(this, _announced.aspectRatio, aspectRatio(), &Self::aspectRatioChanged);
    announceIfChanged(this, _announced.rotation, _rotation, &Self::rotationChanged);
    announceIfChanged(this, _announced.hasVideo, hasVideo(), &Self::hasVideoChanged);
    announceIfChanged(this, _announced.volume, _volume, &Self::volumeChanged);
    announceIfChanged(this, _announced.muted, _muted, &Self::mutedChanged);
    announceIfChanged(this, _announced.speed, _speed, &Self::speedChanged);
    announceIfChanged(this, _announced.seeking, isSeeking(), &Self::seekingChanged);
    announceIfChanged(this, _announced.position, position(), &Self::positionChanged);
    announceIfChanged(this, _announced.playing, _playing, &Self::playingChanged);
    announceIfChanged(this, _announced.errorDescription, _errorDescription,
                      &Self::errorDescriptionChanged);
}

// Recording the value here keeps the next announceChanges() from repeating it.
void VideoPlaybackComponent::announcePosition() {
    // Announced on every tick while playing, moved or not, so observers hear the clock.
    _announced.position = position();
    emit positionChanged();
}

// The same error on frame after frame is announced once. forgetMedia() clears the text, so the
// next file can report it again.
void VideoPlaybackComponent::renderFailed(const QString& error) {
    if (_errorDescription == error)
        return;
    _errorDescription = error;
    announceChanges();
}

// The context may be ready before initialize() is called; the flag then lets it load at once.
void VideoPlaybackComponent::openGlContextCreated() {
    _openGlReady = true;
    if (_stage == Stage::WaitingForRenderContext)
        startLoading();
}

// The OpenGL view reports both a context that could not start and a frame that could not be drawn
// this way. The error fails an opening that waits for the context; at other stages it becomes the
// error description.
void VideoPlaybackComponent::openGlContextFailed(const QString& error) {
    if (_stage == Stage::WaitingForRenderContext)
        settleOpening(error);
    else
        renderFailed(error);
}

void VideoPlaybackComponent::startLoading() {
    // Clears _entryId, so a late END_FILE of the file before matches nothing until the new file's
    // START_FILE has come.
    forgetMedia();
    _stage = Stage::Loading;
    // An absolute path never reads as a protocol ("http://", "av://") to mpv.
    _core->commandAsync({MpvCommand::loadFile, QFileInfo(_path).absoluteFilePath()});
}

// The frame size and the software frame are not reset here but in observeMedia(), once the new
// file has loaded. _hasVideo without a value means that the engine has not answered yet, which
// checkOpened() keeps apart from false.
void VideoPlaybackComponent::forgetMedia() {
    _entryId.reset();
    _eofReached = false;
    _seekTarget.reset();
    _enginePosition = 0;
    _errorDescription.clear();
    _hasVideo.reset();
    _rotation = 0;
    _trackFrameSize = {};
}

void VideoPlaybackComponent::observeMedia() {
    // Observed, not read: a read waits while the engine builds its video chain. Observed anew
    // for each file, so a size equal to the last file's is reported too.
    _core->unobserve(mediaObservations);
    // Zeroed so that checkOpened() cannot take the last file's size or picture for the first frame
    // of this one.
    _frameWidth = 0;
    _frameHeight = 0;
    if (_softwareRenderer)
        _softwareRenderer->forgetFrame();
    for (const char* name : {MpvProperty::displayWidth, MpvProperty::displayHeight})
        _core->observe(name, MPV_FORMAT_INT64, mediaObservations);
}

// Ends an opening, with an error or without one. A queued load takes precedence and starts the
// next file, whatever came of this one. On success the changes are announced before the waiter is
// told, so a resumed caller finds the player initialized.
void VideoPlaybackComponent::settleOpening(std::optional<QString> error) {
    // The file opened (or not) was replaced meanwhile; its waiter was told already.
    if (std::exchange(_loadQueued, false)) {
        startLoading();
        return;
    }
    _stage = error ? Stage::Failed : Stage::Open;
    if (!error) {
        _initialized = true;
        announceChanges();
    }
    if (OpenWaiter* waiter = std::exchange(_openWaiter, nullptr)) {
        waiter->error = std::move(error);
        emit waiter->settled();
    }
}

// One wakeup can stand for many events, so the queue is emptied each time; the timeout of 0
// returns at once when nothing is left. _core is tested on each round, since a slot reached from
// handleEvent() may call dispose(), which hands the core over.
void VideoPlaybackComponent::drainEvents() {
    while (_core) {
        mpv_event* event = libmpv().waitEvent(_core->handle(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void VideoPlaybackComponent::handleEvent(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        // The entry id ties later END_FILE events to this file.
        if (_stage == Stage::Loading)
            _entryId = static_cast<mpv_event_start_file*>(event.data)->playlist_entry_id;
        break;
    case MPV_EVENT_FILE_LOADED:
        if (_stage == Stage::Loading && _entryId) {
            _stage = Stage::WaitingForVideo;
            observeMedia();
            // Asked, not read: a read waits while the engine builds its video chain. The track's
            // own rotation is read because the software output switches the engine's off.
            _videoTrackRequest = nextReplyId(MpvRequest::VideoTrack);
            libmpv().getPropertyAsync(_core->handle(), _videoTrackRequest,
                                      MpvProperty::currentVideoTrack, MPV_FORMAT_NODE);
        }
        break;
    case MPV_EVENT_GET_PROPERTY_REPLY:
        // Each request has its own id, so an answer meant for an earlier file does not match and
        // is dropped.
        if (event.reply_userdata == _videoTrackRequest && _stage == Stage::WaitingForVideo)
            readVideoTrack(event);
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<mpv_event_end_file*>(event.data);
        // The end of a file this one replaced.
        if (!_entryId || end->playlist_entry_id != *_entryId)
            break;
        // Other reasons, such as a stop, are no failure and change nothing here.
        if (end->reason != MPV_END_FILE_REASON_ERROR)
            break;
        const QString description = QString::fromUtf8(libmpv().errorString(end->error));
        // The same error fails an opening that is under way, but for a file already open it stops
        // playback and becomes the error description.
        if (_stage == Stage::Loading || _stage == Stage::WaitingForVideo) {
            settleOpening(QStringLiteral("Cannot open media file: ") + description);
        } else {
            _errorDescription = description;
            setPlayingFlag(false);
            announceChanges();
        }
        break;
    }
    case MPV_EVENT_COMMAND_REPLY:
        if (MpvReply::kind(event.reply_userdata) == MpvRequest::Seek)
            _acknowledgedSeekId = event.reply_userdata;
        break;
    case MPV_EVENT_SET_PROPERTY_REPLY:
        // While requests are in flight, "pause" reports are ignored. After a quick play() and
        // pause() the count is 2, and the report of the first cannot switch the flag back to
        // playing before both replies are in.
        if (MpvReply::kind(event.reply_userdata) == MpvRequest::Pause)
            _pauseRequestsInFlight = std::max(0, _pauseRequestsInFlight - 1);
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // With seeks to 10 s and then 50 s, a restart after the first finds its id acknowledged
        // but not the last one, so position() stays at 50 s instead of jumping back.
        if (_seekTarget && _acknowledgedSeekId == _lastSeekId) {
            _seekTarget.reset();
            announceChanges();
        }
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        handlePropertyChange(event);
        break;
    default:
        break;
    }
}

// Stores what the engine reports. Track changes are announced directly; the rest waits until the
// file is open, so views do not see half-known values while it opens.
void VideoPlaybackComponent::handlePropertyChange(const mpv_event& event) {
    const auto* property = static_cast<mpv_event_property*>(event.data);
    const std::string_view name(property->name);
    // A property without a value, such as the duration when no file is loaded, arrives with no
    // format and must not be read.
    const bool present = property->format != MPV_FORMAT_NONE && property->data;
    if (name == MpvProperty::timePosition) {
        // No signal here: the timer announces the position while playing, at its own pace.
        if (present)
            _enginePosition = *static_cast<double*>(property->data);
        return;
    }
    if (name == MpvProperty::trackList) {
        QList<MediaTrack> tracks;
        if (present)
            tracks = MediaTracks::fromTrackList(*static_cast<mpv_node*>(property->data));
        if (tracks != _tracks) {
            _tracks = std::move(tracks);
            emit tracksChanged();
        }
        return;
    }
    if (name == MpvProperty::duration) {
        _duration = present ? toMilliseconds(*static_cast<double*>(property->data)) : 0;
    } else if (name == MpvProperty::displayWidth || name == MpvProperty::displayHeight) {
        // Width and height come as separate events, so after the first of them the other can still
        // be 0; checkOpened() waits for both.
        const int value = present ? static_cast<int>(*static_cast<int64_t*>(property->data)) : 0;
        (name == MpvProperty::displayWidth ? _frameWidth : _frameHeight) = value;
        renderSoftwareFrame();
        checkOpened();
    } else if (name == MpvProperty::pause) {
        if (present && _pauseRequestsInFlight == 0)
            setPlayingFlag(!*static_cast<int*>(property->data));
    } else if (name == MpvProperty::eofReached) {
        _eofReached = present && *static_cast<int*>(property->data);
        if (_eofReached)
            setPlayingFlag(false);
        // The end came before any frame was shown, so the video cannot be decoded. While the track
        // request is unanswered, video is assumed; a file known to be audio only does not fail
        // here.
        if (_eofReached && _stage == Stage::WaitingForVideo && _hasVideo.value_or(true))
            settleOpening(QStringLiteral("Cannot open media file: no decodable video"));
    } else {
        return;
    }
    if (_initialized)
        announceChanges();
}

void VideoPlaybackComponent::readVideoTrack(const mpv_event& event) {
    const auto* property = static_cast<mpv_event_property*>(event.data);
    // No selected video track answers with an error: audio only.
    _hasVideo = event.error >= 0 && property->format == MPV_FORMAT_NODE;
    if (*_hasVideo) {
        const mpv_node& track = *static_cast<mpv_node*>(property->data);
        const mpv_node* rotation = MpvNode::member(track, MpvTrackField::rotation);
        // Brings any angle into 0 to 359: -90 gives (-90 + 360) % 360 = 270, and 450 gives 90.
        if (rotation && rotation->format == MPV_FORMAT_INT64)
            _rotation = static_cast<int>(((rotation->u.int64 % 360) + 360) % 360);
        _trackFrameSize = shownTrackSize(track);
        // A frame may have been waiting for a size to be drawn at, which is known now.
        renderSoftwareFrame();
    }
    checkOpened();
}

// The serial keeps two requests of one kind apart: serial 5 with Seek (2) gives 5 * 256 + 2 =
// 1282.
quint64 VideoPlaybackComponent::nextReplyId(MpvRequest kind) {
    return MpvReply::id(kind, _nextSerial++);
}

// The track answer, the frame size and the first drawn frame can arrive in different orders, so
// each of them leads here, and the last one needed settles the opening. Later calls find another
// stage and return.
void VideoPlaybackComponent::checkOpened() {
    if (_stage != Stage::WaitingForVideo)
        return;
    if (!_hasVideo)
        return;
    // A software view opens with its first frame drawn, so the loading view never uncovers an
    // empty picture.
    const bool frameReady = _frameWidth > 0 && _frameHeight > 0 &&
                            (!_softwareRenderer || !_softwareRenderer->frame().isNull());
    // A file without video has no frame to wait for.
    if (!*_hasVideo || frameReady)
        settleOpening(std::nullopt);
}

// Runs on mpv's update notices and again whenever a size is learnt, because renderIfNeeded() does
// nothing without one. An error fails the opening if the first frame is still awaited, and is
// otherwise announced.
void VideoPlaybackComponent::renderSoftwareFrame() {
    if (!_softwareRenderer)
        return;
    try {
        // The engine holds its first frame back until it is drawn, and announces the frame size
        // only after that, so until then the track's stated size is used.
        const QSize announced(_frameWidth, _frameHeight);
        if (_softwareRenderer->renderIfNeeded(announced.isEmpty() ? _trackFrameSize : announced)) {
            emit softwareFrameChanged();
            checkOpened();
        }
    } catch (const PlaybackError& error) {
        if (_stage == Stage::WaitingForVideo)
            settleOpening(QString::fromUtf8(error.what()));
        else
            renderFailed(QString::fromUtf8(error.what()));
    }
}

const QImage& VideoPlaybackComponent::softwareFrame() const {
    // Returned by reference when there is no software renderer, so the null image has to outlive
    // the call.
    static const QImage none;
    return _softwareRenderer ? _softwareRenderer->frame() : none;
}

// Keeps the flag and the position timer in step. It emits nothing itself; announceChanges() does
// that.
void VideoPlaybackComponent::setPlayingFlag(bool playing) {
    _playing = playing;
    if (playing)
        _notifyTimer.start();
    else
        _notifyTimer.stop();
}

void VideoPlaybackComponent::play() {
    if (!_initialized || _disposed)
        return;
    // At the end, unpausing alone would leave the engine on the last frame. seekTo() also clears
    // _eofReached and sets the target, so position() is 0 at once.
    if (_eofReached || (_duration > 0 && position() >= _duration))
        seekTo(0);
    setPlayingFlag(true);
    ++_pauseRequestsInFlight;
    _core->setPropertyAsync(MpvProperty::pause, false, nextReplyId(MpvRequest::Pause));
    announceChanges();
}

void VideoPlaybackComponent::pause() {
    if (!_initialized || _disposed)
        return;
    setPlayingFlag(false);
    ++_pauseRequestsInFlight;
    _core->setPropertyAsync(MpvProperty::pause, true, nextReplyId(MpvRequest::Pause));
    announceChanges();
}

void VideoPlaybackComponent::seekTo(qint64 positionMs) {
    if (!_initialized || _disposed)
        return;
    // With a duration of 60000, a request for 75000 becomes 60000 and one for -5 becomes 0. While
    // the duration is unknown, only the lower bound holds.
    const qint64 target = _duration > 0 ? std::clamp<qint64>(positionMs, 0, _duration)
                                        : std::max<qint64>(positionMs, 0);
    // position() returns this target until the engine has restarted from the latest seek.
    _seekTarget = target;
    _eofReached = false;
    _lastSeekId = nextReplyId(MpvRequest::Seek);
    // mpv takes seconds, so 12345 ms is sent as "12.345"; QString::number() writes a point
    // whatever the locale.
    _core->commandAsync(
        {MpvCommand::seek, QString::number(target / 1000.0, 'f', 3), QStringLiteral("absolute")},
        _lastSeekId);
    announceChanges();
}

void VideoPlaybackComponent::setVolume(double volume) {
    if (!_core || _disposed)
        return;
    _volume = std::clamp(volume, 0.0, 1.0);
    // The player's range of 0 to 1 is mpv's 0 to 100, so 0.5 is sent as 50. Only the core is
    // needed, so this also works before a file is open.
    _core->setPropertyAsync(MpvProperty::volume, _volume * 100.0, nextReplyId(MpvRequest::Volume));
    announceChanges();
}

void VideoPlaybackComponent::setMuted(bool muted) {
    if (!_core || _disposed)
        return;
    _muted = muted;
    _core->setPropertyAsync(MpvProperty::mute, muted, nextReplyId(MpvRequest::Mute));
    announceChanges();
}

void VideoPlaybackComponent::setSpeed(double speed) {
    if (!_core || _disposed || speed <= 0)
        return;
    _speed = speed;
    _core->setPropertyAsync(MpvProperty::speed, speed, nextReplyId(MpvRequest::Speed));
    announceChanges();
}

void VideoPlaybackComponent::stepFrame(bool forward) {
    if (!_initialized || _disposed || _playing)
        return;
    // A leftover target or end flag would pin position() and hide the step.
    _seekTarget.reset();
    _eofReached = false;
    _core->commandAsync({forward ? MpvCommand::frameStep : MpvCommand::frameBackStep},
                        nextReplyId(MpvRequest::Step));
}

// The stored tracks stay as they are; the new selection shows once the engine reports its track
// list again.
void VideoPlaybackComponent::selectAudioTrack(int id) {
    if (!_core || _disposed)
        return;
    _core->setPropertyTextAsync(MpvProperty::audioTrack, QString::number(id),
                                nextReplyId(MpvRequest::AudioTrack));
}

QVariantList VideoPlaybackComponent::audioTracksForView() const {
    QVariantList list;
    for (const MediaTrack& track : _tracks)
        if (track.kind == MediaTrack::Kind::Audio)
            list.append(track.toVariantMap());
    return list;
}

QVariantList VideoPlaybackComponent::subtitleTracksForView() const {
    QVariantList list;
    // A track with an unknown stream index (-1) is left out, as it could not be found in the file
    // by index.
    for (const MediaTrack& track : _tracks)
        if (track.isTextSubtitle() && track.streamIndex >= 0)
            list.append(track.toVariantMap());
    return list;
}

// Gives 0 when no audio track is selected; mpv numbers its tracks from 1.
int VideoPlaybackComponent::audioTrackId() const {
    for (const MediaTrack& track : _tracks)
        if (track.kind == MediaTrack::Kind::Audio && track.selected)
            return track.id;
    return 0;
}

// A pending seek target comes first, then the full duration at the end of the file, where the
// engine's last time may fall short of it, and otherwise the engine's time kept within the file.
qint64 VideoPlaybackComponent::position() const {
    if (_seekTarget)
        return *_seekTarget;
    const qint64 engine = toMilliseconds(_enginePosition);
    if (_duration <= 0)
        return std::max<qint64>(engine, 0);
    if (_eofReached)
        return _duration;
    return std::clamp<qint64>(engine, 0, _duration);
}

// The fields hold the size before rotation, and a quarter turn swaps them: 1920x1080 at 90 degrees
// is reported as 1080x1920.
int VideoPlaybackComponent::frameWidth() const {
    return quarterTurned(_rotation) ? _frameHeight : _frameWidth;
}

int VideoPlaybackComponent::frameHeight() const {
    return quarterTurned(_rotation) ? _frameWidth : _frameHeight;
}

double VideoPlaybackComponent::aspectRatio() const {
    // Both fields are tested, since either can be the divisor after a turn. 1920x1080 at 90
    // degrees gives 1080 / 1920 = 0.5625.
    if (!_initialized || _frameWidth <= 0 || _frameHeight <= 0)
        return 1.0;
    return static_cast<double>(frameWidth()) / frameHeight();
}

// Releases the engine once; later calls, the destructor's included, return at once.
void VideoPlaybackComponent::dispose() {
    if (_disposed)
        return;
    _disposed = true;
    _notifyTimer.stop();
    _playing = false;
    // Must be cleared before settleOpening(), which would otherwise start the queued file instead
    // of telling the waiter.
    _loadQueued = false;
    if (_openWaiter)
        settleOpening(QStringLiteral("The player was released before the media opened"));
    if (!_core)
        return;
    // Ends the wakeups first, so no further drainEvents() is queued while the engine is taken
    // down. The renderer and the core are then handed over together, as freeing the render context
    // can block.
    _core->setWakeupTarget(nullptr, {});
    _core->commandAsync({MpvCommand::stop});
    EngineRelease::inBackground(std::move(_softwareRenderer), std::move(_core));
}

#include "VideoPlaybackComponent.moc"
