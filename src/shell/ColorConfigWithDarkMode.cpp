#include "ColorConfigWithDarkMode.h"

#include <QHash>

namespace {

const QHash<QString, ThemedColor>& keyedPalette() {
    using Palette = ColorConfigWithDarkMode;
    static const QHash<QString, ThemedColor> table{
        {QStringLiteral("appThemeColor"), Palette::appThemeColor},
        {QStringLiteral("primaryColor"), Palette::primaryColor},
        {QStringLiteral("bgColor"), Palette::bgColor},
        {QStringLiteral("bgColor2"), Palette::bgColor2},
        {QStringLiteral("fieldsBgColor2"), Palette::fieldsBgColor2},
        {QStringLiteral("secondaryBgColor"), Palette::secondaryBgColor},
        {QStringLiteral("borderColorLevel1"), Palette::borderColorLevel1},
        {QStringLiteral("borderColorLevel2"), Palette::borderColorLevel2},
        {QStringLiteral("filledItemBackground"), Palette::filledItemBackground},
        {QStringLiteral("greyIconColor"), Palette::greyIconColor},
        {QStringLiteral("greyTextColor"), Palette::greyTextColor},
        {QStringLiteral("titleTextColor"), Palette::titleTextColor},
        {QStringLiteral("greyButtonColor"), Palette::greyButtonColor},
        {QStringLiteral("extraDarkColor"), Palette::extraDarkColor},
        {QStringLiteral("darkColor"), Palette::darkColor},
        {QStringLiteral("grayColor"), Palette::grayColor},
        {QStringLiteral("lessGrayColor"), Palette::lessGrayColor},
        {QStringLiteral("snackBarBgColor"), Palette::snackBarBgColor},
        {QStringLiteral("snackBarTextColor"), Palette::snackBarTextColor},
        {QStringLiteral("searchPlaceholderColor"), Palette::searchPlaceholderColor},
    };
    return table;
}

} // namespace

QColor ColorConfigWithDarkMode::getColor(const QString& key, bool isDark) {
    const auto found = keyedPalette().constFind(key);
    if (found == keyedPalette().constEnd())
        return QColor::fromRgba(isDark ? 0xFF000000 : 0xFFFFFFFF);
    return found->in(isDark);
}
