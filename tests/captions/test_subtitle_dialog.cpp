/*
 * Drives the subtitle language menu with simulated mouse and key input in a real window and checks
 * the rows, the check mark and the language handed back on closing. The scene and its dialog are
 * loaded once and shared by the tests, so cleanup closes the dialog and resets its store and
 * search text after each one. Row order and filtering are read from the state object behind the
 * dialog, while markers and messages are looked up as visible items. The result is read from the
 * root object of the scene. Since opening, closing and drawing take time, those checks poll
 * instead of comparing once.
 */
#include "QmlModule.h"
#include "SelectedLanguages.h"
#include "SubtitleDialogState.h"
#include "Timing.h"
#include "api/ServiceFixture.h"
#include "support/VisibleItem.h"

#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML plugin is not referenced by any other code here, so this import is what
// makes the linker keep it and registers it at startup.
Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

// Yields one entry in the form the preferences cache holds. All four values go in through a single
// arg call, so a percent sign in one value is not taken for a placeholder. Nothing is escaped, so
// code and name must not contain quotes or backslashes.
QString languageJson(const char* code, const char* name, bool selected, bool isCaption) {
    return QStringLiteral(R"({"language_code":"%1","language_name_en":"%2",)"
                          R"("language_name_local":"%2-local","selected":%3,"isCaption":%4})")
        .arg(QLatin1String(code), QLatin1String(name), selected ? "true" : "false",
             isCaption ? "true" : "false");
}

// The map form of the same entry, with both flags false whatever the store says about that
// language. Tests use it as the language in use that a caller passes to show.
QVariantMap language(const char* code, const char* name) {
    return QVariantMap{{"language_code", code},
                       {"language_name_en", name},
                       {"language_name_local", QString::fromLatin1(name) + "-local"},
                       {"selected", false},
                       {"isCaption", false}};
}

QVariantMap off() {
    return OFF_LANGUAGE.toVariantMap();
}

} // namespace

// The language menu in a window of its own, over the application's language store filled from
// its cache.
class TestSubtitleDialog : public QObject {
    Q_OBJECT

    ServiceFixture _fixture;
    QQuickView _view;
    QObject* _dialog = nullptr;
    SubtitleDialogState* _state = nullptr;

    // Finds only visible items, so a null result is how the tests prove that a button or message
    // is not on screen.
    QQuickItem* item(const QString& name) const { return findVisibleItemInWindow(_view, name); }
    void click(QQuickItem* target) {
        QVERIFY(target);
        // The centre is given in the item's own coordinates and mapped to the scene, which matches
        // the window's coordinates because the scene fills the view.
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&_view, Qt::LeftButton, {}, centre.toPoint());
    }
    // The keys go to whichever item has the focus, so a test clicks the search field first. Each
    // character is sent as Latin-1, which limits the text to that range.
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(&_view, c.toLatin1());
    }
    // Taken from the state and not from the screen, so it also covers rows that are scrolled out
    // of view.
    QStringList rowCodes() const {
        QStringList codes;
        for (const QVariant& row : _state->rows())
            codes << row.toMap().value("language_code").toString();
        return codes;
    }
    // The codes of the rows that show a check mark or a "[CC]" marker.
    QStringList rowsShowing(const char* part) const {
        QStringList codes;
        for (const QString& code : rowCodes()) {
            // A row that is not visible yet gives null and is skipped, so callers poll this list
            // while the dialog is still drawing.
            QQuickItem* row = item(QStringLiteral("subtitleRow_") + code);
            if (row && findVisibleItem(row, QLatin1String(part)))
                codes << code;
        }
        return codes;
    }
    // Returns once the dialog reports itself as opened, so input sent afterwards does not meet a
    // dialog that is still opening. The argument is wrapped as a QVariant because functions
    // written in QML take that type.
    void show(const QVariantMap& languageInUse) {
        QMetaObject::invokeMethod(_dialog, "show", Q_ARG(QVariant, languageInUse));
        QTRY_VERIFY(_dialog->property("opened").toBool());
    }
    // Gives an empty string when the scene holds no language yet.
    QString resultCode() const {
        return _view.rootObject()
            ->property("chosenLanguage")
            .toMap()
            .value("language_code")
            .toString();
    }
    void clearSearch() {
        if (QQuickItem* clear = item("subtitleSearchClear"))
            click(clear);
    }

