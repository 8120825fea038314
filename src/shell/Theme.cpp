#include "Theme.h"

#include "ColorConfigWithDarkMode.h"
#include "ThemeCubit.h"

#include <QQmlEngine>

Theme::Theme() {
    connect(&ThemeCubit::instance(), &ThemeCubit::stateChanged, this, &Theme::isDarkChanged);
}

Theme* Theme::create(QQmlEngine* engine, QJSEngine*) {
    auto* theme = new Theme;
    // The function reads isDark, so a binding that calls it follows theme changes.
    theme->_color =
        engine
            ->evaluate(QStringLiteral("(function (theme) { return function (key) { return "
                                      "theme.paletteColor(key, theme.isDark) } })"))
            .call(QJSValueList{engine->newQObject(theme)});
    return theme;
}

bool Theme::isDark() const {
    return ThemeCubit::instance().isDark();
}

QColor Theme::paletteColor(const QString& key, bool isDark) const {
    return ColorConfigWithDarkMode::getColor(key, isDark);
}
