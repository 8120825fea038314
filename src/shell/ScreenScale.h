#pragma once

#include <QSizeF>

// Scaled sizes: screens are laid out for a design size chosen by the window width, and N w,
// N h and N sp stretch with the window. Font sizes (sp) follow the width factor, unbounded.
class ScreenScale {
public:
    ScreenScale(qreal windowWidth, qreal windowHeight);

    // 1440 x 900 above 1200 logical pixels, 800 x 1200 above 600, else 360 x 800.
    static QSizeF designSizeFor(qreal windowWidth);

    QSizeF designSize() const { return _design; }
    qreal w(qreal n) const { return n * _windowWidth / _design.width(); }
    qreal h(qreal n) const { return n * _windowHeight / _design.height(); }
    qreal sp(qreal n) const { return w(n); }

private:
    qreal _windowWidth;
    qreal _windowHeight;
    QSizeF _design;
};
