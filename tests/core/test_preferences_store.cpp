/*
 * Checks the preferences store against its real SQLite file: which rows a write leaves, how the
 * store starts on an old, newer, damaged or partly unreadable file, and who may read it. The tests
 * share the process's one store, each under a TempHome. They either write through the store, flush
 * it and look at the file from outside, or change the file behind its back, call reopen() and see
 * what it makes of it. Rows written through the store are flushed before the file is examined or
 * altered, since a write may still be under way when a setter returns.
 */
#include "AppFolders.h"
#include "PreferencesSchema.h"
#include "PreferencesStore.h"
#include "support/StdoutCapture.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>
#include <sqlite3.h>

namespace {

PreferencesStore& store() {
    return PreferencesStore::instance();
}

// A connection of our own to the store's file, as another process would hold it.
class RawFile {
public:
    explicit RawFile(const QString& path) { sqlite3_open(path.toUtf8().constData(), &_db); }
    ~RawFile() { sqlite3_close(_db); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    // The first row of `sql` with `key` bound to its parameter, columns joined by "|".
    QString row(const char* sql, const QString& key = QString()) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr);
        // SQLITE_STATIC tells SQLite to use these bytes in place instead of copying them, so they
        // have to live until the statement is finalized.
        const QByteArray bytes = key.toUtf8();
        if (!key.isNull())
            sqlite3_bind_text(statement, 1, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        QStringList columns;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                columns << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
        }
        sqlite3_finalize(statement);
        return columns.join('|');
    }
    bool execute(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == 0; }

private:
    sqlite3* _db = nullptr;
};

// Lets go of the store's file, so a test can replace what lies in the config folder.
void releaseFile(const QByteArray& home) {
    // Nothing can be created below /dev/null, as it is not a folder, so reopen() lets the old file
    // go and finds no place for a new one. Putting HOME back does not open the store again; the
    // caller does that with another reopen().
    qputenv("HOME", "/dev/null/no-home");
    store().reopen();
    qputenv("HOME", home);
}

void removeDatabase() {
    const QDir folder(AppFolders::configFolder());
    // The -wal and -shm files belong to one particular database, so they have to go with it and
    // not meet its successor.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(folder.filePath(QStringLiteral("preferences.db") + QLatin1String(suffix)));
}

} // namespace

class TestPreferencesStore : public QObject {
    Q_OBJECT

private slots:
    void movesTheOldIniFileOnce() {
        TempHome home;
        releaseFile(home.path().toUtf8());
        // An ini file is taken over only when no database is there yet, as the end of this test
        // shows, so one already in this home has to go first.
        removeDatabase();
        const QString iniPath = QDir(AppFolders::configFolder()).filePath("preferences.ini");
        {
            // QSettings writes its file at the latest when destroyed, so this scope has to end
            // before the store looks for it.
            QSettings ini(iniPath, QSettings::IniFormat);
            ini.setValue("locale", "hu");
            ini.setValue("key", "k\"1");
            ini.setValue("subtitle_languages", QStringList{"{\"a\":1}", "{\"b\":2}"});
            // In an ini file a list with one item looks just like a plain string, so this one
            // checks that it still comes back as a list.
            ini.setValue("one_item", QStringList{"only"});
            ini.setValue("dQw4w9WgXcQ_Brazilian Portuguese", "[{\"text\":\"a=b; c\"}]");
        }

        StdoutCapture capture;
        store().reopen();
        QVERIFY(store().isReady());
        QCOMPARE(capture.lines(), QStringList{"Preferences moved from " + iniPath});
        QVERIFY(!QFile::exists(iniPath));
        QCOMPARE(store().getString("locale").value_or(QString()), QStringLiteral("hu"));
        QCOMPARE(store().getString("key").value_or(QString()), QStringLiteral("k\"1"));
        QCOMPARE(store().getStringList("subtitle_languages").value_or(QStringList()),
                 (QStringList{"{\"a\":1}", "{\"b\":2}"}));
        QCOMPARE(store().getStringList("one_item").value_or(QStringList()), QStringList{"only"});
        QCOMPARE(store().getString("dQw4w9WgXcQ_Brazilian Portuguese").value_or(QString()),
                 QStringLiteral("[{\"text\":\"a=b; c\"}]"));

        // A file that turns up later is not read again.
        QSettings(iniPath, QSettings::IniFormat).setValue("locale", "fr");
        store().reopen();
        QCOMPARE(store().getString("locale").value_or(QString()), QStringLiteral("hu"));
    }

