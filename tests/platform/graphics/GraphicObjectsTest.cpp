#include <gtest/gtest.h>

#include "platform/graphics/GraphicObjects.h"

namespace platform {
namespace {

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  } cases[] = {
      {10, 96, 72, 13}, {1000, 96, 72, 1333}, {3, 1, 2, 2},  {-3, 1, 2, -2},
      {5, 1, -2, -3},   {-13, 72, 96, -10},   {7, 0, 3, 0},  {7, 3, 0, -1},
      {2000000000, 3, 2, -1},  // beyond an int
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
  }
}

TEST(TBrush, AColourMakesAClearBrushSolid) {
  TBrush brush;
  int changes = 0;
  brush.SetOnChange([&changes] { ++changes; });
  brush.SetStyle(TBrushStyle::bsClear);
  EXPECT_EQ(changes, 1);

  // The same colour still turns a clear brush solid, in one change.
  brush.SetColor(brush.Color());
  EXPECT_EQ(brush.Style(), TBrushStyle::bsSolid);
  EXPECT_EQ(changes, 2);

  // A solid brush given its own colour does not change.
  brush.SetColor(brush.Color());
  EXPECT_EQ(changes, 2);

  brush.SetStyle(TBrushStyle::bsDiagCross);
  brush.SetColor(0x0000FF);
  EXPECT_EQ(brush.Style(), TBrushStyle::bsDiagCross);  // only a clear brush becomes solid
  EXPECT_EQ(brush.Color(), 0x0000FFu);
  EXPECT_EQ(changes, 4);
}

TEST(TFont, SizeAndHeightFollowThePixelsPerInch) {
  TFont font;
  EXPECT_EQ(font.Name(), "Arial");
  EXPECT_EQ(font.Size(), 10);
  EXPECT_EQ(font.Height(), -13);

  font.SetSize(1000);
  EXPECT_EQ(font.Height(), -1333);
  EXPECT_EQ(font.Size(), 1000);  // -MulDiv(-1333, 72, 96) = 999.75 rounds back
  EXPECT_EQ(font.HeightAt(300), -4167);

  // A printer-resolution font takes the size, not the pixels, of a screen font.
  TFont printer;
  printer.SetPixelsPerInch(600);
  printer.Assign(font);
  EXPECT_EQ(printer.Size(), 1000);
  EXPECT_EQ(printer.Height(), -8333);
  EXPECT_TRUE(printer.SameAs(font));

  // A positive height is a cell height; its size reads negative.
  font.SetHeight(20);
  EXPECT_EQ(font.Size(), -15);
}

TEST(TFont, HookFollowsEachChangeOnce) {
  TFont font;
  int changes = 0;
  font.SetOnChange([&changes] { ++changes; });
  font.SetName("Arial");  // unchanged
  font.SetName("");       // ignored
  font.SetSize(10);       // unchanged
  EXPECT_EQ(changes, 0);

  font.SetName("ARIAL");  // another letter case is another name
  font.SetStyle({TFontStyle::fsBold, TFontStyle::fsItalic});
  font.SetCharset(HEBREW_CHARSET);
  font.SetColor(0x00FF00);
  font.SetOrientation(450);
  font.SetPitch(TFontPitch::fpFixed);
  EXPECT_EQ(changes, 6);

  // Assign reports once, and only when something differs.
  TFont other;
  font.Assign(other);
  EXPECT_EQ(changes, 7);
  font.Assign(other);
  EXPECT_EQ(changes, 7);

  // A copy carries the values, not the hook; detaching gives it back after.
  TFont copy = font;
  EXPECT_FALSE(copy.OnChange());
  {
    DetachedChangeHook detached(font);
    font.SetSize(12);
  }
  EXPECT_EQ(changes, 7);
  font.SetSize(14);
  EXPECT_EQ(changes, 8);
}

TEST(TFontStyles, SetOperations) {
  TFontStyles styles{TFontStyle::fsUnderline};
  EXPECT_TRUE(styles.Contains(TFontStyle::fsUnderline));
  EXPECT_FALSE(styles.Contains(TFontStyle::fsBold));
  styles = styles.With(TFontStyle::fsBold, true).With(TFontStyle::fsUnderline, false);
  EXPECT_EQ(styles, TFontStyles{TFontStyle::fsBold});
  EXPECT_TRUE(TFontStyles().Empty());
}

TEST(TPen, NegativeWidthIgnoredAndChangesReported) {
  TPen pen;
  int changes = 0;
  pen.SetOnChange([&changes] { ++changes; });
  EXPECT_EQ(pen.Width(), 1);
  EXPECT_EQ(pen.Mode(), TPenMode::pmCopy);
  pen.SetWidth(-2);
  pen.SetStyle(TPenStyle::psSolid);
  EXPECT_EQ(changes, 0);
  pen.SetWidth(0);
  pen.SetStyle(TPenStyle::psDashDot);
  pen.SetColor(0x123456);
  pen.SetMode(TPenMode::pmXor);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(static_cast<int>(TPenStyle::psInsideFrame), 6);  // the platform's pen style numbers
  TPen copy;
  copy.Assign(pen);
  EXPECT_TRUE(copy.SameAs(pen));
}

}  // namespace
}  // namespace platform
