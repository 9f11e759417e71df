/*
 * Pins down how a TQuibVariant is classified and then turned into integers, booleans, text,
 * formatted text and colours. Type codes and database field types map to a TValueKind, and the
 * conversion tables show how values of the different kinds behave. Conversion to an integer comes
 * in two forms: TryVariantToInt reports failure by returning false, while VariantToInt gives a
 * fallback or raises an error, whose number ErrorNoOf captures. Decimal signs, grouping and date
 * text depend on the locale, so the tests that produce them install one first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/docengine/support/ConvTestSupport.h"
#include "docengine/core/values/ColorNames.h"
#include "docengine/core/values/DateTime.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib {
namespace {

TEST(Variant, TypeCodesToKinds) {
  using enum TValueKind;
  // By-reference codes are recognised only in certain combinations: varByRef with varDouble is a
  // float, but with varInteger it is unknown. An array is unknown whatever its element type, here
  // varInteger. varShortInt is unknown too, although varByte and varSmallint are integers.
  const std::pair<TVarType, TValueKind> table[] = {
      {varEmpty, vkEmpty},       {varNull, vkEmpty},          {varError, vkEmpty},
      {varSmallint, vkInteger},  {varInteger, vkInteger},     {varByte, vkInteger},
      {varWord, vkInteger},      {varLongWord, vkInteger},    {varByRef | varVariant, vkInteger},
      {varSingle, vkFloat},      {varDouble, vkFloat},        {varCurrency, vkFloat},
      {varByRef | varDouble, vkFloat}, {varDate, vkDateTime}, {varOleStr, vkString},
      {varStrArg, vkString},     {varString, vkString},       {varUString, vkString},
      {varByRef | varOleStr, vkString}, {varDispatch, vkObject}, {varBoolean, vkBoolean},
      {varShortInt, vkUnknown},  {varInt64, vkInteger},       {varUInt64, vkInteger},
      {varUnknown, vkUnknown},   {varArray | varInteger, vkUnknown}, {varByRef | varInteger, vkUnknown},
      {varVariant, vkUnknown},
  };
  for (const auto& [type, kind] : table) EXPECT_EQ(VarTypeToValueKind(type), kind) << type;
}

TEST(Variant, FieldTypesToKinds) {
  using enum TFieldType;
  using enum TValueKind;
  // Similar field types can differ: ftLargeint is an integer but ftAutoInc is unknown, and
  // ftTypedBinary is a graphic but ftBlob is unknown.
  const std::pair<TFieldType, TValueKind> table[] = {
      {ftString, vkString},   {ftMemo, vkString},       {ftFmtMemo, vkString},   {ftFixedChar, vkString},
      {ftWideString, vkString}, {ftSmallint, vkInteger}, {ftInteger, vkInteger}, {ftWord, vkInteger},
      {ftBoolean, vkBoolean}, {ftFloat, vkFloat},       {ftCurrency, vkFloat},   {ftBCD, vkFloat},
      {ftDate, vkDateTime},   {ftTime, vkDateTime},     {ftDateTime, vkDateTime}, {ftGraphic, vkGraphic},
      {ftTypedBinary, vkGraphic}, {ftBlob, vkUnknown},  {ftLargeint, vkInteger}, {ftAutoInc, vkUnknown},
      {ftUnknown, vkUnknown},
  };
  for (const auto& [type, kind] : table) EXPECT_EQ(FieldTypeToValueKind(type), kind) << static_cast<int>(type);
}

TEST(Variant, Conversions) {
  platform::ScopedLocale scope(testing::GermanLocale());
  TDateTime noon = 0;
  ASSERT_TRUE(TryEncodeDate(2024, 3, 5, noon));
  // Noon gives the date a fraction, 45356.5, so the table shows that converting a date to an
  // integer drops the time.
  noon += 0.5;
  // The two integer columns differ for dates and booleans: the Try form refuses them, while
  // VariantToInt gives 45356 and 1. Reals are cut toward zero, so -2.75 gives -2. For toBool a
  // nonzero integer is true, but the real -2.75 and the string "42" are false. LongWord 0xFFFFFFFF
  // becomes -1 as an integer yet keeps 4294967295 as text. Empty, null and error values count as
  // unassigned, as does a reference to an empty variant.
  struct Case {
    TQuibVariant value;
    bool tryOk;
    std::int32_t tryInt;
    std::int32_t toInt;
    bool toBool;
    std::u16string_view toStr;
    bool assigned;
  } cases[] = {
      {TQuibVariant(), false, 0, 0, false, u"", false},
      {TQuibVariant::Null(), false, 0, 0, false, u"", false},
      {TQuibVariant::Error(5), false, 0, 0, false, u"", false},
      {TQuibVariant::UString(u"42"), true, 42, 42, false, u"42", true},
      {TQuibVariant::OleStr(u"4x"), false, 0, 0, false, u"4x", true},
      {TQuibVariant::AnsiString("\xE9t\xE9"), false, 0, 0, false, u"\u00E9t\u00E9", true},
      {TQuibVariant::Integer(-7), true, -7, -7, true, u"-7", true},
      {TQuibVariant::Byte(200), true, 200, 200, true, u"200", true},
      {TQuibVariant::Word(0), true, 0, 0, false, u"0", true},
      {TQuibVariant::LongWord(0xFFFFFFFFu), true, -1, -1, true, u"4294967295", true},
      {TQuibVariant::Double(-2.75), true, -2, -2, false, u"-2,75", true},
      {TQuibVariant::Single(0.5f), true, 0, 0, false, u"0,5", true},
      {TQuibVariant::Currency(12.3456), true, 12, 12, false, u"12,3456", true},
      {TQuibVariant::Date(noon), false, 0, 45356, false, u"05.03.2024 12:00:00", true},
      {TQuibVariant::Boolean(true), false, 0, 1, true, u"1", true},
      {TQuibVariant::Boolean(false), false, 0, 0, false, u"0", true},
      {TQuibVariant::Int64(5), true, 5, 5, true, u"5", true},
      {TQuibVariant::Int64(-2147483648), true, -2147483647 - 1, -2147483647 - 1, true, u"-2147483648", true},
      {TQuibVariant::UInt64(0), true, 0, 0, false, u"0", true},
      {TQuibVariant::Dispatch(std::make_shared<TQuibDispatch>()), false, 0, 0, false, u"", true},
      {TQuibVariant::ByRef(TQuibVariant::Double(1.5)), true, 1, 1, false, u"1,5", true},
      {TQuibVariant::ByRef(TQuibVariant::OleStr(u"9")), true, 9, 9, false, u"9", true},
      {TQuibVariant::ByRefVariant(TQuibVariant::UString(u"17")), true, 17, 17, false, u"17", true},
      {TQuibVariant::ByRefVariant(TQuibVariant()), false, 0, 0, false, u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.VarType());
    // No case expects 99, so a conversion that reports success without storing a number fails the
    // comparison.
    std::int32_t n = 99;
    EXPECT_EQ(TryVariantToInt(c.value, n), c.tryOk);
    if (c.tryOk) {
      EXPECT_EQ(n, c.tryInt);
    }
    EXPECT_EQ(VariantToInt(c.value), c.toInt);
    EXPECT_EQ(VariantToBool(c.value), c.toBool);
    EXPECT_EQ(VariantToStr(c.value), c.toStr);
    EXPECT_EQ(VariantAssigned(c.value), c.assigned);
  }
}

TEST(Variant, RealsBeyondTheIntegerRangeAreAnError) {
  // The values are too large, one below the smallest 32-bit integer, far out of range, and not a
  // number at all. They must be caught before the cast, since converting such a real to an integer
  // is undefined in C++.
  for (const double x : {3e9, -2147483649.0, 1e300, std::nan("")}) {
    EXPECT_EQ(testing::ErrorNoOf([&] { VariantToInt(TQuibVariant::Double(x)); }), 42) << x;
    std::int32_t n = 0;
    EXPECT_FALSE(TryVariantToInt(TQuibVariant::Double(x), n));
  }
  // The fraction is dropped before the range counts: -2147483648.9 becomes -2147483648, which
  // still fits.
  EXPECT_EQ(VariantToInt(TQuibVariant::Double(-2147483648.9)), std::numeric_limits<std::int32_t>::min());
  // Dates follow the same range rule, because their day number becomes the integer.
  EXPECT_EQ(testing::ErrorNoOf([] { VariantToInt(TQuibVariant::Date(1e10)); }), 42);
}

TEST(Variant, SixtyFourBitIntegersKeepEveryDigitAndHaveNo32BitValueBeyondItsRange) {
  platform::ScopedLocale scope(testing::UsLocale());
  const struct {
    TQuibVariant Value;
    std::u16string_view Text;
    std::u16string_view Grouped;
  } cases[] = {
      {TQuibVariant::Int64(5000000000), u"5000000000", u"5,000,000,000"},
      {TQuibVariant::Int64(-5000000000), u"-5000000000", u"-5,000,000,000"},
      // Past 2^53 a real would show another number.
      {TQuibVariant::Int64(9007199254740993), u"9007199254740993", u"9,007,199,254,740,993"},
      {TQuibVariant::Int64(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808",
       u"-9,223,372,036,854,775,808"},
      {TQuibVariant::UInt64(18446744073709551615ULL), u"18446744073709551615", u"18,446,744,073,709,551,615"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value.VarType());
    EXPECT_EQ(VariantKind(c.Value), TValueKind::vkInteger);
    EXPECT_EQ(VariantToStr(c.Value), c.Text);
    // The grouping picture must work on the integer's own digits; going through a double would
    // turn 9007199254740993 into 9007199254740992.
    EXPECT_EQ(FormatVariant(c.Value, u"#,##0"), c.Grouped);
    // The truth value comes from all 64 bits, so it works even where no 32-bit value exists.
    EXPECT_TRUE(VariantToBool(c.Value));
    std::int32_t n = 0;
    EXPECT_FALSE(TryVariantToInt(c.Value, n));
    EXPECT_EQ(testing::ErrorNoOf([&] { VariantToInt(c.Value); }), 42);
  }
  // Decimals in the picture add zeros and do not push the value through a real.
  EXPECT_EQ(FormatVariant(TQuibVariant::Int64(9007199254740993), u"0.00"), u"9007199254740993.00");
  // One and two letters cover 26 + 676 = 702 numbers, so 703 is the first with three letters.
  EXPECT_EQ(FormatVariant(TQuibVariant::Int64(703), u"A"), u"AAA");
  // Numbers this large have no Roman or letter form here and fall back to plain digits.
  EXPECT_EQ(FormatVariant(TQuibVariant::Int64(5000000000), u"I"), u"5000000000");
  EXPECT_EQ(FormatVariant(TQuibVariant::UInt64(18446744073709551615ULL), u"a"), u"18446744073709551615");
}

TEST(Variant, FormatVariant) {
  platform::ScopedLocale scope(testing::UsLocale());
  TDateTime date = 0;
  ASSERT_TRUE(TryEncodeDate(2024, 3, 5, date));
  struct Case {
    TQuibVariant value;
    std::u16string_view format;
    std::u16string_view text;
  } cases[] = {
      {TQuibVariant::Integer(12), u"a", u"l"},
      {TQuibVariant::Integer(12), u"A", u"L"},
      {TQuibVariant::Integer(12), u"i", u"xii"},
      {TQuibVariant::Integer(12), u"I", u"XII"},
      {TQuibVariant::Integer(12), u"000", u"012"},
      {TQuibVariant::Integer(1234), u"#,##0", u"1,234"},
      {TQuibVariant::Integer(5), u"", u"5"},
      {TQuibVariant::Double(3.14159), u"0.00", u"3.14"},
      {TQuibVariant::Double(3.14159), u"A", u"A"},
      {TQuibVariant::Date(date), u"yyyy-mm-dd", u"2024-03-05"},
      {TQuibVariant::Date(date), u"LongDateFormat", u"Tuesday, March 5, 2024"},
      {TQuibVariant::Date(date), u"shortdateformat", u"3/5/2024"},
      {TQuibVariant::Date(date + 0.25), u"LONGTIMEFORMAT", u"6:00:00 AM"},
      {TQuibVariant::Boolean(true), u"0.0", u"1.0"},
      {TQuibVariant::Boolean(false), u"\"yes\";;\"no\"", u"no"},
      {TQuibVariant::UString(u"text"), u"0.00", u"text"},
      {TQuibVariant(), u"0.00", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatVariant(c.value, c.format), c.text) << c.value.VarType();
}

TEST(Variant, Colors) {
  // Red sits in the lowest byte and blue in the third, so navy is 0x800000. The negative integer
  // keeps its bits: -2147483633 is 0x8000000F. Text may be three numbers with spaces around the
  // commas, or a colour name without its "cl" prefix, in either case; empty text gives 0.
  struct Case {
    TQuibVariant value;
    TColor color;
  } cases[] = {
      {TQuibVariant::Integer(0x123456), 0x123456},
      {TQuibVariant::Integer(-2147483633), 0x8000000F},
      {TQuibVariant::UString(u""), 0},
      {TQuibVariant::UString(u"255,0,128"), RGBToColor(255, 0, 128)},
      {TQuibVariant::UString(u"1 , 2 , 3"), RGBToColor(1, 2, 3)},
      {TQuibVariant::UString(u"Navy"), 0x800000},
      {TQuibVariant::UString(u"white"), 0xFFFFFF},
      {TQuibVariant::UString(u"BtnFace"), 0x8000000F},
      {TQuibVariant::AnsiString("None"), clNone},
  };
  for (const Case& c : cases) EXPECT_EQ(VariantToColor(c.value), c.color) << c.value.VarType();
  // Refused are a wrong count of parts, parts outside 0 to 255 or not numeric, and unknown names.
  // "clRed" fails too, because this conversion expects the name without its prefix.
  for (const std::u16string_view bad : {u"255,0", u"1,2,3,4", u"256,0,0", u"-1,0,0", u"1,x,3", u"Navyy", u"clRed"}) {
    EXPECT_EQ(testing::ErrorNoOf([&] { VariantToColor(TQuibVariant::UString(std::u16string(bad))); }), 35);
  }
}

TEST(ColorNames, OneTableBothWays) {
  EXPECT_EQ(ColorFromName("clRed"), TColor{0x0000FF});
  EXPECT_EQ(ColorFromName("CLMONEYGREEN"), TColor{0xC0DCC0});
  // Here the prefix is required, the reverse of VariantToColor, which takes "Navy" and refuses
  // "clRed".
  EXPECT_EQ(ColorFromName("Red"), std::nullopt);
  EXPECT_EQ(ColorName(0x800000), "clNavy");
  EXPECT_EQ(ColorName(0x8000000F), "clBtnFace");
  // A colour without a table entry has no name, and the caller gets nullopt instead of made-up
  // text.
  EXPECT_EQ(ColorName(0x123456), std::nullopt);
  for (const std::string_view name : {"clBlack", "clAqua", "clMedGray", "clScrollBar", "clMenuBar", "clNone", "clDefault"}) {
    const auto color = ColorFromName(name);
    ASSERT_TRUE(color) << name;
    // Going from name to colour and back must return the table's own spelling, which would fail if
    // an earlier entry had the same colour value.
    EXPECT_EQ(ColorName(*color), name);
  }
  EXPECT_EQ(ColorToRGBString(RGBToColor(255, 0, 128), ","), "255,0,128");
  EXPECT_EQ(ColorToRGBString(RGBToColor(1, 2, 3), " "), "1 2 3");
  // System colours are resolved to real ones before being split into parts. Without that, a value
  // such as 0x8000000F would come out as 15,0,0, its low bytes.
  EXPECT_EQ(ColorToRGBString(*ColorFromName("clWindow"), ","), "255,255,255");
  EXPECT_EQ(ColorToRGB(*ColorFromName("clHighlight")), RGBToColor(0, 120, 215));
}

}  // namespace
}  // namespace quib
