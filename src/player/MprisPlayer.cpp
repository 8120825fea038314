#include "MprisPlayer.h"

#include "Log.h"
#include "MediaSession.h"
#include "VideoPlaybackComponent.h"
#include "VideoPlayerScreenState.h"

namespace {

constexpr qint64 microsecondsPerMillisecond = 1000;

} // namespace

MprisPlayer::MprisPlayer(MediaSession& session, VideoPlayerScreenState& screen,
                         const QDBusObjectPath& trackId)
    : QDBusAbstractAdaptor(&session), _session(session), _screen(screen), _trackId(trackId) {
    connect(&_screen, &VideoPlayerScreenState::controllerChanged, this,
            &MprisPlayer::followController);
    connect(&_thumbnail, &LibraryThumbnail::sourceChanged, this,
            [this] { announce({QStringLiteral("Metadata")}); });
    _thumbnail.setPath(_screen.request().path);
    followController();
}

bool MprisPlayer::ready() const {
    return _controller && _controller->isInitialized();
}

void MprisPlayer::followController() {
    VideoPlaybackComponent* controller = _screen.controller();
    if (controller == _controller)
        return;
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = controller;
    _adjustments.setController(controller);
    if (controller) {
        connect(controller, &VideoPlaybackComponent::initializedChanged, this, [this] {
            announce({QStringLiteral("PlaybackStatus"), QStringLiteral("CanPlay"),
                      QStringLiteral("CanPause"), QStringLiteral("CanSeek"),
                      QStringLiteral("Metadata")});
        });
        connect(controller, &VideoPlaybackComponent::playingChanged, this,
                [this] { announce({QStringLiteral("PlaybackStatus")}); });
        connect(controller, &VideoPlaybackComponent::durationChanged, this,
                [this] { announce({QStringLiteral("Metadata")}); });
        connect(controller, &VideoPlaybackComponent::speedChanged, this,
                [this] { announce({QStringLiteral("Rate")}); });
        connect(controller, &VideoPlaybackComponent::volumeChanged, this,
                [this] { announce({QStringLiteral("Volume")}); });
        connect(controller, &VideoPlaybackComponent::mutedChanged, this,
                [this] { announce({QStringLiteral("Volume")}); });
        connect(controller, &VideoPlaybackComponent::seekingChanged, this,
                &MprisPlayer::onSeekingChanged);
    }
    announce({QStringLiteral("PlaybackStatus"), QStringLiteral("CanPlay"),
              QStringLiteral("CanPause"), QStringLiteral("CanSeek"), QStringLiteral("Metadata")});
}

// Every seek, from here or from the player's own controls, is reported once the engine shows
// the new position.
void MprisPlayer::onSeekingChanged() {
    if (_controller && !_controller->isSeeking())
        emit Seeked(position());
}

void MprisPlayer::announce(const QStringList& names) {
    QVariantMap changed;
    for (const QString& name : names) {
        const int index = metaObject()->indexOfProperty(name.toLatin1().constData());
        changed.insert(name, metaObject()->property(index).read(this));
    }
    _session.announceChanges(QStringLiteral("org.mpris.MediaPlayer2.Player"), changed);
}

QString MprisPlayer::playbackStatus() const {
    if (!ready())
        return QStringLiteral("Stopped");
    return _controller->isPlaying() ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

double MprisPlayer::rate() const {
    return _controller ? _controller->speed() : 1.0;
}

void MprisPlayer::setRate(double rate) {
    // A rate of 0 stands for a pause.
    if (rate <= 0.0)
        Pause();
    else
        _adjustments.setSpeed(rate);
}

QVariantMap MprisPlayer::metadata() const {
    QVariantMap values{{QStringLiteral("mpris:trackid"), QVariant::fromValue(_trackId)},
                       {QStringLiteral("xesam:title"), _screen.request().title}};
    if (ready())
        values.insert(QStringLiteral("mpris:length"),
                      qlonglong(_controller->duration() * microsecondsPerMillisecond));
    if (_thumbnail.source().isLocalFile())
        values.insert(QStringLiteral("mpris:artUrl"), _thumbnail.source().toString());
    return values;
}

double MprisPlayer::volume() const {
    if (!_controller || _controller->isMuted())
        return 0.0;
    return _controller->volume();
}

void MprisPlayer::setVolume(double volume) {
    _adjustments.setVolume(volume);
}

qlonglong MprisPlayer::position() const {
    return _controller ? _controller->position() * microsecondsPerMillisecond : 0;
}

double MprisPlayer::minimumRate() const {
    return PlaybackAdjustments::speedList().constFirst().toDouble();
}

double MprisPlayer::maximumRate() const {
    return PlaybackAdjustments::speedList().constLast().toDouble();
}

void MprisPlayer::Pause() {
    if (ready() && _controller->isPlaying())
        _screen.onPlayPressed();
}

void MprisPlayer::PlayPause() {
    if (ready())
        _screen.onPlayPressed();
}

void MprisPlayer::Stop() {
    Pause();
}

void MprisPlayer::Play() {
    if (ready() && !_controller->isPlaying())
        _screen.onPlayPressed();
}

void MprisPlayer::Seek(qlonglong offset) {
    if (ready())
        _controller->seekTo(_controller->position() + offset / microsecondsPerMillisecond);
}

void MprisPlayer::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
    if (!ready() || trackId != _trackId || position < 0 ||
        position > _controller->duration() * microsecondsPerMillisecond)
        return;
    _controller->seekTo(position / microsecondsPerMillisecond);
}

void MprisPlayer::OpenUri(const QString& uri) {
    Log::line(QStringLiteral("Media controls: not opening ") + uri +
              QStringLiteral(", the player plays from the library only"));
}
