#pragma once
// Nearest integer with halves to the even neighbour, the rounding of every
// real that becomes an integer in the calculator.

namespace dz {

// Raises "Invalid floating point operation" for a NaN or a value outside int.
int NearestInt(double x);

}  // namespace dz
