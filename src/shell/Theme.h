#pragma once

#include "Palette.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The palettes as the views see them (one instance per engine): Theme.palette.bgColor is the
// colour for the current theme, and a binding that reads it follows theme changes. The other
// palettes are for views that do not follow the theme store: the toolkit's frame follows the
// base theme, views drawn over the video stay dark, and a sheet keeps the variant it opened with.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isDark READ isDark NOTIFY isDarkChanged)
    Q_PROPERTY(Palette* palette READ palette CONSTANT)
    Q_PROPERTY(Palette* framePalette READ framePalette CONSTANT)
    Q_PROPERTY(Palette* lightPalette READ lightPalette CONSTANT)
    Q_PROPERTY(Palette* darkPalette READ darkPalette CONSTANT)

public:
    static Theme* create(QQmlEngine*, QJSEngine*);

    bool isDark() const;
    Palette* palette() { return &_palette; }
    Palette* framePalette() { return &_framePalette; }
    Palette* lightPalette() { return &_lightPalette; }
    Palette* darkPalette() { return &_darkPalette; }

signals:
    void isDarkChanged();

private:
    Theme();

    Palette _palette{Palette::Variant::FollowsTheme};
    Palette _framePalette{Palette::Variant::FollowsFrame};
    Palette _lightPalette{Palette::Variant::Light};
    Palette _darkPalette{Palette::Variant::Dark};
};
