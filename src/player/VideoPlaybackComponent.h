#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class MpvCore;
class MpvSoftwareRenderer;
class OpenWaiter;
struct mpv_event;

// Plays one local media file through libmpv. Nothing is opened until initialize(); dispose()
// (or destruction) releases the engine. Observers connect to changed(), which is emitted after
// every state change and, while playing, every Timing::playbackNotify with the new position.
// Times are whole milliseconds.
class VideoPlaybackComponent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the player screen")
    Q_PROPERTY(bool initialized READ isInitialized NOTIFY changed)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY changed)
    Q_PROPERTY(qint64 position READ position NOTIFY changed)
    Q_PROPERTY(qint64 duration READ duration NOTIFY changed)
    Q_PROPERTY(int frameWidth READ frameWidth NOTIFY changed)
    Q_PROPERTY(int frameHeight READ frameHeight NOTIFY changed)
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY changed)
    Q_PROPERTY(QString errorDescription READ errorDescription NOTIFY changed)

public:
    // Start-up step. `options` holds "platforms" (the list of platform names the backend serves:
    // "windows", "macos", "linux"); every other entry is an engine option given to each instance
    // (tests pass "ao": "null", "hwdec": "no"). On a listed platform with a display, Qt Quick is
    // set to draw with OpenGL so the video is rendered on the GPU.
    static void registerBackend(const QVariantMap& options);

    explicit VideoPlaybackComponent(QString path, QObject* parent = nullptr);
    ~VideoPlaybackComponent() override;

    // Opens the file; completes once duration and frame size are known. Throws PlaybackError for
    // a file that cannot be opened or decoded, and when the instance is disposed meanwhile.
    QCoro::Task<void> initialize();

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void seekTo(qint64 positionMs);
    Q_INVOKABLE void setVolume(double volume);
    void dispose();

    QString path() const { return _path; }
    bool isInitialized() const { return _initialized; }
    bool isPlaying() const { return _playing; }
    qint64 position() const;
    qint64 duration() const { return _duration; }
    int frameWidth() const { return _frameWidth; }
    int frameHeight() const { return _frameHeight; }
    double aspectRatio() const;
    QString errorDescription() const { return _errorDescription; }

    // For the video views.
    std::shared_ptr<MpvCore> core() const { return _core; }
    // An OpenGL view shows this instance: initialize() waits for that view's render context
    // instead of rendering in software. The view reports the context's creation or failure.
    void attachOpenGlView();
    void openGlContextCreated();
    void openGlContextFailed(const QString& error);
    const QImage& softwareFrame() const;

signals:
    void changed();
    void softwareFrameChanged();

private:
    enum class Stage { Created, WaitingForRenderContext, Loading, WaitingForVideo, Open, Failed };

    void drainEvents();
    void handleEvent(const mpv_event& event);
    void handlePropertyChange(const mpv_event& event);
    void startLoading();
    void checkOpened();
    void settleOpening(std::optional<QString> error);
    void setPlayingFlag(bool playing);
    void renderSoftwareFrame();

    QString _path;
    std::shared_ptr<MpvCore> _core;
    std::unique_ptr<MpvSoftwareRenderer> _softwareRenderer;
    Stage _stage = Stage::Created;
    OpenWaiter* _openWaiter = nullptr;
    bool _openGlView = false;
    bool _openGlReady = false;
    bool _disposed = false;

    bool _initialized = false;
    bool _playing = false;
    bool _eofReached = false;
    std::optional<bool> _hasVideo;
    double _enginePosition = 0;
    qint64 _duration = 0;
    int _frameWidth = 0;
    int _frameHeight = 0;
    QString _errorDescription;
    QString _startError;

    std::optional<qint64> _seekTarget;
    quint64 _lastSeekId = 0;
    quint64 _acknowledgedSeekId = 0;
    int _pauseRequestsInFlight = 0;
    quint64 _nextReplyId = 1;
    quint64 _videoTrackReplyId = 0;
    QTimer _notifyTimer;
};
