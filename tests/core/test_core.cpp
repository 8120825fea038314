/*
 * Checks the small parts the rest of the program stands on: finding ffmpeg, turning log values
 * into text, error messages, configuration and stored preferences. Two of the tests run from
 * tables of rows. Everything shares one process, so a test that changes the working folder or an
 * environment variable puts it back itself, and the configuration and preferences tests each hold
 * a TempHome until they end.
 */
#include "AppConfig.h"
#include "AppError.h"
#include "FfmpegExecutable.h"
#include "Log.h"
#include "PreferencesStore.h"
#include "support/StdoutCapture.h"
#include "support/TempHome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestCore : public QObject {
    Q_OBJECT

private slots:
    // A program planted in the working folder's assets never runs; the one beside the program does.
    void findsFfmpegBesideTheProgramOnly_data() {
        QTest::addColumn<bool>("besideProgram");
        QTest::addColumn<bool>("inWorkingFolder");
        QTest::addColumn<bool>("expectBundled");
        // In all four rows the expected result equals the first flag: whatever lies in the working
        // folder makes no difference.
        QTest::newRow("none") << false << false << false;
        QTest::newRow("planted in the working folder") << false << true << false;
        QTest::newRow("beside the program") << true << false << true;
        QTest::newRow("both") << true << true << true;
    }
    void findsFfmpegBesideTheProgramOnly() {
        QFETCH(bool, besideProgram);
        QFETCH(bool, inWorkingFolder);
        QFETCH(bool, expectBundled);
        QTemporaryDir program;
        QTemporaryDir working;
#if defined(Q_OS_WIN)
        const QString name = QStringLiteral("assets/ffmpeg.exe");
#else
        const QString name = QStringLiteral("assets/ffmpeg");
#endif
        // Leaves an empty file marked as executable, enough to be found, as this test runs
        // nothing. A failing QVERIFY in here leaves just the lambda, not the test; the failure is
        // recorded all the same.
        const auto plant = [&](const QTemporaryDir& folder) {
            QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("assets")));
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
        };
        if (besideProgram)
            plant(program);
        if (inWorkingFolder)
            plant(working);
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(working.path()));
        const QString found = FfmpegExecutable::pathBeside(program.path());
        const QString fromRealProgram = FfmpegExecutable::path();
        // Restored before the checks, because a failing QCOMPARE returns at once and would leave
        // the process in a folder that is about to be deleted.
        QDir::setCurrent(previous);
        // With nothing beside the program the answer is the bare name, without a folder.
        QCOMPARE(found, expectBundled ? program.filePath(name) : QStringLiteral("ffmpeg"));
        QVERIFY(!fromRealProgram.startsWith(working.path()));
    }

    void rendersLogValues_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null") << "null"
                              << "null";
        // 95.0 and 95 are equal as numbers, but the text keeps them apart: a double shows its
        // decimal point even when whole.
        QTest::newRow("whole double") << "95.0"
                                      << "95.0";
        QTest::newRow("fraction") << "95.5"
                                  << "95.5";
        QTest::newRow("integer") << "95"
                                 << "95";
        QTest::newRow("text unquoted") << "\"hi there\""
                                       << "hi there";
        // Keys stay in the order of the document; a sorted map would print a, m, z.
        QTest::newRow("map keeps order") << R"({"z": 1, "a": "x", "m": null})"
                                         << "{z: 1, a: x, m: null}";
        QTest::newRow("nested") << R"([{"a": [1, 2.0]}, true])"
                                << "[{a: [1, 2.0]}, true]";
        QTest::newRow("empty map and list") << R"({"a": {}, "b": []})"
                                            << "{a: {}, b: []}";
    }
    void rendersLogValues() {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QCOMPARE(Log::render(OrderedJson::parse(json.toStdString())), expected);
    }

    void writesOneLinePerMessageToStandardOutput() {
        StdoutCapture capture;
        Log::line(QStringLiteral("first"));
        Log::line(QStringLiteral("zweite ünïcode"));
        QCOMPARE(capture.lines(), (QStringList{"first", "zweite ünïcode"}));
    }

    void appErrorTextCarriesPrefix() {
        const AppError error(QStringLiteral("Video file is not accessible at path: /x"));
        QCOMPARE(error.text(),
                 QStringLiteral("Exception: Video file is not accessible at path: /x"));
        QCOMPARE(describeError(error), error.text());
        // An exception of another type gives its what() text without the prefix.
        QCOMPARE(describeError(std::runtime_error("plain")), QStringLiteral("plain"));
    }

    void configReadsFileThenEnvironment() {
        TempHome home;
        QCOMPARE(AppConfig::load().youtubeShortDomain, QStringLiteral("youtu.be"));
        QDir().mkpath(QFileInfo(AppConfig::configFilePath()).path());
        QFile file(AppConfig::configFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\ncaptions_base_url=https://captions.example.test\n"
                   "upload_base_url=https://upload.example.test\n");
        // load() opens the file by its path, so the text has to leave this object's buffer first.
        file.close();
        QCOMPARE(AppConfig::load().captionsBaseUrl,
                 QStringLiteral("https://captions.example.test"));
        // The file sets this value as well, so getting the local address back shows that the
        // environment wins.
        qputenv("VELO_UPLOAD_BASE_URL", "http://127.0.0.1:9");
        QCOMPARE(AppConfig::load().uploadBaseUrl, QStringLiteral("http://127.0.0.1:9"));
        qunsetenv("VELO_UPLOAD_BASE_URL");
    }

    void preferencesSurviveReopening() {
        TempHome home;
        auto& store = PreferencesStore::instance();
        QVERIFY(store.isReady());
        QVERIFY(!store.getString(QStringLiteral("locale")).has_value());
        store.setString(QStringLiteral("locale"), QStringLiteral("fr"));
        store.setStringList(QStringLiteral("subtitle_languages"), {QStringLiteral("{\"a\":1}")});
        store.setString(QStringLiteral("abc_English"), QStringLiteral("[]"));
        // flush() returns once the pending writes are through. After reopen() the values have to
        // come from the file, not from memory.
        QVERIFY(store.flush());
        store.reopen();
        QCOMPARE(store.getString(QStringLiteral("locale")).value(), QStringLiteral("fr"));
        QCOMPARE(store.getStringList(QStringLiteral("subtitle_languages")).value(),
                 QStringList{QStringLiteral("{\"a\":1}")});
        QVERIFY(store.keys().contains(QStringLiteral("abc_English")));
        store.remove(QStringLiteral("abc_English"));
        QVERIFY(!store.contains(QStringLiteral("abc_English")));
    }
};

QTEST_GUILESS_MAIN(TestCore)
#include "test_core.moc"
