#include "AppError.h"
#include "EntrySubtitleFiles.h"
#include "ImportFixture.h"
#include "SubtitleFileReader.h"
#include "VideoBloc.h"
#include "VideoHelper.h"
#include "player/MediaClips.h"
#include "player/PlayerTestSupport.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"

#include <QtTest>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

void importPicked(const QString& path) {
    VideoHelper helper([path]() -> QCoro::Task<std::optional<QString>> { co_return path; });
    awaitTask(helper.pickAndSaveMedia(false));
}

std::optional<HistoryRecord> rowAt(const QString& path) {
    return awaitTask(VideoHistoryDatabaseHelper::instance().getVideoByPath(path));
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray srt(const char* text) {
    return QByteArray("1\n00:00:01,000 --> 00:00:02,000\n") + text + "\n";
}

QByteArray vtt(const char* text) {
    return QByteArray("WEBVTT\n\n00:00:01.000 --> 00:00:02.000\n") + text + "\n";
}

QByteArray ass(const char* text) {
    return QByteArray("[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,") + text + "\n";
}

// The file's permission bits, written as in `ls -l` ("rw-r-----"), so a mismatch reads plainly.
QString modeOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("(none)");
    QString mode;
    for (int bit = 8; bit >= 0; --bit)
        mode += (status.st_mode & (1u << bit)) ? QLatin1Char("xwr"[bit % 3]) : QLatin1Char('-');
    return mode;
}

QString writeFileWithMode(const QString& path, const QByteArray& content, mode_t mode) {
    ImportFixture::writeFile(path, content);
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

// "name [tag]" for each file, so a listing compares in one line.
QStringList described(const QList<EntrySubtitleFiles::File>& files) {
    QStringList lines;
    for (const EntrySubtitleFiles::File& file : files)
        lines << QFileInfo(file.path).fileName() + " [" + file.languageTag + "]";
    return lines;
}

} // namespace

