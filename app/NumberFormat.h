#pragma once
// Numbers as the window shows them, in the user's locale (decimal separator of
// the current QLocale, no group separators).

#include <QString>

namespace dz {

// General format: the shortest form with up to 15 significant digits.
QString FloatToStrG(double value);

// Fixed-point notation with the given number of decimals.
QString FloatToStrF(double value, int decimals);

}  // namespace dz
