/*
 * Reads a variant as an integer, a Boolean, a text or a colour, and formats it with a picture. The
 * readers first follow a reference to a whole variant by calling themselves on its target, then
 * branch on VariantKind. Integer texts and pictures work on a sign and a magnitude, which hold
 * signed and unsigned 64-bit values alike, while 32-bit results are range-checked for reals and
 * 64-bit integers. FormatVariant and VariantToColor fall back on VariantToStr. A number out of
 * range or an unreadable colour raises an error, but VariantToInt reads a text that is no integer
 * as 0.
 */
#include "docengine/core/values/VariantConversions.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/ColorNames.h"
#include "docengine/core/values/DateTimeText.h"
#include "docengine/core/text/NumberFormat.h"
#include "docengine/core/text/NumberText.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/text/TextUtils.h"
#include "platform/system/Locale.h"

namespace quib {
namespace {

constexpr TVarType RefToVariant = varByRef | varVariant;

// Compares the full type, so only a reference to a whole variant matches. A by-reference double,
// for instance, carries its value itself and is read directly, without Referenced.
bool IsReference(const TQuibVariant& value) { return value.VarType() == RefToVariant; }

// The Boolean's value as an integer: True is 1 here, so its low byte is 1.
constexpr std::int32_t TrueValue = 1;

// Any nonzero stored value counts as True and comes out as 1, so a Boolean held as -1 also reads
// as 1.
std::int32_t BooleanValue(const TQuibVariant& value) { return value.IntegerValue() != 0 ? TrueValue : 0; }

// Integers up to 32 bits wide as their low 32 bits (a long word above 2^31 reads negative).
std::int32_t Low32(std::int64_t n) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(n)); }

// An integer of any width as its sign and magnitude.
struct TWholeNumber {
  bool Negative = false;
  std::uint64_t Magnitude = 0;
};

// Unsigned 64-bit values are read through UInt64Value because IntegerValue cannot give those
// beyond the signed range.
TWholeNumber WholeNumber(const TQuibVariant& value) {
  if (value.BaseType() == varUInt64) return {false, value.UInt64Value()};
  const std::int64_t n = value.IntegerValue();
  // The negation is done unsigned, since negating the lowest 64-bit integer as a signed value
  // would overflow; here it gives the magnitude 2^63. For -5 the result is {true, 5}.
  return {n < 0, n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n)};
}

bool IsWideInteger(const TQuibVariant& value) {
  return value.BaseType() == varInt64 || value.BaseType() == varUInt64;
}

// A 64-bit integer within the 32-bit range; the others have no 32-bit
// value (their low bits would be another number).
bool TryNarrow(const TQuibVariant& value, std::int32_t& n) {
  const TWholeNumber whole = WholeNumber(value);
  // The negative side reaches one further than the positive: -2147483648 passes, 2147483648 does
  // not. On failure n keeps its old value.
  const std::uint64_t limit = whole.Negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  if (whole.Magnitude > limit) return false;
  n = static_cast<std::int32_t>(whole.Negative ? -static_cast<std::int64_t>(whole.Magnitude)
                                               : static_cast<std::int64_t>(whole.Magnitude));
  return true;
}

std::string WholeNumberText(const TWholeNumber& whole) {
  return (whole.Negative ? "-" : "") + std::to_string(whole.Magnitude);
}

bool TryTruncate(double x, std::int32_t& n) {
  const double t = std::trunc(x);
  // The test comes before the cast because converting a double outside the integer's range is
  // undefined. It is written as a negated "in range" so that NaN, for which both comparisons are
  // false, is refused too. Truncating first lets 2147483647.9 pass as 2147483647.
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) return false;
  n = static_cast<std::int32_t>(t);
  return true;
}

// Testing the type without its by-reference flag lets a referenced 8-bit text take the same path
// as a plain one.
std::u16string StringValue(const TQuibVariant& value) {
  return value.BaseType() == varString ? AnsiToUnicode(value.AnsiTextValue()) : value.TextValue();
}

std::u16string Utf16(const std::string& utf8) { return Utf8ToUnicode(utf8); }

struct NamedDateFormat {
  std::u16string_view Name;
  std::string platform::LocaleInfo::*Format;
};

