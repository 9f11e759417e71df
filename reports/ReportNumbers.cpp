#include "reports/ReportNumbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "app/NumberFormat.h"

namespace dz {

QString FloatToStrFPrecision(double value, int precision, int decimals) {
  if (!std::isfinite(value)) return FloatToStrF(value, decimals);
  // The shortest correctly rounded form with `precision` digits gives both the
  // rounded value and its exponent.
  std::array<char, 64> buffer{};
  const auto written =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific, precision - 1);
  const std::string scientific(buffer.data(), written.ptr);
  const int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));
  if (value != 0.0 && exponent >= precision) return FloatToStrG(value, precision);
  double rounded = 0.0;
  std::from_chars(scientific.data(), scientific.data() + scientific.size(), rounded);
  return FloatToStrF(rounded, decimals);
}

}  // namespace dz
