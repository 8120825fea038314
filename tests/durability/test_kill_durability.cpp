// Kills a writer process with SIGKILL at random moments while it writes history rows or
// preference entries, then checks that each file passes PRAGMA integrity_check and holds every
// entry whose write was reported complete before the kill. VELO_KILL_ROUNDS and VELO_KILL_WRITES
// set the number of kills and the writes per run (the kill-test script runs 200 of 1,000); the
// figures go to the test's output. A writer killed while it takes stored captions into the
// caption index leaves an index that agrees with what it took in, and the next start completes it.

#include "PreferencesSchema.h"
#include "PreferencesStore.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>
#include <sqlite3.h>

namespace {

int setting(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// The values of a one-column query, or the error text of SQLite as the only item.
QStringList query(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    QStringList values;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != 0) {
        values << QStringLiteral("cannot open: ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return values;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != 0)
        values << QString::fromUtf8(sqlite3_errmsg(db));
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        values << QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
}

// Runs statements that return nothing; false on the first failure.
bool execute(const QString& file, const QStringList& statements) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == 0;
    for (const QString& sql : statements) {
        if (ok)
            ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == 0;
    }
    sqlite3_close(db);
    return ok;
}

// The caption sets of an earlier version's file: the entries, no index.
QStringList earlierCaptions(int sets, int cues) {
    QStringList statements{"DROP TABLE IF EXISTS caption_lines",
                           "DROP TABLE IF EXISTS caption_sets",
                           "DROP TABLE IF EXISTS caption_index_pending",
                           "DROP TABLE IF EXISTS caption_probed_media",
                           "DELETE FROM preferences",
                           "BEGIN"};
    for (int set = 0; set < sets; ++set) {
        QStringList lines;
        for (int cue = 0; cue < cues; ++cue)
            lines << QStringLiteral(R"({"start_time":"00:00:%1,000","end_time":"00:00:%1,500",)"
                                    R"("text":"line %2 of set %3, élan 北京"})")
                         .arg(cue % 60, 2, 10, QLatin1Char('0'))
                         .arg(cue)
                         .arg(set);
        statements << QStringLiteral("INSERT INTO preferences VALUES ('%1_English', 0, '[%2]')")
                          .arg(QStringLiteral("%1").arg(set, 64, 16, QLatin1Char('0')),
                               lines.join(QLatin1Char(',')));
    }
    return statements << "COMMIT"
                      << "PRAGMA user_version = 1";
}

// Sets in the index that disagree with their stored captions, and lines beyond the sets.
const char* const disagreeing =
    "SELECT (SELECT count(*) FROM caption_sets s LEFT JOIN preferences p ON p.key = s.key "
    "WHERE p.key IS NULL OR s.cues != json_array_length(p.value)) + "
    "(SELECT count(*) FROM caption_lines) - (SELECT coalesce(sum(cues), 0) FROM caption_sets)";

struct Store {
    const char* mode;
    QString file;
    const char* names;
};

} // namespace

class TestKillDurability : public QObject {
    Q_OBJECT

    QString writer() const {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kill_writer"));
    }

    // Starts the writer and waits until its writes begin; what it printed so far goes to `output`.
    bool startWriting(QProcess& process, const char* mode, const QString& prefix, int writes,
                      QByteArray& output) {
        process.start(writer(), {QString::fromLatin1(mode), prefix, QString::number(writes)});
        while (!output.contains("writing\n")) {
            if (!process.waitForReadyRead(30000))
                return false;
            output += process.readAllStandardOutput();
        }
        return true;
    }

    // How long `writes` writes take from their start to the writer's end, or -1 when it failed.
    qint64 calibrate(const char* mode, int writes) {
        QProcess process;
        QByteArray output;
        if (!startWriting(process, mode, QStringLiteral("calibration"), writes, output))
            return -1;
        QElapsedTimer clock;
        clock.start();
        const bool finished = process.waitForFinished(600000) &&
                              process.exitStatus() == QProcess::NormalExit &&
                              process.exitCode() == 0;
        return finished ? clock.elapsed() : -1;
    }

