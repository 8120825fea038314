#pragma once

#include "DatabaseThread.h"
#include "HistoryRecord.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class VideoHistoryTable;

// The one gateway to video_history.db. One process-wide instance and one connection, opened on
// first use on a database thread of its own; statements run there one at a time in the order the
// operations were called, and callers on the UI thread await their results. Failures are thrown
// (SqliteError with SQLite's message, AppError for the folder and for bad records).
class VideoHistoryDatabaseHelper {
public:
    static VideoHistoryDatabaseHelper& instance();

    QCoro::Task<void> insertVideo(HistoryRecord record);
    QCoro::Task<QList<HistoryRecord>> getVideoHistory();
    QCoro::Task<std::optional<HistoryRecord>> getVideoByPath(QString path);
    QCoro::Task<std::optional<QString>> getContentIdForVideo(QString videoId);
    QCoro::Task<int> updateContentIdForVideoByPath(QString path, QString contentId);
    QCoro::Task<void> updateVideoWatchTime(QString path, int watchTimeSeconds);
    QCoro::Task<void> updateFileHash(QString path, QString fileHash);
    QCoro::Task<void> deleteVideo(QString path);

    // Closes the connection once the statements issued so far have run; the next operation opens
    // the file again as a new process start would. Tests use it between temporary homes.
    QCoro::Task<void> closeConnection();

private:
    VideoHistoryDatabaseHelper();
    ~VideoHistoryDatabaseHelper();

    // Runs `work` on the database thread behind every statement issued before it, opening the
    // connection first when no opening is done or under way.
    template <typename Work> auto onDatabase(Work work);
    void _removeAssociatedData(const QString& identifier);
    void shutDown();

    std::unique_ptr<VideoHistoryTable> _table;
    DatabaseThread _thread;
    std::optional<QFuture<void>> _opening;
};
