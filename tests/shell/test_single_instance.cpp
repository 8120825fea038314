// One window per user: a later start hands its files to the running one over a local socket.
#include "HandOverMessage.h"
#include "SingleInstance.h"
#include "player/MediaClips.h"
#include "support/StdoutCapture.h"
#include "support/TempHome.h"

#include <QDataStream>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

namespace {

QProcessEnvironment programEnvironment(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("VELO_LANGUAGES_BASE_URL"),
                       QStringLiteral("http://127.0.0.1:9"));
    return environment;
}

std::unique_ptr<QProcess> startProgram(const QString& home, const QString& folder,
                                       const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(programEnvironment(home));
    process->setWorkingDirectory(folder);
    process->start(QStringLiteral(VELO_BINARY), arguments);
    return process;
}

// Ends a window. On a loaded machine a window playing three clips once took longer than 10 s to
// go after SIGTERM; how many windows start is what these tests judge, so a slow end gets a kill.
bool stopProgram(QProcess& process) {
    process.terminate();
    if (process.waitForFinished(30000))
        return true;
    process.kill();
    return process.waitForFinished(30000);
}

} // namespace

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

    void messagesThatAreNoListOfPathsAreRefused_data() {
        QTest::addColumn<QByteArray>("message");
        const auto written = [](quint32 count, const QByteArray& rest) {
            QByteArray message;
            QDataStream(&message, QIODevice::WriteOnly) << count;
            return message + rest;
        };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("count cut short") << QByteArray("\0\0", 2);
        QTest::newRow("billions of paths in a few bytes")
            << written(0xfffffff0, QByteArray(8, '\0'));
        QTest::newRow("path cut short") << written(1, QByteArray("\0\0\0\x08\0a", 6));
        QTest::newRow("odd path length") << written(1, QByteArray("\0\0\0\x03\0a\0", 7));
    }
    // A message comes from another process of the user; a broken one costs nothing.
    void messagesThatAreNoListOfPathsAreRefused() {
        QFETCH(QByteArray, message);
        QVERIFY(!HandOverMessage::decode(message).has_value());
        const QStringList paths{QStringLiteral("/a.mp4"), QString(), QStringLiteral("\u00e9")};
        QCOMPARE(HandOverMessage::decode(HandOverMessage::encode(paths)).value_or(QStringList()),
                 paths);
    }

    // Any local program of the user can connect: one that sends without end is dropped once it
    // has sent more than a message can hold, not read whole.
    void aStreamLongerThanAnyMessageIsDroppedUnread() {
        TempHome home;
        SingleInstance running;
        QVERIFY(running.listen());
        QSignalSpy received(&running, &SingleInstance::filesReceived);
        StdoutCapture capture;

        QLocalSocket sender;
        sender.connectToServer(SingleInstance::defaultName());
        QVERIFY(sender.waitForConnected());
        qint64 delivered = 0;
        connect(&sender, &QLocalSocket::bytesWritten, this,
                [&delivered](qint64 bytes) { delivered += bytes; });
        const qint64 sent = 4 * HandOverMessage::maxBytes;
        sender.write(QByteArray(sent, 'x'));
        sender.disconnectFromServer();
        QTRY_COMPARE_WITH_TIMEOUT(sender.state(), QLocalSocket::UnconnectedState, 30000);

        QVERIFY2(delivered < 2 * HandOverMessage::maxBytes, qPrintable(QString::number(delivered)));
        QVERIFY(
            capture.lines().contains("A later start sent more than a message can hold; dropped"));
        QCOMPARE(received.size(), 0);
        // The window still takes the files of the next start.
        QVERIFY(SingleInstance().handOver({QStringLiteral("/media/a.mp4")}));
        QTRY_COMPARE(received.size(), 1);
    }

    // Files that do not fit into one message are not handed over in part: the start says so.
    void filesBeyondOneMessageAreNotHandedOver() {
        TempHome home;
        SingleInstance running;
        QCOMPARE(running.start({}), SingleInstance::Start::Run);
        // Each path takes its length's four bytes and two bytes a character.
        const QString path = QStringLiteral("/media/") + QString(250, 'x') + QStringLiteral(".mp4");
        const QStringList paths(HandOverMessage::maxBytes / (4 + 2 * path.size()) + 1, path);
        QVERIFY(HandOverMessage::encode(paths).size() > HandOverMessage::maxBytes);
        QVERIFY(!HandOverMessage::decode(HandOverMessage::encode(paths)));
        QVERIFY(!SingleInstance().handOver(paths));
        QCOMPARE(SingleInstance().start(paths), SingleInstance::Start::TooManyFiles);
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
        QVERIFY(stopProgram(running));
    }

    // Starts at the same moment make one window, which opens the file of every start.
    void startsAtTheSameMomentMakeOneWindow() {
        TempHome home;
        MediaClips clips;
        const QString films = home.path() + QStringLiteral("/Films");
        QDir().mkpath(films);
        const QStringList titles{QStringLiteral("Anna"), QStringLiteral("Bela"),
                                 QStringLiteral("Cili")};
        std::vector<std::unique_ptr<QProcess>> starts;
        for (const QString& title : titles)
            QVERIFY(QFile::copy(clips.clip(2), films + QLatin1Char('/') + title + ".mp4"));
        for (const QString& title : titles)
            starts.push_back(startProgram(home.path(), films, {title + ".mp4"}));

        const auto ended = [&starts] {
            return std::count_if(starts.begin(), starts.end(), [](const auto& process) {
                return process->state() == QProcess::NotRunning;
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(ended() == 2, 60000);
        QProcess* window = nullptr;
        for (const auto& process : starts) {
            if (process->state() != QProcess::NotRunning) {
                window = process.get();
                continue;
            }
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }
        QVERIFY(window);

        QString output;
        const auto importedAll = [&] {
            output += QString::fromUtf8(window->readAllStandardOutput());
            return std::all_of(titles.begin(), titles.end(), [&output](const QString& title) {
                return output.contains("Media data to be saved: {title: " + title + ", ");
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(importedAll(), 60000);
        QCOMPARE(ended(), 2);
        QVERIFY(stopProgram(*window));
    }

    // A window that does not answer (stopped) keeps its socket, and a later start with more
    // files than the socket buffers holds opens no second window.
    void aStoppedWindowIsNotJoinedByASecondOne() {
        TempHome home;
        const auto running = startProgram(home.path(), home.path(), {});
        QVERIFY(running->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(SingleInstance::defaultName()), 30000);
        QCOMPARE(::kill(pid_t(running->processId()), SIGSTOP), 0);

        QStringList paths;
        for (int i = 0; i < 1500; ++i)
            paths << QStringLiteral("/media/%1/%2.mp4").arg(QString(240, 'x')).arg(i);
        const auto second = startProgram(home.path(), home.path(), paths);
        const bool secondEnded = second->waitForFinished(60000);
        const QString complaint = QString::fromUtf8(second->readAllStandardError());
        QVERIFY(QFile::exists(SingleInstance::defaultName()));
        ::kill(pid_t(running->processId()), SIGCONT);
        if (!secondEnded)
            second->kill();
        QVERIFY(stopProgram(*running));

        QVERIFY2(secondEnded, "a second window started");
        QCOMPARE(second->exitCode(), 1);
        QVERIFY2(complaint.contains("Velo is already running but does not answer"),
                 qPrintable(complaint));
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
