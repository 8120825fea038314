#pragma once

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The palette as the views see it (one instance per engine): Theme.color("bgColor") is the
// colour of a palette key for the current theme, and a binding that calls it follows theme
// changes. paletteColor(key, isDark) looks up a given variant.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isDark READ isDark NOTIFY isDarkChanged)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QJSValue color READ color CONSTANT)

public:
    static Theme* create(QQmlEngine* engine, QJSEngine*);

    bool isDark() const;
    QColor accent() const { return QColor::fromRgba(0xFF03A9F4); }
    QJSValue color() const { return _color; }

    Q_INVOKABLE QColor paletteColor(const QString& key, bool isDark) const;

signals:
    void isDarkChanged();

private:
    Theme();

    QJSValue _color;
};
