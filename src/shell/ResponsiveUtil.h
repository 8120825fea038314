#pragma once

#include <QtGlobal>

// Window classes by width in logical pixels: large above 1200, wide above 600 (large included),
// narrow otherwise. A window exactly on a breakpoint falls into the lower class.
class ResponsiveUtil {
public:
    static bool isWide(qreal windowWidth) { return windowWidth > 600; }
    static bool isLarge(qreal windowWidth) { return windowWidth > 1200; }

    // The widest page content may be (unscaled): 1200, 800, or the window itself when narrow.
    static qreal getMaxWidth(qreal windowWidth);
    // The settings title size (unscaled): 24 shrunk to 80 % on large and 90 % on wide windows.
    static qreal getFontSize(qreal windowWidth);
};
