#include "ScreenScale.h"

#include "ResponsiveUtil.h"

#include <QQmlEngine>

ScreenScale::ScreenScale(qreal windowWidth, qreal windowHeight, QObject* parent)
    : QObject(parent), _windowWidth(windowWidth), _windowHeight(windowHeight) {}

ScreenScale* ScreenScale::create(QQmlEngine* engine, QJSEngine*) {
    auto* scale = new ScreenScale(1440, 900);
    // The functions read unitW / unitH, so a binding that calls them follows the window size.
    const QJSValue self = engine->newQObject(scale);
    const auto function = [&](const QString& body) {
        return engine->evaluate(QStringLiteral("(function (scale) { return %1 })").arg(body))
            .call(QJSValueList{self});
    };
    const QString floor = QString::number(minimumTextSize);
    scale->_w = function(QStringLiteral("function (n) { return n * scale.unitW }"));
    scale->_h = function(QStringLiteral("function (n) { return n * scale.unitH }"));
    scale->_sp = function(
        QStringLiteral("function (n) { return Math.max(%1, n * scale.fontUnit) }").arg(floor));
    scale->_textSize = function(
        QStringLiteral("function (narrow, wide) { return Math.max(%1, (scale.wide ? wide : "
                       "Math.min(narrow, wide)) * scale.fontUnit) }")
            .arg(floor));
    return scale;
}

QSizeF ScreenScale::designSizeFor(qreal windowWidth) {
    if (ResponsiveUtil::isLarge(windowWidth))
        return {largeDesignWidth, 900};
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

qreal ScreenScale::fontUnit() const {
    return qMax(qreal(1), _windowWidth / largeDesignWidth);
}

qreal ScreenScale::sp(qreal n) const {
    return qMax(minimumTextSize, n * fontUnit());
}

qreal ScreenScale::textSize(qreal narrow, qreal wide) const {
    return sp(this->wide() ? wide : qMin(narrow, wide));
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
    // The settings title keeps its large-window size everywhere (it was larger when narrower).
    return ResponsiveUtil::getFontSize(largeDesignWidth) * fontUnit();
}
