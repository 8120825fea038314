#include "ResponsiveUtil.h"

qreal ResponsiveUtil::getMaxWidth(qreal windowWidth) {
    if (isLarge(windowWidth))
        return 1200;
    if (isWide(windowWidth))
        return 800;
    return windowWidth;
}

qreal ResponsiveUtil::getFontSize(qreal windowWidth) {
    if (isLarge(windowWidth))
        return 24 * 0.8;
    if (isWide(windowWidth))
        return 24 * 0.9;
    return 24;
}
