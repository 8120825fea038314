#include "ScreenScale.h"

#include "ResponsiveUtil.h"

#include <QQmlEngine>

ScreenScale::ScreenScale(qreal windowWidth, qreal windowHeight, QObject* parent)
    : QObject(parent), _windowWidth(windowWidth), _windowHeight(windowHeight) {}

ScreenScale* ScreenScale::create(QQmlEngine* engine, QJSEngine*) {
    auto* scale = new ScreenScale(1440, 900);
    // The functions read unitW / unitH, so a binding that calls them follows the window size.
    const QJSValue self = engine->newQObject(scale);
    const auto function = [&](const char* unit) {
        return engine
            ->evaluate(QStringLiteral("(function (scale) { return function (n) { return n * "
                                      "scale.%1 } })")
                           .arg(QLatin1String(unit)))
            .call(QJSValueList{self});
    };
    scale->_w = function("unitW");
    scale->_h = function("unitH");
    scale->_sp = function("unitW");
    return scale;
}

QSizeF ScreenScale::designSizeFor(qreal windowWidth) {
    if (ResponsiveUtil::isLarge(windowWidth))
        return {1440, 900};
    if (ResponsiveUtil::isWide(windowWidth))
        return {800, 1200};
    return {360, 800};
}

void ScreenScale::setWindowWidth(qreal width) {
    if (qFuzzyCompare(width, _windowWidth))
        return;
    _windowWidth = width;
    emit changed();
}

void ScreenScale::setWindowHeight(qreal height) {
    if (qFuzzyCompare(height, _windowHeight))
        return;
    _windowHeight = height;
    emit changed();
}

bool ScreenScale::wide() const {
    return ResponsiveUtil::isWide(_windowWidth);
}

bool ScreenScale::large() const {
    return ResponsiveUtil::isLarge(_windowWidth);
}

qreal ScreenScale::maxWidth() const {
    return ResponsiveUtil::getMaxWidth(_windowWidth);
}

qreal ScreenScale::headingFontSize() const {
    return ResponsiveUtil::getFontSize(_windowWidth);
}
