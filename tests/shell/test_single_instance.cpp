// One window per user: a later start hands its files to the running one over a local socket.
#include "shell/SingleInstance.h"
#include "support/TempHome.h"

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
