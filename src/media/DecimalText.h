#pragma once

#include <QString>

// Numbers shown with a fixed count of decimals, rounded to the nearest such value with halves
// away from zero ("2.50" for 2.495, "3" for 2.5).
namespace DecimalText {

QString fixed(double value, int decimals);
// A plain decimal number: whole values with ".0", others in their shortest exact form.
QString plain(double value);

} // namespace DecimalText
