/*
 * Checks the full-text index over stored caption sets, subtitle files beside the media and
 * subtitle tracks inside them. Most tests write JSON cues to the preferences store, flush it, and
 * then query the CaptionIndex singleton through search(), so the index is tested as a consequence
 * of ordinary writes. Files and tracks enter through SubtitleFileIndex::sync(), whose changed
 * signal tells when the index was altered. RawFile opens the same SQLite file on a second
 * connection to read what was really written, to provoke a failure or to build an older schema.
 * Each test row gets its own temporary home, while the singletons live through the whole run.
 */
#include "AppFolders.h"
#include "CaptionIndex.h"
#include "CaptionSearchText.h"
#include "CaptionSetKey.h"
#include "EntrySubtitleFiles.h"
#include "PreferencesSchema.h"
#include "PreferencesStore.h"
#include "SubtitleFileIndex.h"
#include "VideoHistoryDatabaseHelper.h"
#include "player/MediaClips.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>
#include <qcoro/qcorofuture.h>
#include <sqlite3.h>

namespace {

// Media ids form the part of a caption key before the underscore, and hits give them back as their
// media. Three have 64 characters and one has 11, so both lengths are covered.
const QString englishFilm = QString(64, QLatin1Char('a'));
const QString frenchFilm = QString(64, QLatin1Char('b'));
const QString chineseClip = QStringLiteral("dQw4w9WgXcQ");
const QString arabicFilm = QString(64, QLatin1Char('c'));

PreferencesStore& store() {
    return PreferencesStore::instance();
}

// Cue i starts at 10 * i + 5 seconds and ends at the same moment: the first at 00:00:05,000, the
// second at 00:00:15,000, the fourth at 00:00:35,000. Tests rely on these times. Six texts are the
// most that fit, since a seventh would give 65 in the seconds field.
QString cuesJson(const QStringList& texts) {
    QJsonArray cues;
    for (int i = 0; i < texts.size(); ++i) {
        const QString start = QStringLiteral("00:00:%1,000").arg(10 * i + 5, 2, 10, QChar('0'));
        cues.append(QJsonObject{{"start_time", start}, {"end_time", start}, {"text", texts[i]}});
    }
    return QString::fromUtf8(QJsonDocument(cues).toJson(QJsonDocument::Compact));
}

// The small library of every query test: four media in four languages.
void storeFixture() {
    store().setString(englishFilm + "_English",
                      cuesJson({"The Élan of the morning", "Hello world", "Worldwide news"}));
    store().setString(frenchFilm + "_French", cuesJson({"L'élan vital est là", "Ça va très bien"}));
    store().setString(chineseClip + "_Chinese", cuesJson({"我们今天去北京大学", "北京欢迎你"}));
    store().setString(arabicFilm + "_Arabic", cuesJson({"مَرْحَبًا بِكُمْ في المدرسة", "الكتاب جميل"}));
    // Queries read what has been written to the store's file, so the fixture is flushed before any
    // test searches it.
    QVERIFY(store().flush());
}

// Blocks until the hits are there. An empty media id means no restriction, so the whole index is
// searched.
QList<CaptionHit> search(const QString& typed, const QString& media = QString()) {
    auto searching = CaptionIndex::instance().search(
        typed, 50, media.isEmpty() ? QStringList{} : QStringList{media});
    // The future is passed as a parameter because a coroutine keeps its parameters in its own
    // frame, whereas a lambda's captures would stay in the closure object.
    return awaitTask([](QFuture<QList<CaptionHit>> future) -> QCoro::Task<QList<CaptionHit>> {
        co_return co_await future;
    }(searching));
}

// Sorted so that comparisons do not depend on the order of the hits; expected lists must therefore
// be written in QString order, by code unit, such as 北 before 我.
QStringList texts(const QList<CaptionHit>& hits) {
    QStringList found;
    for (const CaptionHit& hit : hits)
        found.append(hit.text);
    found.sort();
    return found;
}

// A connection of our own to the store's file, as another process would hold it.
class RawFile {
public:
    explicit RawFile(const QString& path) { sqlite3_open(path.toUtf8().constData(), &_db); }
    ~RawFile() { sqlite3_close(_db); }
    // A copy would close the same connection a second time.
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    // Gives the first column of the first row, or a null string when the query yields no row.
    QString scalar(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr);
        QString value;
        // SQLite owns the column text only until the statement is stepped again or finalized, so
        // it is copied into the QString before sqlite3_finalize().
        if (sqlite3_step(statement) == SQLITE_ROW)
            value =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // Every statement must be finalized, or sqlite3_close() in the destructor would refuse to
        // close the connection.
        sqlite3_finalize(statement);
        return value;
    }
    bool execute(const QString& sql) {
        return sqlite3_exec(_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == 0;
    }

private:
    sqlite3* _db = nullptr;
};

} // namespace

