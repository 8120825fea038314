#include "LinkOpener.h"
#include "LocalizationBloc.h"
#include "NavigationManager.h"
#include "PreferencesStore.h"
#include "SettingsTabState.h"
#include "SnackBarHelper.h"
#include "TabsCubit.h"
#include "ThemeCubit.h"
#include "Timing.h"
#include "Translations.h"
#include "YtbLinkCubit.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>
#include <optional>

namespace {

PreferencesStore& preferences() {
    return PreferencesStore::instance();
}

// Points the preferences store at a folder that cannot exist, so it never becomes ready.
struct UnopenablePreferences {
    QByteArray oldHome = qgetenv("HOME");
    UnopenablePreferences() {
        qputenv("HOME", "/dev/null/no-home");
        preferences().reopen();
    }
    ~UnopenablePreferences() { qputenv("HOME", oldHome); }
};

} // namespace

class TestShellStores : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Timing::setScale(20); }

    void themeFirstStartReadsDarkAndWritesNothing() {
        TempHome home;
        ThemeCubit cubit(nullptr);
        QCOMPARE(cubit.state(), ThemeCubit::Automatic);
        QVERIFY(!cubit.isDark());
        QTRY_COMPARE(cubit.state(), ThemeCubit::Dark);
        QVERIFY(cubit.isDark());
        QVERIFY(!preferences().contains(QStringLiteral("app_theme")));
    }

    void themeReadsSavedText_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("state");
        QTest::newRow("light") << "light" << int(ThemeCubit::Light);
        QTest::newRow("dark") << "dark" << int(ThemeCubit::Dark);
        QTest::newRow("automatic") << "automatic" << int(ThemeCubit::Automatic);
        QTest::newRow("unknown") << "purple" << int(ThemeCubit::Automatic);
        QTest::newRow("case matters") << "Light" << int(ThemeCubit::Automatic);
    }
    void themeReadsSavedText() {
        QFETCH(QString, saved);
        QFETCH(int, state);
        TempHome home;
        preferences().setString(QStringLiteral("app_theme"), saved);
        ThemeCubit cubit(nullptr);
        QSignalSpy changes(&cubit, &ThemeCubit::stateChanged);
        QTest::qWait(20);
        QCOMPARE(int(cubit.state()), state);
        QCOMPARE(changes.count(), state == ThemeCubit::Automatic ? 0 : 1);
    }

    void changeThemeSetsAtOnceAndSaves() {
        TempHome home;
        ThemeCubit cubit(nullptr);
        QTRY_COMPARE(cubit.state(), ThemeCubit::Dark);
        cubit.changeTheme(ThemeCubit::Light);
        QCOMPARE(cubit.state(), ThemeCubit::Light);
        QTRY_COMPARE(preferences().getString(QStringLiteral("app_theme")), QStringLiteral("light"));
        cubit.changeTheme(ThemeCubit::Automatic);
        QTRY_COMPARE(preferences().getString(QStringLiteral("app_theme")),
                     QStringLiteral("automatic"));
        QCOMPARE(cubit.currentThemeMode(), ThemeCubit::FrameThemeMode::System);
    }

    void storesKeepInitialStatesWhenPreferencesCannotOpen() {
        UnopenablePreferences broken;
        QVERIFY(!preferences().isReady());
        ThemeCubit theme(nullptr);
        LocalizationBloc language(nullptr);
        theme.changeTheme(ThemeCubit::Dark);
        theme.changeTheme(ThemeCubit::Light);
        language.add(ChangeLanguage{QStringLiteral("fr")});
        QTest::qWait(30);
        QCOMPARE(theme.state(), ThemeCubit::Light);
        QCOMPARE(language.locale(), QStringLiteral("en"));
        QVERIFY(preferences().keys().isEmpty());
    }

    void languageFirstStartWritesEnglish() {
        TempHome home;
        LocalizationBloc bloc(nullptr);
        QSignalSpy changes(&bloc, &LocalizationBloc::stateChanged);
        QCOMPARE(bloc.locale(), QStringLiteral("en"));
        QTRY_COMPARE(preferences().getString(QStringLiteral("locale")), QStringLiteral("en"));
        QCOMPARE(bloc.locale(), QStringLiteral("en"));
        QCOMPARE(changes.count(), 0);
    }

    void languageReadsSavedCodeEvenUnsupported_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("resolved");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("fr") << "fr"
                            << "fr" << false;
        QTest::newRow("ar") << "ar"
                            << "ar" << true;
        QTest::newRow("de") << "de"
                            << "en" << false;
    }
    void languageReadsSavedCodeEvenUnsupported() {
        QFETCH(QString, saved);
        QFETCH(QString, resolved);
        QFETCH(bool, rightToLeft);
        TempHome home;
        preferences().setString(QStringLiteral("locale"), saved);
        LocalizationBloc bloc(nullptr);
        Translations translations(bloc);
        QCOMPARE(translations.resolvedLocale(), QStringLiteral("en"));
        QTRY_COMPARE(bloc.locale(), saved);
        QCOMPARE(translations.resolvedLocale(), resolved);
        QCOMPARE(translations.rightToLeft(), rightToLeft);
        QCOMPARE(preferences().getString(QStringLiteral("locale")), saved);
    }

    void changeLanguageStoresBeforeSwitching() {
        TempHome home;
        LocalizationBloc bloc(nullptr);
        Translations translations(bloc);
        QTRY_COMPARE(preferences().getString(QStringLiteral("locale")), QStringLiteral("en"));
        QSignalSpy changes(&bloc, &LocalizationBloc::stateChanged);
        QString storedWhenSwitching;
        connect(&bloc, &LocalizationBloc::stateChanged, this, [&] {
            storedWhenSwitching = preferences().getString(QStringLiteral("locale")).value_or("");
        });
        bloc.add(ChangeLanguage{QStringLiteral("fr")});
        QCOMPARE(bloc.locale(), QStringLiteral("en"));
        QTRY_COMPARE(bloc.locale(), QStringLiteral("fr"));
        QCOMPARE(storedWhenSwitching, QStringLiteral("fr"));
        QCOMPARE(translations.t(QStringLiteral("home")), QStringLiteral("Accueil"));

        // The same language again is written again but changes nothing.
        preferences().remove(QStringLiteral("locale"));
        bloc.add(ChangeLanguage{QStringLiteral("fr")});
        QTRY_COMPARE(preferences().getString(QStringLiteral("locale")), QStringLiteral("fr"));
        QCOMPARE(changes.count(), 1);

        // Back-to-back changes end at the last one.
        bloc.add(ChangeLanguage{QStringLiteral("hu")});
        bloc.add(ChangeLanguage{QStringLiteral("zh")});
        QTRY_COMPARE(bloc.locale(), QStringLiteral("zh"));
        QCOMPARE(preferences().getString(QStringLiteral("locale")), QStringLiteral("zh"));
        QCOMPARE(translations.t(QStringLiteral("settings")), QStringLiteral("设置"));
        QCOMPARE(translations.t(QStringLiteral("no_such_key")), QString());
    }

    void controlTabSelectsAtOnceAndSlidesThePages() {
        TabsCubit tabs(nullptr);
        PageController* pages = tabs.pageController();
        QCOMPARE(tabs.state(), 0);
        tabs.controlTab(2);
        QCOMPARE(tabs.state(), 2);
        QCOMPARE(pages->page(), 0.0);
        QVERIFY(pages->isAnimating());
        QTRY_COMPARE(pages->page(), 2.0);

        tabs.controlTab(3);
        tabs.controlTab(-1);
        QCOMPARE(tabs.state(), 2);
        tabs.controlTab(2);
        QVERIFY(!pages->isAnimating());
    }

    void pagesSlideWithAnEaseIn() {
        Timing::setScale(1);
        TabsCubit tabs(nullptr);
        PageController* pages = tabs.pageController();
        QElapsedTimer clock;
        QList<QPair<qint64, qreal>> samples;
        connect(pages, &PageController::pageChanged, this, [&] {
            samples.append({clock.elapsed(), pages->page()});
        });
        clock.start();
        tabs.controlTab(2);
        QTRY_COMPARE(pages->page(), 2.0);
        const qint64 duration = Timing::current().tabAnimation;
        QVERIFY(clock.elapsed() >= duration - 5);
        // Slow start: nothing in the first half of the time covers half the way.
        for (const auto& [at, page] : samples) {
            if (at < duration / 2)
                QVERIFY2(page < 1.0, qPrintable(QString::number(page)));
        }
        Timing::setScale(20);
    }

    void ytbLinkHoldsTheLastLink() {
        YtbLinkCubit cubit(nullptr);
        QCOMPARE(cubit.state(), QString());
        QSignalSpy changes(&cubit, &YtbLinkCubit::stateChanged);
        cubit.setLink(QStringLiteral("https://youtu.be/abc"));
        QCOMPARE(cubit.state(), QStringLiteral("https://youtu.be/abc"));
        QCOMPARE(changes.count(), 1);
    }

    void navigationRequestsReachTheWindow() {
        NavigationManager& navigation = NavigationManager::instance();
        QSignalSpy pushes(&navigation, &NavigationManager::pushRequested);
        QSignalSpy pops(&navigation, &NavigationManager::popRequested);
        const QUrl screen(QStringLiteral("qrc:/Velo/Player/VideoPlayerScreen.qml"));
        navigation.pushScreen(screen, {{QStringLiteral("path"), QStringLiteral("/v.mp4")}});
        navigation.popScreen();
        QCOMPARE(pushes.count(), 1);
        QCOMPARE(pushes.first().at(0).toUrl(), screen);
        QCOMPARE(pushes.first().at(1).toMap().value(QStringLiteral("path")),
                 QVariant(QStringLiteral("/v.mp4")));
        QCOMPARE(pops.count(), 1);
    }

    void snackBarsShowOneAfterTheOther() {
        SnackBarHelper helper(nullptr);
        QSignalSpy shown(&helper, &SnackBarHelper::shown);
        QElapsedTimer clock;
        clock.start();
        QList<qint64> startedAt;
        connect(&helper, &SnackBarHelper::shown, this, [&] { startedAt.append(clock.elapsed()); });
        helper.showCustomSnackBar(QStringLiteral("error"), QStringLiteral("first"));
        helper.showCustomSnackBar(QStringLiteral("info"), QStringLiteral("second"), -1,
                                  QColor(Qt::red));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(helper.message(), QStringLiteral("first"));
        QCOMPARE(helper.icon(), QStringLiteral("error"));
        QCOMPARE(helper.background().rgba(), 0xDD000000u);
        QCOMPARE(helper.pending(), 1);
        QTRY_COMPARE(shown.count(), 2);
        QCOMPARE(helper.message(), QStringLiteral("second"));
        QCOMPARE(helper.background(), QColor(Qt::red));
        // Each stays for the snack bar period (timers may fire a few ms early).
        QVERIFY(startedAt.at(1) - startedAt.at(0) >= Timing::current().snackBar - 5);
        QTRY_VERIFY(!helper.showing());
    }

    void scrollbarHidesAfterTheLastScroll() {
        SettingsTabState state(nullptr);
        QSignalSpy changes(&state, &SettingsTabState::scrollbarVisibleChanged);
        // A loaded machine may oversleep half the hide period; the first scroll is then tried
        // again, so only a timely second scroll is judged.
        for (int attempt = 0;; ++attempt) {
            QVERIFY(attempt < 50);
            QTRY_VERIFY(!state.scrollbarVisible());
            changes.clear();
            QElapsedTimer sinceFirstScroll;
            sinceFirstScroll.start();
            state.showScrollbar();
            QVERIFY(state.scrollbarVisible());
            QTest::qWait(Timing::current().scrollbarHide / 2);
            if (sinceFirstScroll.elapsed() < Timing::current().scrollbarHide - 10)
                break;
        }
        QVERIFY(state.scrollbarVisible());
        QElapsedTimer sinceLastScroll;
        sinceLastScroll.start();
        state.showScrollbar();
        QTRY_VERIFY(!state.scrollbarVisible());
        // Timers may fire a few ms early.
        QVERIFY(sinceLastScroll.elapsed() >= Timing::current().scrollbarHide - 5);
        QCOMPARE(changes.count(), 2);
    }

    // A fake xdg-open first on PATH records the address it was given and exits with `exitCode`.
    void linkOpenerTrustsTheOpenersExitStatus_data() {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("browser took it")
            << QByteArray("https://127.0.0.1/contact") << 0 << true << true;
        QTest::newRow("no program (3)")
            << QByteArray("https://127.0.0.1/contact") << 3 << false << true;
        QTest::newRow("program failed (4)")
            << QByteArray("https://127.0.0.1/feedback") << 4 << false << true;
        QTest::newRow("not a web address")
            << QByteArray("file:///etc/passwd") << 0 << false << false;
    }
    void linkOpenerTrustsTheOpenersExitStatus() {
        QFETCH(QByteArray, address);
        QFETCH(int, exitCode);
        QFETCH(bool, opened);
        QFETCH(bool, handedOver);
        QTemporaryDir bin;
        const QString record = bin.filePath(QStringLiteral("handed-over"));
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n")
                         .arg(record)
                         .arg(exitCode)
                         .toUtf8());
        opener.close();
        opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ':' + oldPath);

        SnackBarHelper& snackBars = SnackBarHelper::instance();
        // The message of the row before has gone, so this row's shows at once.
        QTRY_VERIFY(!snackBars.showing());
        QSignalSpy shown(&snackBars, &SnackBarHelper::shown);
        const auto outcome = runTask(LinkOpener::open(QUrl(QString::fromUtf8(address))));
        qputenv("PATH", oldPath);
        QCOMPARE(*outcome.value, opened);
        QCOMPARE(QFile::exists(record), handedOver);
        if (handedOver) {
            QFile received(record);
            QVERIFY(received.open(QIODevice::ReadOnly));
            QCOMPARE(received.readAll(), address);
        }
        QCOMPARE(shown.count(), opened ? 0 : 1);
        if (!opened)
            QCOMPARE(shown.first().first().toString(),
                     QStringLiteral("Could not open the browser."));
    }
};

QTEST_MAIN(TestShellStores)
#include "test_shell_stores.moc"
