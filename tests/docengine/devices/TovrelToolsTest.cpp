// The component's viewer tools: the built-in tools with the module's
// pictograms, the default tool bar, the checks of DefineTool and
// ConfigureToolBar, and image lists that keep their pictures when a tool
// brings another image size.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "docengine/core/values/ColorEx.h"
#include "docengine/devices/ModuleBitmaps.h"
#include "docengine/devices/ToolImageList.h"
#include "docengine/devices/ViewerTools.h"
#include "docengine/devices/ViewerTranslations.h"
#include "tests/docengine/support/RaisedError.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

// A square picture: aColour inside a one-pixel border of aKey (so that
// its bottom-left pixel names aKey as transparent).
platform::TBitmap Square(int aSize, TColor aColour, TColor aKey, int aHeight = 0) {
  // A height of 0 stands for a square; Square(20, Red, Magenta, 16) gives 20 by 16, a shape the
  // tools must refuse.
  platform::TBitmap image(aSize, aHeight == 0 ? aSize : aHeight, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      // The border takes one pixel on each side, so a picture of 24 has an inner field of 22 by 22
      // in aColour, from 1 to 22 both ways.
      const bool border = x == 0 || y == 0 || x == image.Width() - 1 || y == image.Height() - 1;
      image.SetPixel(x, y, border ? aKey : aColour);
    }
  }
  return image;
}

constexpr TColor Magenta = RGBToColor(255, 0, 255);
constexpr TColor Red = RGBToColor(200, 0, 0);
constexpr TColor Blue = RGBToColor(0, 0, 200);

class TovrelToolsTest : public TovrelTest {
 protected:
  // ErrorOf puts the first parameter of the raised error here when it is given the address.
  std::string lastParam;
};

TEST_F(TovrelToolsTest, EveryModuleBitmapIsFoundByNameAndDecodes) {
  const auto bitmaps = EmbeddedModuleBitmaps();
  ASSERT_FALSE(bitmaps.empty());
  EXPECT_TRUE(std::is_sorted(bitmaps.begin(), bitmaps.end(),
                             [](const TEmbeddedBitmap& a, const TEmbeddedBitmap& b) { return a.Name < b.Name; }));
  for (const TEmbeddedBitmap& entry : bitmaps) {
    const std::optional<platform::TBitmap> bitmap = FindModuleBitmap(entry.Name);
    ASSERT_TRUE(bitmap) << entry.Name;
    EXPECT_EQ(bitmap->Width(), bitmap->Height()) << entry.Name;
  }
  for (const TBuiltInTool& tool : BuiltInTools) {
    // A tool may have no picture at all; those that name one must also have a second bitmap with
    // _DISABLED after the name.
    if (tool.Bitmap.empty()) continue;
    EXPECT_TRUE(FindModuleBitmap(tool.Bitmap)) << tool.Bitmap;
    EXPECT_TRUE(FindModuleBitmap(std::string(tool.Bitmap) + "_DISABLED")) << tool.Bitmap;
  }
  EXPECT_TRUE(FindModuleBitmap("TOVREL_HAND_FLAT"));
  EXPECT_TRUE(FindModuleBitmap("TOVREL_HAND_GRAB"));
  // Each caller has a bitmap of its own: one that is changed leaves the
  // next one asked for as the module holds it.
  std::optional<platform::TBitmap> changed = FindModuleBitmap("TOVREL_HAND_FLAT");
  // This is a copy of the picture as the module holds it, taken before the pixel is changed.
  const std::optional<platform::TBitmap> first = changed;
  // The new colour depends on the old one so that the pixel really changes: writing Red over Red
  // would leave the bitmaps equal and the test without meaning.
  changed->SetPixel(0, 0, first->Pixel(0, 0) == Red ? Blue : Red, 255);
  EXPECT_NE(changed, first);
  EXPECT_EQ(FindModuleBitmap("TOVREL_HAND_FLAT"), first);
}

