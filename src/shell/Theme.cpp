#include "Theme.h"

#include "ThemeCubit.h"

Theme::Theme() {
    connect(&ThemeCubit::instance(), &ThemeCubit::stateChanged, this, &Theme::isDarkChanged);
}

Theme* Theme::create(QQmlEngine*, QJSEngine*) {
    return new Theme;
}

bool Theme::isDark() const {
    return ThemeCubit::instance().isDark();
}
