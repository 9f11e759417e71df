#pragma once
// Number texts of the report, in the user's locale.

#include <QString>

namespace dz {

// Fixed notation of `value` rounded first to `precision` significant digits,
// then shown with `decimals` decimals: 12.34 with precision 2 shows as 12.00,
// 5.678 as 5.70. A value with more whole digits than `precision` is shown in
// the general format instead ("1E2").
QString FloatToStrFPrecision(double value, int precision, int decimals);

}  // namespace dz
