/*
 * Checks folder creation and video file verification by running DirectoryHelper against a
 * temporary home and comparing the result, the state on disk and the printed lines. A test builds
 * the home, adds the files it needs, starts the capture, then waits for the task with awaitTask.
 * Captured lines are read after the task has ended. Home and capture are locals, so tests share no
 * state.
 */
#include "AppError.h"
#include "DirectoryHelper.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Matches case-sensitively and keeps the order, which lets a test count messages whose tail is not
// fixed.
QStringList linesStartingWith(const QStringList& lines, const QString& prefix) {
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            found << line;
    }
    return found;
}

// Empty bytes still leave a file of length zero, and the destructor flushes and closes the file
// before the caller goes on. A failed QVERIFY returns from this helper alone: the test is marked
// as failed but carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestDirectoryHelper : public QObject {
    Q_OBJECT

private slots:
    void createsTheApplicationFolderOnceThenFindsIt() {
        TempHome home;
        StdoutCapture capture;
        QCOMPARE(awaitTask(DirectoryHelper::getKorvaneDirectory()), home.appFolder());
        QVERIFY(QFileInfo(home.appFolder()).isDir());
        QCOMPARE(awaitTask(DirectoryHelper::getKorvaneDirectory()), home.appFolder());
        // Comparing the whole list also proves that neither call printed anything else.
        QCOMPARE(capture.lines(),
                 (QStringList{"Korvane directory created at: " + home.appFolder(),
                              "Korvane directory already exists at: " + home.appFolder()}));
    }

    void createsBothFoldersForCaptionsInOneCall() {
        TempHome home;
        StdoutCapture capture;
        const QString captions = home.appFolder() + "/Captions";
        QCOMPARE(awaitTask(DirectoryHelper::getCaptionsDirectory()), captions);
        QVERIFY(QFileInfo(captions).isDir());
        // The parent has to exist before Captions can, so its line must come first.
        QCOMPARE(capture.lines(), (QStringList{"Korvane directory created at: " + home.appFolder(),
                                               "Captions directory created at: " + captions}));
    }

    void reportsAFolderThatCannotBeCreated() {
        TempHome home;
        // Documents is a file, so nothing can be created below it.
        QVERIFY(QDir(home.documents()).removeRecursively());
        writeFile(home.documents(), "not a folder");
        StdoutCapture capture;
        // The parent folder fails and is logged, then Captions fails because of it, is logged too,
        // and its AppError comes out of awaitTask.
        try {
            awaitTask(DirectoryHelper::getCaptionsDirectory());
            QFAIL("no error");
        } catch (const AppError& error) {
            QCOMPARE(error.text(),
                     QStringLiteral("Exception: Failed to create or access Captions directory"));
        }
        const QStringList lines = capture.lines();
        QCOMPARE(linesStartingWith(lines, "Error creating Korvane directory: Exception: ").size(),
                 1);
        QCOMPARE(linesStartingWith(lines, "Error creating Captions directory: Exception: Failed "
                                          "to create or access Korvane directory"),
                 QStringList{"Error creating Captions directory: Exception: Failed to create or "
                             "access Korvane directory"});
        // One trace for the parent and one for Captions.
        QCOMPARE(linesStartingWith(lines, "StackTrace: ").size(), 2);
        QVERIFY(QFileInfo(home.documents()).isFile());
    }

    // An empty loggedPath marks rows that must end in an error with a stack trace. The other rows
    // must print exactly the path given here, below the home.
    void verifiesVideoFiles_data() {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("loggedPath");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("logPrefix");
        QTest::newRow("readable") << "media/clip.mp4"
                                  << "media/clip.mp4" << true << "Video file verified at path: ";
        // The double slash and the single dot drop out and sub/.. cancels, which leaves
        // media/clip.mp4.
        QTest::newRow("unclean path")
            << "media//./sub/../clip.mp4"
            << "media/clip.mp4" << true << "Video file verified at path: ";
        QTest::newRow("missing") << "media/gone.mp4"
                                 << "media/gone.mp4" << false << "Video file not found at path: ";
        QTest::newRow("empty") << "media/empty.mp4"
                               << "" << false << "Error verifying video file: ";
        QTest::newRow("folder") << "media/sub"
                                << "" << false << "Error verifying video file: ";
#ifdef Q_OS_UNIX
        // Opening a pipe with no writer would wait for good.
        QTest::newRow("pipe") << "media/pipe.mp4"
                              << "" << false << "Error verifying video file: ";
#endif
    }
    void verifiesVideoFiles() {
        QFETCH(QString, relativePath);
        QFETCH(QString, loggedPath);
        QFETCH(bool, verified);
        QFETCH(QString, logPrefix);
        TempHome home;
        const QDir root(home.path());
        QVERIFY(root.mkpath("media/sub"));
        // The length is needed because the data starts with a zero byte: 2 bytes plus the 5 of
        // "video" make 7. Without it the text would end at once and the file would be empty, like
        // the one in the "empty" row.
        writeFile(root.filePath("media/clip.mp4"), QByteArray("\x00\x01video", 7));
        writeFile(root.filePath("media/empty.mp4"), {});
#ifdef Q_OS_UNIX
        QCOMPARE(mkfifo(QFile::encodeName(root.filePath("media/pipe.mp4")).constData(), 0600), 0);
#endif
        StdoutCapture capture;
        QCOMPARE(awaitTask(DirectoryHelper::verifyVideoFile(home.path() + "/" + relativePath)),
                 verified);
        const QStringList lines = capture.lines();
        // Guards the calls to first() below, which need a list with at least one line.
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.first().startsWith(logPrefix), qPrintable(lines.first()));
        if (!loggedPath.isEmpty())
            QCOMPARE(lines.first(), logPrefix + root.filePath(loggedPath));
        else
            QCOMPARE(linesStartingWith(lines, "Stack trace: ").size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDirectoryHelper)
#include "test_directory_helper.moc"
