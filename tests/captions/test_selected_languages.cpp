/*
 * Drives the SelectedLanguages store through loading, caching, sorting, searching and failing,
 * against a fake HTTP service and a prepared preferences cache. Constructing a store starts its
 * load, so replies, credentials, cache and log capture have to be in place before that. A
 * non-empty cache is used in place of a request; otherwise the list is fetched and saved. Tests
 * read the outcome from state() for the visible list, allLanguages() for the full one, the cached
 * strings and the log. The last tests cover the use from QML and the JSON form of a single
 * language.
 */
#include "QmlModule.h"
#include "SelectedLanguages.h"
#include "api/ServiceFixture.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Links the QML plugin in explicitly; a static plugin that nothing refers to would be left out,
// and "import Velo" would then fail.
Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

const QString cacheKey = QStringLiteral("subtitle_languages");

// The flags text is pasted in raw after the third member, so it must start with its own comma, as
// in ,"selected":true. Names are not escaped either and must not contain quotes.
QByteArray language(const char* code, const char* name, const char* flags = "") {
    return QByteArray(R"({"language_code":")") + code + R"(","language_name_en":")" + name +
           R"(","language_name_local":")" + name + "-local\"" + flags + "}";
}

QByteArray languageArray(const QList<QByteArray>& languages) {
    return '[' + languages.join(',') + ']';
}

QStringList names(const QList<SubtitleLanguage>& languages) {
    QStringList result;
    for (const SubtitleLanguage& entry : languages)
        result << entry.language_name_en;
    return result;
}

// A missing entry and a saved empty list both come back as an empty list.
QStringList cached() {
    return PreferencesStore::instance().getStringList(cacheKey).value_or(QStringList());
}

// A store whose first load has finished.
std::unique_ptr<SelectedLanguages> loadedStore() {
    // The load is finished once state() is no longer empty, so this suits stores that end up with
    // at least one language. A timeout just warns and returns the store, leaving the caller's
    // comparison to fail.
    auto store = std::make_unique<SelectedLanguages>(nullptr);
    if (!QTest::qWaitFor([&] { return !store->state().isEmpty(); }, 5000))
        qWarning("the store published nothing");
    return store;
}

} // namespace

class TestSelectedLanguages : public QObject {
    Q_OBJECT

private slots:
    void firstRunFetchesCachesAndSorts() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.storeCredentials(QStringLiteral("ann@example.com"), QStringLiteral("K-9"));
        // The order is neither by name nor by code, and German has a member the store does not
        // know, so sorting and dropping can be told apart below.
        const QByteArray reply =
            languageArray({language("fr", "French"), language("de", "German", R"(,"extra":1)"),
                           language("ar", "Arabic")});
        fixture.service.setReply("/v1/languages",
                                 FakeReply::text(200, "application/json; charset=utf-8", reply));

        StdoutCapture capture;
        const auto store = loadedStore();
        QCOMPARE(names(store->allLanguages()), (QStringList{"Arabic", "French", "German"}));
        QCOMPARE(names(store->state()), (QStringList{"Arabic", "French", "German"}));
        // The cache keeps the order of the reply, French first, while the published lists are
        // sorted. Both flags are written as false and "extra" is gone.
        QCOMPARE(cached(),
                 (QStringList{language("fr", "French", R"(,"selected":false,"isCaption":false)"),
                              language("de", "German", R"(,"selected":false,"isCaption":false)"),
                              language("ar", "Arabic", R"(,"selected":false,"isCaption":false)")}));
        QVERIFY(capture.text().contains("Fetched and saved languages from API\n"));
        QVERIFY(capture.text().contains("API 48894 => [{language_code: fr, language_name_en: "
                                        "French, language_name_local: French-local}, "));
        // The key is sent in the request body but must not reach the log.
        QVERIFY(!capture.text().contains("K-9"));