    void everyWriteIsOneRow() {
        TempHome home;
        store().setString("locale", "zh");
        store().setStringList("subtitle_languages", {"{\"x\":\"y\"}", "two"});
        store().setString("gone", "soon");
        store().remove("gone");
        QVERIFY(store().flush());

        RawFile raw(store().filePath());
        QCOMPARE(raw.row("SELECT kind, value FROM preferences WHERE key = ?", "locale"), "0|zh");
        // Kind is 0 for a text and 1 for a list. A list takes one row as a compact JSON array, so
        // the quotes inside its first item are escaped.
        QCOMPARE(raw.row("SELECT kind, value FROM preferences WHERE key = ?", "subtitle_languages"),
                 "1|[\"{\\\"x\\\":\\\"y\\\"}\",\"two\"]");
        QCOMPARE(raw.row("SELECT count(*) FROM preferences WHERE key = ?", "gone"), "0");
        QCOMPARE(raw.row("PRAGMA integrity_check"), "ok");
    }

    void aFailedWriteIsLoggedAndReported() {
        TempHome home;
        store().setString("locale", "fr");
        // Without this flush the first write might run after the table is dropped and fail as
        // well, and the log would no longer hold exactly one line.
        QVERIFY(store().flush());
        RawFile raw(store().filePath());
        QVERIFY(raw.execute("DROP TABLE preferences"));

        StdoutCapture capture;
        store().setString("locale", "ar");
        QVERIFY(!store().flush());
        QCOMPARE(capture.lines(),
                 QStringList{"Could not write the preferences store: no such table: preferences"});
        // Memory keeps the choice for the rest of the run.
        QCOMPARE(store().getString("locale").value_or(QString()), QStringLiteral("ar"));
    }

    void aNewerFileIsNotOpened() {
        TempHome home;
        // One above the version this build knows, so the test stays valid when the schema moves
        // on.
        const QString newer = QString::number(PreferencesSchema::version + 1);
        {
            RawFile raw(store().filePath());
            QVERIFY(raw.execute(("PRAGMA user_version = " + newer).toUtf8().constData()));
        }
        StdoutCapture capture;
        store().reopen();
        QVERIFY(!store().isReady());
        QCOMPARE(capture.lines(),
                 QStringList{"Could not open the preferences store at " + store().filePath() +
                             ": Exception: The preferences store was written by a newer version"});
        // The user is told which version wrote it, not that a folder is unwritable.
        QVERIFY2(store().failureMessage().contains("settings format " + newer),
                 qPrintable(store().failureMessage()));
        QVERIFY(!store().failureMessage().contains("folder"));
    }

    void anUnreadableRowIsSkipped() {
        TempHome home;
        store().setString("locale", "fr");
        QVERIFY(store().flush());
        {
            RawFile raw(store().filePath());
            QVERIFY(raw.execute("INSERT INTO preferences VALUES ('subtitle_languages', 1, '{x')"));
            // The row above claims to be a list but holds no JSON, this one has an unknown kind.
            // Each costs just its own entry; locale still loads.
            QVERIFY(raw.execute("INSERT INTO preferences VALUES ('app_theme', 7, 'dark')"));
        }
        StdoutCapture capture;
        store().reopen();
        QVERIFY(store().isReady());
        QCOMPARE(store().getString("locale").value_or(QString()), QStringLiteral("fr"));
        QVERIFY(!store().contains("subtitle_languages"));
        QVERIFY(!store().contains("app_theme"));
        QCOMPARE(capture.lines().size(), 2);
        QVERIFY(capture.lines().contains(
            "Skipped the unreadable preferences entry subtitle_languages: Exception: A list in the "
            "preferences store is not a JSON array"));
        QVERIFY(capture.lines().contains(
            "Skipped the unreadable preferences entry app_theme: Exception: Unknown kind 7"));
    }

