#include "VideoHistoryTable.h"

#include "AppError.h"
#include "FolderProcedures.h"
#include "SqliteTransaction.h"
#include "VideoHistoryMigration.h"
#include "VideoHistorySchema.h"

#include <QDir>

void VideoHistoryTable::open() {
    close();
    try {
        const QString file =
            QDir::toNativeSeparators(QDir(FolderProcedures::korvaneDirectory())
                                         .filePath(QStringLiteral("video_history.db")));
        _connection = std::make_unique<SqliteConnection>(file);
        prepareSchema();
        _openFailure = nullptr;
    } catch (...) {
        _connection.reset();
        _openFailure = std::current_exception();
        throw;
    }
}

void VideoHistoryTable::close() {
    _connection.reset();
}

void VideoHistoryTable::prepareSchema() {
    SqliteTransaction transaction(*_connection);
    VideoHistoryMigration::toCurrentVersion(*_connection);
    transaction.commit();
}

SqliteConnection& VideoHistoryTable::connection() {
    if (!_connection) {
        if (_openFailure)
            std::rethrow_exception(_openFailure);
        throw AppError(QStringLiteral("The history database is not open"));
    }
    return *_connection;
}

QList<HistoryRecord> VideoHistoryTable::select(const QString& sql, const QVariantList& values) {
    auto statement = connection().prepare(sql);
    statement.bind(values);
    const QStringList names = statement.columnNames();
    QList<HistoryRecord> rows;
    while (statement.step()) {
        QList<std::pair<QString, QVariant>> entries;
        entries.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            entries.emplaceBack(names[i], statement.column(i));
        rows.append(HistoryRecord(std::move(entries)));
    }
    return rows;
}

int VideoHistoryTable::change(const QString& sql, const QVariantList& values) {
    auto statement = connection().prepare(sql);
    statement.bind(values);
    statement.run();
    return connection().changes();
}

qint64 VideoHistoryTable::insertOrReplace(const HistoryRecord& record) {
    const QStringList keys = record.keys();
    QVariantList values;
    for (const QString& key : keys) {
        // Keys become part of the SQL text, so only the table's own column names may pass.
        if (!VideoHistorySchema::isColumn(key))
            throw AppError(QStringLiteral("table video_history has no column named ") + key);
        values << record.value(key);
    }
    QStringList placeholders;
    placeholders.fill(QStringLiteral("?"), keys.size());
    change(QStringLiteral("INSERT OR REPLACE INTO video_history (%1) VALUES (%2)")
               .arg(keys.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
           values);
    return connection().lastInsertRowId();
}

QList<HistoryRecord> VideoHistoryTable::allByLastSeen() {
    return select(QStringLiteral("SELECT * FROM video_history ORDER BY last_seen DESC"), {});
}

std::optional<HistoryRecord> VideoHistoryTable::byPath(const QString& path) {
    const QList<HistoryRecord> rows =
        select(QStringLiteral("SELECT * FROM video_history WHERE path = ?"), {path});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<HistoryRecord> VideoHistoryTable::firstByVideoId(const QString& videoId) {
    const QList<HistoryRecord> rows =
        select(QStringLiteral("SELECT * FROM video_history WHERE videoId = ?"), {videoId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

int VideoHistoryTable::updateContentId(const QString& path, const QString& contentId) {
    return change(QStringLiteral("UPDATE video_history SET content_id = ? WHERE path = ?"),
                  {contentId, path});
}

void VideoHistoryTable::updateWatchTime(const QString& path, int watchTimeSeconds,
                                        qint64 lastSeenMs) {
    change(QStringLiteral("UPDATE video_history SET watch_time = ?, last_seen = ? WHERE path = ?"),
           {watchTimeSeconds, lastSeenMs, path});
}

void VideoHistoryTable::updateFileHash(const QString& path, const QString& fileHash) {
    change(QStringLiteral("UPDATE video_history SET file_hash = ? WHERE path = ?"),
           {fileHash, path});
}

std::optional<HistoryRecord> VideoHistoryTable::deleteByPath(const QString& path) {
    std::optional<HistoryRecord> row = byPath(path);
    if (row)
        change(QStringLiteral("DELETE FROM video_history WHERE path = ?"), {path});
    return row;
}
