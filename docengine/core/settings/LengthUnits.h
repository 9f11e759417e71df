#pragma once
// Document length units and the conversions between them, tenths of a
// millimetre, points and inches. Reals are kept in extended precision so that
// results that fall exactly on a half round to the even neighbour.

#include <string_view>

#include "docengine/core/settings/QuibEnums.h"

namespace quib {

// Points in one unit: tenth of a millimetre 72/254, point 1,
// hundredth of an inch 0.72, twip 0.05.
long double PointsPerUnit(TLengthUnit unit);

// Conversions for a unit of `pointPerUnit` points. Integer results are the
// nearest integer (halves to even); a result beyond the integer range, or a
// non-finite one, raises "006" naming the conversion.
int TenthToUnit(long double pointPerUnit, long double tenths);
int UnitToTenth(long double pointPerUnit, long double units);
int PointToUnit(long double pointPerUnit, long double points);
double UnitToPoint(long double pointPerUnit, long double units);
double InchToUnit(long double pointPerUnit, long double inches);
double UnitToInch(long double pointPerUnit, long double units);

}  // namespace quib
