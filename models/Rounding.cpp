/*
 * Rounds a double by the current floating-point rounding mode, then checks its range before the
 * cast.
 */
#include "models/Rounding.h"

#include <cmath>
#include <limits>

#include "models/FloatFaults.h"

namespace dz {

int NearestInt(double x) {
  const double nearest = std::nearbyint(CheckedReal(x));
  // Tested after rounding: 2147483647.4 fits, while 2147483647.5 becomes 2147483648 and raises.
  if (nearest < static_cast<double>(std::numeric_limits<int>::min()) ||
      nearest > static_cast<double>(std::numeric_limits<int>::max())) {
    RaiseMathFault(TMathFault::mfInvalidOperation);
  }
  return static_cast<int>(nearest);
}

}  // namespace dz
