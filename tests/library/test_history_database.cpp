#include "AppError.h"
#include "PreferencesStore.h"
#include "ReadOnlyFile.h"
#include "SqliteError.h"
#include "VideoHistoryDatabaseHelper.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>
#include <sqlite3.h>

namespace {

VideoHistoryDatabaseHelper& database() {
    return VideoHistoryDatabaseHelper::instance();
}

HistoryRecord localRecord(const QString& path) {
    return {{"title", "Clip"}, {"duration", 12}, {"path", path},
            {"thumbnail", ""}, {"isVideo", 1},   {"original_file_format", ".mp4"}};
}

QStringList paths(const QList<HistoryRecord>& rows) {
    QStringList result;
    for (const HistoryRecord& row : rows)
        result << row.path();
    return result;
}

// A second connection of our own, as another process would hold.
class RawConnection {
public:
    explicit RawConnection(const QString& file) { sqlite3_open(file.toUtf8().constData(), &_db); }
    ~RawConnection() { sqlite3_close(_db); }
    QVariant scalar(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr);
        QVariant value;
        if (sqlite3_step(statement) == SQLITE_ROW)
            value =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return value;
    }
    bool execute(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == 0; }

private:
    sqlite3* _db = nullptr;
};

template <typename T> QString failureOf(QCoro::Task<T> task) {
    try {
        awaitTask(std::move(task));
    } catch (const std::exception& error) {
        return describeError(error);
    }
    return QString();
}

} // namespace

class TestHistoryDatabase : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> _home;

    QString file() const { return _home->appFolder() + "/video_history.db"; }