private slots:
    void initTestCase() {
        Timing::setScale(20);
        QVERIFY(_fixture.start());
        // The cache is filled before the scene loads. The entries are out of order on purpose of
        // the checks: "en" is selected, "fr" is a caption language and the other three are plain,
        // so the expected order en, fr, ar, de, hu cannot come from the stored order.
        PreferencesStore::instance().setStringList(
            "subtitle_languages",
            {languageJson("fr", "French", false, true), languageJson("de", "German", false, false),
             languageJson("en", "English", true, false), languageJson("ar", "Arabic", false, false),
             languageJson("hu", "Hungarian", false, false)});
        QmlModule::prepare(*_view.engine());
        _view.setResizeMode(QQuickView::SizeRootObjectToView);
        // The path is built from an environment variable, so the test has to be started with
        // VELO_SOURCE_DIR set or the Ready check below fails.
        _view.setSource(QUrl::fromLocalFile(qEnvironmentVariable("VELO_SOURCE_DIR") +
                                            "/tests/captions/SubtitleDialogScene.qml"));
        QCOMPARE(_view.status(), QQuickView::Ready);
        _view.show();
        // Simulated clicks need a window that is on screen, so nothing is sent before it is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&_view));
        _dialog = _view.rootObject()->findChild<QObject*>("dialog");
        QVERIFY(_dialog);
        _state = _dialog->property("languageMenu").value<SubtitleDialogState*>();
        QVERIFY(_state);
    }

    // Qt Test runs this after every test function and data row, also after a failed one, so a
    // dialog left open does not spoil the next test.
    void cleanup() {
        if (_dialog->property("opened").toBool()) {
            QTest::keyClick(&_view, Qt::Key_Escape);
            QTRY_VERIFY(!_dialog->property("visible").toBool());
        }
        // One test puts in a store of its own, and the search text survives closing, so both are
        // set back here.
        _state->setStore(&SelectedLanguages::instance());
        _dialog->setProperty("searchText", QString());
        _state->updateQuery(QString());
    }

    // "en" is flagged as selected in the store but gets no check mark: the mark follows the
    // language passed to show.
    void offFirstAndOnlyOffMarked() {
        show(off());
        QCOMPARE(rowCodes(), (QStringList{"off", "en", "fr", "ar", "de", "hu"}));
        QTRY_COMPARE(rowsShowing("checkMark"), QStringList{"off"});
        QTRY_COMPARE(rowsShowing("captionMarker"), QStringList{"fr"});
        QTest::keyClick(&_view, Qt::Key_Escape);
        QTRY_COMPARE(resultCode(), QStringLiteral("off"));
        QCOMPARE(_view.rootObject()->property("chosenLanguage").toMap(), off());
    }

    // French moves up from third to second place and loses its caption marker, because the row
    // shows the map that was passed in, whose flag is false. The same map comes back unchanged on
    // closing.
    void languageInUseSecondAndNotRepeated() {
        // Handed in as the caller holds it, with no flags.
        const QVariantMap inUse = language("fr", "French");
        show(inUse);
        QCOMPARE(rowCodes(), (QStringList{"off", "fr", "en", "ar", "de", "hu"}));
        QTRY_COMPARE(rowsShowing("checkMark"), QStringList{"fr"});
        QCOMPARE(rowsShowing("captionMarker"), QStringList());
        QTest::keyClick(&_view, Qt::Key_Escape);
        QTRY_COMPARE(_view.rootObject()->property("chosenLanguage").toMap(), inUse);
    }

    void everyClosePathYieldsTheMarkedEntry_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("close icon") << "icon";
        QTest::newRow("escape") << "escape";
        QTest::newRow("tap outside") << "outside";
    }
    void everyClosePathYieldsTheMarkedEntry() {
        QFETCH(QString, path);
        // The scene lives through all data rows and its counter keeps growing, so only the
        // difference is compared: one close must report one choice.
        const int before = _view.rootObject()->property("choices").toInt();
        show(language("de", "German"));
        QTRY_VERIFY(item("subtitleRow_ar"));
        click(item("subtitleRow_ar"));
        // The tapped language moves right below "Off" and the dialog stays open.
        QCOMPARE(rowCodes().mid(0, 3), (QStringList{"off", "ar", "en"}));
        QVERIFY(rowCodes().contains("de"));
        QTRY_COMPARE(rowsShowing("checkMark"), QStringList{"ar"});
        QVERIFY(_dialog->property("opened").toBool());

        // The outside tap at (5, 795) lands in the bottom left corner and relies on a window 800
        // pixels high.
        if (path == "icon")
            click(item("subtitleDialogClose"));
        else if (path == "escape")
            QTest::keyClick(&_view, Qt::Key_Escape);
        else
            QTest::mouseClick(&_view, Qt::LeftButton, {}, QPoint(5, 795));
        QTRY_VERIFY(!_dialog->property("visible").toBool());
        QCOMPARE(_view.rootObject()->property("choices").toInt(), before + 1);
        QCOMPARE(resultCode(), QStringLiteral("ar"));
    }

    void tappingOffMarksOff() {
        show(language("de", "German"));
        QTRY_VERIFY(item("subtitleRow_off"));
        click(item("subtitleRow_off"));
        QCOMPARE(rowCodes(), (QStringList{"off", "en", "fr", "ar", "de", "hu"}));
        QTest::keyClick(&_view, Qt::Key_Escape);
        QTRY_COMPARE(resultCode(), QStringLiteral("off"));
    }

    // "ar" is found in Arabic and in Hungarian, and "Off" stays although it does not match. Adding
    // "x" makes "arx", which no language contains.
    void searchFiltersAndClears() {
        show(off());
        click(item("subtitleSearchField"));
        type("ar");
        QCOMPARE(_state->query(), QStringLiteral("ar"));
        QCOMPARE(rowCodes(), (QStringList{"off", "ar", "hu"}));
        QTRY_VERIFY(item("subtitleSearchClear"));

        type("x");
        QTRY_VERIFY(item("subtitleNoMatch"));
        QVERIFY(!item("subtitleLoading"));

        click(item("subtitleSearchClear"));
        QCOMPARE(_dialog->property("searchText").toString(), QString());
        QCOMPARE(rowCodes(), (QStringList{"off", "en", "fr", "ar", "de", "hu"}));
        QTRY_VERIFY(!item("subtitleSearchClear"));
    }

    void markedLanguageStaysListedWhenTheSearchMissesIt() {
        show(language("de", "German"));
        click(item("subtitleSearchField"));
        type("hun");
        QCOMPARE(rowCodes(), (QStringList{"off", "de", "hu"}));
    }

    // The field keeps the blanks as typed while the query is trimmed, so " fr " searches for "fr".
    void lastSearchIsKeptForTheNextOpening() {
        show(off());
        click(item("subtitleSearchField"));
        type(" fr ");
        QTest::keyClick(&_view, Qt::Key_Escape);
        QTRY_VERIFY(!_dialog->property("visible").toBool());
        show(off());
        QCOMPARE(_dialog->property("searchText").toString(), QStringLiteral(" fr "));
        QCOMPARE(_state->query(), QStringLiteral("fr"));
        QTRY_VERIFY(item("subtitleSearchClear"));
    }

    void whiteSpaceSearchCountsAsEmpty() {
        show(off());
        click(item("subtitleSearchField"));
        type("   ");
        QCOMPARE(_state->query(), QString());
        QCOMPARE(rowCodes(), (QStringList{"off", "en", "fr", "ar", "de", "hu"}));
        QVERIFY(!item("subtitleSearchClear"));
    }

    void emptyStoreShowsProgressOrNoMatch() {
        // The cache entry is removed before the new store is built, so that store starts without
        // languages. With a blank search the dialog then shows progress, and with "x" typed it
        // reports no match.
        PreferencesStore::instance().remove("subtitle_languages");
        SelectedLanguages empty(nullptr);
        QTRY_VERIFY(!_fixture.service.requests().isEmpty());
        _state->setStore(&empty);
        show(off());
        click(item("subtitleSearchField"));
        type("  ");
        QTRY_VERIFY(item("subtitleLoading"));
        QVERIFY(!item("subtitleNoMatch"));
        QVERIFY(!item("subtitleLanguageList"));
        type("x");
        QTRY_VERIFY(item("subtitleNoMatch"));
        QVERIFY(!item("subtitleLoading"));
    }

    void thumbShowsWhileScrollingOnly() {
        // At a height of 300 the dialog shrinks to 280, which makes the list taller than its view
        // and therefore scrollable.
        _view.resize(1000, 300);
        show(off());
        QTRY_COMPARE(_dialog->property("height").toReal(), 280.0);
        QQuickItem* list = item("subtitleLanguageList");
        QTRY_VERIFY(list);
        QTRY_VERIFY(list->property("contentHeight").toReal() > list->height());
        QVERIFY(!_state->scrollbarVisible());
        // Every change of the thumb is kept: on a loaded machine it may show and hide again
        // before the test looks.
        QList<bool> thumbShown;
        connect(_state, &SubtitleDialogState::scrollbarVisibleChanged, this,
                [&] { thumbShown.append(_state->scrollbarVisible()); });
        const QPoint centre =
            list->mapToScene(QPointF(list->width() / 2, list->height() / 2)).toPoint();
        // The drag goes up in six steps of 20 pixels, 120 in all, with a delay between them so
        // that the list sees a movement and not a single jump.
        QTest::mousePress(&_view, Qt::LeftButton, {}, centre);
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(&_view, centre - QPoint(0, 20 * step), 20);
        QTest::mouseRelease(&_view, Qt::LeftButton, {}, centre - QPoint(0, 120));
        QTRY_VERIFY(thumbShown.contains(true));
        QTRY_VERIFY(!_state->scrollbarVisible());
        _view.resize(1000, 800);
    }
};

QTEST_MAIN(TestSubtitleDialog)
#include "test_subtitle_dialog.moc"
