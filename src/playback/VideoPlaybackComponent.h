#pragma once

#include "MediaTrack.h"
#include "MpvRequest.h"

#include <QImage>
#include <QObject>
#include <QSize>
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

// Plays local media files through one libmpv engine, one file at a time. Nothing is opened until
// initialize(); load() then puts another file in its place in the same engine, so the render
// context and the views on it stay. dispose() (or destruction) releases the engine. Each property
// has its own notify signal, emitted when its value changed; positionChanged is also emitted
// every Timing::playbackNotify while playing. Times are whole milliseconds.
class VideoPlaybackComponent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the player screen")
    // The file opened, or being opened.
    Q_PROPERTY(QString path READ path NOTIFY pathChanged)
    Q_PROPERTY(bool initialized READ isInitialized NOTIFY initializedChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)
    // From a seek request until the engine shows the new position (which `position` reads
    // meanwhile): a frame step made before then shows the sought frame itself, as mpv does.
    Q_PROPERTY(bool seeking READ isSeeking NOTIFY seekingChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(int frameWidth READ frameWidth NOTIFY frameWidthChanged)
    Q_PROPERTY(int frameHeight READ frameHeight NOTIFY frameHeightChanged)
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY aspectRatioChanged)
    Q_PROPERTY(int rotation READ rotation NOTIFY rotationChanged)
    // False for sound without any picture (an audio file without cover art).
    Q_PROPERTY(bool hasVideo READ hasVideo NOTIFY hasVideoChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ isMuted NOTIFY mutedChanged)
    Q_PROPERTY(double speed READ speed NOTIFY speedChanged)
    Q_PROPERTY(QString errorDescription READ errorDescription NOTIFY errorDescriptionChanged)
    // The file's audio tracks and its text subtitle tracks (MediaTrack::toVariantMap), as the
    // engine lists them once the file is open; observed, so listing them never holds the opening.
    Q_PROPERTY(QVariantList audioTracks READ audioTracksForView NOTIFY tracksChanged)
    Q_PROPERTY(QVariantList subtitleTracks READ subtitleTracksForView NOTIFY tracksChanged)
    // The engine's number of the audio track playing, 0 for none.
    Q_PROPERTY(int audioTrackId READ audioTrackId NOTIFY tracksChanged)

public:
    // Start-up step. `options` holds "platforms" (the list of platform names the backend serves:
    // "windows", "macos", "linux"); every other entry is an engine option given to each instance
    // (tests pass "ao": "null", "hwdec": "no"). On a listed platform with a display, Qt Quick is
    // set to draw with OpenGL so the video is rendered on the GPU; where OpenGL could only be
    // emulated on the processor, with Qt Quick's software renderer instead, unless the user set
    // QSG_RHI_BACKEND.
    static void registerBackend(const QVariantMap& options);

    explicit VideoPlaybackComponent(QString path, QObject* parent = nullptr);
    ~VideoPlaybackComponent() override;

    // Opens the file; completes once duration and frame size are known. Throws PlaybackError for
    // a file that cannot be opened or decoded, and when the instance is disposed meanwhile. With
    // no view attached by then, the file is only measured: no frame is ever rendered.
    QCoro::Task<void> initialize();
    // Opens `path` in place of the file open now (or first, before initialize()), paused, with
    // the engine's own audio track. Until it is open the instance reads not initialized; then it
    // reads as after initialize(), with the new file's values. Throws as initialize() does, and
    // when a later load() replaces this one before it opened.
    QCoro::Task<void> load(QString path);

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    // Clamped to 0..duration; a media without a known length is only kept from going below 0.
    Q_INVOKABLE void seekTo(qint64 positionMs);
    // 0.0..1.0.
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void setMuted(bool muted);
    // Playback rate, 1.0 = normal.
    Q_INVOKABLE void setSpeed(double speed);
    // One frame forward or back; only while paused.
    Q_INVOKABLE void stepFrame(bool forward);
    // Plays the audio track the engine numbers `id` ("aid"); the track list shows it selected
    // once the engine switched.
    Q_INVOKABLE void selectAudioTrack(int id);
    void dispose();

    QString path() const { return _path; }
    bool isInitialized() const { return _initialized; }
    bool isPlaying() const { return _playing; }
    qint64 position() const;
    bool isSeeking() const { return _seekTarget.has_value(); }
    qint64 duration() const { return _duration; }
    // The picture as shown: a frame rotated by a quarter turn reads with its sides swapped.
    int frameWidth() const;
    int frameHeight() const;
    double aspectRatio() const;
    // Clockwise degrees (0, 90, 180, 270) the stored frame is turned for display.
    int rotation() const { return _rotation; }
    bool hasVideo() const { return _hasVideo.value_or(true); }
    double volume() const { return _volume; }
    bool isMuted() const { return _muted; }
    double speed() const { return _speed; }
    QString errorDescription() const { return _errorDescription; }
    const QList<MediaTrack>& tracks() const { return _tracks; }
    QVariantList audioTracksForView() const;
    QVariantList subtitleTracksForView() const;
    int audioTrackId() const;

    // For the video views, which attach before initialize().
    std::shared_ptr<MpvCore> core() const { return _core; }
    // An OpenGL view shows this instance: initialize() waits for that view's render context,
    // which the view reports created or failed. The engine turns rotated frames itself.
    void attachOpenGlView();
    void openGlContextCreated();
    void openGlContextFailed(const QString& error);
    // A software view shows this instance: frames are rendered into softwareFrame() unturned
    // (the engine's software renderer cannot turn them) and the view applies rotation().
    void attachSoftwareView();
    const QImage& softwareFrame() const;
    // A view could not draw a frame.
    void renderFailed(const QString& error);