// The names must be in upper case, because DatePicture compares them with the upper-cased format.
// Pointers to members let the text be taken from the locale current at each call.
constexpr NamedDateFormat NamedDateFormats[] = {
    {u"SHORTDATEFORMAT", &platform::LocaleInfo::ShortDateFormat},
    {u"LONGDATEFORMAT", &platform::LocaleInfo::LongDateFormat},
    {u"SHORTTIMEFORMAT", &platform::LocaleInfo::ShortTimeFormat},
    {u"LONGTIMEFORMAT", &platform::LocaleInfo::LongTimeFormat},
};

std::string DatePicture(std::u16string_view format) {
  const std::u16string key = UpperCase(format);
  for (const NamedDateFormat& named : NamedDateFormats) {
    // Only a format that is the name as a whole is replaced; a name inside a longer picture is
    // left as picture text.
    if (key == named.Name) return platform::CurrentLocale().*named.Format;
  }
  return UnicodeToUtf8(format);
}

std::u16string FormatInteger(const TQuibVariant& value, std::u16string_view format) {
  const TWholeNumber whole = WholeNumber(value);
  // Only these exact one-letter formats choose letters or Roman numerals; anything longer is a
  // number picture.
  const bool lettered = format == u"A" || format == u"a" || format == u"I" || format == u"i";
  if (!lettered) return Utf16(FormatWholeNumber(UnicodeToUtf8(format), whole.Negative, whole.Magnitude));
  // Only an unsigned value beyond the signed 64-bit range has no letters:
  // its digits stand.
  if (!whole.Negative && whole.Magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return Utf16(WholeNumberText(whole));
  }
  // A 64-bit value is passed on whole, since VariantToInt would raise an error for one beyond 32
  // bits.
  const std::int64_t n = IsWideInteger(value) ? value.IntegerValue() : VariantToInt(value);
  if (format == u"A") return Utf16(IntToLetters(n));
  if (format == u"a") return LowerCase(Utf16(IntToLetters(n)));
  if (format == u"I") return Utf16(IntToRoman(n));
  return LowerCase(Utf16(IntToRoman(n)));
}

[[noreturn]] void RaiseInvalidColor(std::u16string_view text) {
  RaiseQuibError(TQuibMessage::InvalidColor, UnicodeToUtf8(text));
}

TColor ColorFromComponents(std::u16string_view text) {
  const std::vector<std::u16string> parts = SplitQuoted(text, u',');
  if (parts.size() != 3) RaiseInvalidColor(text);
  int components[3] = {};
  for (std::size_t i = 0; i < 3; ++i) {
    std::int32_t n = 0;
    // The range is checked before the casts to a byte below, which would otherwise turn 256 into
    // 0. "255,128,0" gives red 255, green 128 and blue 0.
    if (!TryStringToInt(parts[i], n) || n < 0 || n > 255) RaiseInvalidColor(text);
    components[i] = n;
  }
  return RGBToColor(static_cast<std::uint8_t>(components[0]), static_cast<std::uint8_t>(components[1]),
                    static_cast<std::uint8_t>(components[2]));
}

}  // namespace

TValueKind VariantKind(const TQuibVariant& value) { return VarTypeToValueKind(value.VarType()); }

// A reference is judged by its target, so a reference to an empty variant is not assigned.
bool VariantAssigned(const TQuibVariant& value) {
  if (IsReference(value)) return VariantAssigned(value.Referenced());
  const TVarType type = value.VarType();
  return type != varEmpty && type != varNull && type != varError;
}

// Stricter than VariantToInt: dates and Booleans are refused, and failure is reported by the
// result instead of an error or a 0.
bool TryVariantToInt(const TQuibVariant& value, std::int32_t& n) {
  if (IsReference(value)) return TryVariantToInt(value.Referenced(), n);
  switch (VariantKind(value)) {
    case TValueKind::vkString:
      return TryStringToInt(StringValue(value), n);
    case TValueKind::vkInteger:
      // Checked, not cut to its low bits: 4294967296 would otherwise read as 0.
      if (IsWideInteger(value)) return TryNarrow(value, n);
      n = Low32(value.IntegerValue());
      return true;
    case TValueKind::vkFloat:
      return TryTruncate(value.FloatValue(), n);
    default:
      return false;
  }
}