private slots:
    void init() { _home = std::make_unique<TempHome>(); }
    void cleanup() {
        awaitTask(database().closeConnection());
        _home.reset();
    }

    void startsWithAnEmptyTableOfTheFifteenColumns() {
        QVERIFY(awaitTask(database().getVideoHistory()).isEmpty());
        QVERIFY(!awaitTask(database().getVideoByPath("/nowhere")).has_value());
        RawConnection raw(file());
        QCOMPARE(raw.scalar("PRAGMA user_version").toInt(), 1);
        QCOMPARE(
            raw.scalar("SELECT group_concat(name, ',') FROM pragma_table_info('video_history')")
                .toString(),
            QStringLiteral("id,title,safe_title,duration,path,thumbnail,videoId,content_url,"
                           "content_id,watch_time,last_seen,file_hash,isVideo,original_file_"
                           "name,original_file_format"));
        QCOMPARE(raw.scalar("SELECT count(*) FROM sqlite_master WHERE type IN "
                            "('table','index','trigger') AND name NOT LIKE 'sqlite_%'")
                     .toInt(),
                 1);
    }

    void normalisesInsertedRecords_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("given"); // invalid: the key is left out
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QVariant>("stored");
        const QVariant missing;
        const QVariant null = QVariant::fromValue(nullptr);
        QTest::newRow("isVideo text TRUE")
            << "isVideo" << QVariant("TRUE") << "isVideo" << QVariant(1);
        QTest::newRow("isVideo text False")
            << "isVideo" << QVariant("False") << "isVideo" << QVariant(0);
        QTest::newRow("isVideo text yes")
            << "isVideo" << QVariant("yes") << "isVideo" << QVariant("yes");
        QTest::newRow("isVideo true") << "isVideo" << QVariant(true) << "isVideo" << QVariant(1);
        QTest::newRow("isVideo false") << "isVideo" << QVariant(false) << "isVideo" << QVariant(0);
        QTest::newRow("isVideo number") << "isVideo" << QVariant(7) << "isVideo" << QVariant(7);
        QTest::newRow("isVideo null") << "isVideo" << null << "isVideo" << QVariant(0);
        QTest::newRow("isVideo missing") << "isVideo" << missing << "isVideo" << QVariant(0);
        QTest::newRow("watch_time reset")
            << "watch_time" << QVariant(120) << "watch_time" << QVariant(0);
        QTest::newRow("duration kept") << "duration" << QVariant(42) << "duration" << QVariant(42);
        QTest::newRow("duration null") << "duration" << null << "duration" << QVariant(0);
        QTest::newRow("duration missing") << "duration" << missing << "duration" << QVariant(0);
        QTest::newRow("content_url from videoId")
            << "videoId" << QVariant("dQ-w_9") << "content_url"
            << QVariant("https://www.youtube.com/watch?v=dQ-w_9");
        QTest::newRow("videoId escaped in content_url")
            << "videoId" << QVariant("a&b=c") << "content_url"
            << QVariant("https://www.youtube.com/watch?v=a%26b%3Dc");
        QTest::newRow("no videoId, no content_url")
            << "title" << QVariant("x") << "content_url" << QVariant();
        QTest::newRow("path with quotes and SQL")
            << "path" << QVariant("/m/it's \"x\"); DROP TABLE video_history; --.mp4") << "path"
            << QVariant("/m/it's \"x\"); DROP TABLE video_history; --.mp4");
    }
    void normalisesInsertedRecords() {
        QFETCH(QString, key);
        QFETCH(QVariant, given);
        QFETCH(QString, checked);
        QFETCH(QVariant, stored);
        HistoryRecord record{{"title", "Clip"}, {"path", "/m/a.mp4"}};
        if (given.isValid())
            record.set(key, given);
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        awaitTask(database().insertVideo(record));
        const QList<HistoryRecord> rows = awaitTask(database().getVideoHistory());
        QCOMPARE(rows.size(), 1);
        const HistoryRecord& row = rows.first();
        QCOMPARE(row.keys().size(), 15);
        QCOMPARE(row.value(checked), stored);
        QVERIFY(row.value("last_seen").toLongLong() >= before);
        QVERIFY(row.value("last_seen").toLongLong() <= QDateTime::currentMSecsSinceEpoch());
    }

    void keepsAGivenContentUrl() {
        const HistoryRecord record{
            {"path", "/m/y.mp4"}, {"videoId", "abc"}, {"content_url", "https://youtu.be/abc"}};
        awaitTask(database().insertVideo(record));
        QCOMPARE(awaitTask(database().getVideoByPath("/m/y.mp4"))->value("content_url"),
                 QVariant("https://youtu.be/abc"));
    }

    void logsTheNewRowId() {
        StdoutCapture capture;
        awaitTask(database().insertVideo(localRecord("/m/a.mp4")));
        awaitTask(database().insertVideo(localRecord("/m/b.mp4")));
        QCOMPARE(capture.lines(),
                 (QStringList{"Korvane directory created at: " + _home->appFolder(),
                              "The DB response is 1", "The DB response is 2"}));
    }

    void refusesKeysThatAreNotColumns_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("unknown") << "bogus";
        QTest::newRow("SQL in a key") << "title) VALUES ('x'); DROP TABLE video_history; --";
    }
    void refusesKeysThatAreNotColumns() {
        QFETCH(QString, key);
        awaitTask(database().insertVideo(localRecord("/m/kept.mp4")));
        HistoryRecord record = localRecord("/m/new.mp4");
        record.set(key, "x");
        QCOMPARE(failureOf(database().insertVideo(record)),
                 "Exception: table video_history has no column named " + key);
        QCOMPARE(paths(awaitTask(database().getVideoHistory())), QStringList{"/m/kept.mp4"});
    }

    void replacesTheRowOfAnExistingPath() {
        awaitTask(database().insertVideo(localRecord("/m/a.mp4")));
        const qint64 firstId =
            awaitTask(database().getVideoByPath("/m/a.mp4"))->value("id").toLongLong();
        awaitTask(database().updateVideoWatchTime("/m/a.mp4", 95));
        awaitTask(database().updateFileHash("/m/a.mp4", "ab12"));
        awaitTask(database().updateContentIdForVideoByPath("/m/a.mp4", "c-1"));
        HistoryRecord again = localRecord("/m/a.mp4");
        again.set("title", "Renamed");
        awaitTask(database().insertVideo(again));
        const QList<HistoryRecord> rows = awaitTask(database().getVideoHistory());
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].value("id").toLongLong() > firstId);
        QCOMPARE(rows[0].value("title"), QVariant("Renamed"));
        QCOMPARE(rows[0].value("watch_time"), QVariant(0));
        QVERIFY(rows[0].value("file_hash").isNull());
        QVERIFY(rows[0].value("content_id").isNull());
    }

    void listsMostRecentlySeenFirst() {
        for (const char* path : {"/m/a.mp4", "/m/b.mp4", "/m/c.mp4"}) {
            awaitTask(database().insertVideo(localRecord(path)));
            QTest::qWait(2);
        }
        QCOMPARE(paths(awaitTask(database().getVideoHistory())),
                 (QStringList{"/m/c.mp4", "/m/b.mp4", "/m/a.mp4"}));
        awaitTask(database().updateVideoWatchTime("/m/a.mp4", 30));
        const QList<HistoryRecord> rows = awaitTask(database().getVideoHistory());
        QCOMPARE(paths(rows), (QStringList{"/m/a.mp4", "/m/c.mp4", "/m/b.mp4"}));
        QCOMPARE(rows[0].value("watch_time"), QVariant(30));
        awaitTask(database().updateVideoWatchTime("/m/none.mp4", 30));
        QCOMPARE(paths(awaitTask(database().getVideoHistory())), paths(rows));
    }

    void recordsContentIdsAndFileHashes() {
        HistoryRecord youtube{{"path", "/m/y.mp4"}, {"videoId", "v1"}, {"isVideo", 1}};
        awaitTask(database().insertVideo(youtube));
        StdoutCapture capture;
        QCOMPARE(awaitTask(database().getContentIdForVideo("v1")), std::nullopt);
        QCOMPARE(awaitTask(database().updateContentIdForVideoByPath("/m/none.mp4", "c-9")), 0);
        QCOMPARE(awaitTask(database().updateContentIdForVideoByPath("/m/y.mp4", "c-9")), 1);
        QCOMPARE(awaitTask(database().getContentIdForVideo("v1")), std::optional<QString>("c-9"));
        QCOMPARE(awaitTask(database().getContentIdForVideo("v2")), std::nullopt);
        QCOMPARE(capture.lines(), (QStringList{"Retrieved content_id from DB for videoId v1: null",
                                               "Retrieved content_id from DB for videoId v1: c-9",
                                               "No content_id found for videoId v2"}));
        const QString hash(64, QLatin1Char('e'));
        awaitTask(database().updateFileHash("/m/y.mp4", hash));
        QCOMPARE(awaitTask(database().getVideoByPath("/m/y.mp4"))->value("file_hash"),
                 QVariant(hash));
    }

    void deletesTheRowAndTheMediaPreferences() {
        PreferencesStore& store = PreferencesStore::instance();
        const QString hash =
            QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
        const QString videoId = QStringLiteral("dQw4w9WgXc-");
        const QStringList gone = {
            hash,    hash + "_language",    hash + "_English",  hash + "_Simplified Chinese",
            videoId, videoId + "_language", videoId + "_French"};
        const QStringList kept = {"x" + hash + "_English",      hash + "x",           "app_theme",
                                  videoId.left(3) + "_English", "subtitle_languages", "locale"};
        for (const QString& key : gone + kept)
            store.setString(key, "[]");
        HistoryRecord youtube{{"path", "/m/y.mp4"}, {"videoId", videoId}};
        awaitTask(database().insertVideo(youtube));
        awaitTask(database().insertVideo(localRecord("/m/other.mp4")));
        awaitTask(database().updateFileHash("/m/y.mp4", hash));
        const QString captionFile = _home->appFolder() + "/Captions/" + hash + "_English.srt";
        QVERIFY(QDir().mkpath(_home->appFolder() + "/Captions"));
        QFile(captionFile).open(QIODevice::WriteOnly);

        awaitTask(database().deleteVideo("/m/none.mp4"));
        for (const QString& key : gone + kept)
            QVERIFY2(store.contains(key), qPrintable(key));

        awaitTask(database().deleteVideo("/m/y.mp4"));
        QCOMPARE(paths(awaitTask(database().getVideoHistory())), QStringList{"/m/other.mp4"});
        for (const QString& key : gone)
            QVERIFY2(!store.contains(key), qPrintable(key));
        for (const QString& key : kept)
            QVERIFY2(store.contains(key), qPrintable(key));
        QVERIFY(QFile::exists(captionFile));
        store.reopen();
        QVERIFY(!store.contains(hash + "_English"));
        QVERIFY(store.contains("app_theme"));
    }

    void onlyMediaIdentifiersRemoveKeys_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("removes");
        const QString hash(64, QLatin1Char('A'));
        QTest::newRow("file hash") << "file_hash" << hash << true;
        QTest::newRow("YouTube id") << "videoId"
                                    << "a_b-C9d8E7f" << true;
        QTest::newRow("account key") << "videoId"
                                     << "key" << false;
        QTest::newRow("account email") << "file_hash"
                                       << "email" << false;
        QTest::newRow("setting prefix") << "videoId"
                                        << "app" << false;
        QTest::newRow("ten characters") << "videoId"
                                        << "a_b-C9d8E7" << false;
        QTest::newRow("twelve characters") << "videoId"
                                           << "a_b-C9d8E7fg" << false;
        QTest::newRow("id with a dot") << "videoId"
                                       << "a_b-C9d8E.f" << false;
        QTest::newRow("63 hex digits") << "file_hash" << hash.left(63) << false;
        QTest::newRow("64 digits, not hex")
            << "file_hash" << QString(64, QLatin1Char('g')) << false;
    }

    void onlyMediaIdentifiersRemoveKeys() {
        QFETCH(QString, column);
        QFETCH(QString, identifier);
        QFETCH(bool, removes);
        PreferencesStore& store = PreferencesStore::instance();
        const QStringList keys = {identifier, identifier + "_language", identifier + "_theme"};
        for (const QString& key : keys)
            store.setString(key, "x");
        HistoryRecord record{{"path", "/m/y.mp4"}, {column, identifier}};
        awaitTask(database().insertVideo(record));
        StdoutCapture capture;
        awaitTask(database().deleteVideo("/m/y.mp4"));
        for (const QString& key : keys)
            QVERIFY2(store.contains(key) != removes, qPrintable(key));
        QCOMPARE(
            capture.text().contains("Preference keys kept: not a media identifier: " + identifier),
            !removes);
    }

    void anEmptyVideoIdRemovesNoKeysOnItsAccount() {
        PreferencesStore& store = PreferencesStore::instance();
        const QString hash(64, QLatin1Char('2'));
        for (const QString& key : {QStringLiteral("_English"), hash, hash + "_English"})
            store.setString(key, "[]");
        HistoryRecord record{{"path", "/m/y.mp4"}, {"videoId", ""}, {"file_hash", hash}};
        awaitTask(database().insertVideo(record));
        awaitTask(database().deleteVideo("/m/y.mp4"));
        QVERIFY(store.contains("_English"));
        QVERIFY(!store.contains(hash));
        QVERIFY(!store.contains(hash + "_English"));
    }

    void keepsEveryRowAcrossProcessStarts() {
        awaitTask(database().insertVideo(localRecord("/m/a.mp4")));
        awaitTask(database().insertVideo(localRecord("/m/b.mp4")));
        awaitTask(database().closeConnection());
        StdoutCapture capture;
        QCOMPARE(awaitTask(database().getVideoHistory()).size(), 2);
        QCOMPARE(capture.lines(),
                 QStringList{"Korvane directory already exists at: " + _home->appFolder()});
        RawConnection raw(file());
        QCOMPARE(raw.scalar("PRAGMA user_version").toInt(), 1);
    }

    void migratesAFileOfVersionZero() {
        QVERIFY(QDir().mkpath(_home->appFolder()));
        {
            RawConnection raw(file());
            QVERIFY(raw.execute("CREATE TABLE unrelated (x INTEGER)"));
        }
        awaitTask(database().insertVideo(localRecord("/m/a.mp4")));
        QCOMPARE(paths(awaitTask(database().getVideoHistory())), QStringList{"/m/a.mp4"});
        RawConnection raw(file());
        QCOMPARE(raw.scalar("PRAGMA user_version").toInt(), 1);
    }

    void refusesADatabaseOfANewerVersion() {
        QVERIFY(QDir().mkpath(_home->appFolder()));
        {
            RawConnection raw(file());
            QVERIFY(raw.execute("CREATE TABLE video_history (id INTEGER PRIMARY KEY, "
                                "path TEXT UNIQUE, last_seen INTEGER, shelf TEXT)"));
            QVERIFY(raw.execute("INSERT INTO video_history (path, last_seen, shelf) "
                                "VALUES ('/m/a.mp4', 1, 'kept')"));
            QVERIFY(raw.execute("PRAGMA user_version = 2"));
        }
        const QString refusal =
            QStringLiteral("Exception: The history database has schema version 2, newer than "
                           "version 1 that this program reads; it was not opened");
        QCOMPARE(failureOf(database().getVideoHistory()), refusal);
        QCOMPARE(failureOf(database().insertVideo(localRecord("/m/b.mp4"))), refusal);
        RawConnection raw(file());
        QCOMPARE(raw.scalar("PRAGMA user_version").toInt(), 2);
        QCOMPARE(raw.scalar("SELECT group_concat(path || ':' || shelf) FROM video_history"),
                 QVariant(QStringLiteral("/m/a.mp4:kept")));
    }

    void simultaneousFirstUsesShareOneOpening() {
        StdoutCapture capture;
        auto first = database().getVideoHistory();
        auto second = database().insertVideo(localRecord("/m/a.mp4"));
        auto third = database().getVideoHistory();
        QVERIFY(awaitTask(std::move(first)).isEmpty());
        awaitTask(std::move(second));
        // Issued after the insert, so it sees it.
        QCOMPARE(paths(awaitTask(std::move(third))), QStringList{"/m/a.mp4"});
        QCOMPARE(capture.lines(),
                 (QStringList{"Korvane directory created at: " + _home->appFolder(),
                              "The DB response is 1"}));
    }

    void reportsAFileThatIsNotADatabase() {
        QVERIFY(QDir().mkpath(_home->appFolder()));
        QFile garbage(file());
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        QCOMPARE(failureOf(database().getVideoHistory()), QStringLiteral("file is not a database"));
        QCOMPARE(failureOf(database().insertVideo(localRecord("/m/a.mp4"))),
                 QStringLiteral("file is not a database"));
        QCOMPARE(garbage.size(), 4096);
    }

    void reportsALockedDatabase() {
        awaitTask(database().insertVideo(localRecord("/m/a.mp4")));
        {
            RawConnection other(file());
            QVERIFY(other.execute("BEGIN EXCLUSIVE"));
            QCOMPARE(failureOf(database().updateVideoWatchTime("/m/a.mp4", 10)),
                     QStringLiteral("database is locked"));
        }
        awaitTask(database().updateVideoWatchTime("/m/a.mp4", 10));
        QCOMPARE(awaitTask(database().getVideoByPath("/m/a.mp4"))->value("watch_time"),
                 QVariant(10));
    }

    void reportsAReadOnlyDatabase() {
        awaitTask(database().insertVideo(localRecord("/m/a.mp4")));
        awaitTask(database().closeConnection());
        const ReadOnlyFile readOnly(file());
        if (!readOnly.holds())
            QSKIP("the file stays writable for this user");
        QCOMPARE(failureOf(database().updateVideoWatchTime("/m/a.mp4", 10)),
                 QStringLiteral("attempt to write a readonly database"));
        QCOMPARE(awaitTask(database().getVideoByPath("/m/a.mp4"))->value("watch_time"),
                 QVariant(0));
        awaitTask(database().closeConnection());
    }

    void reportsAMissingDocumentsFolder() {
        QVERIFY(QDir(_home->documents()).removeRecursively());
        QFile blocker(_home->documents());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(failureOf(database().getVideoHistory()),
                 QStringLiteral("Exception: Failed to create or access Korvane directory"));
        // A later operation tries the opening again.
        QVERIFY(blocker.remove());
        QVERIFY(awaitTask(database().getVideoHistory()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHistoryDatabase)
#include "test_history_database.moc"
