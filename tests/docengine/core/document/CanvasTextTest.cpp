// Text at a point and text measurement on the page canvas: what TextOut
// draws and records, and the widths each output channel lays text out with.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "platform/fonts/FontDeviceContext.h"
#include "tests/docengine/core/document/DrawingTestSupport.h"

namespace quib::testing {
namespace {

class CanvasTextTest : public DrawingTest {
 protected:
  // Tenths of a millimetre per pixel of the 96-dpi working bitmap.
  static constexpr double TenthsPerPixel = 254.0 / 96.0;

  // The canvas font measured on a bitmap of this test's own.
  int Pixels(std::u16string_view text, int characterExtra = 0) {
    platform::FontDeviceContext bitmap(96);
    bitmap.SelectFont(Canvas().RenderingManager().Font());
    bitmap.SetTextCharacterExtra(characterExtra);
    return bitmap.TextExtent(text).cx;
  }
  // The PDF width from the face's unhinted advances: each at size 1000,
  // summed, scaled to the font size, in tenths of a millimetre.
  int PdfWidth(std::u16string_view text) {
    platform::FontDeviceContext bitmap(96);
    bitmap.SelectFont(Canvas().RenderingManager().Font());
    long sum = 0;
    for (const char16_t c : text) {
      const int advance = bitmap.CharDesignWidths(c, c, platform::TextCoding::Unicode)[0];
      sum += std::lround(std::nearbyint(advance * 1000.0 / bitmap.UnitsPerEm()));
    }
    const double points = sum * Canvas().FontSize() / 1000.0;
    return static_cast<int>(std::nearbyint(points * 254.0 / 72.0));
  }
};

TEST_F(CanvasTextTest, TextOutDrawsAndRecordsTheTextWithoutTheValueMark) {
  StartRecordedDocument();
  Canvas().TextOut(10, 20, TQuibRenderingObject::NoFile(u"Text"));
  EXPECT_EQ(Appended(), Hex("19 0A000000 14000000" + AnsiString("Text")));
  EXPECT_EQ(Drawn(), std::vector<std::string>{"TextOut 10 20 Text"});
  EXPECT_FALSE(Canvas().IsBlank());

  // PdfTextOut is the same call.
  Canvas().PdfTextOut(0, 0, u"");
  EXPECT_EQ(Appended(), Hex("19 00000000 00000000" + AnsiString("")));
}

TEST_F(CanvasTextTest, TextThatDoesNotRunLeftToRightWaitsForTextObjects) {
  StartRecordedDocument();
  for (const TTextDirection direction : {TTextDirection::diRightToLeft, TTextDirection::diAuto}) {
    Canvas().SetTextDirection(direction);
    Appended();
    const auto error = RaisedError([&] { Canvas().TextOut(10, 20, u"\u05e9\u05dc\u05d5\u05dd"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorNo(), 0);
    EXPECT_EQ(error->Param1(), "TQuibCanvas.TextOut");
    // Nothing recorded or drawn, and recording as it was.
    EXPECT_EQ(Appended(), "");
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(Canvas().RecordingStates().Depth(), 1u);
    EXPECT_TRUE(quib.Active());
  }
}

TEST_F(CanvasTextTest, AutomaticTextWithoutRightToLeftCharactersIsOrdinaryText) {
  struct Case {
    const char* name;
    TTextDirection direction;
    platform::TFontCharset charset;
    std::u16string text;
    bool drawn;
  };
  const std::u16string shalom = u"\u05e9\u05dc\u05d5\u05dd";
  const Case cases[] = {
      {"Latin", TTextDirection::diAuto, platform::ANSI_CHARSET, u"Absorber", true},
      {"digits and signs only", TTextDirection::diAuto, platform::ANSI_CHARSET, u"125 - 4000", true},
      {"empty", TTextDirection::diAuto, platform::ANSI_CHARSET, u"", true},
      {"Latin before Hebrew", TTextDirection::diAuto, platform::ANSI_CHARSET, u"Wall " + shalom, false},
      {"Hebrew", TTextDirection::diAuto, platform::ANSI_CHARSET, shalom, false},
      // A Hebrew font makes 8-bit text run right to left, whatever its letters.
      {"Latin in a Hebrew font", TTextDirection::diAuto, platform::HEBREW_CHARSET, u"Absorber", false},
      {"Latin set to run right to left", TTextDirection::diRightToLeft, platform::ANSI_CHARSET, u"Absorber", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRecordedDocument();
    Canvas().SetFontCharset(c.charset);
    Canvas().SetTextDirection(c.direction);
    Appended();
    const auto error = RaisedError([&] { Canvas().TextOut(10, 20, c.text); });
    if (c.drawn) {
      EXPECT_FALSE(error) << error->what();
      EXPECT_EQ(Appended(), Hex("19 0A000000 14000000" + AnsiString(UnicodeToUtf8(c.text))));
      EXPECT_EQ(Drawn(), std::vector<std::string>{"TextOut 10 20 " + UnicodeToUtf8(c.text)});
      EXPECT_FALSE(Canvas().IsBlank());
    } else {
      ASSERT_TRUE(error);
      EXPECT_EQ(error->ErrorNo(), 0);
      EXPECT_EQ(error->Param1(), "TQuibCanvas.TextOut");
      EXPECT_EQ(Appended(), "");
      EXPECT_TRUE(Drawn().empty());
    }
    EXPECT_TRUE(quib.Active());
    quib.EndDoc();
  }
}

TEST_F(CanvasTextTest, TextOutAndMeasuresWithoutADocumentOrAfterAnAbort) {
  EXPECT_EQ(Canvas().TextWidth(u""), 0);
  auto error = RaisedError([&] { Canvas().TextWidth(u"A"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 16);
  error = RaisedError([&] { Canvas().TextOut(0, 0, u"A"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 16);

  StartRecordedDocument();
  quib.Abort();
  EXPECT_EQ(Canvas().TextWidth(u""), 1);
  EXPECT_EQ(Canvas().TextWidth(u"A", TOutputChannel::chPDF), 1);
  EXPECT_EQ(Canvas().TextHeight(u"A"), 1);
  // The document is gone: the text has nowhere to go.
  error = RaisedError([&] { Canvas().TextOut(0, 0, u"A"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 16);
}

TEST_F(CanvasTextTest, DisplayWidthsAreWholePixelsOfTheWorkingBitmapWhateverTheDevice) {
  // A printer-like device: its resolution plays no part in measuring.
  Canvas().SetResolution(600, 600);
  StartRecordedDocument();
  const std::u16string text = u"Absorber";
  const int plain = static_cast<int>(std::nearbyint(Pixels(text) * TenthsPerPixel));
  EXPECT_EQ(Canvas().TextWidth(text), plain);
  EXPECT_EQ(Canvas().TextWidth(text, TOutputChannel::chPrinter), plain);

  // Character spacing in pixels of the bitmap it is measured on: 10 tenths
  // are 4 pixels at 96 dpi (24 at the device's 600).
  Canvas().SetCharacterSpacing(10);
  const int spaced = static_cast<int>(std::nearbyint(Pixels(text, 4) * TenthsPerPixel));
  EXPECT_EQ(Canvas().TextWidth(text, TOutputChannel::chDisplay), spaced);
  EXPECT_EQ(Canvas().WorkingBitmap().TextCharacterExtra(), 0);

  const platform::TSize extent = Canvas().TextExtent(text);
  EXPECT_EQ(extent.cx, spaced);
  EXPECT_EQ(extent.cy, Canvas().TextHeight(text));
  EXPECT_GT(extent.cy, 0);
}

TEST_F(CanvasTextTest, PdfWidthsComeFromTheFontsAdvancesAndLayoutsFitBothChannels) {
  quib.SetSynchronizeChannels(true);
  StartRecordedDocument();
  const std::u16string text = u"Wave";
  const int pdf = Canvas().TextWidth(text, TOutputChannel::chPDF);
  EXPECT_EQ(pdf, PdfWidth(text));
  const int display = Canvas().TextWidth(text, TOutputChannel::chDisplay);
  EXPECT_EQ(Canvas().MeasureTextWidth(text), std::max(pdf, display));
  // A component without a channel measures for the display.
  EXPECT_EQ(Canvas().TextWidth(text), display);
  quib.channel = TOutputChannel::chPDF;
  EXPECT_EQ(Canvas().TextWidth(text), pdf);
  EXPECT_EQ(Canvas().TextExtent(text).cx, pdf);

  // Spacing after every character but the last.
  Canvas().SetCharacterSpacing(10);
  EXPECT_EQ(Canvas().TextWidth(text, TOutputChannel::chPDF), pdf + 30);
}

TEST_F(CanvasTextTest, AWidthBeyondAnIntIsRefusedWith006) {
  StartRecordedDocument();
  // A billion tenths after each character: 400 million pixels.
  Canvas().SetCharacterSpacing(1'000'000'000);
  EXPECT_GT(Canvas().TextWidth(u"W"), 1'000'000'000 - 10);
  for (const std::u16string text : {u"WWWWWW", u"WWWWWWWWWWWWWWWWWWWWWWW"}) {
    const auto error = RaisedError([&] { Canvas().TextWidth(text); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorNo(), 6);
    EXPECT_EQ(error->Param1(), "TextWidth");
  }
  EXPECT_EQ(Canvas().WorkingBitmap().TextCharacterExtra(), 0);
  EXPECT_TRUE(quib.Active());
}

TEST_F(CanvasTextTest, AFontTooLargeToMeasureIsRefusedWith062) {
  StartRecordedDocument();
  Canvas().SetFontName(u"Arial");
  Canvas().SetFontSize(1'000'000'000);
  for (const auto& measure : std::vector<std::function<void()>>{[&] { Canvas().TextWidth(u"W"); },
                                                                [&] { Canvas().TextHeight(u"W"); }}) {
    const auto error = RaisedError(measure);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorNo(), 62);
    EXPECT_EQ(error->Param1(), "Arial");
  }
  EXPECT_TRUE(quib.Active());
}

TEST_F(CanvasTextTest, WithoutSynchronizedChannelsALayoutTakesTheComponentsChannel) {
  StartRecordedDocument();
  const std::u16string text = u"Wave";
  EXPECT_EQ(Canvas().MeasureTextWidth(text), Canvas().TextWidth(text, TOutputChannel::chDisplay));
}

}  // namespace
}  // namespace quib::testing