std::int32_t VariantToInt(const TQuibVariant& value) {
  if (IsReference(value)) return VariantToInt(value.Referenced());
  std::int32_t n = 0;
  switch (VariantKind(value)) {
    case TValueKind::vkString:
      return StrToIntDefault(StringValue(value), 0);
    case TValueKind::vkInteger:
      if (!IsWideInteger(value)) return Low32(value.IntegerValue());
      // Like a real, a 64-bit value beyond the range has no integer value.
      if (!TryNarrow(value, n)) RaiseQuibError(TQuibMessage::InvalidPropertyValue, WholeNumberText(WholeNumber(value)));
      return n;
    case TValueKind::vkFloat:
    case TValueKind::vkDateTime:
      // A real beyond the integer range has no integer value.
      if (!TryTruncate(value.FloatValue(), n)) {
        RaiseQuibError(TQuibMessage::InvalidPropertyValue, FloatToStr(value.FloatValue()));
      }
      return n;
    case TValueKind::vkBoolean:
      return BooleanValue(value) & 0xFF;
    default:
      return 0;
  }
}

bool VariantToBool(const TQuibVariant& value) {
  if (IsReference(value)) return VariantToBool(value.Referenced());
  switch (VariantKind(value)) {
    case TValueKind::vkInteger:
      // The magnitude is tested because an unsigned value beyond the signed range has no
      // IntegerValue.
      return WholeNumber(value).Magnitude != 0;
    case TValueKind::vkBoolean:
      return value.IntegerValue() != 0;
    default:
      return false;
  }
}

std::u16string VariantToStr(const TQuibVariant& value) {
  if (IsReference(value)) return VariantToStr(value.Referenced());
  switch (VariantKind(value)) {
    case TValueKind::vkString:
      return StringValue(value);
    case TValueKind::vkInteger:
      return Utf16(WholeNumberText(WholeNumber(value)));
    case TValueKind::vkFloat:
      return Utf16(FloatToStr(value.FloatValue()));
    case TValueKind::vkDateTime:
      return Utf16(DateTimeToStr(value.FloatValue()));
    case TValueKind::vkBoolean:
      return Utf16(std::to_string(BooleanValue(value) & 0xFF));
    default:
      return {};
  }
}

std::u16string FormatVariant(const TQuibVariant& value, std::u16string_view format) {
  // No reference check is needed before this, as VariantToStr follows references itself.
  if (format.empty()) return VariantToStr(value);
  if (IsReference(value)) return FormatVariant(value.Referenced(), format);
  switch (VariantKind(value)) {
    case TValueKind::vkInteger:
      return FormatInteger(value, format);
    case TValueKind::vkFloat:
      return Utf16(FormatFloat(UnicodeToUtf8(format), value.FloatValue()));
    case TValueKind::vkDateTime:
      return Utf16(FormatDateTime(DatePicture(format), value.FloatValue()));
    case TValueKind::vkBoolean:
      return Utf16(FormatFloat(UnicodeToUtf8(format), std::abs(BooleanValue(value))));
    default:
      return VariantToStr(value);
  }
}

TColor VariantToColor(const TQuibVariant& value) {
  if (IsReference(value)) return VariantToColor(value.Referenced());
  // Narrow integers keep their 32 bits as the colour, while a 64-bit one beyond the range raises
  // an error in VariantToInt.
  if (VariantKind(value) == TValueKind::vkInteger) return static_cast<TColor>(VariantToInt(value));
  const std::u16string text = VariantToStr(value);
  // Covers variants without a text as well, such as empty and null ones, which therefore give
  // colour 0.
  if (text.empty()) return 0;
  // The empty test above guarantees a first character here. Digits sort before "A", so a real or a
  // Boolean, whose text is a single number, ends in ColorFromComponents and is refused for lack of
  // three parts.
  if (UpperCase(text.substr(0, 1))[0] < u'A') return ColorFromComponents(text);
  const std::optional<TColor> named = ColorFromName("cl" + UnicodeToUtf8(text));
  if (!named) RaiseInvalidColor(text);
  return *named;
}

}  // namespace quib
