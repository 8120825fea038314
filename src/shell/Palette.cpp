#include "Palette.h"

#include "ThemeCubit.h"

Palette::Palette(Variant variant, QObject* parent) : QObject(parent), _variant(variant) {
    if (variant == Variant::FollowsTheme || variant == Variant::FollowsFrame)
        connect(&ThemeCubit::instance(), &ThemeCubit::stateChanged, this, &Palette::changed);
}

bool Palette::isDark() const {
    switch (_variant) {
    case Variant::FollowsTheme:
        return ThemeCubit::instance().isDark();
    case Variant::FollowsFrame:
        return ThemeCubit::instance().baseThemeDark();
    case Variant::Light:
        return false;
    case Variant::Dark:
        break;
    }
    return true;
}