TEST_F(TovrelToolsTest, AMissingModuleBitmapWarnsWithTheResourceFileAndIsEmpty) {
  EXPECT_FALSE(FindModuleBitmap("TOVREL_NO_SUCH_PICTURE"));
  // FindModuleBitmap answers a missing name with an empty optional, LoadModuleBitmap with an empty
  // bitmap. The two calls together leave one message, not two.
  EXPECT_TRUE(LoadModuleBitmap("TOVREL_NO_SUCH_PICTURE").Empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  // The error number appears in the text padded to three digits.
  EXPECT_NE(ui.messages[0].Text.find("023"), std::string::npos);
  EXPECT_NE(ui.messages[0].Text.find("Tovrel.res"), std::string::npos);
}

TEST_F(TovrelToolsTest, TheBuiltInToolsComeWithTheirPicturesAndTheDefaultToolBar) {
  // The fixture has already built its component, so a warning about a missing picture would be in
  // the list before the test's first line.
  EXPECT_TRUE(ui.messages.empty()) << "no bitmap of the module may be missing";
  // The order is that of the bar and not of the numbers, and an id may stand more than once: 1
  // appears four times among the twenty.
  const std::vector<std::uint8_t> expected{2, 3, 1, 4, 5, 8, 9, 10, 1, 15, 1, 12, 13, 14, 1, 16, 17, 18, 19, 20};
  EXPECT_EQ(tovrel.ToolIDs(), expected);
  // The table is indexed by tool id, so 24 entries cover the ids 0 to 23.
  ASSERT_EQ(tovrel.ToolBarInfos().size(), 24u);
  EXPECT_EQ(tovrel.ToolBarInfos()[15].Hint, u"Grasp document");
  EXPECT_EQ(tovrel.ToolBarInfos()[15].Style, TTovrelToolStyle::tsStandard);
  for (const TBuiltInTool& tool : BuiltInTools) {
    const platform::TBitmap& normal = tovrel.NormalToolImages().Image(tool.Id);
    EXPECT_EQ(normal.Empty(), tool.Bitmap.empty()) << tool.Bitmap;
    // An empty picture has no pixel to read: its Height() - 1 below would be a row outside it.
    if (normal.Empty()) continue;
    EXPECT_EQ(normal.Width(), tovrel.NormalToolImages().Size());
    // The hot picture is the normal one; the disabled one is greyed.
    EXPECT_EQ(tovrel.HotToolImages().Image(tool.Id), normal);
    EXPECT_NE(tovrel.DisabledToolImages().Image(tool.Id), normal);
    EXPECT_EQ(tovrel.NormalToolImages().TransparentColor(tool.Id), normal.Pixel(0, normal.Height() - 1));
  }
}

TEST_F(TovrelToolsTest, ConfigureToolBarTakesDefinedToolsAndRefusesOthers) {
  // The ids are neither sorted nor next to each other, so the comparison also shows that the given
  // order is kept.
  const std::uint8_t mine[] = {20, 1, 4};
  tovrel.ConfigureToolBar(mine);
  EXPECT_EQ(tovrel.ToolIDs(), (std::vector<std::uint8_t>{20, 1, 4}));
  tovrel.ConfigureToolBar();
  EXPECT_EQ(tovrel.ToolIDs().size(), 20u);

  // One undefined id refuses the whole bar: 2 is defined, but it is not taken over alone, and the
  // twenty tools set before remain.
  const std::uint8_t undefined[] = {2, 40};
  EXPECT_EQ(ErrorOf([&] { tovrel.ConfigureToolBar(undefined); }, &lastParam), 118);
  EXPECT_EQ(lastParam, "40");
  EXPECT_EQ(tovrel.ToolIDs().size(), 20u);
}

TEST_F(TovrelToolsTest, DefineToolRefusesReservedIdsAndBadImages) {
  // The ids 25 and 29 give 103 with a good picture and with none, so the id alone decides. For id
  // 40, 116 means a picture that is not square (20 by 16, or a hot one of 24 by 20) and 117 a hot
  // or disabled picture of another size than the normal one, 16 or 32 against 24. An empty hot or
  // disabled picture counts as not given.
  const struct {
    std::uint8_t id;
    platform::TBitmap normal, hot, disabled;
    int error;
  } cases[] = {
      {25, Square(24, Red, Magenta), {}, {}, 103},
      {29, {}, {}, {}, 103},
      {40, Square(20, Red, Magenta, 16), {}, {}, 116},
      {40, Square(24, Red, Magenta), Square(24, Red, Magenta, 20), {}, 116},
      {40, Square(24, Red, Magenta), Square(16, Red, Magenta), {}, 117},
      {40, Square(24, Red, Magenta), {}, Square(32, Red, Magenta), 117},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf([&] { tovrel.DefineTool(c.id, TTovrelToolStyle::tsStandard, u"Mine", c.normal, c.hot, c.disabled); }),
              c.error)
        << int{c.id};
  }
  // Had one of the cases with id 40 been defined, the table would have grown to 41 entries.
  EXPECT_EQ(tovrel.ToolBarInfos().size(), 24u) << "a refused tool is not defined";
}