class TestCaptionIndex : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> _home;
    MediaClips _clips;

private slots:
    // The index is started once for the whole run, before the first temporary home exists; init()
    // and cleanup() then swap the home around each data row.
    void initTestCase() { CaptionIndex::instance().start(); }
    void init() { _home = std::make_unique<TempHome>(); }
    void cleanup() { _home.reset(); }

    void queriesFindWordsAndPrefixes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        const QStringList elan{"L'élan vital est là", "The Élan of the morning"};
        QTest::newRow("accent folded") << "elan" << elan;
        QTest::newRow("upper case, accents") << "ÉLAN" << elan;
        QTest::newRow("word prefix") << "wor" << QStringList{"Hello world", "Worldwide news"};
        // Only word beginnings match: "orld" sits inside "world" and finds nothing, while "wor"
        // above finds both "world" and "Worldwide".
        QTest::newRow("inside a word is no prefix") << "orld" << QStringList{};
        // "Worldwide news" has a word starting with "wor" but none starting with "hello", so it
        // drops out.
        QTest::newRow("all words required") << "hello wor" << QStringList{"Hello world"};
        QTest::newRow("cedilla") << "ca va" << QStringList{"Ça va très bien"};
        QTest::newRow("chinese word") << "北京" << QStringList{"北京欢迎你", "我们今天去北京大学"};
        // Chinese is written without spaces, so a match may begin anywhere in a run: 京大 lies in
        // the middle of 北京大学. The characters must still be adjacent and in order, which the
        // reversed 大京 in the next row checks.
        QTest::newRow("chinese inside a run") << "京大" << QStringList{"我们今天去北京大学"};
        QTest::newRow("chinese order kept") << "大京" << QStringList{};
        QTest::newRow("arabic without harakat") << "مرحبا" << QStringList{"مَرْحَبًا بِكُمْ في المدرسة"};
        QTest::newRow("arabic prefix") << "الكت" << QStringList{"الكتاب جميل"};
        // A lone quote is string syntax in an FTS5 query, so input without any letters has to give
        // an empty result and not a query error.
        QTest::newRow("nothing searchable") << " ,\" " << QStringList{};
        QTest::newRow("one letter is not searched") << "w" << QStringList{};
    }
    void queriesFindWordsAndPrefixes() {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        storeFixture();
        QCOMPARE(texts(search(typed)), found);
    }

    void aHitCarriesItsMediaLanguageAndTime() {
        storeFixture();
        const QList<CaptionHit> hits = search("欢迎");
        // The matching text is the second cue of its set, hence 10 * 1 + 5 = 15 seconds, or 15000
        // ms. The last field is empty because the line comes from a stored set and not from a
        // subtitle file.
        QCOMPARE(hits, (QList<CaptionHit>{{chineseClip, "Chinese", 15000, "北京欢迎你", ""}}));
        QCOMPARE(CaptionSetKey::languageCode("Chinese"), QStringLiteral("zh"));
        // Without the media restriction "elan" would also find the English film's line.
        QCOMPARE(texts(search("elan", frenchFilm)), QStringList{"L'élan vital est là"});
    }

    void foundWordsAreHighlighted_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("rich");
        // Matching ignores case and accents, yet the output keeps the original letters; the rest
        // of the text is HTML-escaped, so & turns into &amp;.
        QTest::newRow("accent") << "L'Élan & co"
                                << "elan"
                                << "L'<b><font color=\"red\">Élan</font></b> &amp; co";
        QTest::newRow("prefix only at a word start")
            << "world, sword"
            << "wor"
            << "<b><font color=\"red\">wor</font></b>ld, sword";
        QTest::newRow("chinese inside a run") << "去北京大学"
                                              << "京大"
                                              << "去北<b><font color=\"red\">京大</font></b>学";
        // The marks are absent from the typed word but belong to the letters before them, so the
        // highlight must reach past the last mark and not split a letter from it.
        QTest::newRow("arabic marks go with their letters")
            << "مَرْحَبًا بكم"
            << "مرحبا"
            << "<b><font color=\"red\">مَرْحَبًا</font></b> بكم";
    }
    void foundWordsAreHighlighted() {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(QString, rich);
        QCOMPARE(CaptionSearchText::highlighted(text, typed, "red"), rich);
    }

    void replacingASetReplacesItsLines() {
        storeFixture();
        // As polls bring it: the earlier cues again, one of them corrected, and one more.
        store().setString(englishFilm + "_English",
                          cuesJson({"The Élan of the morning", "Hello there", "Worldwide news",
                                    "Evening falls"}));
        QVERIFY(store().flush());
        // "Hello world" was corrected to "Hello there", so of the two lines that matched "wor"
        // only "Worldwide news" is left.
        QCOMPARE(texts(search("wor")), QStringList{"Worldwide news"});
        QCOMPARE(texts(search("there")), QStringList{"Hello there"});
        QCOMPARE(texts(search("evening")), QStringList{"Evening falls"});
        // The added cue is the fourth, index 3: 10 * 3 + 5 = 35 seconds.
        QCOMPARE(search("evening").first().startMs, 35000);
        QCOMPARE(texts(search("elan")),
                 (QStringList{"L'élan vital est là", "The Élan of the morning"}));

        // This set shares no cue with the one before and is shorter, so every earlier line must
        // leave the index.
        store().setString(englishFilm + "_English", cuesJson({"Goodbye moon"}));
        QVERIFY(store().flush());
        QCOMPARE(texts(search("hello")), QStringList{});
        QCOMPARE(texts(search("moon")), QStringList{"Goodbye moon"});
        // Another media's set stays.
        QCOMPARE(texts(search("vital")), QStringList{"L'élan vital est là"});
    }

    void manyWritesAndTheMergingBehindThemLeaveTheIndexWhole() {
        // Enough writes that segments are merged between them.
        const auto key = [](int i) { return QString("%1_English").arg(i, 64, 16, QChar('0')); };
        StdoutCapture capture;
        for (int i = 0; i < 40; ++i)
            store().setString(key(i), cuesJson({QString("common word%1").arg(i)}));
        for (int i = 0; i < 10; ++i)
            store().remove(key(i));
        for (int i = 10; i < 20; ++i)
            store().setString(key(i), cuesJson({QString("fresh word%1").arg(i)}));
        QVERIFY(store().flush());
        // Of the 40 sets, 0 to 9 were removed and 10 to 19 rewritten with "fresh", which leaves 20
        // to 39 with "common" and ten with "fresh".
        QCOMPARE(search("common").size(), 20);
        QCOMPARE(search("fresh").size(), 10);
        // Words match as prefixes, so "word5" would also find "word50"; the numbers end at 39 and
        // set 5 was removed, so nothing may be left.
        QCOMPARE(search("word5"), QList<CaptionHit>{});
        QCOMPARE(texts(search("word35")), QStringList{"common word35"});
        RawFile raw(store().filePath());
        // This insert is an FTS5 command and adds no row: it compares the index with its content
        // and fails when the two disagree.
        QVERIFY(
            raw.execute("INSERT INTO caption_lines (caption_lines) VALUES ('integrity-check')"));
        // Nothing may have been printed during the writes, merges and searches, so a problem that
        // was merely logged fails the test as well.
        QCOMPARE(capture.lines(), QStringList{});
    }

    void aStoreThatFailsHalfwayLeavesCaptionsAndIndexAsTheyWere() {
        storeFixture();
        const QString key = englishFilm + "_English";
        const QString before = store().getString(key).value_or(QString());
        {
            // The trigger is stored in the database file, so it also fires for the store's own
            // connection after this one is closed.
            RawFile raw(store().filePath());
            // Refuses the set's new count after its lines were replaced and its entry written.
            QVERIFY(raw.execute("CREATE TRIGGER refuse BEFORE UPDATE ON caption_sets "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
        store().setString(key, cuesJson({"Goodbye moon"}));
        // The raised abort has to reach the caller as a failed flush; entry, lines and count are
        // expected to be undone together.
        QVERIFY(!store().flush());
        RawFile raw(store().filePath());
        // Read through a separate connection, so the comparison is with what the file holds and
        // not with a value the store may have in memory.
        QCOMPARE(raw.scalar(QStringLiteral("SELECT value FROM preferences WHERE key = '%1'")
                                .arg(key)
                                .toUtf8()
                                .constData()),
                 before);
        QCOMPARE(texts(search("hello")), QStringList{"Hello world"});
        QCOMPARE(texts(search("moon")), QStringList{});
    }

    void deletingAnEntryRemovesItsLines() {
        storeFixture();
        const QString path = _home->appFolder() + "/film.mp4";
        VideoHistoryDatabaseHelper& database = VideoHistoryDatabaseHelper::instance();
        // The entry's file_hash equals the media part of the caption key, and that is what links
        // the history entry to its stored captions.
        awaitTask(database.insertVideo(
            {{"title", "Film"}, {"path", path}, {"file_hash", englishFilm}, {"isVideo", 1}}));
        awaitTask(database.deleteVideo(path));
        QCOMPARE(texts(search("wor")), QStringList{});
        QCOMPARE(texts(search("elan")), QStringList{"L'élan vital est là"});
        // The history database is closed before cleanup() drops the temporary home.
        awaitTask(database.closeConnection());
    }

    void subtitleFilesOfTheLibraryFollowTheFolder() {
        const QString film = _home->appFolder() + "/film.mp4";
        VideoHistoryDatabaseHelper& database = VideoHistoryDatabaseHelper::instance();
        awaitTask(database.insertVideo({{"title", "Film"}, {"path", film}, {"isVideo", 1}}));
        // The QFile goes out of scope on return, which flushes and closes it, so the content is on
        // disk before EntrySubtitleFiles::add() is given the path.
        const auto source = [this](const QString& name, const QByteArray& content) {
            const QString path = _home->path() + "/" + name;
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(content);
            return path;
        };
        const QString french = EntrySubtitleFiles::add(
            film, source("a.srt", "1\n00:00:01,000 --> 00:00:02,000\nBonjour à tous\n"), "fr");
        // With no language given, the file is still indexed, and its hits carry an empty language
        // name.
        const QString untagged = EntrySubtitleFiles::add(
            film, source("b.vtt", "WEBVTT\n\n00:00:03.000 --> 00:00:04.000\nBonjour encore\n"), "");
        // Not a subtitle file inside, and a file of no entry: neither is indexed.
        EntrySubtitleFiles::add(film, source("c.srt", "nothing timed here"), "de");
        EntrySubtitleFiles::add(_home->appFolder() + "/other.mp4",
                                source("d.srt", "1\n00:00:01,000 --> 00:00:02,000\nBonjour\n"), "");

        QSignalSpy changes(&SubtitleFileIndex::instance(), &SubtitleFileIndex::changed);
        SubtitleFileIndex::instance().sync();
        QTRY_COMPARE(changes.size(), 1);
        // This entry was inserted without a file hash, so its media id is "file:" followed by the
        // file name.
        const QList<CaptionHit> hits = search("bonjour", "file:film.mp4");
        QCOMPARE(hits.size(), 2);
        QCOMPARE(hits.first(),
                 (CaptionHit{"file:film.mp4", "French", 1000, "Bonjour à tous", french}));
        QCOMPARE(hits.last(), (CaptionHit{"file:film.mp4", "", 3000, "Bonjour encore", untagged}));
        // Still two without the media restriction, which shows that the "Bonjour" of other.mp4, a
        // film with no history entry, was left out.
        QCOMPARE(search("bonjour").size(), 2);
        QCOMPARE(search("bonjour", englishFilm), QList<CaptionHit>{});

        // Nothing changed: a sync writes nothing.
        SubtitleFileIndex::instance().sync();
        // A signal that must not come cannot be waited for, so the event loop runs for a fixed
        // time before the count is compared.
        QTest::qWait(200);
        QCOMPARE(changes.size(), 1);

        QVERIFY(QFile::remove(untagged));
        SubtitleFileIndex::instance().sync();
        QTRY_COMPARE(changes.size(), 2);
        QCOMPARE(texts(search("bonjour")), QStringList{"Bonjour à tous"});
        // Three files were added for the film and the untagged one was deleted by hand; the French
        // one and the one without timed text remain, which makes two.
        QCOMPARE(EntrySubtitleFiles::removeAll(film), 2);
        SubtitleFileIndex::instance().sync();
        QTRY_COMPARE(changes.size(), 3);
        QCOMPARE(search("bonjour"), QList<CaptionHit>{});
        awaitTask(database.closeConnection());
    }

    void subtitleTracksInsideTheMediaAreIndexedOnce() {
        const QString film = _clips.withTracks("mkv");
        VideoHistoryDatabaseHelper& database = VideoHistoryDatabaseHelper::instance();
        awaitTask(database.insertVideo({{"title", "Film"}, {"path", film}, {"isVideo", 1}}));

        QSignalSpy changes(&SubtitleFileIndex::instance(), &SubtitleFileIndex::changed);
        StdoutCapture capture;
        SubtitleFileIndex::instance().sync();
        // The tracks have to be read out of the media file first, so this wait is longer than the
        // default of QTRY_COMPARE.
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 20000);
        // Stream 0 is the picture, 1 and 2 the two audio tracks; the times are the file's, which
        // starts a few milliseconds in. The ASS track's styles are left out.
        const auto found = [](const QList<CaptionHit>& hits) {
            QStringList described;
            for (const CaptionHit& hit : hits)
                described << QString("%1 %2 %3 #%4 %5")
                                 .arg(hit.media, hit.languageNameEn, hit.text)
                                 .arg(hit.subtitleTrack)
                                 .arg(qAbs(hit.startMs - 1000) <= 60 ||
                                      qAbs(hit.startMs - 2500) <= 60);
            return described;
        };
        // The subtitle tracks follow the picture and the two audio streams, so the English one is
        // stream 3 and the French one stream 4.
        QCOMPARE(found(search("hello", "file:tracks.mkv")),
                 QStringList{"file:tracks.mkv English Hello there #3 1"});
        QCOMPARE(found(search("deuxieme")),
                 QStringList{"file:tracks.mkv French Deuxième ligne #4 1"});
        QCOMPARE(capture.lines().filter("Subtitle tracks indexed").size(), 1);

        // Read once: the next sync runs no FFmpeg and changes nothing.
        SubtitleFileIndex::instance().sync();
        QTest::qWait(300);
        QCOMPARE(changes.size(), 1);
        // The count of log lines is still one, so the tracks were not read again; an unchanged
        // signal count alone would not show that.
        QCOMPARE(capture.lines().filter("Subtitle tracks indexed").size(), 1);

        // The entry leaves the library: its tracks leave the index.
        awaitTask(database.deleteVideo(film));
        SubtitleFileIndex::instance().sync();
        QTRY_COMPARE(changes.size(), 2);
        QCOMPARE(search("hello"), QList<CaptionHit>{});
        awaitTask(database.closeConnection());
    }

    // Both rows start from the same stored entries; version 2 adds the three index tables, with
    // one outdated line in them.
    void anUpgradeIndexesTheCaptionsAlreadyStored_data() {
        QTest::addColumn<int>("version");
        QTest::newRow("entries only") << 1;
        QTest::newRow("an index of the first kind") << 2;
    }

    void anUpgradeIndexesTheCaptionsAlreadyStored() {
        QFETCH(int, version);
        const QString path = store().filePath();
        const QByteArray home = qgetenv("HOME");
        // An earlier version's file.
        qputenv("HOME", "/dev/null/no-home");
        // No directory can exist below /dev/null, so the store finds no place for a database there
        // and lets go of the real file, which can then be replaced.
        store().reopen();
        qputenv("HOME", home);
        // The -wal and -shm files belong to the old database; left behind, they could be taken for
        // those of the new file with the same name.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        {
            RawFile raw(path);
            QVERIFY(raw.execute("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, "
                                "kind INTEGER NOT NULL, value TEXT NOT NULL) WITHOUT ROWID"));
            // Thirty sets spread over six media ids, 'a' to 'f', with five languages each. The
            // number in the language name keeps the keys distinct.
            for (int i = 0; i < 30; ++i) {
                const QString key =
                    QString(64, QLatin1Char('a' + i % 6)) + QStringLiteral("_Language %1").arg(i);
                QVERIFY(raw.execute(
                    QStringLiteral("INSERT INTO preferences VALUES ('%1', 0, '%2')")
                        .arg(key, cuesJson({QStringLiteral("line number %1").arg(i)}))));
            }
            // An ordinary preference among the captions: it must keep its value through the
            // upgrade and must not turn into a caption line.
            QVERIFY(raw.execute("INSERT INTO preferences VALUES ('locale', 0, 'fr')"));
            if (version == 2) {
                // Its index holds a line no stored set has any more: indexing again drops it.
                QVERIFY(raw.execute("CREATE TABLE caption_sets (id INTEGER PRIMARY KEY, key TEXT "
                                    "NOT NULL UNIQUE, media TEXT NOT NULL, language TEXT NOT "
                                    "NULL, cues INTEGER NOT NULL)"));
                QVERIFY(raw.execute("CREATE VIRTUAL TABLE caption_lines USING fts5(search, text "
                                    "UNINDEXED, start_ms UNINDEXED, tokenize = 'unicode61 "
                                    "remove_diacritics 2', prefix = '2')"));
                QVERIFY(raw.execute("CREATE TABLE caption_index_pending (key TEXT PRIMARY KEY "
                                    "NOT NULL) WITHOUT ROWID"));
                QVERIFY(raw.execute("INSERT INTO caption_sets VALUES (1, 'gone_English', 'gone', "
                                    "'English', 1)"));
                QVERIFY(raw.execute("INSERT INTO caption_lines (rowid, search, text, start_ms) "
                                    "VALUES (16777216, 'line gone', 'line gone', 0)"));
            }
            QVERIFY(raw.execute(QString("PRAGMA user_version = %1").arg(version)));
        }
        store().reopen();
        QVERIFY(store().isReady());
        QCOMPARE(store().getString("locale").value_or(QString()), QStringLiteral("fr"));
        {
            RawFile raw(path);
            QCOMPARE(raw.scalar("PRAGMA user_version"),
                     QString::number(PreferencesSchema::version));
            // All 31 keys are queued, the 30 caption sets and "locale"; sorting out which of them
            // hold captions is left to catchUp().
            QCOMPARE(raw.scalar("SELECT count(*) FROM caption_index_pending"),
                     QStringLiteral("31"));
        }
        // The upgrade itself only queues the work, so nothing is found yet, and in the version 2
        // row the outdated "line gone" has already disappeared.
        QCOMPARE(search("line"), QList<CaptionHit>{});

        QList<double> progress;
        QList<bool> indexing;
        // The lambda refers to two local lists while the index outlives this test, so the
        // connection must be cut before they go out of scope.
        connect(&CaptionIndex::instance(), &CaptionIndex::indexingChanged, this, [&] {
            progress.append(CaptionIndex::instance().progress());
            indexing.append(CaptionIndex::instance().indexing());
        });
        awaitTask(CaptionIndex::instance().catchUp());
        disconnect(&CaptionIndex::instance(), nullptr, this, nullptr);

        // Exactly 30: every stored set was indexed once, and neither "locale" nor the outdated
        // line was added.
        QCOMPARE(search("line", QString()).size(), 30);
        QCOMPARE(indexing.first(), true);
        QCOMPARE(indexing.last(), false);
        QVERIFY2(progress.contains(1.0), qPrintable(QString::number(progress.size())));
        RawFile raw(path);
        // Keys without captions must be taken off the queue as well; otherwise "locale" would stay
        // pending for good.
        QCOMPARE(raw.scalar("SELECT count(*) FROM caption_index_pending"), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestCaptionIndex)
#include "test_caption_index.moc"
