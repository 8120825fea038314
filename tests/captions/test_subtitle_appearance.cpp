/*
 * Runs the size and colour dialog and its picker inside a real window, with mouse clicks and key
 * presses, and reads the results from a scene that records each reported choice. One view serves
 * all tests: initTestCase() loads the scene once, init() resets its values and opens the dialog,
 * and cleanup() closes whatever is still visible. Buttons are found by object name and judged by
 * their background colour. Since dialogs open, close and repaint over several passes of the event
 * loop, many checks poll instead of comparing at once.
 */
#include "QmlModule.h"
#include "SubtitleSettingsState.h"
#include "support/TempHome.h"
#include "support/VisibleItem.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

namespace {

// Built from an RGB value, these are fully opaque; the comparisons below include alpha.
const QColor highlighted(0x383838);
const QColor plain(0x252525);

} // namespace

// The size and colour dialog and its colour picker, with a scene that keeps the choices the way
// the player screen does.
class TestSubtitleAppearance : public QObject {
    Q_OBJECT

    TempHome _home;
    // Declared after _home, so the view and its scene are destroyed while the temporary home still
    // exists.
    QQuickView _view;
    // Owned by the loaded scene; set in initTestCase() and valid as long as the view keeps that
    // scene.
    QObject* _settings = nullptr;

    QQuickItem* item(const QString& name) const { return findVisibleItemInWindow(_view, name); }
    void click(QQuickItem* target) {
        // A failed check in a helper returns from the helper alone; the test is marked as failed
        // but goes on running.
        QVERIFY(target);
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&_view, Qt::LeftButton, {}, centre.toPoint());
    }
    QObject* picker() const { return _settings->findChild<QObject*>("colorPickerDialog"); }
    QVariant scene(const char* name) const { return _view.rootObject()->property(name); }
    void setScene(const char* name, const QVariant& value) {
        _view.rootObject()->setProperty(name, value);
    }
    // The names of the highlighted buttons among `names`.
    QStringList highlightedOf(const QStringList& names) const {
        // A button that is missing or has neither colour is listed with a question mark, such as
        // "colorButton2?". Such a list never equals an expected one, so a polling comparison keeps
        // waiting until the colours have settled.
        QStringList found;
        for (const QString& name : names) {
            QQuickItem* button = item(name);
            if (button && button->property("color").value<QColor>() == highlighted)
                found << name;
            else if (!button || button->property("color").value<QColor>() != plain)
                found << name + "?";
        }
        return found;
    }
    QStringList highlightedSizes() const {
        return highlightedOf({"sizeButton0", "sizeButton1", "sizeButton2"});
    }
    QStringList highlightedColors() const {
        return highlightedOf(
            {"colorButton0", "colorButton1", "colorButton2", "colorButton3", "customColorButton"});
    }
    QList<QColor> chosenColors() const {
        QList<QColor> colors;
        for (const QVariant& colour : scene("colors").toList())
            colors << colour.value<QColor>();
        return colors;
    }