TEST_F(TovrelToolsTest, AnApplicationToolGrowsTheTablesAndGetsItsImages) {
  tovrel.DefineTool(40, TTovrelToolStyle::tsGroupButton, u"Mine", Square(24, Red, Magenta), {},
                    Square(24, Blue, Magenta));
  // The table has to reach index 40, which takes 41 entries.
  ASSERT_EQ(tovrel.ToolBarInfos().size(), 41u);
  EXPECT_TRUE(tovrel.ToolBarInfos()[30].Hint.empty()) << "entries up to the id are empty";
  EXPECT_EQ(tovrel.ToolBarInfos()[40].Hint, u"Mine");
  EXPECT_EQ(tovrel.ToolBarInfos()[40].Style, TTovrelToolStyle::tsGroupButton);
  // The pixel at 5, 5 lies inside the one-pixel border and so shows the fill colour of the
  // picture.
  EXPECT_EQ(tovrel.NormalToolImages().Image(40).Pixel(5, 5), Red);
  EXPECT_EQ(tovrel.HotToolImages().Image(40).Pixel(5, 5), Red) << "no hot image: the normal one";
  // A disabled picture that is given is used as it is; blue here shows that it was not derived
  // from the red normal one.
  EXPECT_EQ(tovrel.DisabledToolImages().Image(40).Pixel(5, 5), Blue);
  EXPECT_EQ(tovrel.NormalToolImages().TransparentColor(40), Magenta);

  // The same id is refused with 118 as long as no tool has been defined for it.
  const std::uint8_t bar[] = {40, 1, 2};
  EXPECT_NO_THROW(tovrel.ConfigureToolBar(bar));
}

TEST_F(TovrelToolsTest, AProgramsHintForABuiltInToolBecomesTheTextOfItsName) {
  tovrel.DefineTool(16, TTovrelToolStyle::tsStandard, u"Print the report", {});
  EXPECT_EQ(tovrel.ToolBarInfos()[16].Hint, u"Print the report");
  EXPECT_EQ(tovrel.Translate(u"Print"), u"Print the report");
  // The hints start with the first built-in tool, so an id has to be reduced by FirstBuiltInTool
  // to become an index.
  EXPECT_EQ(ViewerTexts(tovrel.Translations()).ToolHints[16 - FirstBuiltInTool], u"Print the report");
  // The list keeps its order; only the tool's own line changed.
  const std::vector<std::u16string>& lines = tovrel.Translations().Lines();
  const std::vector<std::u16string>& defaults = DefaultTranslations().Lines();
  ASSERT_EQ(lines.size(), defaults.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The equals sign belongs to the comparison: without it a longer name that begins with Print
    // would match as well.
    EXPECT_EQ(lines[i], defaults[i].starts_with(u"Print=") ? u"Print=Print the report" : defaults[i]) << i;
  }
  // Load is a tool and a dialog title: the tool's line, the first, changes.
  tovrel.DefineTool(21, TTovrelToolStyle::tsStandard, u"Open a report", {});
  EXPECT_EQ(tovrel.Translate(u"Load"), u"Open a report");

  // An empty hint leaves the text as it was; a program's own tool has no
  // name among the texts.
  tovrel.DefineTool(16, TTovrelToolStyle::tsStandard, u"", {});
  // The tool's own entry takes the empty hint while the translation keeps the former text, so from
  // here on the two differ.
  EXPECT_EQ(tovrel.ToolBarInfos()[16].Hint, u"");
  EXPECT_EQ(tovrel.Translate(u"Print"), u"Print the report");
  tovrel.DefineTool(40, TTovrelToolStyle::tsStandard, u"Mine", {});
  EXPECT_EQ(tovrel.Translations().Count(), defaults.size());
  // A refused tool changes no text.
  const platform::TBitmap notSquare = Square(20, Red, Magenta, 16);
  // The picture of 20 by 16 is refused, and the hint that came with it must not have reached the
  // texts by then.
  EXPECT_EQ(ErrorOf([&] { tovrel.DefineTool(17, TTovrelToolStyle::tsStandard, u"Refused", notSquare); }), 116);
  EXPECT_EQ(tovrel.Translate(u"SaveToPdf"), u"Save document to PDF file");
}

