// The advanced-features library's barcode symbols: what each type makes of a
// value (the check digits it adds or verifies, the lengths and characters it
// refuses, the variants encoded on top of zint), and the symbol drawn as a
// metafile turned with the font.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "companions/BarcodeDrawing.h"
#include "companions/BarcodeSymbols.h"
#include "companions/QuibCompanionApi.h"
#include "platform/metafile/EmfMetafile.h"
#include "platform/metafile/EmfRecordData.h"

namespace quib::testing {
namespace {

using companions::TBarcodeParams;
using companions::TBarcodeSymbol;

// The engine's ordinals of the types the cases use.
enum : std::int32_t {
  // The numbers go into the parameters as they are, so they have to keep to the engine's order;
  // the gaps are types without a case here.
  kEan8 = 0,
  kEan8_2 = 1,
  kEan13 = 3,
  kUpcA = 7,
  kUpcE = 10,
  kCode11 = 13,
  kCode39 = 14,
  kCode93 = 16,
  kCode128 = 18,
  kCode128C = 19,
  kItf6 = 21,
  kItf14 = 22,
  kFimA = 23,
  kTelepenAscii = 27,
  kTelepenBne = 28,
  kPostNetC = 30,
  kCodabar = 32,
  kIsbn = 33,
  kRm4scc = 35,
  k4State = 36,
};

// Sets the type and the two check digit switches. The other parameters keep their initial values,
// with texts and margin indicators shown, as the first EAN-8 case expects.
TBarcodeParams Params(std::int32_t aType, bool AutoCheck = true, bool ShowCheckDigit = true) {
  TBarcodeParams params;
  params.Type = aType;
  params.AutoCheck = AutoCheck;
  params.ShowCheckDigit = ShowCheckDigit;
  return params;
}

// The symbol's texts joined by "|".
std::string Texts(const TBarcodeSymbol& aSymbol) {
  std::string joined;
  // The texts are joined in the order the symbol holds them, so a comparison checks their order as
  // well as their content.
  for (const companions::TBarText& text : aSymbol.Texts) joined += (joined.empty() ? "" : "|") + text.Text;
  return joined;
}

TEST(BarcodeSymbols, EachTypeChecksAndCompletesItsValue) {
  struct Case {
    const char* name;
    std::int32_t type;
    std::string value;
    bool autoCheck;
    bool showCheck;
    std::int32_t result;
    std::string texts;  // the human-readable texts when drawn; "" not compared
  };
  // The completed values can be worked out by hand. EAN-8 weights the digits 3 and 1 in turn: 3 x
  // (1+3+5+7) + (2+4+6) = 60, so the check digit is 0. ITF-6 gives 3+2+9+4+15 = 33, so 7 is
  // missing to 40. Code 39 adds up its characters modulo 43: 1+2+3+4+5 = 15, which is the letter
  // F. Hiding a check digit removes it from the text, not from the request to compute it.
  const std::vector<Case> cases{
      {"EAN-8 with its check digit added, margin indicators", kEan8, "1234567", true, true, QUIB_BARCODE_OK,
       "1234|5670|>|<"},
      {"EAN-8 whose check digit is given", kEan8, "12345670", true, true, QUIB_BARCODE_OK, ""},
      {"EAN-8 with a wrong check digit", kEan8, "12345671", true, true, QUIB_BARCODE_BAD_CHARACTER, ""},
      {"EAN-8 without automatic check needs it", kEan8, "1234567", false, true, QUIB_BARCODE_BAD_LENGTH, ""},
      {"EAN-8 with letters", kEan8, "12A4567", true, true, QUIB_BARCODE_BAD_CHARACTER, ""},
      {"EAN-8 too short", kEan8, "123", true, true, QUIB_BARCODE_BAD_LENGTH, ""},
      {"EAN-8 too long for EAN-8", kEan8, "123456789012", true, true, QUIB_BARCODE_BAD_LENGTH, ""},
      {"EAN-8 add-on after a plus", kEan8_2, "1234567+12", true, true, QUIB_BARCODE_OK, ""},
      {"EAN-8 add-on run on", kEan8_2, "123456712", true, true, QUIB_BARCODE_OK, ""},
      {"EAN-8 add-on of the wrong length", kEan8_2, "1234567+1", true, true, QUIB_BARCODE_BAD_LENGTH, ""},
      {"EAN-8 without add-on refuses one", kEan8, "1234567+12", true, true, QUIB_BARCODE_BAD_CHARACTER, ""},
      {"EAN-13", kEan13, "400638133393", true, true, QUIB_BARCODE_OK, "4|006381|333931|>"},
      {"UPC-A", kUpcA, "03600029145", true, true, QUIB_BARCODE_OK, "0|36000|29145|2"},
      {"UPC-E", kUpcE, "123456", true, true, QUIB_BARCODE_OK, ""},
      {"Code 11 with its check digit hidden", kCode11, "123-45", true, false, QUIB_BARCODE_OK, "123-45"},
      {"Code 39 with its check character", kCode39, "12345", true, true, QUIB_BARCODE_OK, "*12345F*"},
      {"Code 39 with its check character hidden", kCode39, "12345", true, false, QUIB_BARCODE_OK, "*12345*"},
      {"Code 93 keeps to its basic set", kCode93, "lower", true, true, QUIB_BARCODE_BAD_CHARACTER, ""},
      {"Code 128 of nothing", kCode128, "", true, true, QUIB_BARCODE_BAD_LENGTH, ""},
      {"Code 128 set C", kCode128C, "123456", true, true, QUIB_BARCODE_OK, "123456"},
      {"Code 128 set C of an odd count", kCode128C, "12345", true, true, QUIB_BARCODE_BAD_LENGTH, ""},
      {"Code 128 set C of letters", kCode128C, "12a4", true, true, QUIB_BARCODE_BAD_CHARACTER, ""},
      {"ITF-6 with its check digit", kItf6, "12345", true, true, QUIB_BARCODE_OK, "123457"},
      {"ITF-6 with its check digit hidden", kItf6, "12345", true, false, QUIB_BARCODE_OK, "12345"},
      {"ITF-6 with a wrong check digit", kItf6, "123450", false, true, QUIB_BARCODE_BAD_CHARACTER, ""},
      {"ITF-14 verifies a given check digit", kItf14, "12345678901231", false, true, QUIB_BARCODE_OK,
       "12345678901231"},
      {"ITF-14 with a wrong check digit", kItf14, "12345678901232", false, true, QUIB_BARCODE_BAD_CHARACTER, ""},
      {"FIM takes no value", kFimA, "", true, true, QUIB_BARCODE_OK, ""},
      {"Telepen with a numeric tail shows the value", kTelepenBne, "AB1234", true, true, QUIB_BARCODE_OK, "AB1234"},
      {"POSTNET C of nine digits", kPostNetC, "123456789", true, true, QUIB_BARCODE_OK, ""},
      {"POSTNET C of five", kPostNetC, "12345", true, true, QUIB_BARCODE_BAD_LENGTH, ""},
      {"Codabar framed with A and B", kCodabar, "40156", false, true, QUIB_BARCODE_OK, "A40156B"},
      {"ISBN-10 completed", kIsbn, "3-16-148410", true, true, QUIB_BARCODE_OK, ""},
      {"ISBN of a wrong length", kIsbn, "31614", true, true, QUIB_BARCODE_BAD_LENGTH, ""},
      {"Royal Mail", kRm4scc, "SN34RD1A", true, true, QUIB_BARCODE_OK, ""},
      {"4-State", k4State, "01234567094987654321", true, true, QUIB_BARCODE_OK, ""},
      {"a type beyond the 40", 40, "12345", true, true, QUIB_BARCODE_FAILED, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new symbol for each case, so that bars from an accepted value cannot be taken for those of
    // the next.
    TBarcodeSymbol symbol;
    EXPECT_EQ(companions::EncodeBarcode(c.value, Params(c.type, c.autoCheck, c.showCheck), symbol), c.result);
    // A refusal must leave the symbol without bars. The loop then goes on, since there is no width
    // or text to compare.
    if (c.result != QUIB_BARCODE_OK) {
      EXPECT_TRUE(symbol.Bars.empty());
      continue;
    }
    EXPECT_FALSE(symbol.Bars.empty());
    EXPECT_GT(symbol.Width, 0);
    // An empty expectation means that the texts are not compared; it does not claim that the
    // symbol has none.
    if (!c.texts.empty()) {
      EXPECT_EQ(Texts(symbol), c.texts);
    }
  }
}

TEST(BarcodeSymbols, TelepensNumericTailPacksPairsOfDigits) {
  // The two widths are subtracted rather than checked one by one, so what both symbols have in
  // common, such as their start and stop characters, cancels out.
  TBarcodeSymbol ascii;
  TBarcodeSymbol tail;
  ASSERT_EQ(companions::EncodeBarcode("AB123456", Params(kTelepenAscii), ascii), QUIB_BARCODE_OK);
  ASSERT_EQ(companions::EncodeBarcode("AB123456", Params(kTelepenBne), tail), QUIB_BARCODE_OK);
  // Each Telepen character is 16 modules: the value's eight characters
  // against two letters, the switch to numbers and three pairs.
  EXPECT_EQ(ascii.Width - tail.Width, 16 * (8 - 6));
}

TEST(BarcodeSymbols, TheTextAndMarginIndicatorsFollowTheSettings) {
  TBarcodeParams params = Params(kEan13);
  // With the indicators off, the ">" that closes the EAN-13 texts elsewhere is gone while the
  // digits keep their three groups.
  params.ShowMarginIndicator = false;
  TBarcodeSymbol symbol;
  ASSERT_EQ(companions::EncodeBarcode("400638133393", params, symbol), QUIB_BARCODE_OK);
  EXPECT_EQ(Texts(symbol), "4|006381|333931");
  params.ShowText = false;
  // The symbol of the first call is used again, so this also checks that encoding clears the texts
  // it finds there.
  ASSERT_EQ(companions::EncodeBarcode("400638133393", params, symbol), QUIB_BARCODE_OK);
  EXPECT_TRUE(symbol.Texts.empty());
}

// The extent of each bar of the drawn symbol, as (width, height) in logical
// units.
std::vector<std::pair<std::int32_t, std::int32_t>> BarExtents(const std::vector<std::uint8_t>& aBytes) {
  const platform::TEmfMetafile emf = platform::TEmfMetafile::Read(aBytes);
  std::vector<std::pair<std::int32_t, std::int32_t>> extents;
  for (const platform::TEmfRecord& record : emf.Records()) {
    // Bars may be written with 16-bit or with 32-bit coordinates, and both records are read the
    // same way; other records are passed over.
    if (!record.Is(platform::TEmfRecordType::PolyPolygon16) && !record.Is(platform::TEmfRecordType::PolyPolygon)) {
      continue;
    }
    const platform::TEmfPolyPoly poly = platform::ReadEmfPolyPoly(record);
    // The points of a record form one list cut up by the counts, so this index runs on from
    // polygon to polygon and is not reset inside the loop.
    std::size_t at = 0;
    for (const std::uint32_t count : poly.Counts) {
      // The limits start at the opposite extremes, so the first point of a polygon sets all four.
      std::int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
      for (std::uint32_t i = 0; i < count; ++i, ++at) {
        left = std::min(left, poly.Points[at].X);
        right = std::max(right, poly.Points[at].X);
        top = std::min(top, poly.Points[at].Y);
        bottom = std::max(bottom, poly.Points[at].Y);
      }
      extents.emplace_back(right - left, bottom - top);
    }
  }
  return extents;
}

TEST(BarcodeSymbols, TheSymbolFillsTheRectangleAndTurnsWithTheFont) {
  TBarcodeSymbol symbol;
  // Without a check character the symbol is seven characters, the five digits between two
  // asterisks. At 12 modules each with six gaps of one module, that makes 90.
  ASSERT_EQ(companions::EncodeBarcode("12345", Params(kCode39, false), symbol), QUIB_BARCODE_OK);
  const companions::TBarcodeSize size = companions::NominalSize(symbol, 2);
  // Sizes are in hundredths of a millimetre: 90 modules of 0.33 mm are 2970, or 29.7 mm.
  EXPECT_EQ(size.Width, 90 * 33);
  companions::TBarcodeFont font;
  // Upright, the bars stand; a quarter turn either way lays them down.
  for (const int angle : {0, 180}) {
    SCOPED_TRACE(angle);
    font.AngleDegrees = angle;
    const auto bars = BarExtents(companions::DrawBarcode(symbol, font, size.Width, size.Height));
    // Needed before all_of, which is true for an empty list and would let a drawing without bars
    // pass.
    ASSERT_FALSE(bars.empty());
    EXPECT_TRUE(std::all_of(bars.begin(), bars.end(), [](const auto& bar) { return bar.second > bar.first; }));
  }
  // -90 and 270 are the same turn given in two ways, and both must be understood.
  for (const int angle : {90, -90, 270}) {
    SCOPED_TRACE(angle);
    font.AngleDegrees = angle;
    // Height and width change places in the call, so the turned symbol gets a rectangle of its own
    // proportions.
    const auto bars = BarExtents(companions::DrawBarcode(symbol, font, size.Height, size.Width));
    ASSERT_FALSE(bars.empty());
    EXPECT_TRUE(std::all_of(bars.begin(), bars.end(), [](const auto& bar) { return bar.first > bar.second; }));
  }
  // The frame is the rectangle asked for, even when its proportions have nothing to do with the
  // symbol's. The font is still turned by 270 degrees from the loop above.
  const platform::TEmfMetafile emf =
      platform::TEmfMetafile::Read(companions::DrawBarcode(symbol, font, 1234, 5678));
  EXPECT_EQ(emf.Header().Frame.Right, 1234);
  EXPECT_EQ(emf.Header().Frame.Bottom, 5678);
}

}  // namespace
}  // namespace quib::testing
