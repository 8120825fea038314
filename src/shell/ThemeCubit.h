#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The user's appearance choice, saved under "app_theme". Screens use the dark palette exactly
// when the choice is dark; the toolkit's own controls follow the operating system when automatic.
class ThemeCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ThemeModeState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY stateChanged)
    Q_PROPERTY(bool baseThemeDark READ baseThemeDark NOTIFY stateChanged)
    Q_PROPERTY(int animationDuration READ animationDuration CONSTANT)

public:
    enum ThemeModeState { Automatic, Light, Dark };
    Q_ENUM(ThemeModeState)

    // The theme mode of the application frame.
    enum class FrameThemeMode { System, Light, Dark };

    // Starts in automatic and loads the saved choice without waiting for it.
    explicit ThemeCubit(QObject* parent = nullptr);

    static ThemeCubit& instance();
    static ThemeCubit* create(QQmlEngine*, QJSEngine*);

    ThemeModeState state() const { return _state; }
    bool isDark() const { return _state == Dark; }
    FrameThemeMode currentThemeMode() const;
    // Whether the toolkit's controls use the dark base theme.
    bool baseThemeDark() const;
    int animationDuration() const;

    // Sets the state at once; the save runs in the background and its failure is not reported.
    Q_INVOKABLE void changeTheme(ThemeModeState mode);

    static QString textOf(ThemeModeState mode);
    // "light" and "dark" map to themselves; any other text is automatic.
    static ThemeModeState fromText(const QString& text);

signals:
    void stateChanged();

private:
    QCoro::Task<void> loadSavedTheme();
    QCoro::Task<void> save(ThemeModeState mode);
    void emitState(ThemeModeState mode);

    ThemeModeState _state = Automatic;
};
