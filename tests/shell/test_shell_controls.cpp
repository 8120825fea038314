/*
 * Drives the shell's shared QML controls with synthetic mouse and key events and reads the outcome
 * back from item properties. One scene is loaded once and shared by the test functions, so text,
 * theme and counters left by one function are still there for the next. Qt Test runs the private
 * slots in declared order, and some checks count from zero, so moving a function can change its
 * result. The last two tests leave the scene aside and check asset pictures, first through an
 * Image element, then by calling the image provider directly.
 */
#include "AssetImageProvider.h"
#include "QmlModule.h"
#include "ThemeCubit.h"
#include "support/TempHome.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <memory>

// A statically linked plugin must be referenced like this, or the linker may drop it and QML
// cannot import its types.
Q_IMPORT_QML_PLUGIN(VeloPlugin)

// The shared controls in a window of their own.
class TestShellControls : public QObject {
    Q_OBJECT

    TempHome _home;
    // Declared after _home, so the view and its engine are built after it and destroyed before it.
    QQuickView _view;

    // Searches the whole tree under the scene's root by objectName. A name the scene does not have
    // gives null.
    QQuickItem* item(const char* name) const {
        return _view.rootObject()->findChild<QQuickItem*>(QLatin1String(name));
    }
    // The view fills its window with the scene, so scene coordinates can be passed to the QTest
    // mouse functions as they are.
    QPoint centreOf(QQuickItem* target) const {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    // Sends one key click per character to whatever item has the focus, so callers click the
    // editor first.
    void type(const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(&_view, *c);
    }
    QString errorOf(QQuickItem* field) const {
        return field->findChild<QQuickItem*>(QStringLiteral("fieldError"))
            ->property("text")
            .toString();
    }
    QQuickItem* editorOf(QQuickItem* field) const {
        return field->property("input").value<QQuickItem*>();
    }
    // The name must match the scene exactly: an unknown property gives an invalid QVariant, whose
    // toInt() is 0, just like a counter that has not moved.
    QVariant rootProperty(const char* name) const { return _view.rootObject()->property(name); }
    // The part of an icon button that takes the focus and the clicks.
    static QQuickItem* targetOf(QQuickItem* iconButton) {
        // Looks at direct children only and takes the first that accepts Tab focus.
        for (QQuickItem* child : iconButton->childItems()) {
            if (child->activeFocusOnTab())
                return child;
        }
        return nullptr;
    }

private slots:
    void initTestCase() {
        // Has to come before setSource(), which resolves the scene's imports with this engine.
        QmlModule::prepare(*_view.engine());
        _view.setSource(QUrl::fromLocalFile(qEnvironmentVariable("VELO_SOURCE_DIR") +
                                            QStringLiteral("/tests/shell/ControlsScene.qml")));
        QCOMPARE(_view.status(), QQuickView::Ready);
        _view.show();
        // Mouse and key events need a window that is really on screen. If a check here fails, Qt
        // Test skips the test functions.
        QVERIFY(QTest::qWaitForWindowExposed(&_view));
    }

    void buttonPressesAndFades() {
        QQuickItem* button = item("enabled");
        QCOMPARE(button->height(), 62.0);
        QCOMPARE(button->findChild<QQuickItem*>("buttonFill")->property("color").value<QColor>(),
                 QColor(0x03A9F4));
        // Press and release are sent apart so the pressed look can be read in between. The opacity
        // is compared without waiting, so it must change at once, not through an animation.
        QTest::mousePress(&_view, Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(button->opacity(), 0.4);
        QTest::mouseRelease(&_view, Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(button->opacity(), 1.0);
        QCOMPARE(rootProperty("presses").toInt(), 1);
    }

    void disabledButtonIsGreyAndIgnoresClicks() {
        QQuickItem* button = item("disabled");
        // Reads the colour afresh on each call, because the theme changes between the two checks.
        const auto fill = [button] {
            return button->findChild<QQuickItem*>("buttonFill")->property("color").value<QColor>();
        };
        QTRY_COMPARE(ThemeCubit::instance().state(), ThemeCubit::Dark);
        QCOMPARE(fill(), QColor(0x757575));
        // The theme stays Light for the functions that follow, so the wait for Dark above depends
        // on running before any other theme change.
        ThemeCubit::instance().changeTheme(ThemeCubit::Light);
        QCOMPARE(fill(), QColor(0x999999));
        QTest::mouseClick(&_view, Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(rootProperty("disabledPresses").toInt(), 0);
    }

    void givenHeightReplacesTheDefault() { QCOMPARE(item("short")->height(), 40.0); }

    void fieldValidatesFromTheFirstEditAndCountsCharacters() {
        QQuickItem* field = item("link");
        QCOMPARE(errorOf(field), QString());
        QTest::mouseClick(&_view, Qt::LeftButton, {}, centreOf(editorOf(field)));
        type("h");
        QCOMPARE(errorOf(field), QStringLiteral("Not a link"));
        type("ttps://abcdefgh");
        QCOMPARE(errorOf(field), QString());
        QCOMPARE(field->property("text").toString(), QStringLiteral("https://abcd"));
        QCOMPARE(field->findChild<QQuickItem*>("fieldCounter")->property("text").toString(),
                 QStringLiteral("12/12"));
    }

    void fieldAppliesItsFormatters() {
        QQuickItem* field = item("shout");
        QTest::mouseClick(&_view, Qt::LeftButton, {}, centreOf(editorOf(field)));
        type("abc");
        QCOMPARE(field->property("text").toString(), QStringLiteral("ABC"));
        QVERIFY(!field->findChild<QQuickItem*>("fieldCounter")->isVisible());
    }

    void multiLineFieldShowsThreeToSixLines() {
        QQuickItem* editor = editorOf(item("notes"));
        // Taken before the long text is set, so it is the minimum height. Nine lines then exceed
        // the maximum of six, and six lines are twice three.
        const qreal threeLines = editor->height();
        QVERIFY(threeLines > 0);
        item("notes")->setProperty("text", QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9"));
        QTRY_COMPARE(editor->height(), threeLines * 2);
    }

    void searchBarReportsEveryEdit() {
        QTest::mouseClick(&_view, Qt::LeftButton, {}, centreOf(item("search")));
        type("fr");
        // The scene keeps the last reported text, so "fr" shows that the second keystroke was
        // reported too.
        QCOMPARE(rootProperty("searched").toString(), QStringLiteral("fr"));
    }

    void iconButtonTakesTheFocusOnTab() {
        QQuickItem* back = targetOf(item("backIcon"));
        QQuickItem* close = targetOf(item("closeIcon"));
        QVERIFY(back && close);
        back->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&_view, Qt::Key_Tab);
        QTRY_VERIFY(close->hasActiveFocus());
        // Shift+Tab reaches Qt as Key_Backtab, not as Key_Tab with a modifier.
        QTest::keyClick(&_view, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(back->hasActiveFocus());
        // Moving the focus must not activate the button. The count is absolute, so nothing may
        // activate this button earlier.
        QCOMPARE(rootProperty("backActivations").toInt(), 0);
    }

    void iconButtonIsActivatedByKeysAndClicks_data() {
        QTest::addColumn<int>("key"); // 0: a click
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("click") << 0;
    }

    void iconButtonIsActivatedByKeysAndClicks() {
        QFETCH(int, key);
        QQuickItem* close = targetOf(item("closeIcon"));
        // The rows share one scene and the counters keep growing, so the checks use the
        // difference, not a fixed total.
        const int before = rootProperty("closeActivations").toInt();
        const int backBefore = rootProperty("backActivations").toInt();
        if (key == 0) {
            QTest::mouseClick(&_view, Qt::LeftButton, {}, centreOf(item("closeIcon")));
        } else {
            close->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&_view, Qt::Key(key));
        }
        QCOMPARE(rootProperty("closeActivations").toInt(), before + 1);
        QCOMPARE(rootProperty("backActivations").toInt(), backBefore);
    }

    void iconButtonIsANamedButtonWithAHandCursor() {
        QQuickItem* close = targetOf(item("closeIcon"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(close);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Close"));
        QVERIFY(accessible->state().focusable);
        QQuickItem* pointerArea = close->childItems().value(0);
        QVERIFY(pointerArea);
        QCOMPARE(pointerArea->cursor().shape(), Qt::PointingHandCursor);
    }

    void assetPicturesFitTheirSourceSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("sourceSize");
        QTest::addColumn<QSize>("drawn"); // empty: the picture fails to load
        // logo.png is 256x256, images/audio.png 640x360, the SVG icons 24x24.
        QTest::newRow("png by width") << "logo.png" << QSize(64, 0) << QSize(64, 64);
        QTest::newRow("png as it is") << "logo.png" << QSize() << QSize(256, 256);
        QTest::newRow("svg in a square") << "home_filled.svg" << QSize(48, 48) << QSize(48, 48);
        // The ratio is kept: 24x24 fits 96x48 at twice its size, limited by the height, which
        // gives 48x48.
        QTest::newRow("svg in a wide box") << "home_filled.svg" << QSize(96, 48) << QSize(48, 48);
        QTest::newRow("svg by height") << "link.svg" << QSize(0, 30) << QSize(30, 30);
        // A zero side is left to the ratio: 80 is an eighth of 640, so the height is 360 / 8 = 45.
        QTest::newRow("in a subfolder") << "images/audio.png" << QSize(80, 0) << QSize(80, 45);
        QTest::newRow("missing") << "missing.svg" << QSize(24, 24) << QSize();
        QTest::newRow("not a picture") << "i18n/en.json" << QSize() << QSize();
        QTest::newRow("outside the assets") << "%2E%2E/Velo/qmldir" << QSize() << QSize();
    }

    void assetPicturesFitTheirSourceSize() {
        QFETCH(QString, name);
        QFETCH(QSize, sourceSize);
        QFETCH(QSize, drawn);
        QQmlComponent component(_view.engine());
        // QSize() has sides of -1, which qMax turns into 0, meaning that no size is requested.
        component.setData(QStringLiteral("import QtQuick\nImage { source: 'image://asset/%1'; "
                                         "sourceSize.width: %2; sourceSize.height: %3 }")
                              .arg(name)
                              .arg(qMax(0, sourceSize.width()))
                              .arg(qMax(0, sourceSize.height()))
                              .toUtf8(),
                          QUrl());
        // Must be set before create(), where the picture loads. A message announced here that does
        // not arrive also fails the test.
        if (drawn.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to get image"));
        std::unique_ptr<QObject> picture(component.create());
        QVERIFY2(picture, qPrintable(component.errorString()));
        // QQuickImageBase::Status: Ready is 1, Error is 3.
        QCOMPARE(picture->property("status").toInt(), drawn.isEmpty() ? 3 : 1);
        if (!drawn.isEmpty())
            QCOMPARE(QSize(picture->property("implicitWidth").toInt(),
                           picture->property("implicitHeight").toInt()),
                     drawn);
    }

    // Start-up reads the logo before the views ask for it: what they get is the same picture.
    void aPictureReadAheadIsTheOneReadOnRequest() {
        AssetImageProvider direct;
        AssetImageProvider ahead;
        ahead.readAhead(QStringLiteral("logo.png"));
        // The same size is asked for twice, so a repeated request is compared as well as the first
        // one; QSize() then asks for the natural size.
        for (const QSize sourceSize : {QSize(64, 0), QSize(64, 0), QSize()}) {
            QSize directNatural;
            QSize aheadNatural;
            const QImage expected =
                direct.requestImage(QStringLiteral("logo.png"), &directNatural, sourceSize);
            const QImage got =
                ahead.requestImage(QStringLiteral("logo.png"), &aheadNatural, sourceSize);
            QCOMPARE(aheadNatural, directNatural);
            // The two images may differ in pixel format, so both are converted before their pixels
            // are compared.
            QCOMPARE(got.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
};

QTEST_MAIN(TestShellControls)
#include "test_shell_controls.moc"
