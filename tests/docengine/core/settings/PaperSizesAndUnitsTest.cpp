/*
 * Checks the table of paper sizes and the conversions between length units. Paper sizes are looked
 * up by number or by name, and their measures are in tenths of a millimetre. Each conversion takes
 * the points per unit, obtained once from PointsPerUnit, as its first argument. Conversions to
 * whole numbers round halves to even and raise an error when an int cannot hold the result.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "docengine/core/settings/LengthUnits.h"
#include "docengine/core/settings/PaperSizes.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// Measures are tenths of a millimetre: Letter is 8.5 by 11 inches, and 8.5 * 254 = 2159. B4 and B5
// each occur under two numbers with different measures, so a name does not identify an entry.
TEST(PaperSizes, TableEntries) {
  const struct {
    int number;
    std::string_view name;
    int width, height;
  } cases[] = {
      {0, "Custom", 0, 0},           {1, "Letter", 2159, 2794},
      {4, "Ledger", 4318, 2794},     {9, "A4", 2100, 2970},
      {12, "B4", 2500, 3540},        {13, "B5", 1820, 2570},
      {26, "E size sheet", 8636, 11176}, {33, "B4", 2500, 3530},
      {34, "B5", 1760, 2500},        {35, "B6", 1760, 1250},
      {39, "US Standard Fanfold", 3778, 2794}, {41, "German Legal Fanfold", 2159, 3302},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const auto info = PaperSizeInfo(c.number);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Name, c.name);
    EXPECT_EQ(info->Width, c.width);
    EXPECT_EQ(info->Height, c.height);
  }
}

TEST(PaperSizes, EveryNumberHasANameAndOnlyTheTwoKnownNamesRepeat) {
  std::set<std::string> seen;
  std::set<std::string> repeated;
  for (int number = 0; number < PaperSizeCount; ++number) {
    const std::string name(PaperSizeNameOf(number));
    EXPECT_FALSE(name.empty()) << number;
    // An insertion that fails means the name was seen before.
    if (!seen.insert(name).second) repeated.insert(name);
    // Number 0, "Custom", has a name but no measures of its own, so it does not count as a table
    // size.
    EXPECT_EQ(IsTablePaperSize(number), number != 0);
  }
  EXPECT_EQ(repeated, (std::set<std::string>{"B4", "B5"}));
}

// PaperSizeCount is the first number past the end. Unknown numbers give empty results and raise
// nothing.
TEST(PaperSizes, NumbersOutsideTheTable) {
  for (const int number : {-1, PaperSizeCount, 66, 255}) {
    EXPECT_FALSE(PaperSizeInfo(number).has_value()) << number;
    EXPECT_EQ(PaperSizeNameOf(number), "") << number;
    EXPECT_FALSE(IsTablePaperSize(number)) << number;
  }
}

// "B4" is found as 12 although 33 has the name too. "Custom" is a valid result of 0, so callers
// must test for a value and not for non-zero. Spaces are not trimmed.
TEST(PaperSizes, FindByNameIgnoresCaseAndTakesTheFirst) {
  EXPECT_EQ(FindPaperSizeByName("a4"), 9);
  EXPECT_EQ(FindPaperSizeByName("A4 SMALL"), 10);
  EXPECT_EQ(FindPaperSizeByName("b4"), 12);
  EXPECT_EQ(FindPaperSizeByName("b5"), 13);
  EXPECT_EQ(FindPaperSizeByName("envelope #10"), 20);
  EXPECT_EQ(FindPaperSizeByName("custom"), 0);
  EXPECT_EQ(FindPaperSizeByName("A6"), std::nullopt);
  EXPECT_EQ(FindPaperSizeByName("A4 "), std::nullopt);
  EXPECT_EQ(FindPaperSizeByName(""), std::nullopt);
}

// A unit's factor is 72 divided by its count per inch: 72 / 1440 = 0.05 for a twip.
TEST(LengthUnits, PointsPerUnit) {
  EXPECT_EQ(PointsPerUnit(TLengthUnit::luTenth), 72.0L / 254.0L);
  EXPECT_EQ(PointsPerUnit(TLengthUnit::luPoint), 1.0L);
  EXPECT_EQ(PointsPerUnit(TLengthUnit::luHundredthInch), 0.72L);
  EXPECT_EQ(PointsPerUnit(TLengthUnit::luTwip), 0.05L);
}

// Sends one inch, as 254 tenths or 72 points, through each conversion. Results in whole numbers
// are compared exactly, the others within a small tolerance.
TEST(LengthUnits, OneInchInEveryUnit) {
  const struct {
    TLengthUnit unit;
    int perInch;
  } cases[] = {{TLengthUnit::luTenth, 254},
               {TLengthUnit::luPoint, 72},
               {TLengthUnit::luHundredthInch, 100},
               {TLengthUnit::luTwip, 1440}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.unit));
    const long double p = PointsPerUnit(c.unit);
    EXPECT_EQ(TenthToUnit(p, 254), c.perInch);
    EXPECT_EQ(UnitToTenth(p, c.perInch), 254);
    EXPECT_EQ(PointToUnit(p, 72), c.perInch);
    EXPECT_NEAR(UnitToPoint(p, c.perInch), 72.0, 1e-9);
    EXPECT_NEAR(InchToUnit(p, 1), c.perInch, 1e-9);
    EXPECT_NEAR(UnitToInch(p, c.perInch), 1.0, 1e-12);
  }
}

// 54 points are 54 * 254 / 72 = 190.5 tenths and go down to 190, while 63.5 goes up to 64.
// Rounding halves always upwards would give 191.
TEST(LengthUnits, HalvesRoundToTheEvenNeighbour) {
  const long double point = PointsPerUnit(TLengthUnit::luPoint);
  EXPECT_EQ(UnitToTenth(point, 54), 190);  // 190.5
  EXPECT_EQ(UnitToTenth(point, 18), 64);   // 63.5
  EXPECT_EQ(PointToUnit(point, 2.5), 2);
  EXPECT_EQ(PointToUnit(point, 3.5), 4);
  EXPECT_EQ(PointToUnit(point, -2.5), -2);
}

// 1e9 tenths are about 5.67e9 twips, beyond the 2147483647 of a 32-bit int. The error names the
// conversion that refused.
TEST(LengthUnits, ResultsAnIntCannotHoldAreRefused) {
  const long double twip = PointsPerUnit(TLengthUnit::luTwip);
  for (const long double tenths : {1e9L, -1e9L}) {
    const auto call = [&] { (void)TenthToUnit(twip, tenths); };
    try {
      call();
      FAIL() << "no error for " << static_cast<double>(tenths);
    } catch (const EQuibError& error) {
      EXPECT_EQ(error.ErrorNo(), 6);
      EXPECT_EQ(error.Param1(), "TenthToUnit");
    }
  }
  EXPECT_THROW((void)PointToUnit(twip, std::numeric_limits<long double>::infinity()), EQuibError);
  // NaN compares false with every bound, so a check that only asks whether the value is too large
  // or too small would let it through.
  EXPECT_THROW((void)PointToUnit(twip, std::numeric_limits<long double>::quiet_NaN()), EQuibError);
}

}  // namespace
}  // namespace quib