        const FakeRequest request = fixture.service.requests().value(0);
        QCOMPARE(request.body, QByteArray(R"({"key":"K-9","email":"ann@example.com",)"
                                          R"("feature":"captions"})"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json; charset=UTF-8"));

        // Later stores of this and any later run read the cache and never ask again.
        const auto second = loadedStore();
        QCOMPARE(names(second->state()), (QStringList{"Arabic", "French", "German"}));
        QCOMPARE(fixture.service.requests().size(), 1);
        QVERIFY(capture.text().endsWith("Loaded languages from local storage\n"));
    }

    void displayOrderSearchAndDeselect() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        // With the cache filled beforehand the store has no need to ask the service.
        PreferencesStore::instance().setStringList(
            cacheKey, {language("zu", "Zulu"), language("en", "English", R"(,"isCaption":true)"),
                       language("bn", "Bengali", R"(,"selected":true)"), language("ven", "venda"),
                       language("de", "German")});
        const auto store = loadedStore();
        // Flagged first; then by UTF-16 code units, so "Zulu" comes before "venda".
        QCOMPARE(names(store->state()),
                 (QStringList{"Bengali", "English", "German", "Zulu", "venda"}));
        // Index 1 is English, which was cached with isCaption set; languages() hands out maps that
        // QML can read.
        QCOMPARE(store->languages().value(1).toMap().value("isCaption"), QVariant(true));

        // The search ignores case and matches anywhere in the name: "EN" is found in Bengali,
        // English and venda, but not in German or Zulu.
        store->searchLanguages(QStringLiteral("EN"));
        QCOMPARE(names(store->state()), (QStringList{"Bengali", "English", "venda"}));
        store->searchLanguages(QStringLiteral("eN"));
        QCOMPARE(names(store->state()), (QStringList{"Bengali", "English", "venda"}));
        store->searchLanguages(QStringLiteral("zu"));
        QCOMPARE(names(store->state()), QStringList{"Zulu"});
        store->searchLanguages(QString());
        QCOMPARE(names(store->state()),
                 (QStringList{"Bengali", "English", "German", "Zulu", "venda"}));

        // Narrowing to German first makes the return of the full list visible after deselecting.
        store->searchLanguages(QStringLiteral("ger"));
        // Created after the search, so the signal that search may send is not counted.
        QSignalSpy published(store.get(), &SelectedLanguages::languagesChanged);
        store->deselectAllLanguages();
        QCOMPARE(published.size(), 1);
        // Clearing the flags moves nothing here, as these names are already in code unit order.
        QCOMPARE(names(store->state()),
                 (QStringList{"Bengali", "English", "German", "Zulu", "venda"}));
        for (const QString& text : cached())
            QVERIFY2(text.endsWith(R"("selected":false,"isCaption":false})"), qPrintable(text));
        // The loop above would also pass on an empty cache, so the count is checked as well.
        QCOMPARE(cached().size(), 5);
    }

    void failuresLeaveEverythingAsItWas_data() {
        QTest::addColumn<QStringList>("cache");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("failure status")
            << QStringList() << FakeReply::json(500, R"({"message":"down"})")
            << "Exception: Failed to load languages from API";
        // The body is a valid empty list, so it is the status that fails: 201 is not accepted in
        // place of 200.
        QTest::newRow("201 status") << QStringList() << FakeReply::json(201, "[]")
                                    << "Exception: Failed to load languages from API";
        QTest::newRow("not an array")
            << QStringList() << FakeReply::json(200, R"({"languages":[]})")
            << "Expected the languages reply to be a JSON array";
        QTest::newRow("element without a name")
            << QStringList() << FakeReply::json(200, R"([{"language_code":"fr"}])")
            << R"(JSON member "language_name_en" is missing)";
        // The number 1 is not taken as true; a flag has to be a boolean or, as readsLanguageJson()
        // shows, null or absent.
        QTest::newRow("flag of another type")
            << QStringList()
            << FakeReply::json(200, languageArray({language("fr", "French", R"(,"selected":1)")}))
            << R"(JSON member "selected" is an integer, expected a boolean)";
        QTest::newRow("html page")
            << QStringList() << FakeReply::text(502, "text/html", "<html></html>")
            << "Exception: Failed to load languages from API";
        // The first entry is good and the second is broken. Nothing of the good one may be
        // published, and the cache stays as it is rather than being fetched anew.
        QTest::newRow("cached text not JSON")
            << QStringList{QString::fromUtf8(language("fr", "French")), "{oops"} << FakeReply()
            << "Invalid JSON: parse error at line 1, column 2: syntax error while parsing object "
               "key - invalid literal; last read: '{o'; expected string literal";
        QTest::newRow("cached text not a language")
            << QStringList{"[1]"} << FakeReply()
            << "Expected a language to be a JSON object, found an array";
    }
    void failuresLeaveEverythingAsItWas() {
        QFETCH(QStringList, cache);
        QFETCH(FakeReply, reply);
        QFETCH(QString, error);
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        // An empty list in the row stands for no cache at all, which sends the store to the
        // service.
        if (!cache.isEmpty())
            PreferencesStore::instance().setStringList(cacheKey, cache);
        fixture.service.setReply("/v1/languages", reply);

        StdoutCapture capture;
        // The capture has to exist before the store does, because the constructor starts the load
        // whose message is awaited.
        SelectedLanguages store(nullptr);
        QTRY_VERIFY(capture.text().contains("Failed to load languages: "));
        QCOMPARE(capture.lines().last(), "Failed to load languages: " + error);
        QVERIFY(store.state().isEmpty());
        QVERIFY(store.allLanguages().isEmpty());
        QCOMPARE(cached(), cache);
    }

