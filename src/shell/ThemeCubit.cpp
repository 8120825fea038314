#include "ThemeCubit.h"

#include "PreferencesReady.h"
#include "PreferencesStore.h"
#include "Timing.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QQmlEngine>

namespace {

const QString themeKey = QStringLiteral("app_theme");

bool systemPrefersDark() {
    // Qt 6.4 has no colour-scheme query; the platform palette's window colour tells.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace

ThemeCubit::ThemeCubit(QObject* parent) : QObject(parent) {
    loadSavedTheme();
}

ThemeCubit& ThemeCubit::instance() {
    static ThemeCubit* cubit = new ThemeCubit(nullptr);
    return *cubit;
}

ThemeCubit* ThemeCubit::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

ThemeCubit::FrameThemeMode ThemeCubit::currentThemeMode() const {
    switch (_state) {
    case Light:
        return FrameThemeMode::Light;
    case Dark:
        return FrameThemeMode::Dark;
    case Automatic:
        break;
    }
    return FrameThemeMode::System;
}

bool ThemeCubit::baseThemeDark() const {
    switch (currentThemeMode()) {
    case FrameThemeMode::Light:
        return false;
    case FrameThemeMode::Dark:
        return true;
    case FrameThemeMode::System:
        break;
    }
    return systemPrefersDark();
}

int ThemeCubit::animationDuration() const {
    return Timing::current().themeAnimation;
}

void ThemeCubit::changeTheme(ThemeModeState mode) {
    emitState(mode);
    save(mode);
}

QString ThemeCubit::textOf(ThemeModeState mode) {
    switch (mode) {
    case Light:
        return QStringLiteral("light");
    case Dark:
        return QStringLiteral("dark");
    case Automatic:
        break;
    }
    return QStringLiteral("automatic");
}

ThemeCubit::ThemeModeState ThemeCubit::fromText(const QString& text) {
    if (text == QLatin1String("light"))
        return Light;
    if (text == QLatin1String("dark"))
        return Dark;
    return Automatic;
}

QCoro::Task<void> ThemeCubit::loadSavedTheme() {
    const QPointer<ThemeCubit> self(this);
    co_await waitForPreferences();
    if (!self)
        co_return;
    const QString saved =
        PreferencesStore::instance().getString(themeKey).value_or(QStringLiteral("dark"));
    emitState(fromText(saved));
}

QCoro::Task<void> ThemeCubit::save(ThemeModeState mode) {
    co_await waitForPreferences();
    PreferencesStore::instance().setString(themeKey, textOf(mode));
}

void ThemeCubit::emitState(ThemeModeState mode) {
    if (mode == _state)
        return;
    _state = mode;
    emit stateChanged();
}
