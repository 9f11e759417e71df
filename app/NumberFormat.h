#pragma once
// Numbers as the window shows them, in the user's locale (decimal separator of
// the current QLocale, no group separators); a test changes the locale with
// QLocale::setDefault.

#include <QLocale>
#include <QString>

namespace dz {

// The locale of every number shown in the window.
QLocale UserLocale();

// General format: fixed-point with at most `precision` significant digits and
// no trailing zeros, or scientific ("1.5E-7", "1E20") when the integer part
// needs more digits than `precision` or the value is below 0.00001.
QString FloatToStrG(double value, int precision);

// The general format with up to 15 significant digits.
QString FloatToStrG(double value);

// Fixed-point notation with the given number of decimals.
QString FloatToStrF(double value, int decimals);

}  // namespace dz
