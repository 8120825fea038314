#pragma once

#include "LibraryThumbnail.h"
#include "PlaybackAdjustments.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QPointer>
#include <QVariantMap>

class MediaSession;
class VideoPlaybackComponent;
class VideoPlayerScreenState;

// The desktop's media controls and media keys acting on the player screen: play and pause go
// through the screen as its play button does (so the caption run's pauses are kept), seeks and
// volume and rate changes through the same paths as the player's own controls. Changes are
// announced with PropertiesChanged, which the adaptor does not send by itself.
class MprisPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    // `trackId` names the screen's one track.
    MprisPlayer(MediaSession& session, VideoPlayerScreenState& screen,
                const QDBusObjectPath& trackId);

    QString playbackStatus() const;
    double rate() const;
    void setRate(double rate);
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double volume);
    // Microseconds, as every time here.
    qlonglong position() const;
    double minimumRate() const;
    double maximumRate() const;
    bool canGoNext() const { return false; }
    bool canGoPrevious() const { return false; }
    bool canPlay() const { return ready(); }
    bool canPause() const { return ready(); }
    bool canSeek() const { return ready(); }
    bool canControl() const { return true; }

public slots:
    void Next() {}
    void Previous() {}
    void Pause();
    void PlayPause();
    // Pauses: the player stays open, as the desktop's stop button is no reason to leave it.
    void Stop();
    void Play();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    // Refused: the player plays what the library opened it on. The refusal is logged.
    void OpenUri(const QString& uri);

signals:
    void Seeked(qlonglong position);

private:
    bool ready() const;
    void followController();
    void onSeekingChanged();
    void announce(const QStringList& names);

    MediaSession& _session;
    VideoPlayerScreenState& _screen;
    QDBusObjectPath _trackId;
    QPointer<VideoPlaybackComponent> _controller;
    PlaybackAdjustments _adjustments;
    LibraryThumbnail _thumbnail;
};
