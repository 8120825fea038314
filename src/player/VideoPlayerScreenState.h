#pragma once

#include "Attempt.h"
#include "CaptionJob.h"
#include "HistoryRecord.h"
#include "VideoPlaybackComponent.h"

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariant>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

class QQuickItem;
class VideoBloc;

// The state of one shown VideoPlayerScreen: its playback instance, the chrome's visibility and
// fade, the file's content hash and the watch position written back when the screen is left.
// Created by the screen's QML view with the screen's arguments; starts when the view completes.
class VideoPlayerScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY argumentsChanged)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY argumentsChanged)
    Q_PROPERTY(QString contentUrl READ contentUrl WRITE setContentUrl NOTIFY argumentsChanged)
    // Absent (undefined or null) when no content id is known.
    Q_PROPERTY(QVariant contentId READ contentId WRITE setContentId NOTIFY argumentsChanged)
    // Milliseconds.
    Q_PROPERTY(
        qint64 startPosition READ startPosition WRITE setStartPosition NOTIFY argumentsChanged)

    Q_PROPERTY(VideoPlaybackComponent* controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(double chromeOpacity READ chromeOpacity NOTIFY chromeOpacityChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(double controlsHeight READ controlsHeight NOTIFY controlsHeightChanged)
    Q_PROPERTY(double captionFontSize READ captionFontSize NOTIFY captionFontSizeChanged)
    Q_PROPERTY(QColor captionColor READ captionColor NOTIFY captionColorChanged)
    Q_PROPERTY(CaptionJob* captionJob READ captionJob CONSTANT)
    Q_PROPERTY(QString fileHash READ fileHash NOTIFY fileHashChanged)
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)

public:
    explicit VideoPlayerScreenState(QObject* parent = nullptr);
    ~VideoPlayerScreenState() override;

    QString title() const { return _title; }
    void setTitle(const QString& title);
    QString path() const { return _path; }
    void setPath(const QString& path);
    QString contentUrl() const { return _contentUrl; }
    void setContentUrl(const QString& contentUrl);
    QVariant contentId() const { return _contentIdArgument; }
    void setContentId(const QVariant& contentId);
    qint64 startPosition() const { return _startPosition; }
    void setStartPosition(qint64 startPosition);

    VideoPlaybackComponent* controller() const { return _controller; }
    double chromeOpacity() const { return _animation; }
    bool controlsVisible() const { return _controlsVisible; }
    double controlsHeight() const { return _controlsHeight; }
    double captionFontSize() const { return _captionFontSize; }
    QColor captionColor() const { return _captionColor; }
    CaptionJob* captionJob() const { return _captionJob; }
    QString fileHash() const { return _fileHash; }
    QString knownContentId() const { return _contentId; }
    void setKnownContentId(const QString& contentId) { _contentId = contentId; }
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

    void initVideoPlayer();
    // Hashes the file, keeps the hash on the screen and in its history row, then looks up the
    // content id of that row.
    void hashMP4File(const QString& path);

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
    void onVideoFileVerified(const Attempt<void>& verified);
    void onPlayerInitialized(const Attempt<void>& initialized);
    void startPlayback();
    void reportInitFailure(const AttemptFailure& failure);
    void identifyMedia();
    void onHashed(const QString& path, const Attempt<QString>& hashed);
    void reportHashFailure(const AttemptFailure& failure);
    void lookUpContentId();
    void _videoPlayerListener();
    void _onDispose();
    void runChromeAnimation(QAbstractAnimation::Direction direction);

    QString _title;
    QString _path;
    QString _contentUrl;
    QVariant _contentIdArgument;
    qint64 _startPosition = 0;

    bool _started = false;
    bool _shown = true;
    VideoPlaybackComponent* _controller = nullptr;
    QVariantAnimation _animationController;
    double _animation = 1.0;
    QTimer _hideTimer;
    bool _controlsVisible = true;
    double _controlsHeight = 0.0;
    QElapsedTimer _initClock;
    QString _fileHash;
    double _captionFontSize = 33.0;
    QColor _captionColor = Qt::white;
    CaptionJob* _captionJob;
    QString _contentId;
    QString filePath;
    QString videoUrl;
    VideoBloc* _videoBloc = nullptr;
    qint64 _positionNotifier = 0;
    bool _positionReported = false;
};
