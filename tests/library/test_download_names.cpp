/*
 * Checks the functions that turn service names, URLs, links and speeds into file names, ids and
 * display text. The tests are tables: a slot ending in _data fills rows, and QtTest then runs the
 * slot of the same name once per row. Nothing is downloaded and no file is touched here, so the
 * expected values depend on the input text alone. Column names and types must match the QFETCH
 * lines, and the values of a row follow the order of the columns.
 */
#include "AppError.h"
#include "DownloadSpeed.h"
#include "FreeFileName.h"
#include "LibraryFolder.h"
#include "LocalFileName.h"
#include "ValidationRules.h"
#include "YoutubeFileName.h"
#include "YoutubeLink.h"
#include "support/StdoutCapture.h"

#include <QtTest>

class TestDownloadNames : public QObject {
    Q_OBJECT

private slots:
    // The expected value "fallback" is the second argument the test passes in, returned when no
    // usable name is left.
    void serviceNamesStayInsideTheFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "song.mp4"
                               << "song.mp4";
        QTest::newRow("folder parts") << "../../etc/passwd"
                                      << "passwd";
        // A backslash separates folders as well as a slash does, whatever the platform.
        QTest::newRow("backslashes") << "..\\..\\Windows\\evil.exe"
                                     << "evil.exe";
        QTest::newRow("dot") << "."
                             << "fallback";
        QTest::newRow("dot dot") << "dir/.."
                                 << "fallback";
        QTest::newRow("empty") << ""
                               << "fallback";
        // The part after the last slash is empty, and the function does not step back to "b".
        QTest::newRow("trailing slash") << "a/b/"
                                        << "fallback";
        // Eight characters are refused, the control character among them, and each becomes one
        // underscore, so the length stays the same.
        QTest::newRow("refused characters") << "a<b>c:d\"e|f?g*h\x01.mp4"
                                            << "a_b_c_d_e_f_g_h_.mp4";
        QTest::newRow("trailing dots and blanks") << "clip.mp4. . "
                                                  << "clip.mp4";
        // Percent text is not decoded here; fromUrl does that. The leading dots may stay because
        // they are part of a longer name, not a folder step.
        QTest::newRow("percent text kept literal") << "..%2F..%2Fx"
                                                   << "..%2F..%2Fx";
        // Windows reserves device names even with an extension, so an underscore is put in front.
        QTest::newRow("device name") << "con.mp4"
                                     << "_con.mp4";
        QTest::newRow("device name in capitals") << "NUL"
                                                 << "_NUL";
        // The device name is compared up to the first dot and without regard to case: "Com1"
        // matches although "tar.gz" follows.
        QTest::newRow("numbered device, two extensions") << "Com1.tar.gz"
                                                         << "_Com1.tar.gz";
        QTest::newRow("printer port") << "dir/lpt9.jpg"
                                      << "_lpt9.jpg";
        // Blanks before the dot are ignored in the comparison but kept in the result.
        QTest::newRow("device name before blanks") << "aux .mp4"
                                                   << "_aux .mp4";
        // The whole part before the dot must match, and com needs a number, so this row and the
        // next stay unchanged.
        QTest::newRow("longer name starting like a device") << "console.mp4"
                                                            << "console.mp4";
        QTest::newRow("port without number") << "com.mp4"
                                             << "com.mp4";
    }

    void serviceNamesStayInsideTheFolder() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(LocalFileName::from(name, "fallback"), expected);
    }

    // These names belong to the program's own files and folders in the library. Case is ignored,
    // as the journal and captions rows show.
    void programNamesAreNeverTaken_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("program");
        QTest::newRow("database") << "video_history.db" << true;
        QTest::newRow("database journal, other case") << "Video_History.DB-journal" << true;
        QTest::newRow("write-ahead log") << "video_history.db-wal" << true;
        QTest::newRow("shared memory") << "video_history.db-shm" << true;
        QTest::newRow("captions folder") << "CAPTIONS" << true;
        QTest::newRow("subtitles folder") << "Subtitles" << true;
        QTest::newRow("preferences") << "preferences.db" << true;
        QTest::newRow("staged file") << ".incoming-AbC123" << true;
        QTest::newRow("download in progress") << ".download-xyz" << true;
        QTest::newRow("caption job folder") << "caption_job_q1w2e3" << true;
        QTest::newRow("media") << "video_history.mp4" << false;
        // The number makes this a different file from the database. It is also what
        // FreeFileName::candidate builds from "video_history.db" and 2, so numbering leads away
        // from a reserved name.
        QTest::newRow("numbered database name") << "video_history (2).db" << false;
    }

    void programNamesAreNeverTaken() {
        QFETCH(QString, name);
        QFETCH(bool, program);
        QCOMPARE(LibraryFolder::isProgramName(name), program);
    }

    void urlNamesAreDecodedThenMadeSafe_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last segment") << "https://cdn.example/t/cover.jpg?sig=1"
                                      << "cover.jpg";
        QTest::newRow("encoded blank") << "https://cdn.example/t/my%20cover.jpg"
                                       << "my cover.jpg";
        // Decoding has to come before the folder parts are cut off: "..%2F..%2Fx.jpg" becomes
        // "../../x.jpg" and then "x.jpg". In the other order the decoded slashes would end up in
        // the name.
        QTest::newRow("encoded separators") << "https://cdn.example/t/..%2F..%2Fx.jpg"
                                            << "x.jpg";
        QTest::newRow("encoded backslash") << "https://cdn.example/t/..%5C..%5Cx.jpg"
                                           << "x.jpg";
        QTest::newRow("no path") << "https://cdn.example"
                                 << "fallback";
        QTest::newRow("encoded dot dot") << "https://cdn.example/%2E%2E"
                                         << "fallback";
    }

    void urlNamesAreDecodedThenMadeSafe() {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(LocalFileName::fromUrl(url, "fallback"), expected);
    }

    // Number 1 stands for the unchanged name, so the first numbered copy is 2.
    void freeNamesAreNumberedBeforeTheExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first is the name") << "clip.mp4" << 1 << "clip.mp4";
        QTest::newRow("second") << "clip.mp4" << 2 << "clip (2).mp4";
        // The number goes before the last dot, so "a.b" counts as the name.
        QTest::newRow("two dots") << "a.b.mp4" << 3 << "a.b (3).mp4";
        QTest::newRow("no extension") << "clip" << 2 << "clip (2)";
        // A leading dot does not start an extension, so the number goes at the end.
        QTest::newRow("hidden-looking") << ".mp4" << 2 << ".mp4 (2)";
    }

    void freeNamesAreNumberedBeforeTheExtension() {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(QString, expected);
        QCOMPARE(FreeFileName::candidate(name, number), expected);
    }

    // Repair undoes UTF-8 text whose bytes were read as one character each. The fellBack column
    // tells whether that failed, in which case characters outside ASCII become underscores.
    void youtubeFileNamesAreRepaired_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("repaired");
        QTest::addColumn<QString>("saveName");
        QTest::addColumn<bool>("fellBack");
        QTest::newRow("ascii") << "My Video"
                               << "My Video"
                               << "My Video.mp4" << false;
        // U+00C3 and U+00A9 stand for bytes C3 A9, which are U+00E9 in UTF-8. The save name then
        // replaces that letter with an underscore.
        QTest::newRow("utf-8 read as bytes") << "Mus\u00c3\u00a9e"
                                             << "Mus\u00e9e"
                                             << "Mus_e.mp4" << false;
        // Six characters give bytes E8 A7 86 and E9 A2 91, two characters of three bytes each,
        // hence two underscores in the save name.
        QTest::newRow("chinese read as bytes") << "\u00e8\u00a7\u0086\u00e9\u00a2\u0091"
                                               << "\u89c6\u9891"
                                               << "__.mp4" << false;
        // Byte E9 opens a sequence of three bytes, but the text ends there, so decoding fails.
        QTest::newRow("not utf-8") << "caf\u00e9"
                                   << "caf_"
                                   << "caf_.mp4" << true;
        // These characters do not fit in one byte, so there are no bytes to decode.
        QTest::newRow("above U+00FF") << "\u89c6\u9891"
                                      << "__"
                                      << "__.mp4" << true;
        // The extension is recognised in any case, so no second one is added.
        QTest::newRow("capital extension") << "clip.MP4"
                                           << "clip.MP4"
                                           << "clip.MP4" << false;
        QTest::newRow("empty") << ""
                               << ""
                               << ".mp4" << false;
    }

    void youtubeFileNamesAreRepaired() {
        QFETCH(QString, fileName);
        QFETCH(QString, repaired);
        QFETCH(QString, saveName);
        QFETCH(bool, fellBack);
        StdoutCapture capture;
        QCOMPARE(YoutubeFileName::repair(fileName), repaired);
        QCOMPARE(YoutubeFileName::saveName(YoutubeFileName::safeName(repaired)), saveName);
        const QStringList lines = capture.lines();
        // This must still be the last line after safeName and saveName have run, so those two may
        // not print after it.
        QCOMPARE(lines.last(), "Fixed File Name: " + repaired);
        QCOMPARE(lines.first().startsWith("Error decoding file name: Exception: "), fellBack);
    }

    // An empty error means the text is accepted, and empty input is accepted too.
    void linksAreCheckedForEitherPattern_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("watch page") << "https://www.youtube.com/watch?v=abc"
                                    << "";
        // The watch marker is enough without a scheme, while the short link below needs https.
        QTest::newRow("watch marker without scheme") << "youtube.com/watch?v=abc"
                                                     << "";
        QTest::newRow("short link") << "https://youtu.be/abc"
                                    << "";
        QTest::newRow("short link over http") << "http://youtu.be/abc"
                                              << "Please enter a valid link";
        QTest::newRow("other site") << "https://example.com/v.mp4"
                                    << "Please enter a valid link";
    }

    void linksAreCheckedForEitherPattern() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QCOMPARE(ValidationRules::link(text), error);
    }

    // An id of "!" marks rows that must throw AppError. An empty id is a normal result: a watch
    // page without v does not throw.
    void videoIdsComeFromEitherHost_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("id");
        QTest::newRow("short link") << "https://youtu.be/abc123?t=4"
                                    << "abc123";
        QTest::newRow("watch page") << "https://www.youtube.com/watch?v=xyz&list=1"
                                    << "xyz";
        QTest::newRow("watch page without v") << "https://youtube.com/watch?list=1"
                                              << "";
        QTest::newRow("short link without id") << "https://youtu.be/"
                                               << "!";
        // Without a scheme the URL has no host to compare. ValidationRules::link accepts this same
        // text, so passing that check does not guarantee an id.
        QTest::newRow("no host") << "youtube.com/watch?v=abc"
                                 << "!";
        QTest::newRow("other host") << "https://example.com/watch?v=abc"
                                    << "!";
    }

    void videoIdsComeFromEitherHost() {
        QFETCH(QString, link);
        QFETCH(QString, id);
        if (id == "!") {
            QVERIFY_THROWS_EXCEPTION(AppError, extractVideoId(link));
            // The macro goes on after the expected exception, and the call below would throw
            // again.
            return;
        }
        QCOMPARE(extractVideoId(link), id);
    }

    // Speeds come in KB/s and switch to MB/s at 1024, not at 1000, so 1023.5 keeps the smaller
    // unit.
    void speedsShowTwoDecimals_data() {
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0.00 KB/s";
        QTest::newRow("just under a megabyte") << 1023.5 << "1023.50 KB/s";
        QTest::newRow("a decimal half rounds up") << 2.345 << "2.35 KB/s";
        QTest::newRow("one megabyte") << 1024.0 << "1.00 MB/s";
        QTest::newRow("two megabytes") << 2048.0 << "2.00 MB/s";
        // 1536 times 1.0049 is 1543.5264, and divided by 1024 that is about 1.5074, shown as 1.51.
        QTest::newRow("megabytes rounded") << 1536.0 * 1.0049 << "1.51 MB/s";
    }

    void speedsShowTwoDecimals() {
        QFETCH(double, speed);
        QFETCH(QString, text);
        QCOMPARE(formatDownloadSpeed(speed), text);
    }
};

// Supplies a main() that needs no display. The include after it brings in the meta-object code,
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDownloadNames)
#include "test_download_names.moc"
