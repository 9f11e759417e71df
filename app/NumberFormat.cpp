/*
 * Turns doubles into text in the user's locale, in general or fixed-point form. The general form
 * takes rounded digits from std::to_chars, which ignores locales, builds plain text with a point
 * and swaps in the locale's decimal point and minus sign last. Its short overload forwards with 15
 * digits, while the fixed form leaves the work to QLocale.
 */
#include "app/NumberFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace dz {
namespace {

constexpr int kGeneralDigits = 15;
constexpr double kSmallestFixedGeneral = 0.00001;

}  // namespace

QLocale UserLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

QString FloatToStrG(double value, int precision) {
  if (!std::isfinite(value)) return UserLocale().toString(value);
  // The digits rounded to the precision decide between the two notations.
  std::array<char, 64> buffer{};
  // One digit stands before the point, so precision - 1 decimals give precision significant
  // digits.
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific, precision - 1);
  (void)error;  // the buffer holds any double
  const std::string scientific(buffer.data(), end);
  const std::size_t e = scientific.find('e');
  // Read after rounding: 999.96 at precision 4 gives 1.000e+03, so the exponent is 3 and the text
  // 1000.
  const int exponent = std::stoi(scientific.substr(e + 1));
  const bool negative = scientific.front() == '-';
  std::string mantissa = scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
  std::string digits;
  for (const char c : mantissa) {
    if (c != '.') digits.push_back(c);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const QString point = UserLocale().decimalPoint();
  QString text;
  if (value == 0.0) {
    text = QStringLiteral("0");
  } else if (exponent < precision && std::fabs(value) >= kSmallestFixedGeneral) {
    std::string fixed;
    if (exponent < 0) {
      // 0.0012 has digits 12 and exponent -3, so two zeros follow the point.
      fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
      // 1200 has digits 12 and exponent 3, so two zeros are added.
      fixed = digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
    } else {
      const auto whole = static_cast<std::size_t>(exponent) + 1;
      fixed = digits.substr(0, whole) + "." + digits.substr(whole);
    }
    text = QString::fromLatin1(fixed);
  } else {
    std::string scientificText = digits.substr(0, 1);
    if (digits.size() > 1) scientificText += "." + digits.substr(1);
    scientificText += "E" + std::to_string(exponent);
    text = QString::fromLatin1(scientificText);
  }
  text.replace(QLatin1Char('.'), point);
  if (negative && value != 0.0) text.prepend(UserLocale().negativeSign());
  return text;
}

QString FloatToStrG(double value) { return FloatToStrG(value, kGeneralDigits); }

QString FloatToStrF(double value, int decimals) { return UserLocale().toString(value, 'f', decimals); }

}  // namespace dz
