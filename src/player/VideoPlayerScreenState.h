#pragma once

#include "Attempt.h"
#include "CaptionJob.h"
#include "CaptionPlayback.h"
#include "ChromeVisibility.h"
#include "MediaIdentity.h"
#include "PlayRequest.h"
#include "PlayerTracks.h"
#include "VideoPlaybackComponent.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <qcoro/qcorotask.h>

class MediaSession;
class VideoBloc;

// The state of one shown VideoPlayerScreen: its playback instance, the chrome's visibility, the
// media's identity and the watch position written back when the screen is left; it wires the
// caption run to the playback. Created by the screen's QML view with the screen's arguments;
// starts when the view completes.
class VideoPlayerScreenState : public QObject, public QQmlParserStatus, private CaptionPlayback {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(PlayRequest request READ request WRITE setRequest NOTIFY argumentsChanged)

    Q_PROPERTY(VideoPlaybackComponent* controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(double chromeOpacity READ chromeOpacity NOTIFY chromeOpacityChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(double controlsHeight READ controlsHeight NOTIFY controlsHeightChanged)
    Q_PROPERTY(double captionFontSize READ captionFontSize NOTIFY captionFontSizeChanged)
    Q_PROPERTY(QColor captionColor READ captionColor NOTIFY captionColorChanged)
    Q_PROPERTY(CaptionJob* captionJob READ captionJob CONSTANT)
    Q_PROPERTY(PlayerTracks* tracks READ tracks CONSTANT)
    Q_PROPERTY(QString fileHash READ fileHash NOTIFY fileHashChanged)
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)

public:
    explicit VideoPlayerScreenState(QObject* parent = nullptr);
    ~VideoPlayerScreenState() override;

    PlayRequest request() const { return _request; }
    void setRequest(const PlayRequest& request);

    VideoPlaybackComponent* controller() const { return _controller; }
    double chromeOpacity() const { return _chrome.opacity(); }
    bool controlsVisible() const { return _chrome.visible(); }
    double controlsHeight() const { return _controlsHeight; }
    double captionFontSize() const { return _captionFontSize; }
    QColor captionColor() const { return _captionColor; }
    CaptionJob* captionJob() const { return _captionJob; }
    PlayerTracks* tracks() const { return _tracks; }
    QString fileHash() const { return _identity.fileHash; }
    QString knownContentId() const { return _identity.contentId; }
    void setKnownContentId(const QString& contentId);
    qint64 position() const { return _positionNotifier; }
    bool userPaused() const { return _captionJob->userPaused(); }

    // The creation steps; componentComplete() runs them for the QML view.
    void start();
    // After the first frame with the screen: measures the controls (null while they are not
    // built) and preloads the caption languages.
    Q_INVOKABLE void firstFrameDrawn(QQuickItem* controls);
    // The window's size changed (and once before the first frame).
    Q_INVOKABLE void windowSizeChanged(double width, double height);
    // The screen is removed: releases everything in order and saves the watch time. Runs once.
    Q_INVOKABLE void leave();

    // What the open media's lines are indexed under, for "Search in this video": its file hash
    // or YouTube id once known, and its subtitle files' media.
    Q_INVOKABLE QStringList searchableMedias() const;

    Q_INVOKABLE void onPlayPressed();
    Q_INVOKABLE void _showControls();
    Q_INVOKABLE void _hideControls();
    Q_INVOKABLE void _startHideTimer();
    Q_INVOKABLE void _cancelHideTimer();

    // The caption appearance dialog: opening it pauses the video, closing it resumes it if it was
    // playing; its choices last as long as the screen.
    Q_INVOKABLE void captionSettingsOpening();
    Q_INVOKABLE void captionSettingsClosed();
    Q_INVOKABLE void onCaptionSizeChanged(double size);
    Q_INVOKABLE void onCaptionColorChanged(const QColor& color);
    // The subtitle menu closed with this entry (a map as in CaptionJob::selectedLanguage): a
    // service language or "off" goes to the caption run, a track or subtitle file of the entry
    // to the tracks.
    Q_INVOKABLE void subtitleChosen(const QVariant& chosen);

    // Hashes the file (or takes a YouTube link's video id), keeps the hash in its history row,
    // then looks up the content id of that row.
    void identifyMedia();

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void argumentsChanged();
    void controllerChanged();
    void chromeOpacityChanged();
    void controlsVisibleChanged();
    void controlsHeightChanged();
    void captionFontSizeChanged();
    void captionColorChanged();
    void fileHashChanged();
    void positionChanged();

private:
    // Checks the file, opens and starts the player, then identifies the media. The opening
    // drives the screen between its waits (the view must see the player before it loads, and
    // the hash is shown as soon as it is known), so it holds the screen through a QPointer and
    // stops where the screen is gone; the identity it returns is applied once it ends.
    static QCoro::Task<MediaIdentity> open(QPointer<VideoPlayerScreenState> screen);
    static QCoro::Task<MediaIdentity> identify(QPointer<VideoPlayerScreenState> screen);
    VideoPlaybackComponent* createController();
    void startPlayback();
    void reportInitFailure(const AttemptFailure& failure);
    static void reportHashFailure(const AttemptFailure& failure);
    void applyIdentity(const MediaIdentity& identity);
    void wireCaptionJob();
    void updateCaptionMedia();
    void onPositionChanged();
    void onPlaybackError();
    void _onDispose();

    bool isPlaying() const override;
    void play() override;
    void pause() override;

    PlayRequest _request;

    bool _started = false;
    bool _shown = true;
    VideoPlaybackComponent* _controller = nullptr;
    ChromeVisibility _chrome;
    double _controlsHeight = 0.0;
    MediaIdentity _identity;
    double _captionFontSize = 33.0;
    QColor _captionColor = Qt::white;
    CaptionJob* _captionJob;
    PlayerTracks* _tracks;
    VideoBloc* _videoBloc = nullptr;
    qint64 _positionNotifier = 0;
    bool _positionReported = false;
    std::unique_ptr<MediaSession> _mediaSession;
};
