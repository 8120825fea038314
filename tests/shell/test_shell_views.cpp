#include "LocalizationBloc.h"
#include "MediaFormats.h"
#include "MediaImport.h"
#include "NavigationManager.h"
#include "PreferencesStore.h"
#include "QmlModule.h"
#include "ScreenScale.h"
#include "SnackBarHelper.h"
#include "TabsCubit.h"
#include "ThemeCubit.h"
#include "Timing.h"
#include "ViewsAhead.h"
#include "WindowIcon.h"
#include "YtbLinkCubit.h"
#include "support/TempHome.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

// The real main window, offscreen, driven through mouse and keyboard like a user would.
class TestShellViews : public QObject {
    Q_OBJECT

    QByteArray _oldHome = qgetenv("HOME");
    std::optional<TempHome> _home;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow* _window = nullptr;
    // The player component's status each time the work after the views ran.
    QList<QQmlComponent::Status> _afterViews;

    // Searches the visual tree (delegates and popups included), visible items first.
    static QQuickItem* findItem(QQuickItem* from, const QString& name, bool visibleOnly) {
        if (from->objectName() == name && (from->isVisible() || !visibleOnly))
            return from;
        for (QQuickItem* child : from->childItems()) {
            if (QQuickItem* found = findItem(child, name, visibleOnly))
                return found;
        }
        return nullptr;
    }
    QQuickItem* item(const char* name) const {
        QQuickItem* root = _window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        if (QQuickItem* found = findItem(root, QLatin1String(name), true))
            return found;
        return findItem(root, QLatin1String(name), false);
    }
    // Non-visual objects (stack view state, popups) are children of some item.
    static QObject* findObject(QQuickItem* from, const QString& name) {
        if (from->objectName() == name)
            return from;
        if (auto* found = from->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
            return found;
        for (QQuickItem* child : from->childItems()) {
            if (QObject* found = findObject(child, name))
                return found;
        }
        return nullptr;
    }
    QObject* object(const char* name) const {
        QQuickItem* root = _window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        return findObject(root, QLatin1String(name));
    }
    // The player screen's component, compiled ahead by the engine.
    QQmlComponent* playerComponent() const {
        for (QQmlComponent* component : _engine->findChildren<QQmlComponent*>())
            if (component->url() == QmlModule::playerScreenUrl())
                return component;
        return nullptr;
    }
    QQuickItem* currentScreen() const {
        return object("stack")->property("currentItem").value<QQuickItem*>();
    }
    QPointF centreOf(QQuickItem* target) const {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    }
    void click(QQuickItem* target) const {
        QTest::mouseClick(_window, Qt::LeftButton, {}, centreOf(target).toPoint());
    }
    QColor colourOf(const char* name) const {
        return item(name)->property("color").value<QColor>();
    }
    // Fully risen; and gone (a closing sheet still covers the window until it has slid out).
    bool sheetOpen(const char* name) const { return object(name)->property("opened").toBool(); }
    bool sheetGone(const char* name) const { return !object(name)->property("visible").toBool(); }
    int languageCount() const { return item("languageList")->property("count").toInt(); }
    void type(const char* text) const {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(_window, *c);
    }

private slots:
    void initTestCase() {
        Timing::setScale(10);
        // The preferences store cannot open yet: the splash screen must wait for it.
        qputenv("HOME", "/dev/null/no-home");
        PreferencesStore::instance().reopen();
        QVERIFY(!PreferencesStore::instance().isReady());

        _engine = std::make_unique<QQmlApplicationEngine>();
        QmlModule::prepare(*_engine);
        _engine->load(QmlModule::mainWindowUrl());
        QVERIFY(!_engine->rootObjects().isEmpty());
        _window = qobject_cast<QQuickWindow*>(_engine->rootObjects().first());
        QVERIFY(_window);
        WindowIcon::setAfterFirstFrame(_window);
        ViewsAhead::compileAfterFirstFrame(_window, *_engine, {QmlModule::playerScreenUrl()},
                                           [this] { _afterViews << playerComponent()->status(); });
        QVERIFY(QGuiApplication::windowIcon().isNull());
        QVERIFY(!playerComponent());
        QVERIFY(QTest::qWaitForWindowExposed(_window));
    }

    void cleanupTestCase() {
        _engine.reset();
        _home.reset();
        qputenv("HOME", _oldHome);
    }

    void windowIconArrivesWithTheFirstFrame() {
        QTRY_VERIFY(!QGuiApplication::windowIcon().isNull());
        QCOMPARE(QGuiApplication::windowIcon().availableSizes().value(0), QSize(256, 256));
    }

    void playerViewsCompileAfterTheFirstFrame() {
        QTRY_VERIFY(playerComponent());
        QTRY_COMPARE(playerComponent()->status(), QQmlComponent::Ready);
        // What waits for them runs once, when they have compiled.
        QTRY_COMPARE(_afterViews, QList{QQmlComponent::Ready});
    }

    void splashWaitsForPreferencesThenHandsOverToHome() {
        QCOMPARE(currentScreen()->objectName(), QStringLiteral("splashScreen"));
        QTest::qWait(50);
        QCOMPARE(currentScreen()->objectName(), QStringLiteral("splashScreen"));
        // Automatic until the saved theme is read: the light palette.
        QCOMPARE(_window->color(), QColor(0xF9F9F9));
        QVERIFY(!_window->property("homeShown").toBool());

        _home.emplace();
        QTRY_COMPARE(currentScreen()->objectName(), QStringLiteral("home"));
        QVERIFY(_window->property("homeShown").toBool());
        // Nothing saved: the dark theme, in English.
        QTRY_COMPARE(_window->color(), QColor(0x111111));
        QTRY_COMPARE(PreferencesStore::instance().getString(QStringLiteral("locale")),
                     QStringLiteral("en"));
        QCOMPARE(item("navLabel0")->property("text").toString(), QStringLiteral("Home"));
        QCOMPARE(item("navLabel0")->property("color").value<QColor>(), QColor(0x03A9F4));
        QCOMPARE(item("navLabel2")->property("color").value<QColor>(), QColor(0x999999));
        QCOMPARE(object("stack")->property("depth").toInt(), 1);
        // The stack takes input again once Home has slid in.
        QTRY_VERIFY(!object("stack")->property("busy").toBool());
    }

    void tabsMoveOnlyThroughTheBar() {
        PageController* pages = TabsCubit::instance().pageController();
        const QPointF middle = centreOf(item("homePages"));
        // Pages not chosen yet are not built: start-up loads none of their views.
        QVERIFY(!object("page1")->property("item").value<QObject*>());
        QVERIFY(!object("page2")->property("item").value<QObject*>());

        QWheelEvent wheel(middle, _window->mapToGlobal(middle), QPoint(), QPoint(-360, -360),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(_window, &wheel);
        QTest::mousePress(_window, Qt::LeftButton, {}, middle.toPoint());
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(_window, (middle - QPointF(40 * step, 0)).toPoint(), 10);
        QTest::mouseRelease(_window, Qt::LeftButton, {}, (middle - QPointF(400, 0)).toPoint());
        QTest::qWait(50);
        QCOMPARE(TabsCubit::instance().state(), 0);
        QCOMPARE(pages->page(), 0.0);

        click(item("navItem2"));
        QCOMPARE(TabsCubit::instance().state(), 2);
        QCOMPARE(item("navLabel2")->property("color").value<QColor>(), QColor(0x03A9F4));
        QTRY_COMPARE(pages->page(), 2.0);
        // The home page two steps away is kept, hidden, so a download on it goes on.
        QVERIFY(item("homeTab"));
        QVERIFY(!item("homeTab")->isVisible());
        QVERIFY(item("settingsTab"));

        click(item("navItem1"));
        QTRY_COMPARE(pages->page(), 1.0);
        QVERIFY(item("cinemaTab")->property("isVisible").toBool());
        click(item("navItem2"));
        QTRY_COMPARE(pages->page(), 2.0);
        QVERIFY(!item("cinemaTab")->property("isVisible").toBool());
    }

    void mediaDialogIsBuiltOnTheFirstRequest() {
        QVERIFY(!object("mediaPicker"));
        QSignalSpy answers(&MediaImport::instance(), &MediaImport::pickAnswered);
        emit MediaImport::instance().pickRequested();
        QObject* dialog = object("mediaPicker");
        QVERIFY(dialog);
        QStringList offered;
        QRegularExpressionMatchIterator patterns =
            QRegularExpression("\\*(\\.\\w+)")
                .globalMatch(dialog->property("nameFilters").toStringList().join(' '));
        while (patterns.hasNext())
            offered << patterns.next().captured(1);
        for (const QString& extension :
             MediaFormats::videoExtensions() + MediaFormats::audioExtensions())
            QVERIFY2(offered.contains(extension), qPrintable(extension));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
        QTRY_COMPARE(answers.count(), 1);
        QCOMPARE(answers.first().first().toString(), QString());
    }

    void sheetsCloseWithoutAChoice() {
        click(item("appearanceRow"));
        QTRY_VERIFY(sheetOpen("appearanceSheet"));
        QTest::keyClick(_window, Qt::Key_Escape);
        QTRY_VERIFY(sheetGone("appearanceSheet"));
        click(item("appearanceRow"));
        QTRY_VERIFY(sheetOpen("appearanceSheet"));
        QTest::mouseClick(_window, Qt::LeftButton, {}, QPoint(_window->width() / 2, 20));
        QTRY_VERIFY(sheetGone("appearanceSheet"));
        QCOMPARE(ThemeCubit::instance().state(), ThemeCubit::Dark);
        QVERIFY(!PreferencesStore::instance().contains(QStringLiteral("app_theme")));
    }

    void appearanceSheetRecolours() {
        click(item("appearanceRow"));
        QTRY_VERIFY(sheetOpen("appearanceSheet"));
        auto checked = [this](const char* option) {
            return item(option)->findChild<QQuickItem*>(QStringLiteral("checkMark"))->isVisible();
        };
        QVERIFY(checked("appearanceOptionDark"));
        QVERIFY(!checked("appearanceOptionAutomatic"));

        click(item("appearanceOptionLight"));
        QCOMPARE(ThemeCubit::instance().state(), ThemeCubit::Light);
        QTRY_VERIFY(sheetGone("appearanceSheet"));
        QCOMPARE(_window->color(), QColor(0xF9F9F9));
        QCOMPARE(colourOf("bottomNavBar"), QColor(0xFFFFFF));
        QTRY_COMPARE(PreferencesStore::instance().getString(QStringLiteral("app_theme")),
                     QStringLiteral("light"));

        click(item("appearanceRow"));
        QTRY_VERIFY(sheetOpen("appearanceSheet"));
        QVERIFY(checked("appearanceOptionLight"));
        click(item("appearanceOptionDark"));
        QTRY_VERIFY(sheetGone("appearanceSheet"));
        QCOMPARE(_window->color(), QColor(0x111111));
        QCOMPARE(colourOf("bottomNavBar"), QColor(0x191919));
        QCOMPARE(TabsCubit::instance().state(), 2);
    }

    void languageSheetSearchesAndArabicMirrors() {
        click(item("languagesRow"));
        QTRY_VERIFY(sheetOpen("languageSheet"));
        QTRY_VERIFY(item("searchField")->hasActiveFocus());
        QCOMPARE(languageCount(), 5);
        QVERIFY(item("languageOption_en")->findChild<QQuickItem*>("checkMark")->isVisible());

        type("ma");
        QTRY_COMPARE(languageCount(), 1);
        QVERIFY(item("languageOption_hu"));
        click(item("clearSearch"));
        QCOMPARE(languageCount(), 5);
        QCOMPARE(item("searchField")->property("text").toString(), QString());
        QTRY_VERIFY(!item("clearSearch"));

        item("searchField")->forceActiveFocus();
        type("a");
        QTRY_COMPARE(languageCount(), 3);
        QTest::keyClick(_window, Qt::Key_Backspace);
        QTRY_COMPARE(languageCount(), 5);
        type("xyz");
        QTRY_COMPARE(languageCount(), 0);
        click(item("clearSearch"));
        QCOMPARE(languageCount(), 5);

        const qreal homeItemX = centreOf(item("navItem0")).x();
        click(item("languageOption_ar"));
        QTRY_VERIFY(sheetGone("languageSheet"));
        QTRY_COMPARE(LocalizationBloc::instance().locale(), QStringLiteral("ar"));
        QCOMPARE(PreferencesStore::instance().getString(QStringLiteral("locale")),
                 QStringLiteral("ar"));
        QTRY_COMPARE(item("navLabel0")->property("text").toString(), QStringLiteral("الرئيسية"));
        // Right to left: the home item moves to the right end of the bar.
        QVERIFY(centreOf(item("navItem0")).x() > centreOf(item("navItem2")).x());
        QVERIFY(centreOf(item("navItem0")).x() > homeItemX);
        QCOMPARE(item("settingsTitle")->property("text").toString(), QStringLiteral("الإعدادات"));

        click(item("languagesRow"));
        QTRY_VERIFY(sheetOpen("languageSheet"));
        QVERIFY(item("languageOption_ar")->findChild<QQuickItem*>("checkMark")->isVisible());
        click(item("languageOption_en"));
        QTRY_COMPARE(item("navLabel0")->property("text").toString(), QStringLiteral("Home"));
        QVERIFY(centreOf(item("navItem0")).x() < centreOf(item("navItem2")).x());
    }

    void linksSayWhenTheBrowserCannotOpen() {
        QTRY_VERIFY(sheetGone("languageSheet"));
        // An opener that finds no program for the address, first on PATH.
        QTemporaryDir bin;
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nexit 3\n");
        opener.close();
        opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ':' + oldPath);

        QSignalSpy shown(&SnackBarHelper::instance(), &SnackBarHelper::shown);
        click(item("feedbackRow"));
        QTRY_COMPARE(shown.count(), 1);
        qputenv("PATH", oldPath);
        QCOMPARE(shown.first().first().toString(), QStringLiteral("Could not open the browser."));
        QCOMPARE(item("snackBarMessage")->property("text").toString(),
                 QStringLiteral("Could not open the browser."));
        QTRY_VERIFY(!item("snackBar")->isVisible());
    }

    void screensSlideInFromTheRightAndLeaveToTheRight() {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("Pushed.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nRectangle { objectName: \"pushedScreen\"; property string path;"
                   " color: \"red\" }\n");
        file.close();

        NavigationManager::instance().pushScreen(QUrl::fromLocalFile(file.fileName()),
                                                 {{QStringLiteral("path"), "/media/a.mp4"}});
        QTRY_COMPARE(object("stack")->property("depth").toInt(), 2);
        QPointer<QQuickItem> pushed = currentScreen();
        QCOMPARE(pushed->property("path").toString(), QStringLiteral("/media/a.mp4"));
        // Every position the screen passes through, so no frame of the slide is missed.
        QList<qreal> positions;
        connect(pushed, &QQuickItem::xChanged, this, [&] { positions.append(pushed->x()); });
        QTRY_VERIFY(!object("stack")->property("busy").toBool());
        QCOMPARE(pushed->x(), 0.0);
        QVERIFY(!positions.isEmpty());
        QVERIFY(positions.first() > 0 && positions.first() <= _window->width());

        positions.clear();
        NavigationManager::instance().popScreen();
        QTRY_COMPARE(object("stack")->property("depth").toInt(), 1);
        QTRY_VERIFY(!pushed);
        QVERIFY(!positions.isEmpty());
        QCOMPARE(positions.last(), qreal(_window->width()));
        QCOMPARE(currentScreen()->objectName(), QStringLiteral("home"));
        QTRY_VERIFY(!object("stack")->property("busy").toBool());
        NavigationManager::instance().popScreen();
        QTest::qWait(20);
        QCOMPARE(object("stack")->property("depth").toInt(), 1);
    }

    void designSizeFollowsTheWindowWidth() {
        auto* scale =
            _engine->singletonInstance<ScreenScale*>(qmlTypeId("Velo.Shell", 1, 0, "ScreenScale"));
        QVERIFY(scale);
        click(item("navItem0"));
        QTRY_VERIFY(item("homeTab"));
        const struct {
            int width;
            QSizeF design;
            qreal buttonWidth;
        } rows[] = {
            {1300, QSizeF(1440, 900), 650},
            {1201, QSizeF(1440, 900), 600.5},
            {1200, QSizeF(800, 1200), 600},
            {601, QSizeF(800, 1200), 300.5},
            // The side margins are 24 sp, and sp keeps the design's size up to 1440 wide.
            {600, QSizeF(360, 800), 600 - 2 * 24},
            {500, QSizeF(360, 800), 500 - 2 * 24},
        };
        for (const auto& row : rows) {
            _window->setWidth(row.width);
            QTRY_COMPARE(scale->windowWidth(), qreal(row.width));
            QCOMPARE(scale->designSize(), row.design);
            // Compared within a hundredth: the width is computed in floating point.
            QTRY_VERIFY(qAbs(item("selectMediaButton")->width() - row.buttonWidth) < 0.01);
        }
        _window->setWidth(1300);
        QTRY_COMPARE(item("homePages")->width(), 1200.0);
    }

    void homeTabImportsAndChecksLinks() {
        click(item("navItem0"));
        QTRY_VERIFY(item("homeTab") && item("homeTab")->isVisible());
        QSignalSpy shown(&SnackBarHelper::instance(), &SnackBarHelper::shown);
        MediaImport::instance().setPathProvider(
            []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        click(item("selectMediaButton"));
        QTRY_COMPARE(shown.value(0).value(0).toString(), QStringLiteral("No media selected."));
        MediaImport::instance().setPathProvider({});

        QQuickItem* field = item("linkField");
        field->property("input").value<QQuickItem*>()->forceActiveFocus();
        type("example.com/v");
        QTRY_COMPARE(field->findChild<QQuickItem*>("fieldError")->property("text").toString(),
                     QStringLiteral("Please enter a valid link"));
        QVERIFY(!item("downloadButton"));
        for (int i = 0; i < 13; ++i)
            QTest::keyClick(_window, Qt::Key_Backspace);
        type("https://youtu.be/abc");
        QTRY_VERIFY(item("downloadButton"));
        QCOMPARE(field->findChild<QQuickItem*>("fieldError")->property("text").toString(),
                 QString());

        // Enter starts the download of a valid link, as the button does.
        QTest::keyClick(_window, Qt::Key_Return);
        QTRY_COMPARE(YtbLinkCubit::instance().state(), QStringLiteral("https://youtu.be/abc"));
        QTRY_VERIFY(shown.size() >= 2);
        QCOMPARE(shown.last().value(0).toString(),
                 QStringLiteral("Authentication details missing."));
    }
};

QTEST_MAIN(TestShellViews)
#include "test_shell_views.moc"
