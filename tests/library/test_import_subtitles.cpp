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
        QVERIFY(EntrySubtitleFiles::list(media).isEmpty());
    }

    void subtitlesBesideTheVideoComeInUnderItsLibraryName() {
        ImportFixture& f = *_fixture;
        // The library holds another "film.mkv": the import's copy is "film (2).mkv".
        ImportFixture::writeFile(f.home.appFolder() + "/film.mkv", "another film");
        const QString folder = f.home.path() + "/Films/";
        const QString picked =
            ImportFixture::writeFile(folder + "film.mkv", contentOf(_clips.clip(1)));
        const QMap<QString, QByteArray> sidecars{{"film.srt", srt("Plain")},
                                                 {"film.en.srt", srt("English")},
                                                 {"film.eng.vtt", "WEBVTT\n"},
                                                 {"film.pt-BR.ass", "[Events]\n"},
                                                 {"film.ssa", "[Events]\n"}};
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

    void importingAgainReusesTheCopiesAndKeepsChangedOnes() {
        ImportFixture& f = *_fixture;
        const QString folder = f.home.path() + "/Films/";
        const QString picked =
            ImportFixture::writeFile(folder + "film.mkv", contentOf(_clips.clip(1)));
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
        const QString picked =
            ImportFixture::writeFile(folder + "film.mkv", contentOf(_clips.clip(1)));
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
        ImportFixture::writeFile(folder + "film.ass", "[Events]\n");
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
    MediaClips _clips;
    std::unique_ptr<ImportFixture> _fixture;
};

QTEST_MAIN(TestImportSubtitles)
#include "test_import_subtitles.moc"