TEST_F(TovrelToolsTest, ANewImageSizeKeepsTheOtherToolsPicturesScaled) {
  const int oldSize = tovrel.NormalToolImages().Size();
  // This has to be a copy and not a reference, because DefineTool below replaces the pictures in
  // the list by scaled ones.
  const platform::TBitmap before = tovrel.NormalToolImages().Image(12);
  ASSERT_FALSE(before.Empty());
  tovrel.DefineTool(40, TTovrelToolStyle::tsStandard, u"Big", Square(48, Red, Magenta));
  // Only a normal picture was given, yet all three lists must change to 48 together.
  for (const TToolImageList* list :
       {&tovrel.NormalToolImages(), &tovrel.HotToolImages(), &tovrel.DisabledToolImages()}) {
    EXPECT_EQ(list->Size(), 48);
    const platform::TBitmap& zoomMinus = list->Image(12);
    ASSERT_EQ(zoomMinus.Width(), 48) << "the other tools keep a picture";
    EXPECT_EQ(zoomMinus.Height(), 48);
  }
  // Scaled, not redrawn: each new pixel comes from the old picture, and the
  // transparent colour still stands at the bottom left.
  const platform::TBitmap& after = tovrel.NormalToolImages().Image(12);
  EXPECT_EQ(after.Pixel(0, 47), before.Pixel(0, oldSize - 1));
  int painted = 0;
  for (int y = 0; y < 48; ++y) {
    // Each comparison adds 1 for a pixel that is not transparent.
    for (int x = 0; x < 48; ++x) painted += after.Pixel(x, y) != tovrel.NormalToolImages().TransparentColor(12);
  }
  // More than 230 of the 2304 pixels must be painted, so a picture that went blank in scaling does
  // not pass.
  EXPECT_GT(painted, 48 * 48 / 10);
}

TEST(ToolImageListTest, ScalingKeepsTransparentPixelsExact) {
  platform::TBitmap image = Square(4, Red, Magenta);
  // From 4 to 8 each old pixel covers two by two new ones: 1, 1 comes from the border pixel 0, 0,
  // and 3, 3 from the red pixel 1, 1. The colours must match exactly, since a blend of key and
  // picture colour would no longer count as transparent.
  const platform::TBitmap scaled = ScaledToolImage(image, 8);
  ASSERT_EQ(scaled.Width(), 8);
  EXPECT_EQ(scaled.Pixel(0, 0), Magenta);
  EXPECT_EQ(scaled.Pixel(1, 1), Magenta);
  EXPECT_EQ(scaled.Pixel(3, 3), Red);
  const platform::TBitmap halved = ScaledToolImage(Square(8, Red, Magenta), 4);
  // After halving, the bottom-left pixel must still hold the key colour, as the transparent colour
  // is read there.
  EXPECT_EQ(halved.Pixel(0, 3), Magenta);
  EXPECT_TRUE(ScaledToolImage({}, 8).Empty());
}

}  // namespace
}  // namespace quib::testing
