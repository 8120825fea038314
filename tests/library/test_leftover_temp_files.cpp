/*
 * Fills a temporary folder with staged-looking entries and near-miss names, takes a timestamp,
 * stages two more entries and then calls LeftoverTempFiles::removeIn with that timestamp. Both
 * sides are checked: three entries reported as removed, and a folder listing equal to the kept
 * names plus the two late ones.
 */
#include "LeftoverTempFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Staged leftovers of an earlier run go; everything else, and what this run stages, stays.
class TestLeftoverTempFiles : public QObject {
    Q_OBJECT

    static void touch(const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

private slots:
    void removesOnlyEarlierStagedEntries() {
        QTemporaryDir folder;
        QDir dir(folder.path());
        QVERIFY(dir.mkpath("caption_job_Ab12Cd"));
        touch(dir.filePath("caption_job_Ab12Cd/temp_audio.mp3"));
        touch(dir.filePath(".download-Qx81Zz"));
        touch(dir.filePath(".import-a1b2c3"));
        // Near misses: "caption_jobs.txt" has no underscore after "job", "clip.download-1" has its
        // marker mid-name, "import-a1b2c3" lacks the dot and ".downloads" lacks the hyphen.
        const QStringList kept{"Sine clip.mp4", "caption_jobs.txt", "clip.download-1",
                               "import-a1b2c3", ".downloads",       "Captions"};
        for (const QString& name : kept) {
            if (name == "Captions")
                QVERIFY(dir.mkpath(name));
            else
                touch(dir.filePath(name));
        }
        touch(dir.filePath("Captions/.import-inside"));
        QTest::qWait(50);
        // Waiting on both sides keeps coarse file times from landing on the wrong side of this
        // moment.
        const QDateTime startedAt = QDateTime::currentDateTime();
        QTest::qWait(50);
        // Staged by this run: in use.
        QVERIFY(dir.mkpath("caption_job_New123"));
        touch(dir.filePath(".download-New123"));

        const QStringList removed = LeftoverTempFiles::removeIn(folder.path(), startedAt);
        QCOMPARE(removed.size(), 3);
        // Without QDir::Hidden, dot files would be missing from the listing on Unix.
        const QStringList left =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        QStringList expected = kept;
        expected << "caption_job_New123"
                 << ".download-New123";
        expected.sort();
        QStringList sortedLeft = left;
        sortedLeft.sort();
        QCOMPARE(sortedLeft, expected);
        QVERIFY(QFile::exists(dir.filePath("Captions/.import-inside")));
    }
};

QTEST_GUILESS_MAIN(TestLeftoverTempFiles)
#include "test_leftover_temp_files.moc"