    void aDamagedFileIsSetAsideAndTheStoreStartsAfresh_data() {
        QTest::addColumn<bool>("truncate");
        QTest::newRow("truncated") << true;
        QTest::newRow("not a database") << false;
    }
    void aDamagedFileIsSetAsideAndTheStoreStartsAfresh() {
        QFETCH(bool, truncate);
        TempHome home;
        // 400 values of 200 characters make 80,000 characters, well above the 12,288 bytes the
        // truncated case needs before it cuts the file.
        for (int i = 0; i < 400; ++i)
            store().setString(QStringLiteral("hash%1_English").arg(i), QString(200, 'c'));
        QVERIFY(store().flush());
        // Closing the last connection also moves the rows from the -wal file into the main one,
        // which is then the only file to damage.
        releaseFile(home.path().toUtf8());
        QFile file(QDir(AppFolders::configFolder()).filePath("preferences.db"));
        if (truncate) {
            QVERIFY(file.size() > 3 * 4096);
            // The first 8192 bytes survive, header included, so the file still starts like a
            // database and the damage lies further in. The other case has no SQLite header at all.
            QVERIFY(file.resize(2 * 4096));
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(4096, 'x'));
            file.close();
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray damaged = file.readAll();
        file.close();

        store().reopen();
        QVERIFY(store().isReady());
        QCOMPARE(store().keys(), QStringList());
        const QStringList aside =
            QDir(AppFolders::configFolder()).entryList({"preferences.db.damaged-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QFile kept(QDir(AppFolders::configFolder()).filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        QVERIFY2(store().startNotice().contains(aside.first()), qPrintable(store().startNotice()));
        store().setString("locale", "hu");
        QVERIFY(store().flush());
        RawFile raw(store().filePath());
        QCOMPARE(raw.row("PRAGMA integrity_check"), "ok");

        // Told once: the next start finds a sound file.
        store().reopen();
        QCOMPARE(store().startNotice(), QString());
        QCOMPARE(store().getString("locale").value_or(QString()), QStringLiteral("hu"));
    }

    // Another process holding the write lock for a moment delays a write; it does not lose it.
    void aWriteWaitsForAnotherWriter() {
        TempHome home;
        RawFile other(store().filePath());
        QVERIFY(other.execute("BEGIN IMMEDIATE"));
        // setString() has to return while the lock is still held, because the COMMIT that frees it
        // comes later on this same thread.
        store().setString("locale", "zh");
        QTest::qWait(300);
        QVERIFY(other.execute("COMMIT"));
        QVERIFY(store().flush());
        QCOMPARE(other.row("SELECT value FROM preferences WHERE key = ?", "locale"), "zh");
    }

    // The file may hold the account key: only its owner reads it, whether new or left by an
    // earlier version with a wider mode.
    void theFilesAreReadableByTheirOwnerOnly_data() {
        QTest::addColumn<bool>("existingWideFile");
        QTest::newRow("new file") << false;
        QTest::newRow("file of an earlier version") << true;
    }
    void theFilesAreReadableByTheirOwnerOnly() {
        QFETCH(bool, existingWideFile);
        TempHome home;
        if (existingWideFile) {
            store().setString("locale", "fr");
            QVERIFY(store().flush());
            releaseFile(home.path().toUtf8());
            // Adds read access for group and others, which the next reopen() has to take away
            // again.
            QVERIFY(
                QFile::setPermissions(QDir(AppFolders::configFolder()).filePath("preferences.db"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
            store().reopen();
        }
        store().setString("key", "plain");
        QVERIFY(store().flush());
        const QString path = store().filePath();
        QVERIFY(QFile::exists(path + "-wal"));
        for (const QString& file : {path, path + "-wal", path + "-shm"}) {
            if (!QFile::exists(file))
                continue;
            // On Unix the User flags repeat the owner's rights for whoever runs the test, so they
            // are masked out. What is left must be owner read and write: a single bit for group or
            // others fails the comparison.
            QCOMPARE(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
};

QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "test_preferences_store.moc"
