#include "AppConfig.h"
#include "AppError.h"
#include "Log.h"
#include "PreferencesStore.h"
#include "support/StdoutCapture.h"
#include "support/TempHome.h"

#include <QFile>
#include <QtTest>

class TestCore : public QObject {
    Q_OBJECT

private slots:
    void rendersLogValues_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null") << "null"
                              << "null";
        QTest::newRow("whole double") << "95.0"
                                      << "95.0";
        QTest::newRow("fraction") << "95.5"
                                  << "95.5";
        QTest::newRow("integer") << "95"
                                 << "95";
        QTest::newRow("text unquoted") << "\"hi there\""
                                       << "hi there";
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
        file.close();
        QCOMPARE(AppConfig::load().captionsBaseUrl,
                 QStringLiteral("https://captions.example.test"));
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
