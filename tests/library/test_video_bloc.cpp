/*
 * Drives VideoBloc through its events against a real database and real files in a temporary home,
 * and checks the states it publishes, the rows it stores and the files it removes. A test prepares
 * rows directly in the database, sends an event, and waits in the event loop until the expected
 * number of states has arrived. Each state is recorded as a short text, so a whole sequence can be
 * compared at once. The database helper is shared by the tests, so its connection has to be closed
 * before the temporary home goes away.
 */
#include "QmlModule.h"
#include "ReadOnlyFile.h"
#include "Timing.h"
#include "VideoBloc.h"
#include "VideoHistoryDatabaseHelper.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <memory>
#include <sqlite3.h>

// Keeps the statically linked QML plugin in the executable, so that the "import Velo" in
// isTheQmlSingleton can be resolved.
Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

VideoHistoryDatabaseHelper& database() {
    return VideoHistoryDatabaseHelper::instance();
}

// One published state in a form that compares well: "loading", "loaded [a, b]", "error: text".
QString describe(const VideoState& state) {
    // Rows are listed in the order of the state, so comparing the text checks sorting as well as
    // content. Only the file name is shown, which keeps the temporary folder out of the expected
    // strings.
    if (const auto* loaded = std::get_if<VideoLoaded>(&state)) {
        QStringList names;
        for (const HistoryRecord& row : loaded->videos)
            names << QFileInfo(row.path()).fileName();
        return "loaded [" + names.join(", ") + "]";
    }
    if (const auto* error = std::get_if<VideoError>(&state))
        return "error: " + error->message;
    return "loading";
}

// The parent folder must already exist, since opening a QFile does not create it. A failing
// QVERIFY marks the test as failed but returns only from this helper, so the caller runs on.
void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data");
}

// Picks out the lines that report a completed deletion, in printed order, and leaves out other
// output such as the "Not deleted" messages.
QStringList deletionLines(const QStringList& lines) {
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith("-------------- "))
            found << line;
    }
    return found;
}

} // namespace

class TestVideoBloc : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> _home;
    std::unique_ptr<VideoBloc> _bloc;
    // Listens to the model's signals for the whole test and reports a failure whenever they break
    // the rules of QAbstractItemModel, for example a row count that does not fit the announced
    // insertion.
    std::unique_ptr<QAbstractItemModelTester> _modelTester;
    // Grows by one text per stateChanged signal; a test that wants a fresh sequence clears it.
    QStringList _states;

    QString media(const QString& name) const { return _home->appFolder() + "/" + name; }

    // The path lies inside the application folder, so the bloc may delete the file. The file
    // itself is not created: tests that need it on disk call touch().
    HistoryRecord record(const QString& name, const QVariant& thumbnail = QString()) const {
        return {{"title", name},
                {"duration", 60},
                {"path", media(name)},
                {"thumbnail", thumbnail},
                {"isVideo", 1}};
    }

    // Goes straight to the database and past the bloc, so no state is published and the counts
    // given to send() are unaffected.
    void insert(const HistoryRecord& row) {
        awaitTask(database().insertVideo(row));
        QTest::qWait(2); // distinct last_seen values
    }

    // Sends `event` and waits for `count` more published states; returns all states so far.
    QStringList send(VideoEvent event, int count = 1) {
        // The target is fixed before the event is added, so a state published during add() is
        // counted too. With three states recorded and a count of 2, the wait ends at five.
        // LoadVideos publishes two states, "loading" and the result; the other events publish one.
        const qsizetype wanted = _states.size() + count;
        _bloc->add(std::move(event));
        // On a timeout the marker becomes the last entry, so the caller's comparison fails and
        // shows which states did arrive.
        if (!QTest::qWaitFor([&] { return _states.size() >= wanted; }))
            return _states + QStringList{"(timed out)"};
        return _states;
    }

