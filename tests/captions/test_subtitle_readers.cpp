/*
 * Feeds subtitle files as byte arrays to the reader and compares the cues that come out with a
 * short text form of them. Tables for SubRip, WebVTT and SubStation Alpha share one comparison
 * function, and each row shows one peculiarity of the format. Further tests cover how the text
 * encoding is found, how the file extension selects the format and which message each kind of
 * failure gives. Only the tests that go through readFile touch the disk, each in a temporary
 * folder that is deleted when it goes out of scope.
 */
#include "SubtitleFileReader.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A cue as "start end text", lines joined with "|", so a table states a file's cues in one line.
QStringList described(const QList<CaptionCue>& cues) {
    // A cue from 1000 to 2500 ms with the text "Hello", line feed, "world" becomes "1000 2500
    // Hello|world".
    QStringList lines;
    for (const CaptionCue& cue : cues)
        lines << QStringLiteral("%1 %2 ").arg(cue.startMs).arg(cue.endMs) +
                     QString(cue.text).replace(QLatin1Char('\n'), QLatin1Char('|'));
    return lines;
}

// The column names and types must match the QFETCH lines in compareRead, which look them up by
// name when the test runs.
void addCaseColumns() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("cues");
}

// Reads the current data row of the test function that calls it. The error is checked first, so a
// failed read prints its message and not just a differing list. The whole list is compared, so
// extra, missing or reordered cues fail as well.
void compareRead(SubtitleFileKind kind) {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, cues);
    const SubtitleFileContent content = SubtitleFileReader::read(file, kind);
    QVERIFY2(content.ok(), qPrintable(content.error));
    QCOMPARE(described(content.cues), cues);
}

// Ends right after the [Events] line, so that a row can add the usual Format line from assFormat
// or one with another column order.
const QByteArray assHeader = "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\n"
                             "Format: Name, Fontname, Fontsize, PrimaryColour\r\n"
                             "Style: Default,Arial,20,&H00FFFFFF\r\n\r\n[Events]\r\n";
const QByteArray assFormat =
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";

// A failed or short write stops the whole program, since the checks after it would mean nothing.
// The file is closed when the function returns, so all bytes are written before the caller uses
// the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestSubtitleReaders : public QObject {
    Q_OBJECT

