#pragma once

#include "VideoBlocEvents.h"
#include "VideoBlocStates.h"
#include "VideoListModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class QQmlEngine;
class QJSEngine;
class VideoHistoryDatabaseHelper;

// The application-wide store of the media library. Events are handled as they arrive, each by a
// coroutine of its own (not one after the other); every handler publishes the freshly read
// library or a VideoError, and nothing escapes it.
class VideoBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(StateKind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(VideoListModel* videos READ videos CONSTANT)

public:
    enum class StateKind { Loading, Loaded, Error };
    Q_ENUM(StateKind)

    explicit VideoBloc(VideoHistoryDatabaseHelper& database, QObject* parent = nullptr);

    static VideoBloc& instance();
    static VideoBloc* create(QQmlEngine*, QJSEngine*);

    // Starts handling `event` and returns at once.
    void add(VideoEvent event);
    Q_INVOKABLE void loadVideos() { add(LoadVideos{}); }
    Q_INVOKABLE void updateVideo(const QString& path, int watchTime) {
        add(UpdateVideo{path, watchTime});
    }
    Q_INVOKABLE void deleteVideo(const QString& path) { add(DeleteVideo{path}); }

    // Events whose handling has not ended yet.
    int eventsInHand() const { return _eventsInHand; }

    const VideoState& state() const { return _state; }
    StateKind kind() const;
    QString errorMessage() const;
    // The rows of the last VideoLoaded, shortly after it is published (they are compared with
    // the rows shown off the UI thread); kept while loading or after an error.
    VideoListModel* videos() { return &_videos; }

signals:
    void stateChanged();

private:
    // The handlers work without the store, which may be gone when they finish; add() publishes
    // their outcome only while it still exists.
    static QCoro::Task<VideoState> _onLoadVideos(VideoHistoryDatabaseHelper& database);
    static QCoro::Task<VideoState> _onAddVideo(VideoHistoryDatabaseHelper& database,
                                               AddVideo event);
    static QCoro::Task<VideoState> _onUpdateVideo(VideoHistoryDatabaseHelper& database,
                                                  UpdateVideo event);
    static QCoro::Task<VideoState> _onDeleteVideo(VideoHistoryDatabaseHelper& database,
                                                  DeleteVideo event);
    void publish(VideoState state);
    QCoro::Task<void> showRows(QList<HistoryRecord> rows);

    VideoHistoryDatabaseHelper& _database;
    VideoState _state = VideoLoading{};
    VideoListModel _videos;
    int _eventsInHand = 0;
    quint64 _rowsGeneration = 0;
};