class TestImportSubtitles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Timing::setScale(1000);
        registerHeadlessBackend();
        // The modes the tests expect of new files are those of the usual umask.
        ::umask(022);
    }

    void init() {
        QTRY_VERIFY(!SnackBarHelper::instance().showing());
        _fixture = std::make_unique<ImportFixture>();
    }

    void cleanup() { _fixture.reset(); }

    void languageTags_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("in");
        const QString none = "(none)";
        QTest::newRow("no tag") << "film.srt"
                                << ""
                                << "";
        QTest::newRow("two letters") << "film.en.srt"
                                     << "en"
                                     << "en";
        QTest::newRow("three letters, upper-case extension") << "film.eng.VTT"
                                                             << "eng"
                                                             << "eng";
        QTest::newRow("region") << "film.pt-BR.ass"
                                << "pt-BR"
                                << "pt-BR";
        QTest::newRow("script") << "film.zh-Hans.ssa"
                                << "zh-Hans"
                                << "zh-Hans";
        QTest::newRow("not a language") << "film.part2.srt" << none << "";
        QTest::newRow("no language has this code") << "film.xq.srt" << none << "";
        QTest::newRow("another stem") << "filmx.en.srt" << none << "en";
        QTest::newRow("not subtitles") << "film.en.txt" << none << "";
        QTest::newRow("a tag deeper in") << "film.en.forced.srt" << none << "";
    }
    void languageTags() {
        QFETCH(QString, fileName);
        QFETCH(QString, after);
        QFETCH(QString, in);
        QCOMPARE(EntrySubtitleFiles::languageTagAfter(fileName, "film").value_or("(none)"), after);
        QCOMPARE(EntrySubtitleFiles::languageTagIn(fileName), in);
    }

    void everyKeptExtensionHasAReader() {
        for (const QString& extension : EntrySubtitleFiles::extensions())
            QVERIFY2(SubtitleFileReader::kindFromFileName("a." + extension), qPrintable(extension));
    }

    void addingRefusesWhatItCannotKeep() {
        ImportFixture& f = *_fixture;
        const QString media = f.home.appFolder() + "/film.mkv";
        const auto errorOf = [&](const QString& source) {
            try {
                EntrySubtitleFiles::add(media, source, QString());
            } catch (const AppError& error) {
                return error.message();
            }
            return QString();
        };
        const QString notes = ImportFixture::writeFile(f.home.path() + "/notes.txt", "x");
        QCOMPARE(errorOf(notes),
                 QString("Not a subtitle file (.srt, .vtt, .ass, .ssa): notes.txt"));
        QCOMPARE(errorOf(f.home.path() + "/gone.srt"),
                 "Not a regular file: " + f.home.path() + "/gone.srt");
        const QString pipe = f.home.path() + "/pipe.srt";
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QCOMPARE(errorOf(pipe), "Not a regular file: " + pipe);
        QFile huge(f.home.path() + "/huge.srt");
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(EntrySubtitleFiles::maxFileBytes + 1));
        QCOMPARE(errorOf(huge.fileName()), "The file is too large: " + huge.fileName());
        QVERIFY(EntrySubtitleFiles::list(media).isEmpty());
    }

    void subtitlesBesideTheVideoComeInUnderItsLibraryName() {
        ImportFixture& f = *_fixture;
        // The library holds another "film.mkv": the import's copy is "film (2).mkv".
        ImportFixture::writeFile(f.home.appFolder() + "/film.mkv", "another film");
        const QString folder = f.home.path() + "/Films/";
        const QString picked = filmIn(folder);
        const QMap<QString, QByteArray> sidecars{{"film.srt", srt("Plain")},
                                                 {"film.en.srt", srt("English")},
                                                 {"film.eng.vtt", vtt("English")},
                                                 {"film.pt-BR.ass", ass("Brazilian")},
                                                 {"film.ssa", ass("Plain")}};
        for (auto sidecar = sidecars.begin(); sidecar != sidecars.end(); ++sidecar)
            ImportFixture::writeFile(folder + sidecar.key(), sidecar.value());
        for (const char* unrelated : {"film.part2.srt", "filmx.srt", "other.en.srt", "film.en.txt"})
            ImportFixture::writeFile(folder + unrelated, "unrelated");
        // A file of that name already in Subtitles, which the import did not write.
        const QString foreign = f.home.appFolder() + "/Subtitles/film (2).mkv.en.srt";
        ImportFixture::writeFile(foreign, "not the import's");

        StdoutCapture capture;
        importPicked(picked);
        const QString copy = f.home.appFolder() + "/film (2).mkv";
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(copy).has_value(), 30000);
        QCOMPARE(f.messages, QStringList());

        const QList<EntrySubtitleFiles::File> stored = EntrySubtitleFiles::list(copy);
        QCOMPARE(described(stored),
                 (QStringList{"film (2).mkv.en (2).srt [en]", "film (2).mkv.en.srt [en]",
                              "film (2).mkv.eng.vtt [eng]", "film (2).mkv.pt-BR.ass [pt-BR]",
                              "film (2).mkv.srt []", "film (2).mkv.ssa []"}));
        QCOMPARE(contentOf(foreign), QByteArray("not the import's"));
        QCOMPARE(contentOf(stored[0].path), sidecars["film.en.srt"]);
        QCOMPARE(contentOf(stored[2].path), sidecars["film.eng.vtt"]);
        QCOMPARE(contentOf(stored[4].path), sidecars["film.srt"]);
        QCOMPARE(capture.text().count("Subtitle file stored at: "), 5);
        QVERIFY(EntrySubtitleFiles::list(f.home.appFolder() + "/film.mkv").isEmpty());
    }

    // Whatever lies beside a video came with it: links to the user's private files or to the
    // kernel's, a huge sparse file, a file of the right name without subtitles. Only subtitles are
    // kept, never readable by more than their source, and nothing else stays behind.
    void onlySubtitlesBesideTheVideoAreKept() {
        ImportFixture& f = *_fixture;
        const QString folder = f.home.path() + "/Films/";
        const QString picked = filmIn(folder);
        const QString privateKey = writeFileWithMode(
            f.home.path() + "/.ssh/id_rsa", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3Blbn\n", 0600);
        QVERIFY(QFile::link(privateKey, folder + "film.srt"));
        QVERIFY(QFile::link("/proc/self/environ", folder + "film.es.vtt"));
        const QString pipe = f.home.path() + "/pipe.srt";
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        QVERIFY(QFile::link(pipe, folder + "film.fr.srt"));
        QFile sparse(folder + "film.it.ass");
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        QVERIFY(sparse.resize(EntrySubtitleFiles::maxFileBytes + 1));
        sparse.close();
        writeFileWithMode(folder + "film.de.srt", "no subtitles at all\n", 0644);
        const QString shared =
            writeFileWithMode(f.home.path() + "/Subs/english.srt", srt("English"), 0640);
        QVERIFY(QFile::link(shared, folder + "film.en.srt"));
        writeFileWithMode(folder + "film.pt.srt", srt("Portuguese"), 0600);
        writeFileWithMode(folder + "film.hu.srt", srt("Hungarian"), 0644);
        // Kept by an earlier version readable by everyone, though its source is private.
        const QString keptBefore = writeFileWithMode(
            f.home.appFolder() + "/Subtitles/film.mkv.pt.srt", srt("Portuguese"), 0644);

        StdoutCapture capture;
        importPicked(picked);
        const QString copy = f.home.appFolder() + "/film.mkv";
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(copy).has_value(), 30000);

        const QList<EntrySubtitleFiles::File> stored = EntrySubtitleFiles::list(copy);
        QCOMPARE(described(stored), (QStringList{"film.mkv.en.srt [en]", "film.mkv.hu.srt [hu]",
                                                 "film.mkv.pt.srt [pt]"}));
        QCOMPARE(QDir(f.home.appFolder() + "/Subtitles").entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"film.mkv.en.srt", "film.mkv.hu.srt", "film.mkv.pt.srt"}));
        QCOMPARE(contentOf(stored[0].path), srt("English"));
        QCOMPARE(modeOf(stored[0].path), QString("rw-r-----"));
        QCOMPARE(modeOf(stored[1].path), QString("rw-r--r--"));
        QCOMPARE(stored[2].path, keptBefore);
        QCOMPARE(modeOf(keptBefore), QString("rw-------"));
        QCOMPARE(f.messages,
                 QStringList{"Some subtitle files beside the video could not be copied."});
        const QString log = capture.text();
        QVERIFY2(log.contains("Error storing subtitle file " + folder +
                              "film.it.ass: Exception: The file is too large: " + folder +
                              "film.it.ass"),
                 qPrintable(log));
        for (const char* name : {"film.srt", "film.es.vtt", "film.de.srt"})
            QVERIFY2(log.contains("Subtitle file left out: " + folder + name + ": "), name);
    }

    void aSidecarWithoutSubtitlesIsLeftOutAndSaidSo() {
        ImportFixture& f = *_fixture;
        const QString folder = f.home.path() + "/Films/";
        const QString picked = filmIn(folder);
        ImportFixture::writeFile(folder + "film.en.srt", srt("English"));
        ImportFixture::writeFile(folder + "film.srt", "not subtitles\n");
        importPicked(picked);
        const QString copy = f.home.appFolder() + "/film.mkv";
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(copy).has_value(), 30000);
        QCOMPARE(described(EntrySubtitleFiles::list(copy)), QStringList{"film.mkv.en.srt [en]"});
        QCOMPARE(f.messages, QStringList{"Some subtitle files beside the video hold no subtitles "
                                         "and were left out."});
        QCOMPARE(f.pushed.size(), 1);
    }

    void importingAgainReusesTheCopiesAndKeepsChangedOnes() {
        ImportFixture& f = *_fixture;
        const QString folder = f.home.path() + "/Films/";
        const QString picked = filmIn(folder);
        ImportFixture::writeFile(folder + "film.en.srt", srt("First"));
        const QString copy = f.home.appFolder() + "/film.mkv";
        importPicked(picked);
        importPicked(picked);
        QCOMPARE(described(EntrySubtitleFiles::list(copy)), QStringList{"film.mkv.en.srt [en]"});

        ImportFixture::writeFile(folder + "film.en.srt", srt("Corrected"));
        importPicked(picked);
        const QList<EntrySubtitleFiles::File> stored = EntrySubtitleFiles::list(copy);
        QCOMPARE(described(stored),
                 (QStringList{"film.mkv.en (2).srt [en]", "film.mkv.en.srt [en]"}));
        QCOMPARE(contentOf(stored[0].path), srt("Corrected"));
        QCOMPARE(contentOf(stored[1].path), srt("First"));
        QCOMPARE(f.pushed.size(), 3);
    }

    void aSubtitleFileThatCannotBeCopiedIsReported() {
        ImportFixture& f = *_fixture;
        const QString folder = f.home.path() + "/Films/";
        const QString picked = filmIn(folder);
        ImportFixture::writeFile(folder + "film.srt", srt("Kept"));
        // The Subtitles folder's place is taken by a file.
        ImportFixture::writeFile(f.home.appFolder() + "/Subtitles", "not a folder");

        StdoutCapture capture;
        importPicked(picked);
        QTRY_COMPARE(f.messages,
                     QStringList{"Some subtitle files beside the video could not be copied."});
        // The video still comes in.
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(f.home.appFolder() + "/film.mkv").has_value(), 30000);
        QCOMPARE(capture.text().count("Error storing subtitle file "), 1);
        QCOMPARE(f.pushed.size(), 1);
    }

    void deletingTheEntryDeletesItsSubtitleFilesOnly() {
        ImportFixture& f = *_fixture;
        const QString folder = f.home.path() + "/Films/";
        for (const char* name : {"film.mkv", "film.mp4"})
            ImportFixture::writeFile(folder + name, contentOf(_clips.clip(1)));
        ImportFixture::writeFile(folder + "film.en.srt", srt("English"));
        ImportFixture::writeFile(folder + "film.ass", ass("Plain"));
        importPicked(folder + "film.mkv");
        importPicked(folder + "film.mp4");
        const QString mkv = f.home.appFolder() + "/film.mkv";
        const QString mp4 = f.home.appFolder() + "/film.mp4";
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(mp4).has_value(), 30000);
        // Added later from the player ("Open subtitle file...").
        const QString opened =
            ImportFixture::writeFile(f.home.path() + "/Some.Film.fr.srt", srt("Fr"));
        EntrySubtitleFiles::add(mkv, opened, EntrySubtitleFiles::languageTagIn(opened));
        QCOMPARE(described(EntrySubtitleFiles::list(mkv)),
                 (QStringList{"film.mkv.ass []", "film.mkv.en.srt [en]", "film.mkv.fr.srt [fr]"}));
        const QStringList mp4Files = described(EntrySubtitleFiles::list(mp4));
        QCOMPARE(mp4Files.size(), 2);

        StdoutCapture capture;
        VideoBloc::instance().add(DeleteVideo{mkv});
        QTRY_VERIFY_WITH_TIMEOUT(!rowAt(mkv).has_value(), 30000);
        QVERIFY(!QFile::exists(mkv));
        QVERIFY(EntrySubtitleFiles::list(mkv).isEmpty());
        QVERIFY(capture.lines().contains("-------------- subtitle files deleted"));
        QCOMPARE(described(EntrySubtitleFiles::list(mp4)), mp4Files);
        QCOMPARE(QDir(f.home.appFolder() + "/Subtitles").entryList(QDir::Files).size(), 2);
    }

private:
    // A short clip as "film.mkv" in `folder`.
    QString filmIn(const QString& folder) {
        return ImportFixture::writeFile(folder + "film.mkv", contentOf(_clips.clip(1)));
    }

    MediaClips _clips;
    std::unique_ptr<ImportFixture> _fixture;
};

QTEST_MAIN(TestImportSubtitles)
#include "test_import_subtitles.moc"
