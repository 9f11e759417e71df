#pragma once
// Numbers in fixed layouts that never follow the user's locale: a point as
// decimal separator always. The one-third-octave table and the job files use
// them.

#include <string>

namespace dz {

// Fixed-point notation with `decimals` decimals, right-aligned with spaces in
// at least `width` characters; 0.006 with width 10 and 5 decimals is
// "   0.00600". A wider number keeps all its characters.
std::string FixedText(double value, int width, int decimals);

// The 23-character exponent form: a sign position (a space or "-"), one
// digit, a point, 14 digits, "E", the exponent's sign and four exponent
// digits; 0.03 is " 3.00000000000000E-0002". A negative number's "-" takes
// the place of the space, so it follows a field before it with nothing in
// between; readers part the two at the sign.
std::string ExponentText(double value);

}  // namespace dz
