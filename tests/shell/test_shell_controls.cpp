#include "QmlModule.h"
#include "ThemeCubit.h"
#include "support/TempHome.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

// The shared controls in a window of their own.
class TestShellControls : public QObject {
    Q_OBJECT

    TempHome _home;
    QQuickView _view;

    QQuickItem* item(const char* name) const {
        return _view.rootObject()->findChild<QQuickItem*>(QLatin1String(name));
    }
    QPoint centreOf(QQuickItem* target) const {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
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
    QVariant rootProperty(const char* name) const { return _view.rootObject()->property(name); }

private slots:
    void initTestCase() {
        QmlModule::addImportPath(*_view.engine());
        _view.setSource(QUrl::fromLocalFile(qEnvironmentVariable("VELO_SOURCE_DIR") +
                                            QStringLiteral("/tests/shell/ControlsScene.qml")));
        QCOMPARE(_view.status(), QQuickView::Ready);
        _view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&_view));
    }

    void buttonPressesAndFades() {
        QQuickItem* button = item("enabled");
        QCOMPARE(button->height(), 62.0);
        QCOMPARE(button->findChild<QQuickItem*>("buttonFill")->property("color").value<QColor>(),
                 QColor(0x03A9F4));
        QTest::mousePress(&_view, Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(button->opacity(), 0.4);
        QTest::mouseRelease(&_view, Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(button->opacity(), 1.0);
        QCOMPARE(rootProperty("presses").toInt(), 1);
    }

    void disabledButtonIsGreyAndIgnoresClicks() {
        QQuickItem* button = item("disabled");
        const auto fill = [button] {
            return button->findChild<QQuickItem*>("buttonFill")->property("color").value<QColor>();
        };
        QTRY_COMPARE(ThemeCubit::instance().state(), ThemeCubit::Dark);
        QCOMPARE(fill(), QColor(0x757575));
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
        const qreal threeLines = editor->height();
        QVERIFY(threeLines > 0);
        item("notes")->setProperty("text", QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9"));
        QTRY_COMPARE(editor->height(), threeLines * 2);
    }

    void searchBarReportsEveryEdit() {
        QTest::mouseClick(&_view, Qt::LeftButton, {}, centreOf(item("search")));
        type("fr");
        QCOMPARE(rootProperty("searched").toString(), QStringLiteral("fr"));
    }
};

QTEST_MAIN(TestShellControls)
#include "test_shell_controls.moc"
