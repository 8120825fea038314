#include "CaptionIndex.h"
#include "CaptionIndexTable.h"
#include "CinemaTabState.h"
#include "EntrySubtitleFiles.h"
#include "MyHttpOverrides.h"
#include "NavigationManager.h"
#include "PlayRequest.h"
#include "PreferencesFile.h"
#include "PreferencesStore.h"
#include "QmlModule.h"
#include "SnackBarHelper.h"
#include "SubtitleFileIndex.h"
#include "Timing.h"
#include "VideoBloc.h"
#include "VideoHistoryDatabaseHelper.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"
#include "support/VisibleItem.h"
#include "support/fake_service/FakeMediaService.h"

#include <QDir>
#include <QImage>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

// The cinema page in an offscreen window over a real library in a temporary home, driven by mouse
// and keyboard.
class TestCinemaTab : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> _home;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QObject> _root;
    QQuickWindow* _window = nullptr;

    static VideoHistoryDatabaseHelper& database() { return VideoHistoryDatabaseHelper::instance(); }

    QQuickItem* item(const char* name) const {
        return findVisibleItem(_window->contentItem(), QLatin1String(name));
    }
    CinemaTabState* state() const {
        return _root->findChild<CinemaTabState*>(QStringLiteral("cinemaState"));
    }
    QQuickItem* list() const { return item("cinemaList"); }
    int rowCount() const { return list()->property("count").toInt(); }
    // The delegate of a row (pooled delegates of removed rows are not among them).
    QQuickItem* row(int index) const {
        QQuickItem* found = nullptr;
        QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, found),
                                  Q_ARG(int, index));
        return found;
    }
    QQuickItem* rowPart(int index, const char* name) const {
        QQuickItem* delegate = row(index);
        return delegate ? delegate->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    }
    QStringList rowTitles() const {
        QStringList titles;
        for (int i = 0; i < rowCount(); ++i)
            if (QQuickItem* title = rowPart(i, "rowTitle"))
                titles.append(title->property("text").toString());
        return titles;
    }
    void click(QQuickItem* target) const {
        QVERIFY(target);
        QTest::mouseClick(
            _window, Qt::LeftButton, {},
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    void type(const QString& text) const {
        for (const QChar c : text)
            QTest::keyClick(_window, c.toLatin1());
    }

    static HistoryRecord entry(const QString& title, const QString& path,
                               std::initializer_list<std::pair<QString, QVariant>> more = {}) {
        HistoryRecord record{{QStringLiteral("title"), title},
                             {QStringLiteral("duration"), 75},
                             {QStringLiteral("path"), path},
                             {QStringLiteral("thumbnail"), QString()},
                             {QStringLiteral("isVideo"), 1}};
        for (const auto& [key, value] : more)
            record.set(key, value);
        return record;
    }
    // Rows are inserted one after the other, so the last one is seen most recently.
    void addRows(const QList<HistoryRecord>& records) {
        for (const HistoryRecord& record : records) {
            awaitTask(database().insertVideo(record));
            QTest::qWait(2);
        }
    }
    // False (with the reason logged) when the page did not come up with a loaded library.
    bool openTab() {
        QQmlComponent host(_engine.get());
        host.setData(R"(
import QtQuick
import QtQuick.Controls.Basic
import Velo
ApplicationWindow {
    width: 800; height: 700; visible: true
    Binding { target: ScreenScale; property: "windowWidth"; value: width }
    Binding { target: ScreenScale; property: "windowHeight"; value: height }
    CinemaTab { objectName: "tab"; anchors.fill: parent; isVisible: true }
}
)",
                     QUrl());
        _root.reset(host.create());
        if (!_root) {
            qWarning() << host.errorString();
            return false;
        }
        _window = qobject_cast<QQuickWindow*>(_root.get());
        return QTest::qWaitForWindowExposed(_window) && QTest::qWaitFor([] {
                   return VideoBloc::instance().kind() == VideoBloc::StateKind::Loaded;
               });
    }

private slots:
    void initTestCase() {
        Timing::setScale(10);
        // No such folder: the fallback pictures are read as missing files and fail at once.
        qputenv("VELO_CONTENT_BASE_URL", "/nonexistent");
    }

    // A fresh engine per home: its network cache lives in the home's cache folder.
    void init() {
        _home = std::make_unique<TempHome>();
        _engine = std::make_unique<QQmlEngine>();
        QmlModule::prepare(*_engine);
        MyHttpOverrides::install(_engine.get());
    }

    void cleanup() {
        _root.reset();
        _engine.reset();
        _window = nullptr;
        awaitTask(database().closeConnection());
        _home.reset();
    }

    void formatsDurations_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0 << "00:00";
        QTest::newRow("under a minute") << 59 << "00:59";
        QTest::newRow("one minute") << 60 << "01:00";
        QTest::newRow("just under an hour") << 3599 << "59:59";
        QTest::newRow("one hour") << 3600 << "01:00:00";
        QTest::newRow("mixed") << 3661 << "01:01:01";
        QTest::newRow("long film") << 36000 << "10:00:00";
    }
    void formatsDurations() {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(CinemaTabState::formatDuration(seconds), text);
        QCOMPARE(CinemaTabState::lengthText(seconds), text);
    }

    void choosesThumbnails_data() {
        QTest::addColumn<QVariant>("isVideo");
        QTest::addColumn<QVariant>("thumbnail");
        QTest::addColumn<QUrl>("source");
        const QUrl fallback = QUrl::fromLocalFile(QStringLiteral("/nonexistent/public/x.png"));
        QTest::newRow("local picture")
            << QVariant(1) << QVariant("/m/t.jpg") << QUrl::fromLocalFile("/m/t.jpg");
        QTest::newRow("network picture") << QVariant(1) << QVariant("https://i.example/t.jpg")
                                         << QUrl("https://i.example/t.jpg");
        QTest::newRow("local address that mentions https")
            << QVariant(1) << QVariant("file:///m/t.jpg?https")
            << QUrl::fromLocalFile("file:///m/t.jpg?https");
        QTest::newRow("plain http elsewhere is not fetched")
            << QVariant(1) << QVariant("http://i.example/t.jpg")
            << QUrl::fromLocalFile("http://i.example/t.jpg");
        QTest::newRow("plain http on this machine")
            << QVariant(1) << QVariant("http://127.0.0.1:8080/t.jpg")
            << QUrl("http://127.0.0.1:8080/t.jpg");
        QTest::newRow("not a video") << QVariant(0) << QVariant("/m/t.jpg") << fallback;
        QTest::newRow("empty thumbnail") << QVariant(1) << QVariant("") << fallback;
        QTest::newRow("absent thumbnail") << QVariant(1) << QVariant() << fallback;
    }
    void choosesThumbnails() {
        QFETCH(QVariant, isVideo);
        QFETCH(QVariant, thumbnail);
        QFETCH(QUrl, source);
        const CinemaTabState page;
        QCOMPARE(page.thumbnailSource(isVideo, thumbnail, "/public/x.png"), source);
        QCOMPARE(CinemaTabState::lengthText(QVariant()), QStringLiteral("N/A"));
    }

    void emptyLibraryInvitesAnImport() {
        QVERIFY(openTab());
        QVERIFY(item("cinemaEmpty"));
        QCOMPARE(item("noContent")->property("text").toString(),
                 QStringLiteral("Nothing here yet"));
        QCOMPARE(item("startWatchingButton")->property("label").toString(),
                 QStringLiteral("Start watching"));
        QCOMPARE(rowCount(), 0);
        QVERIFY(!item("continueWatching"));
        QVERIFY(QFile::exists(_home->appFolder() + "/video_history.db"));
    }

    void oneEntryShowsTwice() {
        addRows({entry("Only clip", "/m/only.mp4")});
        QVERIFY(openTab());
        QTRY_COMPARE(rowCount(), 1);
        QCOMPARE(item("continueWatchingTitle")->property("text").toString(),
                 QStringLiteral("Only clip"));
        QTRY_COMPARE(rowTitles(), QStringList{QStringLiteral("Only clip")});
        QCOMPARE(item("rowLength")->property("text").toString(), QStringLiteral("01:15"));
        QCOMPARE(item("watchedTime")->property("text").toString(), QStringLiteral("00:00"));
        // No picture at the thumbnail's place: the audio artwork stands in.
        QTRY_VERIFY(item("thumbnailFallback"));
    }

    void searchesAndClears() {
        addRows({entry("Garden party", "/m/g.mp4"), entry("Birthday", "/m/b.mp4"),
                 entry("Holiday in Rome", "/m/h.mp4")});
        QVERIFY(openTab());
        QTRY_COMPARE(rowCount(), 3);
        QVERIFY(!item("clearSearch"));
        click(item("searchField"));
        type(QStringLiteral("holi"));
        QTRY_COMPARE(rowTitles(), QStringList{QStringLiteral("Holiday in Rome")});
        QCOMPARE(state()->searchQuery(), QStringLiteral("holi"));
        QVERIFY(item("clearSearch"));

        type(QStringLiteral("zzzz"));
        QTRY_COMPARE(rowCount(), 0);
        QVERIFY(item("continueWatching"));
        QVERIFY(item("historyTitle"));
        QVERIFY(item("cinemaSearchBar"));

        click(item("clearSearch"));
        QTRY_COMPARE(rowCount(), 3);
        QCOMPARE(item("searchField")->property("text").toString(), QString());
        QVERIFY(!item("clearSearch"));
        QTRY_COMPARE(rowTitles(),
                     (QStringList{QStringLiteral("Holiday in Rome"), QStringLiteral("Birthday"),
                                  QStringLiteral("Garden party")}));
    }

    // The card offers the entry seen most recently, whatever the search shows.
    void continueWatchingIgnoresTheSearch() {
        addRows({entry("Garden party", "/m/g.mp4"), entry("Holiday in Rome", "/m/h.mp4")});
        QVERIFY(openTab());
        QTRY_COMPARE(rowCount(), 2);
        click(item("searchField"));
        type(QStringLiteral("garden"));
        QTRY_COMPARE(rowTitles(), QStringList{QStringLiteral("Garden party")});
        QCOMPARE(item("continueWatchingTitle")->property("text").toString(),
                 QStringLiteral("Holiday in Rome"));

        QSignalSpy pushes(&NavigationManager::instance(), &NavigationManager::pushRequested);
        click(item("continueWatchingPlay"));
        QTRY_COMPARE(pushes.size(), 1);
        QCOMPARE(PlayRequest::fromScreenProperties(pushes.first().at(1).toMap()).path,
                 QStringLiteral("/m/h.mp4"));
    }

    void deletesAtOnceAndTheQueryFollowsTheLibrary() {
        const QString media = _home->appFolder() + "/h.mp4";
        QVERIFY(QDir().mkpath(_home->appFolder()));
        QFile file(media);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        addRows({entry("Holiday in Paris", "/m/p.mp4"), entry("Holiday in Rome", media)});
        QVERIFY(openTab());
        click(item("searchField"));
        type(QStringLiteral("holiday"));
        QTRY_COMPARE(rowCount(), 2);
        QTRY_COMPARE(rowTitles().size(), 2);

        QSignalSpy shown(&SnackBarHelper::instance(), &SnackBarHelper::shown);
        const int rome = row(0)->property("path").toString() == media ? 0 : 1;
        click(rowPart(rome, "deleteButton"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().first().toString(), QStringLiteral("Deleted"));
        QCOMPARE(SnackBarHelper::instance().icon(), QStringLiteral("delete"));
        // The entry leaves the search result too, and its file is gone.
        QTRY_COMPARE(rowTitles(), QStringList{QStringLiteral("Holiday in Paris")});
        QCOMPARE(state()->searchQuery(), QStringLiteral("holiday"));
        QVERIFY(!QFile::exists(media));
        QCOMPARE(item("continueWatchingTitle")->property("text").toString(),
                 QStringLiteral("Holiday in Paris"));
    }

    void playsWithTheRightArguments_data() {
        QTest::addColumn<HistoryRecord>("played");
        QTest::addColumn<PlayRequest>("request");
        QTest::addColumn<QStringList>("logLines");

        QTest::newRow("local import")
            << entry("Clip", "/m/clip.mp4", {{"watch_time", 12}})
            << PlayRequest{.title = "Clip",
                           .path = "/m/clip.mp4",
                           .contentUrl = "local/m/clip.mp4",
                           .contentId = std::nullopt,
                           .startPosition = 12000}
            << QStringList{"Generated temporary videoId: ", "No content_id found for videoId ",
                           "No content_id available. This is normal for local videos.",
                           "Playing video with path: /m/clip.mp4 and content_id: null"};
        QTest::newRow("YouTube download")
            << entry("Talk", "/m/talk.mp4",
                     {{"videoId", "abc123"},
                      {"content_url", "https://youtu.be/abc123"},
                      {"content_id", "cid-7"}})
            << PlayRequest{.title = "Talk",
                           .path = "/m/talk.mp4",
                           .contentUrl = "https://youtu.be/abc123",
                           .contentId = "cid-7",
                           .startPosition = 0}
            << QStringList{"Content ID already present: cid-7",
                           "Playing video with path: /m/talk.mp4 and content_id: cid-7"};
        QTest::newRow("content id of another row")
            << entry("Copy", "/m/copy.mp4", {{"videoId", "shared"}, {"content_url", "u"}})
            << PlayRequest{.title = "Copy",
                           .path = "/m/copy.mp4",
                           .contentUrl = "u",
                           .contentId = "cid-first",
                           .startPosition = 0}
            << QStringList{"Retrieved content_id from DB for videoId shared: cid-first",
                           "Retrieved content_id from database for videoId shared: cid-first",
                           "Playing video with path: /m/copy.mp4 and content_id: cid-first"};
    }
    void playsWithTheRightArguments() {
        QFETCH(HistoryRecord, played);
        QFETCH(PlayRequest, request);
        QFETCH(QStringList, logLines);
        addRows({entry("First", "/m/first.mp4",
                       {{"videoId", "shared"}, {"content_id", "cid-first"}, {"content_url", "u"}}),
                 played});
        if (int watched = played.value("watch_time").toInt())
            awaitTask(database().updateVideoWatchTime(played.path(), watched));
        QVERIFY(openTab());
        QTRY_COMPARE(rowCount(), 2);
        QTRY_COMPARE(rowTitles().size(), 2);

        QSignalSpy pushes(&NavigationManager::instance(), &NavigationManager::pushRequested);
        StdoutCapture log;
        // The row just played or watched is on top; the card plays it too.
        click(rowPart(0, "rowArea"));
        QTRY_COMPARE(pushes.size(), 1);
        QCOMPARE(pushes.first().at(0).toUrl(),
                 QUrl(QStringLiteral("qrc:/Velo/Player/VideoPlayerScreen.qml")));
        QCOMPARE(PlayRequest::fromScreenProperties(pushes.first().at(1).toMap()), request);
        const QStringList lines = log.lines();
        qsizetype at = 0;
        for (const QString& expected : logLines) {
            while (at < lines.size() && !lines[at].startsWith(expected))
                ++at;
            QVERIFY2(at < lines.size(), qPrintable(expected + "\n" + lines.join('\n')));
        }

        click(item("continueWatchingPlay"));
        QTRY_COMPARE(pushes.size(), 2);
        QCOMPARE(PlayRequest::fromScreenProperties(pushes.last().at(1).toMap()), request);
    }

    void networkThumbnailsAreCachedOnDisk() {
        FakeMediaService service;
        QVERIFY(service.listen());
        QTemporaryDir pictures;
        const QString file = pictures.filePath("thumb.png");
        QImage image(32, 18, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(file));
        FakeReply slow = FakeReply::file(file, "image/png");
        slow.delayMs = 1000;
        service.setReply("/https/thumb.png", slow);
        // The address holds "https", so it is fetched over the network, with a spinner meanwhile.
        addRows({entry("Remote", "/m/r.mp4",
                       {{"thumbnail", QString(service.baseUrl() + "/https/thumb.png")}})});
        QVERIFY(openTab());
        QTRY_COMPARE(rowCount(), 1);
        QTRY_VERIFY(rowPart(0, "thumbnailSpinner"));
        QTRY_COMPARE(rowPart(0, "thumbnailPicture")->property("status").toInt(), 1); // Ready
        QTRY_VERIFY(!rowPart(0, "thumbnailSpinner"));
        QVERIFY(!service.requestsTo("/https/thumb.png").isEmpty());
        QTRY_VERIFY(
            !QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/images")
                 .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                 .isEmpty());
    }

    void saidLinesOpenThePlayerAtTheirMoment() {
        CaptionIndex::instance().start();
        const QString lecture = QString(64, QLatin1Char('d'));
        addRows({entry("Lecture", "/m/lecture.mp4", {{"file_hash", lecture}}),
                 entry("Holiday in Paris", "/m/paris.mp4")});
        PreferencesStore::instance().setString(
            lecture + "_French",
            R"([{"start_time":"00:01:05,500","end_time":"00:01:07,000","text":"Un élan, enfin"},)"
            R"({"start_time":"00:02:00,000","end_time":"00:02:01,000","text":"Rien"}])");
        QVERIFY(PreferencesStore::instance().flush());
        QVERIFY(openTab());
        QTRY_VERIFY(item("searchField"));
        QVERIFY(!item("saidTitle"));

        QTest::keyClick(_window, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(item("searchField")->hasActiveFocus());
        type("elan");
        QTRY_COMPARE(state()->saidLines()->query(), QStringLiteral("elan"));
        QTRY_VERIFY(item("saidLine"));
        QVERIFY(item("saidTitle"));
        QCOMPARE(item("saidTitle")->property("text").toString(),
                 QStringLiteral("Said in your videos"));
        const QString line = item("saidLineText")->property("text").toString();
        QVERIFY2(QRegularExpression(R"(^Un <b><font color="#[0-9a-f]+">élan</font></b>, enfin$)")
                     .match(line)
                     .hasMatch(),
                 qPrintable(line));
        QCOMPARE(item("saidLineSource")->property("text").toString(),
                 QStringLiteral("Lecture  ·  01:05  ·  fr"));

        const PlayRequest atTheMoment{.title = "Lecture",
                                      .path = "/m/lecture.mp4",
                                      .contentUrl = "local/m/lecture.mp4",
                                      .contentId = std::nullopt,
                                      .startPosition = 64500,
                                      .captionLanguage = "French"};
        QSignalSpy pushes(&NavigationManager::instance(), &NavigationManager::pushRequested);
        click(item("saidLineArea"));
        QTRY_COMPARE(pushes.size(), 1);
        QCOMPARE(PlayRequest::fromScreenProperties(pushes.first().at(1).toMap()), atTheMoment);

        // From the keyboard: past the title rows to the line, then Enter.
        for (int i = 0; i <= state()->shownVideos()->count(); ++i)
            QTest::keyClick(_window, Qt::Key_Down);
        QTest::keyClick(_window, Qt::Key_Return);
        QTRY_COMPARE(pushes.size(), 2);
        QCOMPARE(PlayRequest::fromScreenProperties(pushes.last().at(1).toMap()), atTheMoment);
    }

    void subtitleFilesAreSearchedAndShowFromTheirLine() {
        CaptionIndex::instance().start();
        const QString lecture = QString(64, QLatin1Char('f'));
        addRows({entry("Lecture", "/m/lecture.mp4", {{"file_hash", lecture}}),
                 entry("Holiday in Paris", "/m/paris.mp4")});
        PreferencesStore::instance().setString(
            lecture + "_English",
            R"([{"start_time":"00:00:01,000","end_time":"00:00:02,000","text":"Hello"}])");
        QVERIFY(PreferencesStore::instance().flush());
        const QString source = _home->path() + "/paris.fr.srt";
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1\n00:00:42,000 --> 00:00:44,000\nDes vacances au soleil\n");
        file.close();
        const QString kept = EntrySubtitleFiles::add("/m/paris.mp4", source, "fr");
        QVERIFY(openTab());
        QTRY_COMPARE(rowTitles().size(), 2);
        SubtitleFileIndex::instance().sync();

        // Service captions and subtitle files alike give chips and pass the filter.
        const auto codes = [this](int row) {
            const QVariant value = rowPart(row, "rowCaptionChips")->property("codes");
            return value.value<QJSValue>().toVariant().toStringList() + value.toStringList();
        };
        QTRY_COMPARE(codes(0), QStringList{"fr"});
        QTRY_COMPARE(codes(1), QStringList{"en"});
        click(item("captionsOnlyFilter"));
        QTRY_COMPARE(rowTitles().size(), 2);
        click(item("captionsOnlyFilter"));

        QTRY_VERIFY(item("searchField"));
        item("searchField")->forceActiveFocus();
        type("vacanc");
        QTRY_VERIFY(item("saidLine"));
        QCOMPARE(item("saidLineSource")->property("text").toString(),
                 QStringLiteral("Holiday in Paris  ·  00:42  ·  fr"));
        QSignalSpy pushes(&NavigationManager::instance(), &NavigationManager::pushRequested);
        click(item("saidLineArea"));
        QTRY_COMPARE(pushes.size(), 1);
        QCOMPARE(PlayRequest::fromScreenProperties(pushes.first().at(1).toMap()),
                 (PlayRequest{.title = "Holiday in Paris",
                              .path = "/m/paris.mp4",
                              .contentUrl = "local/m/paris.mp4",
                              .contentId = std::nullopt,
                              .startPosition = 41000,
                              .captionLanguage = "",
                              .subtitleFile = kept}));
    }

    void aLineOfATrackInsideTheFileOpensThatTrack() {
        CaptionIndex::instance().start();
        addRows({entry("Concert", "/m/concert.mkv")});
        auto writing = PreferencesStore::instance().onFile([](PreferencesFile& file) {
            CaptionIndexTable::putSubtitleTracks(
                file.connection(), "/m/concert.mkv",
                {{3, "German", {CaptionCue{5000, 6000, "Wunderbare Musik"}}}});
        });
        writing.waitForFinished();
        QVERIFY(openTab());
        QTRY_COMPARE(rowTitles().size(), 1);
        QTRY_VERIFY(item("searchField"));
        item("searchField")->forceActiveFocus();
        type("wunder");
        QTRY_VERIFY(item("saidLine"));
        QSignalSpy pushes(&NavigationManager::instance(), &NavigationManager::pushRequested);
        click(item("saidLineArea"));
        QTRY_COMPARE(pushes.size(), 1);
        QCOMPARE(PlayRequest::fromScreenProperties(pushes.first().at(1).toMap()),
                 (PlayRequest{.title = "Concert",
                              .path = "/m/concert.mkv",
                              .contentUrl = "local/m/concert.mkv",
                              .contentId = std::nullopt,
                              .startPosition = 4000,
                              .captionLanguage = "",
                              .subtitleFile = "",
                              .subtitleTrack = 3}));
    }

    void captionChipsAndTheCaptionsFilter() {
        CaptionIndex::instance().start();
        const QString lecture = QString(64, QLatin1Char('e'));
        addRows({entry("Lecture", "/m/lecture.mp4", {{"file_hash", lecture}}),
                 entry("Holiday in Paris", "/m/paris.mp4")});
        const QString cue =
            R"([{"start_time":"00:00:01,000","end_time":"00:00:02,000","text":"Bonjour"}])";
        for (const char* language : {"French", "English", "Arabic", "Chinese"})
            PreferencesStore::instance().setString(lecture + "_" + language, cue);
        QVERIFY(PreferencesStore::instance().flush());
        QVERIFY(openTab());
        QTRY_COMPARE(rowTitles().size(), 2);

        // The entry seen last is the card and the first row; three codes, then the others.
        const QStringList chips{"ar", "zh", "en", "+1"};
        const auto codes = [this](int row) {
            const QVariant value = rowPart(row, "rowCaptionChips")->property("codes");
            return value.value<QJSValue>().toVariant().toStringList() + value.toStringList();
        };
        QTRY_COMPARE(codes(1), chips);
        QCOMPARE(codes(0), QStringList{});
        QVERIFY(!rowPart(0, "rowCaptionChips")->isVisible());

        click(item("captionsOnlyFilter"));
        QTRY_COMPARE(rowTitles(), QStringList{"Lecture"});
        click(item("captionsOnlyFilter"));
        QTRY_COMPARE(rowTitles().size(), 2);
    }

    void focusLeavesWithTheTab() {
        addRows({entry("Clip", "/m/c.mp4")});
        QVERIFY(openTab());
        QTRY_VERIFY(item("searchField"));
        StdoutCapture log;
        click(item("searchField"));
        QTRY_VERIFY(item("searchField")->hasActiveFocus());
        QObject* tab = _root->findChild<QObject*>(QStringLiteral("tab"));
        tab->setProperty("isVisible", false);
        QVERIFY(!item("searchField")->hasActiveFocus());
        // Rows and thumbnails may still log while loading; only the focus lines count here.
        QCOMPARE(log.lines().filter(QStringLiteral("Search bar")),
                 (QStringList{QStringLiteral("Search bar gained focus"),
                              QStringLiteral("Search bar lost focus")}));
    }

    void scrollbarShowsWhileScrolling() {
        QList<HistoryRecord> many;
        for (int i = 0; i < 40; ++i)
            many.append(
                entry(QStringLiteral("Clip %1").arg(i), QStringLiteral("/m/%1.mp4").arg(i)));
        addRows(many);
        QVERIFY(openTab());
        QTRY_COMPARE(rowCount(), 40);
        QVERIFY(!state()->scrollbarVisible());
        QQuickItem* view = list();
        // The rows are laid out over several frames: the drag starts once the page is taller
        // than the drag, so its outcome does not depend on how fast the machine draws.
        QTRY_VERIFY_WITH_TIMEOUT(view->property("contentHeight").toDouble() > view->height() + 600,
                                 10000);
        QTRY_VERIFY(!view->property("moving").toBool());
        // Every change of the thumb is kept: a loaded machine may take longer than the hide
        // period between two steps of the drag, which must not fail the test.
        QList<bool> thumbShown;
        connect(state(), &CinemaTabState::scrollbarVisibleChanged, this,
                [&] { thumbShown.append(state()->scrollbarVisible()); });
        // The page starts above 0 (the header lies before the first row): the drag is measured
        // from where the page was.
        const double before = view->property("contentY").toDouble();
        const QPoint start =
            view->mapToScene(QPointF(view->width() / 2, view->height() - 20)).toPoint();
        QTest::mousePress(_window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(_window, start - QPoint(0, step * 30), 10);
        QTest::mouseRelease(_window, Qt::LeftButton, {}, start - QPoint(0, 300));
        QTRY_VERIFY(view->property("contentY").toDouble() > before);
        QVERIFY(thumbShown.contains(true));
        // The hide period (2 s) scaled down by ten.
        QTRY_VERIFY_WITH_TIMEOUT(!state()->scrollbarVisible(), 5000);
    }
};

QTEST_MAIN(TestCinemaTab)
#include "test_cinema_tab.moc"