private slots:
    void subRip_data() {
        addCaseColumns();
        QTest::newRow("numbered cues") << QByteArray("1\n00:00:01,000 --> 00:00:02,500\nHello\n"
                                                     "world\n\n2\n00:00:03,000 --> 00:00:04,000\n"
                                                     "Bye\n\n")
                                       << QStringList{"1000 2500 Hello|world", "3000 4000 Bye"};
        QTest::newRow("CRLF, no final empty line")
            << QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n\r\n2\r\n"
                          "00:00:03,000 --> 00:00:04,000\r\nB")
            << QStringList{"1000 2000 A", "3000 4000 B"};
        // The timing line alone starts a cue; the number above it is optional.
        QTest::newRow("numbers missing")
            << QByteArray("00:00:01,000 --> 00:00:02,000\nA\n\n00:00:03,000 --> 00:00:04,000\nB\n")
            << QStringList{"1000 2000 A", "3000 4000 B"};
        // The "2" stands right above a timing line, so it counts as the next cue's number and does
        // not become a second text line of "A".
        QTest::newRow("no empty line before the next number")
            << QByteArray(
                   "1\n00:00:01,000 --> 00:00:02,000\nA\n2\n00:00:03,000 --> 00:00:04,000\nB")
            << QStringList{"1000 2000 A", "3000 4000 B"};
        // 123 hours are 442,800,000 ms, and one second more gives 442801000. The fraction is read
        // as a decimal, so ".5" is 500 ms and not 5.
        QTest::newRow("dots, short fractions, hours past 99")
            << QByteArray("1\n123:00:01.000 --> 123:00:02.5\nLate\n")
            << QStringList{"442801000 442802500 Late"};
        QTest::newRow("coordinates after the timing")
            << QByteArray("1\n00:00:01,000 --> 00:00:02,000 X1:10 X2:20 Y1:1 Y2:2\nA\n")
            << QStringList{"1000 2000 A"};
        // Only what looks like a tag goes: the "<3" stays as text, while the position code in
        // braces is removed.
        QTest::newRow("tags dropped, text kept")
            << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n<i>Hi</i> <font color=\"#fff\">you"
                          "</font> <3\n{\\an8}Top\n")
            << QStringList{"1000 2000 Hi you <3|Top"};
        // The counterpart of the missing empty line above: no timing line follows the "42", so it
        // is text.
        QTest::newRow("a number as the text")
            << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n42\n\n")
            << QStringList{"1000 2000 42"};
        // The first cue has letters in its time and the second ends 1000 ms before it starts. Both
        // are dropped without making the read fail.
        QTest::newRow("broken and backwards cues left out")
            << QByteArray("1\n00:00:xx,000 --> 00:00:02,000\nBad\n\n2\n00:00:05,000 --> "
                          "00:00:04,000\nBackwards\n\n3\n00:00:06,000 --> 00:00:07,000\nGood\n")
            << QStringList{"6000 7000 Good"};
    }
    void subRip() { compareRead(SubtitleFileKind::SubRip); }

    void webVtt_data() {
        addCaseColumns();
        // The header, NOTE, STYLE and REGION blocks, the identifier "intro" and the settings after
        // the end time leave no trace in the cues. The escaped "&lt;me&gt;" must survive as
        // "<me>", so references may only be decoded once the tags are gone. &#233; is the
        // character U+00E9.
        QTest::newRow("header, blocks, identifiers, settings and tags")
            << QByteArray("WEBVTT - A film\nKind: captions\nLanguage: en\n\nNOTE a comment\nover "
                          "two lines\n\nSTYLE\n::cue { color: lime }\n\nREGION\nid:r1 width:40%\n\n"
                          "intro\n00:01.000 --> 00:02.000 align:start position:10% region:r1\n"
                          "<v Roger>Hi</v> <c.yellow.bg_blue>there</c>\n<i>you</i> &amp; "
                          "&lt;me&gt;&nbsp;&#233;\n\nNOTE between cues\n\n"
                          "00:00:03.000 --> 00:00:04.000\n<00:00:03.500><b>Karaoke</b> <lang "
                          "fr>oui</lang>\n")
            << QStringList{QStringLiteral("1000 2000 Hi there|you & <me>\u00A0\u00E9"),
                           "3000 4000 Karaoke oui"};
        QTest::newRow("CRLF, no final empty line, hours past 99")
            << QByteArray("WEBVTT\r\n\r\n1\r\n100:00:00.000 --> 100:00:01.250\r\nA\r\n\r\n"
                          "2\r\n100:00:02.000 --> 100:00:03.000\r\nB")
            << QStringList{"360000000 360001250 A", "360002000 360003000 B"};
        // A reference that the reader does not know or cannot parse is kept letter for letter, and
        // so is a lone ampersand.
        QTest::newRow("unknown references stay")
            << QByteArray("WEBVTT\n\n00:01.000 --> 00:02.000\nR&D &copy; &#xZZ; & more\n")
            << QStringList{"1000 2000 R&D &copy; &#xZZ; & more"};
        QTest::newRow("no header still read")
            << QByteArray("00:01.000 --> 00:02.000\nA\n") << QStringList{"1000 2000 A"};
    }
    void webVtt() { compareRead(SubtitleFileKind::WebVtt); }

    void subStationAlpha_data() {
        addCaseColumns();
        // Start and End come first here, so fixed column positions would read the wrong fields.
        // Text is the last column and takes the rest of the line with its commas. The times have
        // two decimals: 2.50 is 2500 ms.
        QTest::newRow("fields found through the Format line, commas in the text")
            << assHeader +
                   "Format: Start, End, Layer, Style, Name, MarginL, MarginR, MarginV, Effect, "
                   "Text\r\nDialogue: 0:00:01.00,0:00:02.50,0,Default,,0,0,0,,Well, yes, no\r\n"
            << QStringList{"1000 2500 Well, yes, no"};
        // Both \N and \n become line breaks and \h becomes a space, while the blocks in braces
        // vanish without leaving a gap, as in "Topline".
        QTest::newRow("override tags, line breaks and hard spaces")
            << assHeader + assFormat +
                   "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\an8\\pos(10,20)}Top"
                   "{\\i1}line{\\i0}\\Nsecond\\nthird\\hword\r\n"
            << QStringList{"1000 2000 Topline|second|third word"};
        // Drawing commands count as text to a plain parser, so everything between \p1 and \p0 has
        // to go. The second line never leaves drawing mode and gives no cue. Its \pos tag also
        // begins with \p but must not be taken for the drawing switch.
        QTest::newRow("drawings and comments left out")
            << assHeader + assFormat +
                   "Comment: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,A note\r\n"
                   "Dialogue: 0,0:00:01.00,0:00:02.00,Sign,,0,0,0,,{\\p1}m 0 0 l 10 0 10 10{\\p0}"
                   "Exit\r\n"
                   "Dialogue: 0,0:00:01.00,0:00:02.00,Sign,,0,0,0,,{\\pos(1,1)\\p2}m 0 0 l 5 5\r\n"
            << QStringList{"1000 2000 Exit"};
        // The two "First" lines differ only in layer and override tag, so once the tags are
        // removed they are the same cue and one is kept. The file lists "Second" earlier, which
        // shows that the result is sorted by start time.
        QTest::newRow("ordered by start, layered copies kept once")
            << assHeader + assFormat +
                   "Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,Second\r\n"
                   "Dialogue: 1,0:00:01.00,0:00:02.00,Sign,,0,0,0,,First\r\n"
                   "Dialogue: 0,0:00:01.00,0:00:02.00,Sign,,0,0,0,,{\\blur3}First\r\n"
                   "Dialogue: 0,10:00:00.00,10:00:01.00,Default,,0,0,0,,Tenth hour\r\n"
            << QStringList{"1000 2000 First", "5000 6000 Second", "36000000 36001000 Tenth hour"};
        QTest::newRow("SSA with its own layout")
            << QByteArray("[Script Info]\nScriptType: v4.00\n\n[Events]\nFormat: Marked, Start, "
                          "End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\nDialogue: "
                          "Marked=0,0:00:01.00,0:00:02.00,Default,NTP,0000,0000,0000,,Hi, you\n")
            << QStringList{"1000 2000 Hi, you"};
        // Without a Format line the columns are taken in the order that assFormat lists.
        QTest::newRow("no Format line")
            << QByteArray("[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi\n")
            << QStringList{"1000 2000 Hi"};
        QTest::newRow("dialogue outside [Events] ignored")
            << QByteArray("[Script Info]\nDialogue: 0,0:00:09.00,0:00:10.00,D,,0,0,0,,No\n"
                          "[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,D,,0,0,0,,Yes\n")
            << QStringList{"1000 2000 Yes"};
    }
    void subStationAlpha() { compareRead(SubtitleFileKind::SubStationAlpha); }

    void encodings_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("assumed");
        // The accent, the curly quotes and the euro sign lie outside ASCII, so a wrong choice of
        // encoding changes the text.
        const QString text = QStringLiteral("00:00:01,000 --> 00:00:02,000\nCafé “ok” €\n");
        // The encoder returns a lazy result that refers to the encoder, so it is turned into a
        // QByteArray while the temporary still exists.
        const auto encoded = [&](QStringConverter::Encoding encoding) {
            return QByteArray(QStringEncoder(encoding, QStringConverter::Flag::WriteBom)(text));
        };
        QTest::newRow("UTF-8 mark") << encoded(QStringConverter::Utf8) << "UTF-8" << false;
        QTest::newRow("UTF-16LE mark") << encoded(QStringConverter::Utf16LE) << "UTF-16LE" << false;
        QTest::newRow("UTF-16BE mark") << encoded(QStringConverter::Utf16BE) << "UTF-16BE" << false;
        // Bytes that form valid UTF-8 count as recognised even without a mark, so nothing is
        // reported as assumed.
        QTest::newRow("plain UTF-8") << text.toUtf8() << "UTF-8" << false;
        // A lone E9 byte before a line feed is not valid UTF-8, which brings in the fallback. A
        // hex escape runs on over following hex digits, so take care when changing the letter
        // after one.
        QTest::newRow("Windows-1252 assumed")
            << QByteArray("00:00:01,000 --> 00:00:02,000\nCaf\xE9 \x93ok\x94 \x80\n")
            << "windows-1252" << true;
    }
    // Every row holds the same cue; only the bytes, the reported encoding and the assumed flag
    // differ.
    void encodings() {
        QFETCH(QByteArray, file);
        QFETCH(QString, encoding);
        QFETCH(bool, assumed);
        const SubtitleFileContent content =
            SubtitleFileReader::read(file, SubtitleFileKind::SubRip);
        QVERIFY2(content.ok(), qPrintable(content.error));
        QCOMPARE(described(content.cues), QStringList{QStringLiteral("1000 2000 Café “ok” €")});
        QCOMPARE(content.encoding, encoding);
        QCOMPARE(content.encodingAssumed, assumed);
    }

    void undeclaredWebVttAndAssAreDecodedTheSameWay() {
        const QByteArray vtt = "WEBVTT\n\n00:01.000 --> 00:02.000\nGar\xE7on\n";
        const QByteArray ass = "[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,D,,0,0,0,,Gar\xE7on\n";
        for (const auto& [bytes, kind] : {std::pair{vtt, SubtitleFileKind::WebVtt},
                                          std::pair{ass, SubtitleFileKind::SubStationAlpha}}) {
            const SubtitleFileContent content = SubtitleFileReader::read(bytes, kind);
            QCOMPARE(described(content.cues), QStringList{QStringLiteral("1000 2000 Garçon")});
            QVERIFY(content.encodingAssumed);
        }
    }

    // The name "film.en.SRT" shows that only the last part counts and that its case does not
    // matter. All four files must give the same single cue, and the tags in the others would
    // remain if the wrong format were chosen.
    void filesAreReadByTheirExtension() {
        QTemporaryDir dir;
        const QByteArray srt = "1\n00:00:01,000 --> 00:00:02,000\nA\n";
        const QByteArray vtt = "WEBVTT\n\n00:01.000 --> 00:02.000\n<b>A</b>\n";
        const QByteArray ass =
            assHeader + assFormat + "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\b1}A\n";
        for (const auto& [name, bytes] : {std::pair{"film.en.SRT", srt}, std::pair{"film.vtt", vtt},
                                          std::pair{"film.ass", ass}, std::pair{"film.ssa", ass}}) {
            const SubtitleFileContent content =
                SubtitleFileReader::readFile(writeFile(dir, name, bytes));
            QVERIFY2(content.ok(), name);
            QCOMPARE(described(content.cues), QStringList{"1000 2000 A"});
        }
    }

    void failuresAreExplained_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "a.srt" << QByteArray() << "The subtitle file is empty.";
        // A byte order mark followed by blanks and line breaks is treated like a file of zero
        // bytes.
        QTest::newRow("only blanks")
            << "a.vtt" << QByteArray("\xEF\xBB\xBF \r\n\r\n") << "The subtitle file is empty.";
        QTest::newRow("no cue") << "a.ass" << QByteArray("[Script Info]\nTitle: x\n")
                                << "No subtitles were found in the file.";
        // The content is not the reason here: the name alone is refused, and the message gives it
        // without its folder.
        QTest::newRow("not subtitles")
            << "a.txt" << QByteArray("x") << "Not a subtitle file (.srt, .vtt, .ass, .ssa): a.txt";
    }
    void failuresAreExplained() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const SubtitleFileContent content =
            SubtitleFileReader::readFile(writeFile(dir, name, bytes));
        QCOMPARE(content.error, error);
        QVERIFY(content.cues.isEmpty());
    }

    void unreadableFilesAreExplained() {
        QTemporaryDir dir;
        const QString missing = dir.filePath("gone.srt");
        // Only the start of the message is compared, because the rest is not fixed by this test.
        QVERIFY(SubtitleFileReader::readFile(missing).error.startsWith("Cannot read " + missing));
        // The folder has a valid subtitle extension, so it is refused for being a folder and not
        // for its name.
        QVERIFY(QDir(dir.path()).mkdir("folder.srt"));
        QCOMPARE(SubtitleFileReader::readFile(dir.filePath("folder.srt")).error,
                 "Not a regular file: " + dir.filePath("folder.srt"));
        QFile huge(dir.filePath("huge.srt"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // Resizing gives the file a length one byte over the limit without any content having to
        // be written.
        QVERIFY(huge.resize(SubtitleFileReader::maxFileBytes + 1));
        huge.close();
        QCOMPARE(SubtitleFileReader::readFile(huge.fileName()).error,
                 "The subtitle file is too large: " + huge.fileName());
    }
};

// These tests need no window or font, so they run with a core application and without a display.
QTEST_GUILESS_MAIN(TestSubtitleReaders)
#include "test_subtitle_readers.moc"
