#pragma once

#include "HistoryRecord.h"
#include "SqliteConnection.h"

#include <QList>
#include <exception>
#include <memory>
#include <optional>

// The statements on video_history.db, run synchronously on the database thread over the one
// connection. Every failure is thrown.
class VideoHistoryTable {
public:
    // Opens video_history.db in the application folder and brings its schema to the current
    // version. A failure is kept and thrown again by every statement until the next open().
    void open();
    void close();

    // Inserts with the conflict rule REPLACE; returns the new row's id. Every key must name a
    // column.
    qint64 insertOrReplace(const HistoryRecord& record);
    QList<HistoryRecord> allByLastSeen();
    std::optional<HistoryRecord> byPath(const QString& path);
    std::optional<HistoryRecord> firstByVideoId(const QString& videoId);
    int updateContentId(const QString& path, const QString& contentId);
    void updateWatchTime(const QString& path, int watchTimeSeconds, qint64 lastSeenMs);
    void updateFileHash(const QString& path, const QString& fileHash);
    // Deletes the row of `path` and returns it as it was; nothing when there was none.
    std::optional<HistoryRecord> deleteByPath(const QString& path);

private:
    SqliteConnection& connection();
    QList<HistoryRecord> select(const QString& sql, const QVariantList& values);
    int change(const QString& sql, const QVariantList& values);
    void prepareSchema();

    std::unique_ptr<SqliteConnection> _connection;
    std::exception_ptr _openFailure;
};