private slots:
    void initTestCase() {
        // The engine has to be prepared before setSource(), which resolves the scene's imports.
        QmlModule::prepare(*_view.engine());
        // Makes the scene follow the window, which the tests of the size classes rely on.
        _view.setResizeMode(QQuickView::SizeRootObjectToView);
        _view.setSource(QUrl::fromLocalFile(qEnvironmentVariable("VELO_SOURCE_DIR") +
                                            "/tests/captions/SubtitleAppearanceScene.qml"));
        QCOMPARE(_view.status(), QQuickView::Ready);
        _view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&_view));
        _settings = _view.rootObject()->findChild<QObject*>("settings");
        QVERIFY(_settings && picker());
    }

    void init() {
        // The shorter side is 800, so tests start in the larger size class unless they resize.
        _view.resize(1000, 800);
        setScene("sizes", QVariantList());
        setScene("colors", QVariantList());
        setScene("size", 21.0);
        setScene("color", QColor(Qt::white));
        QMetaObject::invokeMethod(_settings, "open");
        QTRY_VERIFY(_settings->property("opened").toBool());
    }
    void cleanup() {
        // The picker is closed before the dialog it was opened from. Waiting for "visible" to turn
        // false lets the next init() start from a dialog that is really closed.
        for (QObject* dialog : {picker(), _settings}) {
            if (dialog->property("visible").toBool()) {
                QMetaObject::invokeMethod(dialog, "close");
                QTRY_VERIFY(!dialog->property("visible").toBool());
            }
        }
    }

    void sizesFollowTheWindowSizeClass_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QList<qreal>>("sizes");
        // The shorter side decides, with 600 as the first value of the larger class: 1000x600 gets
        // the large sizes, while 1400x500 does not for all its width.
        QTest::newRow("shorter side 600") << QSize(1000, 600) << QList<qreal>{22, 33, 44};
        QTest::newRow("shorter side 599") << QSize(599, 900) << QList<qreal>{18, 21, 24};
        QTest::newRow("wide and low") << QSize(1400, 500) << QList<qreal>{18, 21, 24};
    }
    void sizesFollowTheWindowSizeClass() {
        QFETCH(QSize, window);
        QFETCH(QList<qreal>, sizes);
        // Set up before the resize so that a frame drawn because of it is counted.
        QSignalSpy framed(&_view, &QQuickWindow::frameSwapped);
        _view.resize(window);
        QObject* state = _settings->property("appearanceState").value<QObject*>();
        QTRY_COMPARE((QList<qreal>{state->property("smallFontSize").toReal(),
                                   state->property("mediumFontSize").toReal(),
                                   state->property("largeFontSize").toReal()}),
                     sizes);
        // The buttons call back with the sizes of the current class, once drawn anew.
        QTRY_VERIFY(!framed.isEmpty());
        click(item("sizeButton2"));
        QCOMPARE(scene("sizes").toList().value(0).toReal(), sizes[2]);
    }

    void sizeChoiceStaysOpenAndTheHighlightFollows() {
        _view.resize(599, 800);
        // At a width of 599 the sizes are 18, 21 and 24, so the 21 set by init() belongs to the
        // middle button.
        QTRY_COMPARE(highlightedSizes(), QStringList{"sizeButton1"});
        // 20 lies between two sizes and highlights nothing; the nearest button is not chosen.
        setScene("size", 20.0);
        QTRY_COMPARE(highlightedSizes(), QStringList());
        // The scene stores the reported 18 as its current size, and that is what moves the
        // highlight.
        click(item("sizeButton0"));
        QCOMPARE(scene("sizes").toList(), QVariantList{18.0});
        QVERIFY(_settings->property("opened").toBool());
        QTRY_COMPARE(highlightedSizes(), QStringList{"sizeButton0"});
    }

    void exactlyOneColourButtonIsHighlighted_data() {
        QTest::addColumn<QColor>("current");
        QTest::addColumn<QString>("button");
        QTest::newRow("white") << QColor(0xFFFFFF) << "colorButton0";
        QTest::newRow("yellow") << QColor(0xFFEB3B) << "colorButton1";
        QTest::newRow("blue") << QColor(0x2196F3) << "colorButton2";
        QTest::newRow("pink") << QColor(0xE91E63) << "colorButton3";
        QTest::newRow("composed") << QColor(0x123456) << "customColorButton";
        // The RGB part equals the first preset, but the alpha differs, so it counts as a composed
        // colour.
        QTest::newRow("white, half transparent")
            << QColor::fromRgba(0x80FFFFFF) << "customColorButton";
    }
    void exactlyOneColourButtonIsHighlighted() {
        QFETCH(QColor, current);
        QFETCH(QString, button);
        setScene("color", current);
        QTRY_COMPARE(highlightedColors(), QStringList{button});
    }

    void presetColourIsReportedAndTheDialogStays() {
        click(item("colorButton3"));
        QCOMPARE(chosenColors(), QList<QColor>{QColor(0xE91E63)});
        QVERIFY(_settings->property("opened").toBool());
        QTRY_COMPARE(highlightedColors(), QStringList{"colorButton3"});
    }

    void pickerStartsAtLightBlueAndReportsTheComposedColour() {
        // Set to pink to show that the picker does not start from the current colour.
        setScene("color", QColor(0xE91E63));
        click(item("customColorButton"));
        QTRY_VERIFY(picker()->property("opened").toBool());
        QCOMPARE(picker()->property("composed").value<QColor>().rgba(), 0xFF03A9F4u);
        QTRY_VERIFY(item("sampleSubtitle"));
        QCOMPARE(item("sampleSubtitle")->property("color").value<QColor>().rgba(), 0xFF03A9F4u);

        // Lightness all the way up, opacity to half.
        QQuickItem* lightness = item("sliderL");
        QQuickItem* alpha = item("sliderA");
        QVERIFY(lightness && alpha);
        lightness->setProperty("value", 1.0);
        alpha->setProperty("value", 0.5);
        const QColor composed = picker()->property("composed").value<QColor>();
        // rgb() leaves the opacity out, so this checks just the colour: full lightness gives white
        // whatever the hue.
        QCOMPARE(composed.rgb(), QColor(Qt::white).rgb());
        // Half of 255 is 127.5, so the result depends on rounding; one step either way is
        // accepted.
        QVERIFY(qAbs(composed.alpha() - 128) <= 1);
        QCOMPARE(item("sampleSubtitle")->property("color").value<QColor>().rgba(), composed.rgba());

        click(item("selectColorButton"));
        QTRY_VERIFY(!picker()->property("visible").toBool());
        QVERIFY(_settings->property("opened").toBool());
        QCOMPARE(chosenColors().size(), 1);
        QCOMPARE(chosenColors().value(0).rgba(), composed.rgba());
        // The result is white with half opacity, which matches no preset and so lights the custom
        // button.
        QTRY_COMPARE(highlightedColors(), QStringList{"customColorButton"});

        // Opened again, the picker starts over.
        click(item("customColorButton"));
        QTRY_VERIFY(picker()->property("opened").toBool());
        QCOMPARE(picker()->property("composed").value<QColor>().rgba(), 0xFF03A9F4u);
    }

    void closingThePickerOtherwiseReportsNothing() {
        click(item("customColorButton"));
        QTRY_VERIFY(picker()->property("opened").toBool());
        // Escape goes to the dialog on top, the picker, and dismisses it without the select
        // button.
        QTest::keyClick(&_view, Qt::Key_Escape);
        QTRY_VERIFY(!picker()->property("visible").toBool());
        QCOMPARE(chosenColors(), QList<QColor>());
        // Still the white set by init(), as no choice reached the scene.
        QCOMPARE(scene("color").value<QColor>(), QColor(Qt::white));
    }

    void closeIconClosesWithoutAChoice() {
        click(item("subtitleSettingsClose"));
        QTRY_VERIFY(!_settings->property("visible").toBool());
        QCOMPARE(scene("sizes").toList(), QVariantList());
        QCOMPARE(chosenColors(), QList<QColor>());
    }
};

// A window with mouse and key events needs a GUI application, which the guiless variant does not
// create.
QTEST_MAIN(TestSubtitleAppearance)
#include "test_subtitle_appearance.moc"
