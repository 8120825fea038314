/*
 * Saves captions as WebVTT and SubRip and reads the files back in several ways: with the strict
 * WebVTT check below, with the program's own readers and with ffmpeg as an outside judge. One list
 * of awkward captions runs through several tests; some of its entries do not come back, and the
 * others have to return with their texts whole. The last test turns from content to failures:
 * save() reports them by throwing AppError, and an existing file must keep its bytes.
 */
#include "AppError.h"
#include "SrtFormat.h"
#include "SubtitleFileReader.h"
#include "SubtitleFileWriter.h"
#include "WebVttFormat.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct WebVttCheck {
    QString problem; // empty when the text is valid
    int cues = 0;
};

// `first` is the capture group with the hours; the next three hold minutes, seconds and
// milliseconds. For 123:04:05.006 this gives 123 * 60 + 4 = 7384 minutes, 443045 seconds and
// 443045006 ms. The pattern lets two digits such as 75 through, so the upper limit of 59 is
// checked here.
std::optional<qint64> timeOf(const QRegularExpressionMatch& match, int first) {
    const qint64 hours = match.captured(first).toLongLong();
    const qint64 minutes = match.captured(first + 1).toLongLong();
    const qint64 seconds = match.captured(first + 2).toLongLong();
    if (minutes > 59 || seconds > 59)
        return std::nullopt;
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + match.captured(first + 3).toLongLong();
}

// A strict reading of what a WebVTT reader requires of the files we write: the header alone on the
// first line, blocks separated by one empty line, every block a cue whose timing line is exactly
// "HH:MM:SS.mmm --> HH:MM:SS.mmm" with its end after its start, and payload lines that are not
// empty, hold no "-->" and no bare "&" or "<".
WebVttCheck checkWebVtt(const QString& text) {
    static const QRegularExpression timing(
        QStringLiteral("^(\\d{2,}):(\\d{2}):(\\d{2})\\.(\\d{3}) --> "
                       "(\\d{2,}):(\\d{2}):(\\d{2})\\.(\\d{3})$"));
    // The lookahead spares the three escapes amp, lt and gt; another ampersand counts as bare,
    // even in a valid entity such as nbsp.
    static const QRegularExpression bareCharacter(QStringLiteral("<|&(?!(amp|lt|gt);)"));
    if (text.contains(QLatin1Char('\r')))
        return {"carriage return"};
    if (!text.endsWith(QLatin1Char('\n')))
        return {"no line feed at the end"};
    // chopped(1) takes off the one final line feed. An empty line left at the end would stay
    // attached to the last block and fail there as an empty payload line. With no cues only the
    // header block remains and the loop does not run.
    const QStringList blocks = text.chopped(1).split(QStringLiteral("\n\n"));
    if (blocks.first() != QLatin1String("WEBVTT"))
        return {"header block: " + blocks.first()};
    WebVttCheck check;
    for (const QString& block : blocks.mid(1)) {
        const QStringList lines = block.split(QLatin1Char('\n'));
        // WebVTT allows an identifier line above the timing; here the first line of a block must
        // be the timing itself, so a cue with an identifier fails.
        const QRegularExpressionMatch match = timing.match(lines.first());
        if (!match.hasMatch())
            return {"timing line: " + lines.first()};
        const std::optional<qint64> start = timeOf(match, 1);
        const std::optional<qint64> end = timeOf(match, 5);
        if (!start || !end || *end <= *start)
            return {"times: " + lines.first()};
        for (const QString& line : lines.mid(1)) {
            if (line.trimmed().isEmpty() || line.contains(QLatin1String("-->")) ||
                bareCharacter.match(line).hasMatch())
                return {"payload line: " + line};
        }
        ++check.cues;
    }
    return check;
}

GeneratedCaption caption(const QString& start, const QString& end, const QString& text) {
    return GeneratedCaption{start, end, text};
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three of the seven have no usable length: one ends where it starts, one has an end that does not
// parse, one ends before its start. WebVTT output leaves them out. The third text mixes line
// feeds, a line holding just a space, CRLF and a trailing line feed, and has to shrink to three
// lines.
QList<GeneratedCaption> trickyCaptions() {
    return {caption("00:00:01,000", "00:00:02,500", "Plain"),
            caption("00:00:03,000", "00:00:04,000", "Arrow --> inside & <i>tags</i> > end"),
            caption("00:00:05,000", "00:00:06,000", "Empty lines\n\n \nwithin\r\nand CRLF\n"),
            caption("00:00:07,000", "00:00:07,000", "Zero length"),
            caption("00:00:08,000", "00:00:0x,000", "Untimed"),
            caption("00:00:09,000", "00:00:08,000", "Backwards"),
            caption("123:04:05,006", "123:04:06,000", "Past a hundred hours")};
}

} // namespace