    void unreachableServiceIsLogged() {
        TempHome home;
        // Nothing is expected to listen on port 1 of the local host, so the connection is refused
        // at once. The variable must be set before the store is constructed.
        qputenv("VELO_LANGUAGES_BASE_URL", "http://127.0.0.1:1");
        StdoutCapture capture;
        SelectedLanguages store(nullptr);
        QTRY_VERIFY(capture.text().contains("Failed to load languages: "));
        QCOMPARE(capture.lines().last(),
                 QStringLiteral("Failed to load languages: Connection refused"));
        QVERIFY(cached().isEmpty());
        qunsetenv("VELO_LANGUAGES_BASE_URL");
    }

    void overlappingLoadsShareOneFetch() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        FakeReply slow = FakeReply::json(200, languageArray({language("fr", "French")}));
        slow.delayMs = 400;
        fixture.service.queueReply("/v1/languages", slow);
        // A second request would be answered with German, so a repeated fetch would show in the
        // names as well as in the request count.
        fixture.service.queueReply("/v1/languages",
                                   FakeReply::json(200, languageArray({language("de", "German")})));

        SelectedLanguages store(nullptr); // starts the slow load
        // Waiting for the request to arrive makes sure the next load begins while the first is
        // still open, within its 400 ms delay.
        QTRY_COMPARE(fixture.service.requests().size(), 1);
        // The player's preload while the store's own load is still asking.
        awaitTask(store.loadLanguages());
        QCOMPARE(names(store.state()), QStringList{"French"});
        // Leaves time for a stray second request to arrive before counting again.
        QTest::qWait(200);
        QCOMPARE(fixture.service.requests().size(), 1);
    }

    void isTheQmlSingleton() {
        TempHome home;
        PreferencesStore::instance().setStringList(
            cacheKey, {language("fr", "French"), language("ar", "Arabic", R"(,"isCaption":true)")});
        QQmlEngine engine;
        QmlModule::prepare(engine);
        QQmlComponent component(&engine);
        component.setData(
            "import QtQml\nimport Velo\nQtObject {\n"
            "    property var names: SelectedLanguages.languages.map("
            "l => l.language_name_en + (l.isCaption ? ' [CC]' : ''))\n"
            "    function search(text) { SelectedLanguages.searchLanguages(text) }\n}\n",
            QUrl("qrc:/test.qml"));
        // Declared after the engine and so destroyed before it, as objects made by an engine
        // should be.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QTRY_COMPARE(object->property("names").toStringList(),
                     (QStringList{"Arabic [CC]", "French"}));
        // Untyped parameters of a QML function are QVariants, so the argument has to be passed as
        // one for the call to be found.
        QMetaObject::invokeMethod(object.get(), "search", Q_ARG(QVariant, "fre"));
        QCOMPARE(object->property("names").toStringList(), QStringList{"French"});
        // C++ code and QML must share one object, or a search made on one side would not show on
        // the other.
        QCOMPARE(&SelectedLanguages::instance(), SelectedLanguages::create(&engine, &engine));
    }

    void readsLanguageJson_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("written");
        QTest::newRow("flags absent")
            << language("fr", "French")
            << QString::fromUtf8(
                   language("fr", "French", R"(,"selected":false,"isCaption":false)"));
        QTest::newRow("flags null")
            << language("fr", "French", R"(,"selected":null,"isCaption":null)")
            << QString::fromUtf8(
                   language("fr", "French", R"(,"selected":false,"isCaption":false)"));
        // The input has its members in another order; toJson() writes them in its own fixed order,
        // and both true flags survive.
        QTest::newRow("flags set, order kept")
            << QByteArray(R"({"isCaption":true,"language_name_local":"L","selected":true,)"
                          R"("language_name_en":"E","language_code":"c"})")
            << QString(R"({"language_code":"c","language_name_en":"E","language_name_local":"L",)"
                       R"("selected":true,"isCaption":true})");
    }
    void readsLanguageJson() {
        QFETCH(QByteArray, json);
        QFETCH(QString, written);
        const SubtitleLanguage read =
            SubtitleLanguage::fromJson(OrderedJson::parse(json.toStdString()));
        QCOMPARE(QString::fromStdString(read.toJson().dump()), written);
    }
};

QTEST_GUILESS_MAIN(TestSelectedLanguages)
#include "test_selected_languages.moc"