    void killRepeatedly(const Store& store) {
        const int rounds = setting("VELO_KILL_ROUNDS", 4);
        const int writes = setting("VELO_KILL_WRITES", 50);
        const qint64 fullRunMs = calibrate(store.mode, writes);
        QVERIFY2(fullRunMs >= 0, "the writer does not run to its end");
        const qint64 runMs = std::max<qint64>(20, fullRunMs);
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        QSet<QString> reported;
        int killedMidway = 0;
        for (int round = 0; round < rounds; ++round) {
            QProcess process;
            QByteArray output;
            QVERIFY2(
                startWriting(process, store.mode, QStringLiteral("r%1").arg(round), writes, output),
                qPrintable(process.errorString()));
            const int killAfter = int(random.bounded(runMs));
            if (!process.waitForFinished(killAfter)) {
                process.kill();
                ++killedMidway;
            }
            process.waitForFinished();
            // A line the kill cut short has no end yet and reports nothing.
            output += process.readAllStandardOutput();
            output.truncate(output.lastIndexOf('\n') + 1);
            for (const QByteArray& line : output.split('\n')) {
                if (line.startsWith("done "))
                    reported.insert(QString::fromUtf8(line.mid(5)));
            }
            QCOMPARE(query(store.file, "PRAGMA integrity_check"), QStringList{"ok"});
            const QStringList stored = query(store.file, store.names);
            const QSet<QString> present(stored.begin(), stored.end());
            const QSet<QString> lost = reported - present;
            QVERIFY2(lost.isEmpty(), qPrintable(QStringList(lost.begin(), lost.end()).join(", ")));
        }
        qInfo("%s: %d runs of %d writes (%lld ms each), %d killed midway, seed %u, %lld writes "
              "reported complete, none lost, integrity ok every time",
              store.mode, rounds, writes, runMs, killedMidway, seed, qint64(reported.size()));
    }

    bool runWriter(const char* mode, int killAfterMs, bool& killed) {
        QProcess process;
        QByteArray output;
        if (!startWriting(process, mode, QStringLiteral("x"), 0, output))
            return false;
        killed = false;
        if (killAfterMs >= 0 && !process.waitForFinished(killAfterMs)) {
            process.kill();
            killed = true;
        }
        return process.state() == QProcess::NotRunning || process.waitForFinished(600000);
    }

private slots:
    void captionIndexAgreesAfterKillsDuringIndexing() {
        TempHome home;
        const QString file = PreferencesStore::instance().filePath();
        const int rounds = setting("VELO_KILL_ROUNDS", 4);
        const QStringList fixture = earlierCaptions(60, 400);
        QVERIFY(execute(file, fixture));
        QElapsedTimer clock;
        clock.start();
        bool killed = false;
        QVERIFY(runWriter("indexing", -1, killed));
        const qint64 runMs = std::max<qint64>(20, clock.elapsed());
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        int killedMidway = 0;
        for (int round = 0; round < rounds; ++round) {
            QVERIFY(execute(file, fixture));
            QVERIFY(runWriter("indexing", int(random.bounded(runMs)), killed));
            killedMidway += killed ? 1 : 0;
            QCOMPARE(query(file, "PRAGMA integrity_check"), QStringList{"ok"});
            // A kill before the upgrade committed leaves the earlier version whole.
            const QStringList version = query(file, "PRAGMA user_version");
            QVERIFY(version == QStringList{"1"} ||
                    version == QStringList{QString::number(PreferencesSchema::version)});
            if (version != QStringList{"1"}) {
                QCOMPARE(query(file, disagreeing), QStringList{"0"});
                // Every set is either indexed or still waiting.
                QCOMPARE(query(file, "SELECT count(*) FROM preferences WHERE key NOT IN "
                                     "(SELECT key FROM caption_sets) AND key NOT IN "
                                     "(SELECT key FROM caption_index_pending)"),
                         QStringList{"0"});
            }
            // The next start takes in the rest.
            QVERIFY(runWriter("indexing", -1, killed));
            QCOMPARE(query(file, "SELECT count(*) FROM caption_index_pending"), QStringList{"0"});
            QCOMPARE(query(file, disagreeing), QStringList{"0"});
            QCOMPARE(query(file, "SELECT count(*) FROM caption_sets"), QStringList{"60"});
            QCOMPARE(
                query(file, "INSERT INTO caption_lines(caption_lines) VALUES('integrity-check')"),
                QStringList{});
        }
        qInfo("indexing: %d runs (%lld ms each), %d killed midway, seed %u, the index agreed with "
              "the stored captions every time",
              rounds, runMs, killedMidway, seed);
    }

    void historySurvivesKills() {
        TempHome home;
        killRepeatedly(
            {"history", home.appFolder() + "/video_history.db", "SELECT path FROM video_history"});
    }

    void preferencesSurviveKills() {
        TempHome home;
        killRepeatedly({"preferences", PreferencesStore::instance().filePath(),
                        "SELECT key FROM preferences"});
    }
};

QTEST_GUILESS_MAIN(TestKillDurability)
#include "test_kill_durability.moc"