class TestSubtitleWriters : public QObject {
    Q_OBJECT

private slots:
    void webVttPassesAStrictReaderAndReadsBack() {
        const QString vtt = WebVttFormat::write(trickyCaptions());
        const WebVttCheck check = checkWebVtt(vtt);
        QVERIFY2(check.problem.isEmpty(), qPrintable(check.problem + "\n" + vtt));
        QCOMPARE(check.cues, 4);
        const QList<CaptionCue> cues = WebVttFormat::read(vtt);
        // Escaping has to undo itself: the file may hold no bare "<" or "-->" in a text, yet the
        // reader returns the text as it was given.
        QCOMPARE(cues, (QList<CaptionCue>{{1000, 2500, "Plain"},
                                          {3000, 4000, "Arrow --> inside & <i>tags</i> > end"},
                                          {5000, 6000, "Empty lines\nwithin\nand CRLF"},
                                          {443045006, 443046000, "Past a hundred hours"}}));
        QCOMPARE(checkWebVtt(WebVttFormat::write({})).cues, 0);
    }

    void ffmpegReadsTheSavedWebVtt() {
        QTemporaryDir dir;
        const QString vtt = dir.filePath("Film captions.vtt");
        SubtitleFileWriter::save(vtt, trickyCaptions());
        QCOMPARE(QString::fromUtf8(contentOf(vtt)), WebVttFormat::write(trickyCaptions()));

        const QString srt = dir.filePath("back.srt");
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-i", vtt, srt});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QVERIFY2(ffmpeg.exitCode() == 0, ffmpeg.readAllStandardError().constData());
        const QList<CaptionCue> back = SrtFormat::read(QString::fromUtf8(contentOf(srt)));
        QCOMPARE(back.size(), 4);
        QCOMPARE(back.first(), (CaptionCue{1000, 2500, "Plain"}));
        QCOMPARE(back.last().startMs, 443045006);
        QCOMPARE(back[2].text, QString("Empty lines\nwithin\nand CRLF"));
    }

    void savesSubRipByItsExtension() {
        QTemporaryDir dir;
        const QString path = dir.filePath("film.SRT");
        const QList<GeneratedCaption> cues{caption("00:00:01,000", "00:00:02,000", "Héllo")};
        SubtitleFileWriter::save(path, {caption("00:00:01,000", "00:00:02,000", "Old")});
        SubtitleFileWriter::save(path, cues);
        QCOMPARE(contentOf(path), SrtFormat::write(cues).toUtf8());
        // Listing hidden files as well shows that neither the first save nor the replacing one
        // leaves a temporary file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"film.SRT"});
    }

    // A reader ends a SubRip cue at an empty line: none may be written inside a text.
    void savedSubRipReadsBackWhole() {
        QTemporaryDir dir;
        const QString path = dir.filePath("film.srt");
        SubtitleFileWriter::save(path, trickyCaptions());
        const SubtitleFileContent content = SubtitleFileReader::readFile(path);
        QVERIFY2(content.ok(), qPrintable(content.error));
        QCOMPARE(content.cues.size(), 5);
        QCOMPARE(content.cues[2], (CaptionCue{5000, 6000, "Empty lines\nwithin\nand CRLF"}));
        QVERIFY(!contentOf(path).contains('\r'));
    }

    void failedSavesAreReportedAndKeepTheOldFile() {
        QTemporaryDir dir;
        const QList<GeneratedCaption> cues{caption("00:00:01,000", "00:00:02,000", "A")};
        const auto errorOf = [&](const QString& path) {
            try {
                SubtitleFileWriter::save(path, cues);
            } catch (const AppError& error) {
                return error.message();
            }
            return QString();
        };
        QCOMPARE(errorOf(dir.filePath("film.ass")),
                 QString("Captions can be saved as .srt or .vtt, not as film.ass"));
        QVERIFY(errorOf(dir.filePath("missing/film.vtt"))
                    .startsWith("Cannot save " + dir.filePath("missing/film.vtt") + ": "));

        // A folder that takes no new file: the save's temporary file cannot be made there.
        const QString locked = dir.filePath("locked");
        const QString kept = locked + "/film.vtt";
        QVERIFY(QDir(dir.path()).mkdir("locked"));
        SubtitleFileWriter::save(kept, {caption("00:00:01,000", "00:00:02,000", "Old")});
        const QByteArray old = contentOf(kept);
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        // Root passes over permission bits, so the folder is also marked immutable where chattr
        // and the file system allow it. If neither stops the save, the test is skipped.
        const bool immutable = QProcess::execute("chattr", {"+i", locked}) == 0;
        const QString error = errorOf(kept);
        // Lift both locks before any check can return, or the temporary folder could not be
        // deleted. The flag goes first, because an immutable folder refuses a change of
        // permissions.
        if (immutable)
            QProcess::execute("chattr", {"-i", locked});
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (error.isEmpty())
            QSKIP("No way to keep new files out of a folder for this user");
        QVERIFY(error.startsWith("Cannot save " + kept + ": "));
        QCOMPARE(contentOf(kept), old);
    }
};

QTEST_GUILESS_MAIN(TestSubtitleWriters)
#include "test_subtitle_writers.moc"
