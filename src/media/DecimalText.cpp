#include "DecimalText.h"

#include <QLocale>
#include <cmath>

namespace DecimalText {

QString fixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // The product is nudged by the neighbouring representable value so that a half written in
    // decimal (2.495) rounds up although its binary value lies a little below it.
    const double scaled = value * scale;
    const double rounded = std::round(std::nextafter(scaled, scaled < 0 ? -INFINITY : INFINITY));
    return QString::number(rounded / scale, 'f', decimals);
}

QString plain(double value) {
    if (std::isfinite(value) && value == std::trunc(value))
        return QString::number(value, 'f', 0) + QStringLiteral(".0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace DecimalText