private slots:
    void init() {
        _home = std::make_unique<TempHome>();
        // Tests put files here before the database is first used, so the folder cannot be left for
        // the database to create.
        QVERIFY(QDir().mkpath(_home->appFolder()));
        _bloc = std::make_unique<VideoBloc>(database());
        _modelTester = std::make_unique<QAbstractItemModelTester>(
            _bloc->videos(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        _states.clear();
        // Only changes are recorded: the initial loading state of a new bloc does not appear in
        // the list. The text is made inside the signal, before a later event can replace the
        // state.
        connect(_bloc.get(), &VideoBloc::stateChanged, this,
                [this] { _states << describe(_bloc->state()); });
    }
    void cleanup() {
        // The tester watches a model obtained from the bloc, so it goes first. The connection is
        // closed while its folder still exists, and the next test can then open a database in its
        // own home. Cleanup also runs after a failed test, so the time scale is restored here and
        // not at the end of the test that changes it.
        _modelTester.reset();
        _bloc.reset();
        awaitTask(database().closeConnection());
        _home.reset();
        Timing::setScale(1.0);
    }

    void loadsAnEmptyLibrary() {
        QCOMPARE(_bloc->kind(), VideoBloc::StateKind::Loading);
        StdoutCapture capture;
        QCOMPARE(send(LoadVideos{}, 2), (QStringList{"loading", "loaded []"}));
        QVERIFY(!capture.text().contains("Loaded video with path"));
        QCOMPARE(_bloc->kind(), VideoBloc::StateKind::Loaded);
    }

    void loadsAndLogsEveryRow() {
        insert(record("a.mp4"));
        insert(record("b.mp4"));
        awaitTask(database().updateContentIdForVideoByPath(media("a.mp4"), "c-1"));
        StdoutCapture capture;
        // The latest last_seen comes first, so b.mp4 leads. Setting a content id on a.mp4 does not
        // move it up.
        QCOMPARE(send(LoadVideos{}, 2), (QStringList{"loading", "loaded [b.mp4, a.mp4]"}));
        QCOMPARE(
            capture.lines(),
            (QStringList{"Loaded video with path: " + media("b.mp4") + " and content_id: null",
                         "Loaded video with path: " + media("a.mp4") + " and content_id: c-1"}));
        VideoListModel* model = _bloc->videos();
        QTRY_COMPARE(model->rowCount(), 2);
        const QHash<int, QByteArray> roles = model->roleNames();
        QCOMPARE(roles.size(), 15);
        QCOMPARE(model->data(model->index(1), roles.key("content_id")), QVariant("c-1"));
        QCOMPARE(model->data(model->index(0), roles.key("path")), QVariant(media("b.mp4")));
        QCOMPARE(model->get(1).value("title"), QVariant("a.mp4"));
    }

    void addsAndReplacesEntries() {
        QCOMPARE(send(AddVideo{record("a.mp4")}), QStringList{"loaded [a.mp4]"});
        QTest::qWait(2);
        QCOMPARE(send(AddVideo{record("b.mp4")}).last(), "loaded [b.mp4, a.mp4]");
        // This bypasses the bloc, yet it renews last_seen: a.mp4 moves ahead of b.mp4, which shows
        // in the list published for the next event.
        awaitTask(database().updateVideoWatchTime(media("a.mp4"), 50));
        QTest::qWait(2);
        QCOMPARE(send(AddVideo{record("c.mp4")}).last(), "loaded [c.mp4, a.mp4, b.mp4]");
        QTest::qWait(2);
        // Adding a known path replaces its row: the list still has three entries, a.mp4 moves to
        // the front, and its watch time of 50 falls back to 0.
        QCOMPARE(send(AddVideo{record("a.mp4")}).last(), "loaded [a.mp4, c.mp4, b.mp4]");
        const auto& rows = std::get<VideoLoaded>(_bloc->state()).videos;
        QCOMPARE(rows.first().value("watch_time"), QVariant(0));
    }

    void updatesTheWatchTime() {
        insert(record("a.mp4"));
        insert(record("b.mp4"));
        QCOMPARE(send(UpdateVideo{media("a.mp4"), 75}), QStringList{"loaded [a.mp4, b.mp4]"});
        QCOMPARE(std::get<VideoLoaded>(_bloc->state()).videos.first().value("watch_time"),
                 QVariant(75));
        // An unknown path changes no row and is not an error; the same list is published again.
        QCOMPARE(send(UpdateVideo{media("none.mp4"), 5}).last(), "loaded [a.mp4, b.mp4]");
    }

    // Libraries written before pictures had names of their own may share one between entries.
    void aSharedThumbnailStaysUntilItsLastEntryGoes() {
        const QString shared = media("cover.jpg");
        touch(shared);
        touch(media("a.mp4"));
        touch(media("b.mp4"));
        insert(record("a.mp4", shared));
        insert(record("b.mp4", shared));
        // The row of b.mp4 still names the picture at this point. After the second deletion no row
        // does, and only then may the file go.
        QCOMPARE(send(DeleteVideo{media("a.mp4")}).last(), "loaded [b.mp4]");
        QVERIFY(QFile::exists(shared));
        QCOMPARE(send(DeleteVideo{media("b.mp4")}).last(), "loaded []");
        QVERIFY(!QFile::exists(shared));
    }

    // A re-imported file's row gets a new picture; the old one goes unless another row shows it.
    void aReplacedRowLeavesNoUnusedThumbnail() {
        touch(media("old.jpg"));
        touch(media("kept.jpg"));
        insert(record("a.mp4", media("old.jpg")));
        insert(record("b.mp4", media("kept.jpg")));
        // The file new.jpg is not on disk; what counts is that the replaced row was the last one
        // to name old.jpg.
        QCOMPARE(send(AddVideo{record("a.mp4", media("new.jpg"))}).last(), "loaded [a.mp4, b.mp4]");
        QVERIFY(!QFile::exists(media("old.jpg")));
        // Still shown by b.mp4, then by a.mp4 itself.
        send(AddVideo{record("a.mp4", media("kept.jpg"))});
        send(AddVideo{record("a.mp4", media("kept.jpg"))});
        QVERIFY(QFile::exists(media("kept.jpg")));
    }

    void deletesEntriesWithTheirFiles_data() {
        QTest::addColumn<bool>("mediaPresent");
        QTest::addColumn<QString>("thumbnail"); // "file", "folder", a URL or ""
        // The order matters: media file, then thumbnail, then row. With the row last, a file that
        // cannot be removed leaves the entry in place, as keepsTheRowWhenAFileCannotBeDeleted
        // checks.
        QTest::addColumn<QStringList>("lines");
        const QString file = "-------------- video file deleted";
        const QString thumb = "-------------- thumbnail file deleted";
        const QString row = "-------------- video history deleted";
        QTest::newRow("local import") << true << "file" << QStringList{file, thumb, row};
        QTest::newRow("YouTube download")
            << true << "https://img.example.test/v/hq.jpg" << QStringList{file, row};
        // A media file that is already gone does not stop the deletion; its log line is simply
        // absent, and the thumbnail and row still go.
        QTest::newRow("media removed by hand") << false << "file" << QStringList{thumb, row};
        QTest::newRow("no thumbnail") << true << "" << QStringList{file, row};
        QTest::newRow("thumbnail names a folder") << true << "folder" << QStringList{file, row};
    }
    void deletesEntriesWithTheirFiles() {
        QFETCH(bool, mediaPresent);
        QFETCH(QString, thumbnail);
        QFETCH(QStringList, lines);
        QString thumbnailValue = thumbnail;
        if (thumbnail == "file") {
            thumbnailValue = media("a.jpg");
            touch(thumbnailValue);
        } else if (thumbnail == "folder") {
            thumbnailValue = media("thumbs");
            QVERIFY(QDir().mkpath(thumbnailValue));
            // A file inside the folder reveals whether a deletion would empty the folder named as
            // thumbnail.
            touch(thumbnailValue + "/kept.jpg");
        }
        if (mediaPresent)
            touch(media("a.mp4"));
        // The second entry has files of its own, which must survive the deletion of its neighbour.
        touch(media("b.mp4"));
        insert(record("a.mp4", thumbnailValue));
        insert(record("b.mp4", media("b.jpg")));
        touch(media("b.jpg"));

        StdoutCapture capture;
        QCOMPARE(send(DeleteVideo{media("a.mp4")}), QStringList{"loaded [b.mp4]"});
        QCOMPARE(deletionLines(capture.lines()), lines);
        QVERIFY(!QFile::exists(media("a.mp4")));
        QVERIFY(!QFile::exists(media("a.jpg")));
        QVERIFY(QFile::exists(media("b.mp4")));
        QVERIFY(QFile::exists(media("b.jpg")));
        if (thumbnail == "folder")
            QVERIFY(QFile::exists(thumbnailValue + "/kept.jpg"));
    }

    void deletesOnlyFilesInsideTheAppFolder() {
        // A row may name any path: a file elsewhere, one reached through "..", or a link inside
        // the folder that leads out of it.
        const QString outside = _home->path() + "/Videos/holiday.mp4";
        QVERIFY(QDir().mkpath(_home->path() + "/Videos"));
        touch(outside);
        touch(_home->path() + "/cover.jpg");
        // The text starts with the application folder, so a plain prefix comparison would accept
        // it; only the resolved path shows that it leads out.
        const QString climbing = _home->appFolder() + "/../../../cover.jpg";
        QVERIFY(QFile::link(outside, media("link.mp4")));
        // The picture is the deleted row's alone (a shared one is kept anyway).
        insert(record("x.mp4"));
        HistoryRecord elsewhere = record("x.mp4", climbing);
        elsewhere.set("path", outside);
        insert(elsewhere);
        insert(record("link.mp4"));

        StdoutCapture capture;
        // A refused file does not keep the row: the entry disappears from the list while its file
        // stays on disk.
        QCOMPARE(send(DeleteVideo{outside}).last(), "loaded [link.mp4, x.mp4]");
        QCOMPARE(send(DeleteVideo{media("link.mp4")}).last(), "loaded [x.mp4]");
        QVERIFY(QFile::exists(outside));
        QVERIFY(QFile::exists(_home->path() + "/cover.jpg"));
        // Checked on the link itself, since exists() follows links: neither the link nor its
        // target may be removed.
        QVERIFY(QFileInfo(media("link.mp4")).isSymLink());
        const QStringList kept = {"Not deleted, outside the application folder: " + outside,
                                  "Not deleted, outside the application folder: " + climbing,
                                  "Not deleted, outside the application folder: " +
                                      media("link.mp4")};
        for (const QString& line : kept)
            QVERIFY2(capture.lines().contains(line), qPrintable(line));
        // This text occurs in the media and thumbnail lines but not in "video history deleted",
        // which the removed rows may print.
        QVERIFY(!capture.text().contains("file deleted"));
    }

    void reportsAPathThatIsNotInTheTable() {
        touch(media("a.mp4"));
        // The row is looked up before any file is touched, so a path without a row leaves even an
        // existing file alone.
        QCOMPARE(send(DeleteVideo{media("a.mp4")}),
                 QStringList{"error: Video not found in the database."});
        QVERIFY(QFile::exists(media("a.mp4")));
        QCOMPARE(_bloc->kind(), VideoBloc::StateKind::Error);
        QCOMPARE(_bloc->errorMessage(), "Video not found in the database.");
    }

    void turnsEveryFailureIntoAnErrorState() {
        // The lock held below outlasts a short busy wait, which the connection takes when opened.
        Timing::setScale(100.0);
        // An unknown key fails the insert; the store goes on taking events.
        HistoryRecord bad = record("a.mp4");
        bad.set("bogus", 1);
        QCOMPARE(send(AddVideo{bad}).last(),
                 "error: Failed to add video: Exception: table video_history has no column "
                 "named bogus");
        insert(record("a.mp4"));
        {
            sqlite3* other = nullptr;
            sqlite3_open(media("video_history.db").toUtf8().constData(), &other);
            // A second connection holds the write lock, so the update waits until its busy time
            // runs out and then fails. Closing that connection rolls the open transaction back,
            // which frees the database for the load that follows.
            sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            QCOMPARE(send(UpdateVideo{media("a.mp4"), 3}).last(),
                     "error: Failed to update video: database is locked");
            sqlite3_close(other);
        }
        QCOMPARE(send(LoadVideos{}, 2).last(), "loaded [a.mp4]");
    }

    void keepsTheRowWhenAFileCannotBeDeleted() {
        touch(media("a.mp4"));
        touch(media("a.jpg"));
        insert(record("a.mp4", media("a.jpg")));
        const ReadOnlyFile stuck(media("a.jpg"));
        // Some users, such as an administrator, can delete the file regardless, and then there is
        // no failure to observe.
        if (!stuck.undeletable())
            QSKIP("no way to make a file undeletable for this user");
        const QString state = send(DeleteVideo{media("a.mp4")}).last();
        // Only the beginning is compared, which leaves the reason after the path open.
        QVERIFY2(state.startsWith("error: Failed to delete video: Exception: Could not delete " +
                                  media("a.jpg")),
                 qPrintable(state));
        // The media file goes first, so it is already gone when the thumbnail fails. The row
        // remains and still names the picture left on disk.
        QVERIFY(!QFile::exists(media("a.mp4")));
        QVERIFY(awaitTask(database().getVideoByPath(media("a.mp4"))).has_value());
    }

    void reportsAFolderFailureWhenLoading() {
        QVERIFY(QDir(_home->documents()).removeRecursively());
        // A plain file now stands where the folder belongs, so nothing can be created beneath it,
        // whatever rights the user has.
        touch(_home->documents());
        QCOMPARE(send(LoadVideos{}, 2),
                 (QStringList{"loading", "error: Failed to load videos: Exception: Failed to "
                                         "create or access Korvane directory"}));
    }

    void reportsAFileThatIsNotADatabaseWhenDeleting() {
        QFile garbage(media("video_history.db"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // SQLite takes an empty file for a new database, so the file needs content without a valid
        // header. It must be written before the first event opens the connection.
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        touch(media("a.mp4"));
        QCOMPARE(send(DeleteVideo{media("a.mp4")}),
                 QStringList{"error: Failed to delete video: file is not a database"});
        QVERIFY(QFile::exists(media("a.mp4")));
    }

    void handlersInterleaveInIssueOrder() {
        // Neither waits for the other: the update is issued right behind the insert and the
        // deletion right behind both, so each sees what the earlier statements wrote.
        touch(media("a.mp4"));
        _bloc->add(AddVideo{record("a.mp4")});
        _bloc->add(UpdateVideo{media("a.mp4"), 40});
        // The two earlier events have published nothing yet, as the event loop has not run, so a
        // count of 3 covers the states of all three.
        QCOMPARE(send(DeleteVideo{media("a.mp4")}, 3).last(), "loaded []");
        QCOMPARE(_states.size(), 3);
        QVERIFY(!_states.contains("error: Video not found in the database."));
        QVERIFY(!QFile::exists(media("a.mp4")));

        _states.clear();
        _bloc->add(AddVideo{record("b.mp4")});
        QCOMPARE(send(UpdateVideo{media("b.mp4"), 40}, 2),
                 (QStringList{"loaded [b.mp4]", "loaded [b.mp4]"}));
        QCOMPARE(std::get<VideoLoaded>(_bloc->state()).videos.first().value("watch_time"),
                 QVariant(40));
    }

    void isTheQmlSingleton() {
        QQmlEngine engine;
        QmlModule::prepare(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Velo\nQtObject {\n"
                          "    property bool loaded: VideoBloc.kind === VideoBloc.Loaded\n"
                          "    property int count: VideoBloc.videos.count\n"
                          "    Component.onCompleted: VideoBloc.loadVideos()\n}\n",
                          QUrl("qrc:/test.qml"));
        // The row must exist before create(), because Component.onCompleted starts the load at
        // once. The QML side uses the singleton bloc and not _bloc, but both read the same
        // database.
        insert(record("a.mp4"));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QTRY_VERIFY(object->property("loaded").toBool());
        QCOMPARE(object->property("count").toInt(), 1);
        // The QML engine obtains its object through create(); it has to be the one C++ code gets
        // from instance(), or the two sides would hold separate states.
        QCOMPARE(&VideoBloc::instance(), VideoBloc::create(&engine, &engine));
    }
};

QTEST_MAIN(TestVideoBloc)
#include "test_video_bloc.moc"
