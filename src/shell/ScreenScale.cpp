#include "ScreenScale.h"

#include "ResponsiveUtil.h"

ScreenScale::ScreenScale(qreal windowWidth, qreal windowHeight)
    : _windowWidth(windowWidth), _windowHeight(windowHeight), _design(designSizeFor(windowWidth)) {}

QSizeF ScreenScale::designSizeFor(qreal windowWidth) {
    if (ResponsiveUtil::isLarge(windowWidth))
        return {1440, 900};
    if (ResponsiveUtil::isWide(windowWidth))
        return {800, 1200};
    return {360, 800};
}
