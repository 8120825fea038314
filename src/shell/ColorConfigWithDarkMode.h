#pragma once

#include <QColor>
#include <QString>

// The program's palette: every screen colour is looked up by key, in a light and a dark variant.
class ColorConfigWithDarkMode {
public:
    // A key outside the palette gives white (light) or black (dark). Keys are case-sensitive.
    static QColor getColor(const QString& key, bool isDark);
};
