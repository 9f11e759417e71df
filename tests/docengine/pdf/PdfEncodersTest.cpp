// The PDF canvas's value encoders, byte for byte: numbers as coordinates,
// point lists, names, colours, literal and text strings, dates, file
// specifications and the style prefix of link texts.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/ColorEx.h"
#include "docengine/core/values/ColorNames.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/services/PdfFileNames.h"
#include "docengine/pdf/PdfColors.h"
#include "docengine/pdf/PdfNames.h"
#include "tests/docengine/support/PdfContentTestSupport.h"

namespace quib::testing {
namespace {

TEST(PdfNameTest, EveryCharacterANameCannotHoldIsWrittenInHexadecimal) {
  const std::pair<std::u16string_view, std::string_view> cases[] = {
      {u"Test name\twith#tab", "Test#20name#09with#23tab"},
      {u" ", "#20"},
      {u"Plain-Name_1.2,3+x:y", "Plain-Name_1.2,3+x:y"},
      // The delimiters would end the name.
      {u"a/b%c(d)e<f>g[h]i{j}", "a#2Fb#25c#28d#29e#3Cf#3Eg#5Bh#5Di#7Bj#7D"},
      {u"\u00e9\u007f\u0001", "#E9#7F#01"},
      // A character above 255 stands for its low byte.
      {u"\u0141", "A"},
      {u"\u0120", "#20"},
      {u"", ""},
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(EscapePdfName(text), name);
  EXPECT_EQ(EscapePdfName(std::string_view("Liberation Sans,Bold\xE9")), "Liberation#20Sans,Bold#E9");
}

TEST(PdfColorTest, OperandsAndOperatorsOfEveryColourSpace) {
  struct Case {
    TColorEx color;
    TPdfColorUse use;
    bool pdfA;
    std::string_view text;
  };
  const TColorEx red = EncodeColorEx(TColorSpace::csRGB, 255, 0, 0);
  const TColorEx grey50 = EncodeColorEx(TColorSpace::csGrayScale, 50);
  const TColorEx cmyk = EncodeColorEx(TColorSpace::csCMYK, 100, 50, 25, 10);
  // Hue 0, saturation 100, lightness 50: pure red.
  const TColorEx hslRed = EncodeColorEx(TColorSpace::csHSL, 0, 100, 50);
  const Case cases[] = {
      {red, TPdfColorUse::cuFilling, false, "1 0 0 rg"},
      {red, TPdfColorUse::cuStroking, false, "1 0 0 RG"},
      {red, TPdfColorUse::cuOperands, false, "1 0 0 "},
      {red, TPdfColorUse::cuFilling, true, "1 0 0 scn"},
      {red, TPdfColorUse::cuStroking, true, "1 0 0 SCN"},
      {EncodeColorEx(TColorSpace::csRGB, 0, 128, 255), TPdfColorUse::cuFilling, false, "0 0.502 1 rg"},
      {grey50, TPdfColorUse::cuStroking, false, "0.5 G"},
      {grey50, TPdfColorUse::cuFilling, false, "0.5 g"},
      {cmyk, TPdfColorUse::cuFilling, false, "1 0.5 0.25 0.1 k"},
      {cmyk, TPdfColorUse::cuStroking, false, "1 0.5 0.25 0.1 K"},
      // PDF/A keeps every colour in the page's sRGB space: grey as three
      // equal components, CMYK as the screen shows it.
      {grey50, TPdfColorUse::cuFilling, true, "0.5 0.5 0.5 scn"},
      {grey50, TPdfColorUse::cuOperands, true, "0.5 0.5 0.5 "},
      {cmyk, TPdfColorUse::cuStroking, true, "0 0.4 0.651 SCN"},
      {hslRed, TPdfColorUse::cuFilling, false, "1 0 0 rg"},
      {hslRed, TPdfColorUse::cuStroking, true, "1 0 0 SCN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PdfColor(c.color, c.use, c.pdfA), c.text) << std::hex << c.color << " " << static_cast<int>(c.use);
  }
  EXPECT_TRUE(RaisedError([] { PdfColor(0xF0000000, TPdfColorUse::cuFilling, false); }).has_value());
}

TEST(PdfColorTest, RgbValuesOfAnnotationColours) {
  EXPECT_EQ(PdfRgbValues(RGBToColor(255, 128, 0)), "1 0.502 0");
  EXPECT_EQ(PdfRgbValues(RGBToColor(0, 0, 0)), "0 0 0");
  // A system colour is taken as the desktop scheme paints it.
  const TColor windowColor = SystemColorFlag | 5;
  EXPECT_EQ(PdfRgbValues(windowColor), PdfRgbValues(ColorToRGB(windowColor)));
}

TEST(PdfFileSpecTest, FileNamesAsPdfFileSpecifications) {
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"C:\\dir\\a.pdf", u"/C/dir/a.pdf"},
      {u"\\\\srv\\share\\a.pdf", u"/srv/share/a.pdf"},
      {u"/home/user/a.pdf", u"/home/user/a.pdf"},
      {u"\\dir\\a.pdf", u"/dir/a.pdf"},
      // A relative name stays relative to the file that names it.
      {u"a.pdf", u"a.pdf"},
      {u"sub\\a b.pdf", u"sub/a b.pdf"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(StandardFileSpec(path), expected);
  EXPECT_EQ(RaisedError([] { StandardFileSpec(u""); })->ErrorNo(), 37);
}

TEST(SplitStylePrefixTest, AStyleInBracesBeforeTheText) {
  struct Case {
    std::u16string_view text, style, rest;
  };
  const Case cases[] = {
      {u"{Bold}Chapter 2", u"Bold", u"Chapter 2"},
      {u"{{Chapter}", u"", u"{Chapter}"},
      {u"{Bold Chapter", u"", u"{Bold Chapter"},
      {u"Chapter {2}", u"", u"Chapter {2}"},
      {u"{}x", u"", u"x"},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    const auto split = TQuibCanvas::SplitStylePrefix(c.text);
    EXPECT_EQ(split.Style, c.style);
    EXPECT_EQ(split.Rest, c.rest);
  }
}

// ---- Encoders of the canvas ---------------------------------------------------------------------

using PdfEncoderTest = PdfContentTest;

TEST_F(PdfEncoderTest, CoordinatesPointsAndPointLists) {
  Open();
  // Points on a page of 800 points.
  EXPECT_EQ(Pdf().PdfLength(72), "72");
  EXPECT_EQ(Pdf().PdfY(100), "700");
  EXPECT_EQ(Pdf().PdfPoint(TPoint{10, 20}), "10 780");
  const std::array<std::int32_t, 5> values = {10, 20, 110, 70, 999};
  EXPECT_EQ(Pdf().PdfPointList(values), "10 780 110 730");
  EXPECT_EQ(Pdf().PdfPointList(std::span<const std::int32_t>{}), "");
  const std::array<TPoint, 2> points = {TPoint{1, 2}, TPoint{3, 4}};
  EXPECT_EQ(Pdf().PdfPoints(points), "1 798 3 796");
  ExpectValidPdf(Save(Close()));

  // Tenths of a millimetre: 1/3 of a point is written 0.333.
  quib.SetLengthUnit(TLengthUnit::luTenth);
  Open();
  EXPECT_EQ(Pdf().PdfLength(254), "72");
  EXPECT_EQ(Pdf().PdfLength(127), "36");
  EXPECT_EQ(Pdf().PdfLength(1), "0.283");
  Close();
}

TEST_F(PdfEncoderTest, LiteralStringsAreEscapedAndEncryptedOnlyWithTheirObject) {
  Open();
  EXPECT_EQ(Pdf().PdfLiteralString("a(b", 0), "(a\\(b)");
  EXPECT_EQ(Pdf().PdfLiteralString("\r\n", 0), "(\\r\\n)");
  EXPECT_EQ(Pdf().PdfLiteralString("\b\t\f)\\", 0), "(\\b\\t\\f\\)\\\\)");
  // Vertical tab and bytes above 127 as they are.
  EXPECT_EQ(Pdf().PdfLiteralString("\v\xE9", 0), "(\v\xE9)");

  Pdf().SetSecurityHandler(std::make_unique<ShiftingSecurity>());
  EXPECT_EQ(Pdf().PdfLiteralString("a(b", 0), "(a\\(b)");
  // "'" becomes "(", which is escaped after the encryption.
  EXPECT_EQ(Pdf().PdfLiteralString("'ab", 7), "(\\(bc)");
  EXPECT_EQ(Pdf().PdfDate(FixedTime, 7), "(" + Shifted("D:20240105090703") + ")");
  Close();
}

TEST_F(PdfEncoderTest, TextStringsAndDates) {
  Open();
  // Ansi text: PDFDocEncoding, where the dash and the euro sign have bytes
  // of their own (not those of a code page), else UTF-16 with its mark, as
  // for a text that would start with a mark of its own.
  struct TCase {
    std::u16string Text;
    std::string Written;
  };
  const TCase cases[] = {
      {u"Caf\u00e9", "(Caf\xE9)"},
      {u"Chapter 3 \u2013 \u00dcber 5 \u20ac", "(Chapter 3 \x85 \xDC" "ber 5 \xA0)"},
      {u"\u2018a\u2019 \u2022 \u0141\u0153", "(\x8F" "a\x90 \x80 \x95\x9C)"},
      {u"", "()"},
      {u"5 \u03a9", std::string("(\xFE\xFF\0" "5\0 \x03\xA9)", 10)},
      {u"\u00fe\u00ff", std::string("(\xFE\xFF\0\xFE\0\xFF)", 8)},
  };
  for (const TCase& c : cases) EXPECT_EQ(Pdf().PdfTextString(c.Text, 0), c.Written) << UnicodeToUtf8(c.Text);
  EXPECT_EQ(Pdf().PdfDate(FixedTime, 0), "(D:20240105090703)");
  Close();
  quib.SetTextEncoding(TTextEncoding::tcUnicode);
  Open();
  EXPECT_EQ(Pdf().PdfTextString(u"", 0), "(\xFE\xFF)");
  EXPECT_EQ(Pdf().PdfTextString(u"A\u0416", 0), std::string("(\xFE\xFF\0A\x04\x16)", 8));
  Close();
}

}  // namespace
}  // namespace quib::testing
