// Files brought in from outside the window: the command line's paths and URLs, and files dropped
// on the window, go through the import flow into the library and the player.
#include "CommandLinePaths.h"
#include "ExternalFiles.h"
#include "ImportFixture.h"
#include "MediaImport.h"
#include "QmlModule.h"
#include "VideoHistoryDatabaseHelper.h"
#include "player/MediaClips.h"
#include "player/PlayerTestSupport.h"
#include "support/TaskRunner.h"

#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <sys/stat.h>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

class TestExternalFiles : public QObject {
    Q_OBJECT

    MediaClips _clips;
    std::unique_ptr<ImportFixture> _fixture;

    // The clip under a name of its own in the user's folder, as a file manager shows it.
    QString userFile(const QString& name) {
        QFile source(_clips.clip(2));
        source.open(QIODevice::ReadOnly);
        return ImportFixture::writeFile(_fixture->home.path() + QStringLiteral("/Films/") + name,
                                        source.readAll());
    }

    void drop(QQuickWindow& window, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint centre(window.width() / 2, window.height() / 2);
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QDragMoveEvent move(centre, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
        QDropEvent dropped(centre, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &dropped);
    }

private slots:
    void initTestCase() {
        Timing::setScale(1000);
        registerHeadlessBackend();
    }

    void init() {
        QTRY_VERIFY(!SnackBarHelper::instance().showing());
        _fixture = std::make_unique<ImportFixture>();
    }

    void cleanup() { _fixture.reset(); }

    void commandLineArgumentsNameFiles_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("none") << QStringList{"velo"} << QStringList{};
        QTest::newRow("relative and absolute")
            << QStringList{"velo", "clips/../a.mp4", "/media/b c.mkv"}
            << QStringList{"/home/ann/a.mp4", "/media/b c.mkv"};
        QTest::newRow("file URL") << QStringList{"velo", "file:///media/%C3%A9t%C3%A9.mp4"}
                                  << QStringList{"/media/\u00e9t\u00e9.mp4"};
        QTest::newRow("relative file URL")
            << QStringList{"velo", "file:clips/a.mp4"} << QStringList{"/home/ann/clips/a.mp4"};
        QTest::newRow("empty argument") << QStringList{"velo", ""} << QStringList{};
    }

    void commandLineArgumentsNameFiles() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, paths);
        QCOMPARE(CommandLinePaths::fromArguments(arguments, QStringLiteral("/home/ann")), paths);
    }

    // Given at start-up, the files wait for Home, then are imported one after another.
    void commandLineFilesAreImportedAndPlayedOnceHomeIsShown() {
        ImportFixture& f = *_fixture;
        const QString first = userFile(QStringLiteral("First.mp4"));
        const QString second = userFile(QStringLiteral("Second.mkv"));
        ExternalFiles::instance().open(CommandLinePaths::fromArguments(
            {QStringLiteral("velo"), first, QUrl::fromLocalFile(second).toString()},
            QStringLiteral("/")));
        QTest::qWait(200);
        QVERIFY(f.pushed.isEmpty());

        ExternalFiles::instance().start();
        QTRY_COMPARE_WITH_TIMEOUT(f.pushed.size(), 2, 30000);
        QCOMPARE(f.pushed[0].title, QStringLiteral("First"));
        QCOMPARE(f.pushed[0].path, f.home.appFolder() + "/First.mp4");
        QCOMPARE(f.pushed[1].path, f.home.appFolder() + "/Second.mkv");
        // Each player leaves only for the next one, once its file is in.
        QCOMPARE(f.navigation, (QStringList{"pop", "push", "pop", "push"}));
        QVERIFY(awaitTask(VideoHistoryDatabaseHelper::instance().getVideoByPath(f.home.appFolder() +
                                                                                "/Second.mkv")));
    }

    void aHandedOverFileThatCannotBeImportedLeavesThePlayerOpen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QString>("message");
        QTest::newRow("broken video")
            << "broken.mp4" << false << "An error occurred while processing the video.";
        QTest::newRow("pipe") << "some.mp4" << true << "Only regular files can be imported.";
        QTest::newRow("not a media file")
            << "notes.txt" << false << "Unsupported media format selected.";
    }

    // A video plays when a later start hands over a file that cannot be imported: the video
    // plays on and a message says why.
    void aHandedOverFileThatCannotBeImportedLeavesThePlayerOpen() {
        QFETCH(QString, name);
        QFETCH(bool, pipe);
        QFETCH(QString, message);
        ImportFixture& f = *_fixture;
        const QString path = f.home.path() + QStringLiteral("/Films/") + name;
        if (pipe) {
            QDir().mkpath(QFileInfo(path).path());
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            ImportFixture::writeFile(path, "no media in here");
        }
        QSignalSpy finished(&MediaImport::instance(), &MediaImport::importFinished);

        ExternalFiles::instance().start();
        ExternalFiles::instance().openHandedOver({path});
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(f.messages, QStringList{message});
        QCOMPARE(f.navigation, QStringList());
    }

    void droppedFilesGoThroughTheImportFlow_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("played");
        QTest::addColumn<QString>("message");
        QTest::newRow("video") << "Dropped.mp4" << true << "";
        QTest::newRow("not a media file")
            << "notes.txt" << false << "Unsupported media format selected.";
    }

    void droppedFilesGoThroughTheImportFlow() {
        QFETCH(QString, name);
        QFETCH(bool, played);
        QFETCH(QString, message);
        ImportFixture& f = *_fixture;
        QQmlEngine engine;
        QmlModule::prepare(engine);
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import Velo
Window {
    width: 400; height: 300; visible: true
    ExternalFilesHost { ready: true }
})",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));

        drop(*window, {QUrl::fromLocalFile(userFile(name))});
        if (played) {
            QTRY_COMPARE_WITH_TIMEOUT(f.pushed.size(), 1, 30000);
            QCOMPARE(f.pushed[0].path, f.home.appFolder() + "/" + name);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(f.messages, QStringList{message}, 10000);
            QVERIFY(f.pushed.isEmpty());
        }
    }
};

QTEST_MAIN(TestExternalFiles)
#include "test_external_files.moc"