signals:
    void pathChanged();
    void initializedChanged();
    void playingChanged();
    void positionChanged();
    void seekingChanged();
    void durationChanged();
    void frameWidthChanged();
    void frameHeightChanged();
    void aspectRatioChanged();
    void rotationChanged();
    void hasVideoChanged();
    void volumeChanged();
    void mutedChanged();
    void speedChanged();
    void errorDescriptionChanged();
    void softwareFrameChanged();
    void tracksChanged();

private:
    enum class Stage { Created, WaitingForRenderContext, Loading, WaitingForVideo, Open, Failed };
    enum class Output { None, Software, OpenGl };
    // The property values last announced, so each change is announced once on its own signal.
    struct Announced {
        bool initialized = false;
        bool playing = false;
        qint64 position = 0;
        bool seeking = false;
        qint64 duration = 0;
        int frameWidth = 0;
        int frameHeight = 0;
        double aspectRatio = 1.0;
        int rotation = 0;
        bool hasVideo = true;
        double volume = 1.0;
        bool muted = false;
        double speed = 1.0;
        QString errorDescription;
    };

    void announceChanges();
    void announcePosition();
    void drainEvents();
    void handleEvent(const mpv_event& event);
    void handlePropertyChange(const mpv_event& event);
    QCoro::Task<void> awaitOpening();
    // Settles the opening still awaited with `error`; it is not the one the engine works on now.
    void abandonOpening(const QString& error);
    void prepareOutput();
    void startLoading();
    void forgetMedia();
    void observeMedia();
    void checkOpened();
    void settleOpening(std::optional<QString> error);
    void setPlayingFlag(bool playing);
    void renderSoftwareFrame();
    void readVideoTrack(const mpv_event& event);
    quint64 nextReplyId(MpvRequest kind);

    QString _path;
    std::shared_ptr<MpvCore> _core;
    std::unique_ptr<MpvSoftwareRenderer> _softwareRenderer;
    Stage _stage = Stage::Created;
    OpenWaiter* _openWaiter = nullptr;
    // A load() came while a file was being opened: _path opens once that opening ends.
    bool _loadQueued = false;
    // The engine's playlist entry of the file this instance opened last, once the engine started
    // it: events of the file it replaced are told apart by it.
    std::optional<qint64> _entryId;
    quint64 _videoTrackRequest = 0;
    Output _output = Output::None;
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
    QSize _trackFrameSize;
    int _rotation = 0;
    double _volume = 1.0;
    bool _muted = false;
    double _speed = 1.0;
    QString _errorDescription;
    QString _startError;
    QList<MediaTrack> _tracks;

    std::optional<qint64> _seekTarget;
    quint64 _lastSeekId = 0;
    quint64 _acknowledgedSeekId = 0;
    int _pauseRequestsInFlight = 0;
    quint64 _nextSerial = 1;
    QTimer _notifyTimer;
    Announced _announced;
};
