// One window per user: a later start hands its files to the running one over a local socket.
#include "SingleInstance.h"
#include "player/MediaClips.h"
#include "support/TempHome.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void aLaterStartHandsItsFilesToTheRunningOne() {
        TempHome home;
        SingleInstance running;
        QVERIFY(!SingleInstance().handOver({QStringLiteral("/nobody/listens.mp4")}));
        QVERIFY(running.listen());
        QSignalSpy received(&running, &SingleInstance::filesReceived);

        const QStringList files{QStringLiteral("/media/a clip.mp4"),
                                QStringLiteral("/media/\u00e9t\u00e9/b.mkv")};
        QVERIFY(SingleInstance().handOver(files));
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toStringList(), files);

        QVERIFY(SingleInstance().handOver({}));
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received.last().first().toStringList(), QStringList());
    }

    // Two real starts of the program: the second names a file relative to its working folder,
    // hands it over and ends; the running window imports it.
    void aSecondStartHandsItsFileToTheRunningProgram() {
        TempHome home;
        MediaClips clips;
        const QString films = home.path() + QStringLiteral("/Films");
        QDir().mkpath(films);
        QVERIFY(QFile::copy(clips.clip(2), films + QStringLiteral("/Beach.mp4")));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("VELO_LANGUAGES_BASE_URL"),
                           QStringLiteral("http://127.0.0.1:9"));
        QProcess running;
        running.setProcessEnvironment(environment);
        running.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        running.start(QStringLiteral(VELO_BINARY), {});
        QVERIFY(running.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(SingleInstance::defaultName()), 30000);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.setWorkingDirectory(films);
        second.start(QStringLiteral(VELO_BINARY), {QStringLiteral("Beach.mp4")});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);

        QString output;
        QTRY_VERIFY_WITH_TIMEOUT(
            (output += QString::fromUtf8(running.readAllStandardOutput()),
             output.contains(QStringLiteral("Media data to be saved: {title: Beach, "))),
            30000);
        running.terminate();
        QVERIFY(running.waitForFinished(10000));
    }

    void eachUserHasASocketOfItsOwn() {
        QString first;
        {
            TempHome home;
            first = SingleInstance::defaultName();
        }
        TempHome other;
        QVERIFY(SingleInstance::defaultName() != first);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
