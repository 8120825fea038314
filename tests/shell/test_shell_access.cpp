#include "AppFolders.h"
#include "LocalizationBloc.h"
#include "PreferencesStore.h"
#include "QmlModule.h"
#include "ScreenScale.h"
#include "SnackBarHelper.h"
#include "StartupView.h"
#include "TabsCubit.h"
#include "Timing.h"
#include "support/TempHome.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <map>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(VeloPlugin)

// The shell as a keyboard user and a reader see it: the real main window, offscreen.
class TestShellAccess : public QObject {
    Q_OBJECT

    QByteArray _oldHome = qgetenv("HOME");
    std::optional<TempHome> _home;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow* _window = nullptr;

    QQuickItem* sceneRoot() const {
        QQuickItem* root = _window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        return root;
    }
    static QQuickItem* findVisible(QQuickItem* from, const QString& name) {
        if (!from->isVisible())
            return nullptr;
        if (from->objectName() == name)
            return from;
        for (QQuickItem* child : from->childItems()) {
            if (QQuickItem* found = findVisible(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem* item(const char* name) const {
        return findVisible(sceneRoot(), QLatin1String(name));
    }
    // Popups are children of the item that declares them, not items of the scene.
    static QObject* findObject(QQuickItem* from, const QString& name) {
        if (auto* found = from->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
            return found;
        for (QQuickItem* child : from->childItems()) {
            if (QObject* found = findObject(child, name))
                return found;
        }
        return nullptr;
    }
    QObject* sheet(const char* name) const { return findObject(sceneRoot(), QLatin1String(name)); }
    bool sheetOpen(const char* name) const { return sheet(name)->property("opened").toBool(); }
    bool sheetGone(const char* name) const { return !sheet(name)->property("visible").toBool(); }

    // The nearest named ancestor of the focused item among `names`.
    QString focusedName(const QStringList& names) const {
        for (QQuickItem* at = _window->activeFocusItem(); at; at = at->parentItem()) {
            if (names.contains(at->objectName()))
                return at->objectName();
        }
        return QString();
    }
    // Presses Tab (or Shift+Tab) until one of `names` has the focus; gives "" after 40 presses.
    QString tabTo(const QStringList& names, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (int press = 0; press < 40; ++press) {
            QTest::keyClick(_window, modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab,
                            modifiers);
            const QString name = focusedName(names);
            if (!name.isEmpty())
                return name;
        }
        return QString();
    }
    void focus(const char* name) { QCOMPARE(tabTo({QLatin1String(name)}), QLatin1String(name)); }
    void type(const char* text) const {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(_window, *c);
    }
    void showTab(int index) {
        TabsCubit::instance().controlTab(index);
        QTRY_COMPARE(TabsCubit::instance().pageController()->page(), qreal(index));
    }
    void resize(int width, int height) {
        _window->resize(width, height);
        auto* scale =
            _engine->singletonInstance<ScreenScale*>(qmlTypeId("Velo.Shell", 1, 0, "ScreenScale"));
        QTRY_COMPARE(scale->windowWidth(), qreal(width));
        QTRY_COMPARE(scale->windowHeight(), qreal(height));
    }

    // Every visible text below `from`, keyed by its place in the tree, with its pixel size.
    static void collectTexts(QQuickItem* from, const QString& path, std::map<QString, int>& sizes) {
        if (!from->isVisible())
            return;
        if (from->inherits("QQuickText") || from->inherits("QQuickTextInput")) {
            const QString text = from->property("text").toString();
            if (!text.isEmpty())
                sizes[path] = from->property("font").value<QFont>().pixelSize();
        }
        const QList<QQuickItem*> children = from->childItems();
        for (int i = 0; i < children.size(); ++i)
            collectTexts(children[i], path + '/' + QString::number(i), sizes);
    }
    std::map<QString, int> textSizesOfEveryView() {
        std::map<QString, int> sizes;
        for (int tab : {0, 2}) {
            showTab(tab);
            collectTexts(sceneRoot(), QStringLiteral("tab%1").arg(tab), sizes);
        }
        QMetaObject::invokeMethod(sheet("appearanceSheet"), "open");
        [&] { QTRY_VERIFY(sheetOpen("appearanceSheet")); }();
        collectTexts(sceneRoot(), QStringLiteral("sheet"), sizes);
        QMetaObject::invokeMethod(sheet("appearanceSheet"), "close");
        [&] { QTRY_VERIFY(sheetGone("appearanceSheet")); }();
        return sizes;
    }

private slots:
    void initTestCase() {
        Timing::setScale(10);
        qputenv("HOME", "/dev/null/no-home");
        PreferencesStore::instance().reopen();
        QVERIFY(!PreferencesStore::instance().isReady());
    }

    void cleanupTestCase() {
        _engine.reset();
        _home.reset();
        qputenv("HOME", _oldHome);
    }

    void unopenablePreferencesFolderIsNamed() {
        QQmlApplicationEngine engine;
        QmlModule::prepare(engine);
        StartupView::load(engine);
        QCOMPARE(engine.rootObjects().size(), 1);
        QObject* window = engine.rootObjects().first();
        QCOMPARE(window->objectName(), QStringLiteral("preferencesFolderError"));
        const QString message =
            window->findChild<QObject*>(QStringLiteral("preferencesFolderMessage"))
                ->property("text")
                .toString();
        QVERIFY(AppFolders::configFolder().startsWith(QStringLiteral("/dev/null/no-home/")));
        QVERIFY2(message.contains(AppFolders::configFolder()), qPrintable(message));
    }

    void openPreferencesShowTheApplication() {
        _home.emplace();
        _engine = std::make_unique<QQmlApplicationEngine>();
        QmlModule::prepare(*_engine);
        StartupView::load(*_engine);
        QCOMPARE(_engine->rootObjects().size(), 1);
        _window = qobject_cast<QQuickWindow*>(_engine->rootObjects().first());
        QCOMPARE(_window->objectName(), QStringLiteral("mainWindow"));
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        QTRY_VERIFY(item("home"));
        QTRY_VERIFY(!item("stack")->property("busy").toBool());
    }

    void textsStayLegibleAndNeverShrink() {
        std::map<QString, int> previous;
        int previousWidth = 0;
        for (int width : {480, 800, 1200, 1201, 1440, 1920}) {
            resize(width, 900);
            const std::map<QString, int> sizes = textSizesOfEveryView();
            QVERIFY(sizes.size() > 10);
            for (const auto& [path, size] : sizes) {
                QVERIFY2(
                    size >= 12,
                    qPrintable(QStringLiteral("%1 px at %2: %3").arg(size).arg(width).arg(path)));
                const auto before = previous.find(path);
                if (before != previous.end())
                    QVERIFY2(size >= before->second,
                             qPrintable(QStringLiteral("%1 shrank from %2 px at %3 to %4 px at %5")
                                            .arg(path)
                                            .arg(before->second)
                                            .arg(previousWidth)
                                            .arg(size)
                                            .arg(width)));
            }
            previous = sizes;
            previousWidth = width;
        }
        // Where the sizes of the design are legible they stay: the settings rows at 1440.
        resize(1440, 900);
        showTab(2);
        QCOMPARE(item("languagesRow")
                     ->findChild<QQuickItem*>(QStringLiteral("rowLabel"))
                     ->property("font")
                     .value<QFont>()
                     .pixelSize(),
                 13);
    }

    void iconsKeepTheirShapeAndArrowsMirror() {
        resize(800, 600);
        showTab(2);
        QList<QQuickItem*> icons;
        std::function<void(QQuickItem*)> gather = [&](QQuickItem* at) {
            if (at->isVisible() && at->inherits("QQuickIconImage"))
                icons << at;
            for (QQuickItem* child : at->childItems())
                gather(child);
        };
        gather(sceneRoot());
        QVERIFY(icons.size() >= 8);
        for (QQuickItem* icon : icons) {
            // Every icon of the program is drawn square.
            const qreal painted = icon->property("paintedWidth").toReal();
            QVERIFY2(qAbs(painted - icon->property("paintedHeight").toReal()) < 1,
                     qPrintable(icon->property("source").toString()));
            const bool arrow = icon->property("source").toString().contains("arrow_right");
            QCOMPARE(icon->property("mirror").toBool(), false);
            if (arrow)
                QVERIFY(icon->property("mirrorInRightToLeft").toBool());
        }

        LocalizationBloc::instance().changeLanguage(QStringLiteral("ar"));
        QTRY_VERIFY(LocalizationBloc::instance().locale() == QStringLiteral("ar"));
        icons.clear();
        gather(sceneRoot());
        for (QQuickItem* icon : icons) {
            const bool arrow = icon->property("source").toString().contains("arrow_right");
            QTRY_COMPARE(icon->property("mirror").toBool(), arrow);
        }
        LocalizationBloc::instance().changeLanguage(QStringLiteral("en"));
        QTRY_VERIFY(LocalizationBloc::instance().locale() == QStringLiteral("en"));
    }

    void sheetsAndSnackBarsKeepToThePage() {
        resize(1920, 1000);
        QMetaObject::invokeMethod(sheet("appearanceSheet"), "open");
        QTRY_VERIFY(sheetOpen("appearanceSheet"));
        QCOMPARE(item("sheetPanel")->width(), 1200.0);
        QTest::keyClick(_window, Qt::Key_Escape);
        QTRY_VERIFY(sheetGone("appearanceSheet"));

        SnackBarHelper::instance().showCustomSnackBar(QStringLiteral("info"), QStringLiteral("Hi"));
        QQuickItem* bar = item("bottomNavBar");
        QTRY_VERIFY(item("snackBar"));
        QQuickItem* snackBar = item("snackBar");
        // It slides in: first below its resting place, then resting on the tab bar.
        const qreal barTop = bar->mapToScene(QPointF(0, 0)).y();
        QTRY_COMPARE(snackBar->mapToScene(QPointF(0, snackBar->height())).y(), barTop);
        QCOMPARE(snackBar->property("color").value<QColor>().alpha(), 255);
        QTRY_VERIFY(!item("snackBar"));
    }

    void keyboardReachesEveryControl() {
        resize(1280, 800);
        QTest::keyClick(_window, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(TabsCubit::instance().state(), 2);
        QTRY_VERIFY(item("settingsTab"));

        const QStringList order{"languagesRow",  "appearanceRow", "feedbackRow",      "contactRow",
                                "accountEmail",  "accountKey",    "accountKeyToggle", "accountSave",
                                "accountForget", "navItem0",      "navItem1",         "navItem2"};
        focus("languagesRow");
        for (qsizetype next = 1; next < order.size(); ++next) {
            QTest::keyClick(_window, Qt::Key_Tab);
            QCOMPARE(focusedName(order), order[next]);
        }
        for (qsizetype back = order.size() - 2; back >= 0; --back) {
            QTest::keyClick(_window, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focusedName(order), order[back]);
        }

        // Space on a tab item switches to it; Ctrl+3 comes back.
        focus("navItem0");
        QTest::keyClick(_window, Qt::Key_Space);
        QCOMPARE(TabsCubit::instance().state(), 0);
        QTest::keyClick(_window, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(TabsCubit::instance().state(), 1);
        QTest::keyClick(_window, Qt::Key_3, Qt::ControlModifier);
        QTRY_VERIFY(item("settingsTab"));

        // Enter opens the language sheet; Enter in the search with one match picks it.
        focus("languagesRow");
        QTest::keyClick(_window, Qt::Key_Return);
        QTRY_VERIFY(sheetOpen("languageSheet"));
        QTRY_VERIFY(item("searchField")->hasActiveFocus());
        type("ma");
        QTest::keyClick(_window, Qt::Key_Return);
        QTRY_VERIFY(sheetGone("languageSheet"));
        QCOMPARE(LocalizationBloc::instance().locale(), QStringLiteral("hu"));

        // Right to left: the tab items run from the right, and so does the focus.
        LocalizationBloc::instance().changeLanguage(QStringLiteral("ar"));
        QTRY_COMPARE(LocalizationBloc::instance().locale(), QStringLiteral("ar"));
        focus("navItem0");
        QTest::keyClick(_window, Qt::Key_Tab);
        QCOMPARE(focusedName(order), QStringLiteral("navItem1"));
        QVERIFY(item("navItem1")->mapToScene(QPointF()).x() <
                item("navItem0")->mapToScene(QPointF()).x());

        // Space chooses in the appearance sheet; Escape leaves it without a choice.
        focus("appearanceRow");
        QTest::keyClick(_window, Qt::Key_Space);
        QTRY_VERIFY(sheetOpen("appearanceSheet"));
        QTest::keyClick(_window, Qt::Key_Escape);
        QTRY_VERIFY(sheetGone("appearanceSheet"));
        LocalizationBloc::instance().changeLanguage(QStringLiteral("en"));
        QTRY_COMPARE(LocalizationBloc::instance().locale(), QStringLiteral("en"));
    }

    void accountCardByKeyboardNeverShowsTheKey() {
        showTab(2);
        focus("accountEmail");
        type("ann@example.com");
        QTest::keyClick(_window, Qt::Key_Tab);
        type("SECRET-77");
        QQuickItem* keyEditor = _window->activeFocusItem();
        QVERIFY(!keyEditor->property("displayText").toString().contains("SECRET"));
        focus("accountKeyToggle");
        QTest::keyClick(_window, Qt::Key_Space);
        QCOMPARE(keyEditor->property("displayText").toString(), QStringLiteral("SECRET-77"));

        focus("accountSave");
        QTest::keyClick(_window, Qt::Key_Return);
        // No keychain answers in this test: the settings file, and the card says so.
        QTRY_COMPARE(item("accountStatus")->property("text").toString(),
                     QStringLiteral("Saved in Velo's settings file"));
        QVERIFY(item("accountPlainTextNote"));
        QCOMPARE(keyEditor->property("text").toString(), QString());
        QCOMPARE(keyEditor->property("displayText").toString(), QString());
        QCOMPARE(PreferencesStore::instance().getString(QStringLiteral("email")),
                 QStringLiteral("ann@example.com"));

        focus("accountForget");
        QTest::keyClick(_window, Qt::Key_Space);
        QTRY_COMPARE(item("accountStatus")->property("text").toString(),
                     QStringLiteral("No key saved"));
        QVERIFY(!PreferencesStore::instance().contains(QStringLiteral("key")));
    }
};

QTEST_MAIN(TestShellAccess)
#include "test_shell_access.moc"
