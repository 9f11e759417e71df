// The font, pen and brush a style builds, its font metrics and font
// manager from the canvas, line heights and the direction of texts.

#include "tests/docengine/core/styles/StyleTestSupport.h"

namespace quib::testing {
namespace {

using platform::TFontStyle;

TEST_F(StyleTest, BuiltObjectsFollowTheEffectiveValues) {
  TRenderingManager& body = DefineStyle(u"Body", u"0;FontName=Times New Roman;FontCharset=Greek;PenColor=Red");
  style.LoadFromStyleDef(u"Parent=Body;FontSize=12;FontBold=1;FontColor=Navy;PenWidth=3;PenStyle=Dot", &style);

  const platform::TFont& font = style.Font();
  EXPECT_EQ(font.Name(), "Times New Roman");
  EXPECT_EQ(font.Size(), 12);
  EXPECT_EQ(font.Charset(), platform::GREEK_CHARSET);
  EXPECT_EQ(font.Color(), 0x800000u);
  EXPECT_EQ(font.Style(), (TFontStyles{TFontStyle::fsBold}));
  const platform::TPen& pen = style.Pen();
  EXPECT_EQ(pen.Color(), 0x0000FFu);
  EXPECT_EQ(pen.Width(), 3);
  EXPECT_EQ(pen.Style(), TPenStyle::psDot);
  EXPECT_EQ(style.Brush().Style(), TBrushStyle::bsClear);

  // A change of the parent reaches what the child built.
  body.SetFontName(u"Courier New");
  body.SetPenColor(0x00FF00);
  EXPECT_EQ(style.Font().Name(), "Courier New");
  EXPECT_EQ(style.Pen().Color(), 0x00FF00u);
  style.SetBrushColor(0x00FFFF);
  EXPECT_EQ(style.Brush().Color(), 0x00FFFFu);
  EXPECT_EQ(style.Brush().Style(), TBrushStyle::bsSolid);
  style.SetFontItalic(true);
  EXPECT_TRUE(style.Font().Style().Contains(TFontStyle::fsItalic));
}

// GDI takes the ascent and descent from the Windows metrics of the OS/2
// table: Liberation Sans has 1854 and 434 font units of 2048 to the em.
// The font is measured at 100 times its size, 1333 pixels to the em for
// 10 points at 96 pixels per inch.
TEST_F(StyleTest, FontMetricsAreTheWindowsAscentAndDescentInHundredthsOfAUnit) {
  TestCanvas canvas(context);
  const auto expected = [&](double fontUnits, int size) {
    const double pixels = std::nearbyint(fontUnits * std::nearbyint(size * 100 * 96 / 72.0) / 2048);
    return pixels * canvas.WorkingBitmapXYPerPixel();
  };
  const double onePixel = canvas.WorkingBitmapXYPerPixel();

  EXPECT_NEAR(style.GetFontAscent100(), expected(1854, 10), onePixel);
  EXPECT_NEAR(style.GetFontDescent100(), expected(434, 10), onePixel);
  EXPECT_NEAR(style.GetFontAscent100(), 3193, 3);  // 1207 pixels of 254/96 tenths of a millimetre

  quib.SetLengthUnit(TLengthUnit::luPoint);
  quib.SetTextEncoding(TTextEncoding::tcUnicode);
  style.SetFontSize(24);
  style.SetFontBold(true);
  EXPECT_NEAR(style.GetFontAscent100(), expected(1854, 24), 1);
  EXPECT_NEAR(style.GetFontDescent100(), expected(434, 24), 1);
  // Within a pixel of the font's own proportions, in points.
  EXPECT_NEAR(style.GetFontAscent100(), 2400 * 1854 / 2048.0, 1);

  // Kept until a value of the font changes; a copy takes them along.
  const std::int32_t ascent = style.GetFontAscent100();
  TRenderingManager copy(context);
  copy.LoadFromRenderingManager(style);
  quib.SetLengthUnit(TLengthUnit::luTenth);
  EXPECT_EQ(style.GetFontAscent100(), ascent);
  EXPECT_EQ(copy.GetFontAscent100(), ascent);
  style.SetFontDegreeAngle(90);
  EXPECT_NE(style.GetFontAscent100(), ascent);
}

TEST_F(StyleTest, MetricsAndLineHeightNeedTheCanvas) {
  // The operation's name is long enough to start on a line of its own.
  EXPECT_EQ(ErrorText([&] { style.GetFontAscent100(); }),
            "[Error#000]\r\nInternal error: \r\nTRenderingManager.ComputeFontMetrics");
  EXPECT_EQ(ErrorText([&] { style.LineHeight(false); }), "[Error#000]\r\nInternal error: TRenderingManager.LineHeight");
  EXPECT_EQ(style.GetFontManager(), nullptr);
}

TEST_F(StyleTest, FontManagerIsKeptOnlyWhileTheFontAndItsOwnerLast) {
  auto canvas = std::make_unique<TestCanvas>(context);
  const std::shared_ptr<TFontManager> first = style.GetFontManager();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(style.GetFontManager(), first);
  EXPECT_EQ(canvas->lookups, 1);

  style.SetFontSize(20);  // a new font: its own manager
  const std::weak_ptr<TFontManager> second = style.GetFontManager();
  EXPECT_NE(second.lock(), first);
  EXPECT_EQ(canvas->lookups, 2);
  style.SetFontColor(0xFF);  // rebuilt, the same key: asked again
  EXPECT_EQ(style.GetFontManager(), second.lock());
  EXPECT_EQ(canvas->lookups, 3);

  // A new document frees the canvas's managers: the style asks again.
  canvas->FreeFontManagers();
  EXPECT_TRUE(second.expired());
  EXPECT_NE(style.GetFontManager(), nullptr);
  EXPECT_EQ(canvas->lookups, 4);

  // Another canvas: its own managers.
  canvas = std::make_unique<TestCanvas>(context);
  EXPECT_NE(style.GetFontManager(), nullptr);
  EXPECT_EQ(canvas->lookups, 1);
  canvas.reset();
  EXPECT_EQ(style.GetFontManager(), nullptr);
}

TEST_F(StyleTest, LineHeightMeasuresAInThisStyleOnTheCanvas) {
  TestCanvas canvas(context);
  style.SetLineSpacing(12);
  const std::int32_t height = style.LineHeight(false);
  // The character cell of 10 points: 1333 × (1854 + 434) / 2048 pixels.
  EXPECT_NEAR(height, 1489 * canvas.WorkingBitmapXYPerPixel() / 100, 1);
  EXPECT_EQ(style.LineHeight(true), height + 12);
  EXPECT_EQ(canvas.SwitchedStyles(), 0u);

  canvas.failTextHeight = true;
  EXPECT_THROW(style.LineHeight(false), std::runtime_error);
  EXPECT_EQ(canvas.SwitchedStyles(), 0u);
}

TEST_F(StyleTest, RealTextDirectionDecidesAuto) {
  const std::u16string hebrew = u"\u05E9\u05DC\u05D5\u05DD";
  const std::u16string arabic = u"\u0633\u0644\u0627\u0645";
  struct Case {
    TTextEncoding encoding;
    TTextDirection direction;
    TFontCharset charset;
    std::u16string text;
    TTextDirection real;
  };
  const Case cases[] = {
      {TTextEncoding::tcAnsi, TTextDirection::diRightToLeft, AnsiCharset, u"abc", TTextDirection::diRightToLeft},
      {TTextEncoding::tcAnsi, TTextDirection::diAuto, AnsiCharset, hebrew, TTextDirection::diLeftToRight},
      // A Hebrew or Arabic font reads its text right to left, its own
      // letters and Latin ones alike: all are in its code page.
      {TTextEncoding::tcAnsi, TTextDirection::diAuto, 177, hebrew + u" 12 abc", TTextDirection::diRightToLeft},
      {TTextEncoding::tcAnsi, TTextDirection::diAuto, 178, arabic + u" \u060C abc", TTextDirection::diRightToLeft},
      {TTextEncoding::tcAnsi, TTextDirection::diAuto, 178, u"", TTextDirection::diRightToLeft},
      {TTextEncoding::tcUnicode, TTextDirection::diAuto, AnsiCharset, u"12 " + hebrew, TTextDirection::diRightToLeft},
      {TTextEncoding::tcUnicode, TTextDirection::diAuto, 177, u"12 abc", TTextDirection::diLeftToRight},
      {TTextEncoding::tcUnicode, TTextDirection::diLeftToRight, 177, hebrew, TTextDirection::diLeftToRight},
  };
  for (const Case& c : cases) {
    quib.SetTextEncoding(c.encoding);
    style.SetTextDirection(c.direction);
    style.SetFontCharset(c.charset);
    EXPECT_EQ(style.FindRealTextDirection(c.text), c.real) << Utf8(c.text);
  }
  // A character the charset's code page lacks: Arabic in the Hebrew one,
  // Hebrew in the Arabic one, a Cyrillic letter, a Latin one beyond both.
  quib.SetTextEncoding(TTextEncoding::tcAnsi);
  style.SetTextDirection(TTextDirection::diAuto);
  const std::pair<TFontCharset, std::u16string> lacking[] = {
      {177, hebrew + u" " + arabic}, {178, arabic + u" " + hebrew}, {177, hebrew + u"\u0416"}, {178, u"\u0101"}};
  for (const auto& [charset, text] : lacking) {
    style.SetFontCharset(charset);
    EXPECT_EQ(ErrorText([&] { style.FindRealTextDirection(text); }),
              "[Error#083]\r\nAnsi string required: " + Utf8(text));
  }
}

}  // namespace
}  // namespace quib::testing
