#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The palette and scaling rules as the views see them. The QML singletons Theme and ScreenScale
// wrap these calls in bindings that follow the theme and the window size.
class StyleRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QColor color(const QString& key, bool isDark) const;
    // Logical pixels of one w, one h (and one sp, which equals one w) for a window size.
    Q_INVOKABLE qreal unitW(qreal windowWidth, qreal windowHeight) const;
    Q_INVOKABLE qreal unitH(qreal windowWidth, qreal windowHeight) const;
    Q_INVOKABLE bool isWide(qreal windowWidth) const;
    Q_INVOKABLE bool isLarge(qreal windowWidth) const;
    Q_INVOKABLE qreal maxWidth(qreal windowWidth) const;
    Q_INVOKABLE qreal headingFontSize(qreal windowWidth) const;
};
