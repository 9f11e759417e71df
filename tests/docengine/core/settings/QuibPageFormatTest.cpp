/*
 * Checks the settings that shape a page: paper chosen by name or table number, sides set by hand,
 * orientation, tray and length unit. Each setting has a current value and a pending one. Without a
 * document a change reaches both at once; during a document it stays pending until the next page
 * is fed. Paper width and height describe the upright sheet, while page width and height are those
 * sides as the orientation turns them. A refused value raises error 42 with the name of the
 * setting and leaves the format as it was.
 */
#include <functional>
#include <string>

#include "tests/docengine/support/QuibSettingsFixture.h"

namespace quib::testing {
namespace {

constexpr auto Portrait = TPrinterOrientation::poPortrait;
constexpr auto Landscape = TPrinterOrientation::poLandscape;

// Names are matched whatever their case, and the name read back is the table's spelling, so "a4"
// returns as "A4".
TEST_F(QuibSettings, PaperSizeNameSelectsTheFirstMatch) {
  quib.SetPaperSizeName("Letter");
  quib.SetPaperSizeName("a4");
  EXPECT_EQ(quib.PaperSize(), 9);
  EXPECT_EQ(quib.PageWidth(), 2100);
  EXPECT_EQ(quib.PageHeight(), 2970);
  EXPECT_EQ(quib.PaperSizeName(), "A4");
  quib.SetPaperSizeName("b5");
  EXPECT_EQ(quib.PaperSize(), 13);
  EXPECT_EQ(quib.PageWidth(), 1820);
  quib.SetPaperSizeName("");  // ignored
  EXPECT_EQ(quib.PaperSize(), 13);

  const auto error = RaisedError([&] { quib.SetPaperSizeName("A6"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 42);
  EXPECT_EQ(error->Param1(), "PaperSizeName");
  EXPECT_EQ(quib.PaperSize(), 13);
}

TEST_F(QuibSettings, PaperSizeRange) {
  quib.SetPaperSize(41);
  EXPECT_EQ(quib.PaperSizeName(), "German Legal Fanfold");
  // 41 is accepted just above, so 42 tests the first number past the table and -1 the first below
  // it. 0 is valid and means Custom.
  for (const int refused : {42, 255, -1}) {
    const auto error = RaisedError([&] { quib.SetPaperSize(refused); });
    ASSERT_TRUE(error.has_value()) << refused;
    EXPECT_EQ(error->ErrorNo(), 42);
    EXPECT_EQ(error->Param1(), "PaperSize");
  }
  EXPECT_EQ(quib.PaperSize(), 41);
  EXPECT_EQ(quib.PageWidth(), 2159);

  // Custom keeps the size it had; the table's wide entries are used as they stand.
  quib.SetPaperSize(0);
  EXPECT_EQ(quib.PaperSizeName(), "Custom");
  EXPECT_EQ(quib.PageWidth(), 2159);
  EXPECT_EQ(quib.PageHeight(), 3302);
  quib.SetPaperSize(4);
  EXPECT_EQ(quib.PageWidth(), 4318);
  EXPECT_EQ(quib.PageHeight(), 2794);
}

TEST_F(QuibSettings, LandscapeTurnsThePaper) {
  quib.SetOrientation(Landscape);
  EXPECT_EQ(quib.PageWidth(), 2970);
  EXPECT_EQ(quib.PageHeight(), 2100);
  // In landscape the page's width is the sheet's height, so 3000 lands in PaperHeight. A sheet of
  // 2100 by 3000 is no longer the chosen table paper, which turns the number into 0.
  quib.SetPageWidth(3000);
  EXPECT_EQ(quib.PaperHeight(), 3000);
  EXPECT_EQ(quib.PaperWidth(), 2100);
  EXPECT_EQ(quib.PaperSize(), 0);
  EXPECT_EQ(quib.PageWidth(), 3000);
  quib.SetPageHeight(2000);
  EXPECT_EQ(quib.PaperWidth(), 2000);
  EXPECT_EQ(quib.PageHeight(), 2000);

  quib.SetOrientation(Portrait);
  quib.SetPaperSize(9);
  quib.SetPageHeight(3100);
  EXPECT_EQ(quib.PaperHeight(), 3100);
  EXPECT_EQ(quib.PaperSize(), 0);
}

TEST_F(QuibSettings, PageSizeSettersIgnoreNothingValues) {
  for (const int ignored : {0, -1, -2100}) {
    quib.SetPageWidth(ignored);
    quib.SetPageHeight(ignored);
  }
  // Setting the size the paper already has keeps it a table paper.
  quib.SetPageWidth(2100);
  quib.SetPageHeight(2970);
  EXPECT_EQ(quib.PaperSize(), 9);
  EXPECT_EQ(quib.PageWidth(), 2100);
  EXPECT_EQ(quib.PageHeight(), 2970);
}

TEST_F(QuibSettings, SetPendingPaperSize) {
  // A table number brings its size, whatever the sizes passed.
  quib.SetPendingPaperSize(11, 5, 5);
  EXPECT_EQ(quib.PaperSize(), 11);
  EXPECT_EQ(quib.PageWidth(), 1480);
  EXPECT_EQ(quib.PageHeight(), 2100);
  // The same number: the sizes passed apply, 0 or less keeps a side.
  quib.SetPendingPaperSize(11, 1500, 0);
  EXPECT_EQ(quib.PageWidth(), 1500);
  EXPECT_EQ(quib.PageHeight(), 2100);
  // A number beyond the table keeps the size given.
  quib.SetPendingPaperSize(66, 1000, 1200);
  EXPECT_EQ(quib.PaperSize(), 66);
  EXPECT_EQ(quib.PaperSizeName(), "");
  EXPECT_EQ(quib.PageWidth(), 1000);
  // A number no paper can have is refused, not truncated.
  EXPECT_EQ(RaisedError([&] { quib.SetPendingPaperSize(265, 1, 1); })->ErrorNo(), 42);
  EXPECT_EQ(quib.PaperSize(), 66);
}

TEST_F(QuibSettings, LengthUnitKeepsThePhysicalSize) {
  quib.SetLengthUnit(TLengthUnit::luPoint);
  // 2100 * 72 / 254 = 595.28 and 2970 * 72 / 254 = 841.89, each rounded to the nearest whole
  // point.
  EXPECT_EQ(quib.PageWidth(), 595);
  EXPECT_EQ(quib.PageHeight(), 842);
  EXPECT_EQ(quib.PendingPaperWidth(), 595);
  EXPECT_EQ(quib.PaperSize(), 9);
  EXPECT_EQ(quib.PointPerUnit(), 1.0L);
  EXPECT_EQ(quib.TenthToUnit(254), 72);
  // 54 points are 54 * 254 / 72 = 190.5 tenths, and this half comes back as 190, not 191.
  EXPECT_EQ(quib.UnitToTenth(54), 190);

  // The format the document starts with is the converted one.
  quib.OpenDocument();
  quib.FeedPage();
  EXPECT_EQ(quib.PageWidth(), 595);
  EXPECT_EQ(quib.PageHeight(), 842);

  TestQuib twips;
  twips.SetLengthUnit(TLengthUnit::luTwip);
  EXPECT_EQ(twips.PageWidth(), 11906);  // 2100 / 254 * 1440 = 11905.51
  EXPECT_EQ(twips.PageHeight(), 16838);
  twips.SetLengthUnit(TLengthUnit::luHundredthInch);
  EXPECT_EQ(twips.PageWidth(), 827);
  // A table paper chosen later comes in the new unit.
  twips.SetPaperSize(1);
  EXPECT_EQ(twips.PageWidth(), 850);
  EXPECT_EQ(twips.PageHeight(), 1100);
}

TEST_F(QuibSettings, PageFormatChangesDuringADocumentWaitForTheNextPage) {
  quib.OpenDocument();
  EXPECT_FALSE(quib.SetupPending());
  quib.SetOrientation(Landscape);
  quib.SetPaperSizeName("A5");
  quib.SetPaperTray(TPaperTray{std::string("Manual feed")});
  // The getters for the current format must keep describing the page being drawn, so none of the
  // three changes may show here yet.
  EXPECT_EQ(quib.Orientation(), TPrinterOrientation::poPortrait);
  EXPECT_EQ(quib.PaperSize(), 9);
  EXPECT_EQ(quib.PageWidth(), 2100);
  EXPECT_EQ(quib.PaperTray(), TPaperTray{0});
  EXPECT_EQ(quib.PendingOrientation(), Landscape);
  EXPECT_EQ(quib.PendingPaperSize(), 11);
  // The pending width is the upright A5 side although landscape is pending too; the sides are
  // swapped only in the page's width and height.
  EXPECT_EQ(quib.PendingPaperWidth(), 1480);
  EXPECT_EQ(quib.PendingPaperTray(), TPaperTray{std::string("Manual feed")});
  EXPECT_TRUE(quib.SetupPending());

  quib.FeedPage();
  EXPECT_FALSE(quib.SetupPending());
  EXPECT_EQ(quib.Orientation(), Landscape);
  EXPECT_EQ(quib.PaperSize(), 11);
  EXPECT_EQ(quib.PageWidth(), 2100);  // A5 turned
  EXPECT_EQ(quib.PageHeight(), 1480);
  EXPECT_EQ(quib.PaperTray(), TPaperTray{std::string("Manual feed")});
  EXPECT_TRUE(quib.Active());
}

TEST_F(QuibSettings, EachPageFormatPartMarksTheSetupChanged) {
  const std::function<void(TestQuib&)> changes[] = {
      [](TestQuib& q) { q.SetOrientation(Landscape); },
      [](TestQuib& q) { q.SetPageWidth(1000); },
      [](TestQuib& q) { q.SetPageHeight(1000); },
      [](TestQuib& q) { q.SetPaperTray(TPaperTray{7}); },
  };
  // Every change gets its own component, since a setup already pending from an earlier change
  // would hide one that marks nothing.
  for (const auto& change : changes) {
    TestQuib component;
    component.OpenDocument();
    change(component);
    EXPECT_TRUE(component.SetupPending());
  }
  // A table number with the same size as the current paper changes no setup.
  TestQuib component;
  component.OpenDocument();
  component.SetPaperSize(10);
  EXPECT_FALSE(component.SetupPending());
}

TEST_F(QuibSettings, TrayAndOrientationFollowAtOnceWithoutADocument) {
  // A tray is given either as a number or as a name, and both kinds must reach the current and the
  // pending value.
  quib.SetPaperTray(TPaperTray{3});
  EXPECT_EQ(quib.PaperTray(), TPaperTray{3});
  EXPECT_EQ(quib.PendingPaperTray(), TPaperTray{3});
  quib.SetPaperTray(TPaperTray{std::string("Tray 2")});
  EXPECT_EQ(quib.PaperTray(), TPaperTray{std::string("Tray 2")});
  quib.SetOrientation(Landscape);
  EXPECT_EQ(quib.Orientation(), Landscape);
  EXPECT_EQ(quib.PendingOrientation(), Landscape);
}

}  // namespace
}  // namespace quib::testing
