#include "ColorConfigWithDarkMode.h"

#include <QHash>

namespace {

struct Pair {
    QRgb light;
    QRgb dark;
};

const QHash<QString, Pair>& palette() {
    static const QHash<QString, Pair> table{
        {QStringLiteral("appThemeColor"), {0xFFFFFFFF, 0xFF000000}},
        {QStringLiteral("primaryColor"), {0xFF03A9F4, 0xFF03A9F4}},
        {QStringLiteral("bgColor"), {0xFFF9F9F9, 0xFF111111}},
        {QStringLiteral("bgColor2"), {0xFFFFFFFF, 0xFF191919}},
        {QStringLiteral("fieldsBgColor2"), {0xFFFFFFFF, 0xFF202020}},
        {QStringLiteral("secondaryBgColor"), {0xFF9E9E9E, 0xFF9E9E9E}},
        {QStringLiteral("borderColorLevel1"), {0xFFDDDDDD, 0xFF262626}},
        {QStringLiteral("borderColorLevel2"), {0xFFD8D8D8, 0xFFD8D8D8}},
        {QStringLiteral("filledItemBackground"), {0xFFF2F2F2, 0xFF202020}},
        {QStringLiteral("greyIconColor"), {0xFF666666, 0xFF999999}},
        {QStringLiteral("greyTextColor"), {0xFF999999, 0xFF999999}},
        {QStringLiteral("titleTextColor"), {0xFF222222, 0xFFEEEEEE}},
        {QStringLiteral("greyButtonColor"), {0xFFE5E5E5, 0xFF444444}},
        {QStringLiteral("extraDarkColor"), {0xFFEEEEEE, 0xFF111111}},
        {QStringLiteral("darkColor"), {0xFFCCCCCC, 0xFF191919}},
        {QStringLiteral("grayColor"), {0xFFAAAAAA, 0xFF252525}},
        {QStringLiteral("lessGrayColor"), {0xFFBBBBBB, 0xFF383838}},
        {QStringLiteral("snackBarBgColor"), {0xFFEEEEEE, 0xFF333333}},
        {QStringLiteral("snackBarTextColor"), {0xFF000000, 0xFFFFFFFF}},
        {QStringLiteral("searchPlaceholderColor"), {0xFF999999, 0xFF999999}},
    };
    return table;
}

} // namespace

QColor ColorConfigWithDarkMode::getColor(const QString& key, bool isDark) {
    const auto found = palette().constFind(key);
    if (found == palette().constEnd())
        return QColor::fromRgba(isDark ? 0xFF000000 : 0xFFFFFFFF);
    return QColor::fromRgba(isDark ? found->dark : found->light);
}
