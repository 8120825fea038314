#include "StyleRules.h"

#include "ColorConfigWithDarkMode.h"
#include "ResponsiveUtil.h"
#include "ScreenScale.h"

QColor StyleRules::color(const QString& key, bool isDark) const {
    return ColorConfigWithDarkMode::getColor(key, isDark);
}

qreal StyleRules::unitW(qreal windowWidth, qreal windowHeight) const {
    return ScreenScale(windowWidth, windowHeight).w(1);
}

qreal StyleRules::unitH(qreal windowWidth, qreal windowHeight) const {
    return ScreenScale(windowWidth, windowHeight).h(1);
}

bool StyleRules::isWide(qreal windowWidth) const {
    return ResponsiveUtil::isWide(windowWidth);
}

bool StyleRules::isLarge(qreal windowWidth) const {
    return ResponsiveUtil::isLarge(windowWidth);
}

qreal StyleRules::maxWidth(qreal windowWidth) const {
    return ResponsiveUtil::getMaxWidth(windowWidth);
}

qreal StyleRules::headingFontSize(qreal windowWidth) const {
    return ResponsiveUtil::getFontSize(windowWidth);
}
