/*
 * Converts lengths by way of points: PointsPerUnit gives the factor of a unit, and the caller
 * passes that factor to the conversions, which keep no state. Those returning int all go through
 * NearToInt for rounding and the range check; those returning double do neither.
 */
#include "docengine/core/settings/LengthUnits.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

constexpr long double PointsPerInch = 72.0L;
constexpr long double TenthsPerInch = 254.0L;

// Indexed by the ordinal of TLengthUnit, so the entries must follow the order of that enumeration.
constexpr std::array<long double, 4> PointsPerUnitTable = {
    PointsPerInch / TenthsPerInch,  // luTenth
    1.0L,                           // luPoint
    0.72L,                          // luHundredthInch
    0.05L,                          // luTwip
};

// The nearest integer, halves to even; refuses what an int cannot hold
// rather than letting the conversion wrap.
int NearToInt(long double value, std::string_view conversion) {
  // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
  const long double rounded = std::nearbyint(value);
  // The test must precede the cast, since converting an out-of-range value to int is undefined.
  // NaN needs the isfinite test, as it would pass both comparisons.
  if (!std::isfinite(rounded) || rounded < static_cast<long double>(std::numeric_limits<int>::min()) ||
      rounded > static_cast<long double>(std::numeric_limits<int>::max())) {
    RaiseQuibError(TQuibMessage::BadMethodParameters, conversion);
  }
  return static_cast<int>(rounded);
}

}  // namespace

long double PointsPerUnit(TLengthUnit unit) {
  const auto index = static_cast<std::size_t>(unit);
  if (index >= PointsPerUnitTable.size()) RaiseQuibError(TQuibMessage::InvalidPropertyValue, "LengthUnit");
  return PointsPerUnitTable[index];
}

// With twips (0.05), 254 tenths are 254 / 0.05 * 72 / 254 = 1440 units.
int TenthToUnit(long double pointPerUnit, long double tenths) {
  return NearToInt(tenths / pointPerUnit * PointsPerInch / TenthsPerInch, "TenthToUnit");
}

int UnitToTenth(long double pointPerUnit, long double units) {
  return NearToInt(units * pointPerUnit / PointsPerInch * TenthsPerInch, "UnitToTenth");
}

int PointToUnit(long double pointPerUnit, long double points) {
  return NearToInt(points / pointPerUnit, "PointToUnit");
}

double UnitToPoint(long double pointPerUnit, long double units) {
  return static_cast<double>(units * pointPerUnit);
}

// One inch in hundredths of an inch is 72 / 0.72 = 100.
double InchToUnit(long double pointPerUnit, long double inches) {
  return static_cast<double>(inches * PointsPerInch / pointPerUnit);
}

double UnitToInch(long double pointPerUnit, long double units) {
  return static_cast<double>(units * pointPerUnit / PointsPerInch);
}

}  // namespace quib
