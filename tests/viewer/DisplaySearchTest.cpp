// The search over the texts of the shown document: a word typed without
// accents found where it is printed with them, matches that run from one
// text into the next highlighted on both, whole words, the result tree
// with its snippets, and the marker the highlights paint.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTreeWidget>

#include "docengine/viewer/DisplayPage.h"
#include "tests/viewer/DisplayTestSupport.h"

namespace quib::testing {
namespace {

TEST_F(DisplayTest, AFoldedWordAcrossTwoTextsIsFoundAndHighlightedOnBoth) {
  Produce(2, [&](int page) {
    if (page != 2) return;
    // Two pieces of one line: the second starts where the first ends.
    Canvas().TextOut(72, 200, u"Un caf");
    Canvas().TextOut(72 + Canvas().TextWidth(u"Un caf"), 200, u"\u00E9 cr\u00E8me au lait");
  });
  TDisplayPage& page = *Display().GetPage(1);
  ASSERT_EQ(page.TextAreas().size(), 3U);
  TDisplayTextArea& first = *page.TextAreas()[1];
  TDisplayTextArea& second = *page.TextAreas()[2];

  const TSearchMatch match = first.Search(u"CAFE", 1, false, false);
  EXPECT_EQ(match.Pos, 4);
  EXPECT_EQ(match.Length, 4);
  ASSERT_EQ(first.HighlightAreas().size(), 1U);
  ASSERT_EQ(second.HighlightAreas().size(), 1U);
  const TDisplayHighlightArea& start = *first.HighlightAreas()[0];
  const TDisplayHighlightArea& rest = *second.HighlightAreas()[0];
  EXPECT_EQ(&start.Owner(), &first);
  EXPECT_EQ(&rest.Owner(), &first);
  EXPECT_EQ(&rest.Parent(), &second);
  // "caf" after "Un " in the first text, "é" at the start of the second.
  EXPECT_EQ(start.PX(), Display().XToPixels(72) + Display().PageTextWidth(first.Font(), u"Un "));
  EXPECT_EQ(start.PWidth(), Display().PageTextWidth(first.Font(), u"caf"));
  EXPECT_EQ(rest.PX(), Display().XToPixels(second.X()));
  EXPECT_EQ(rest.PWidth(), Display().PageTextWidth(second.Font(), u"\u00E9"));
  EXPECT_GT(start.PHeight(), 0);
  EXPECT_EQ(page.SearchResultCount(), 2);

  page.ClearHighlights();
  EXPECT_EQ(page.SearchResultCount(), 0);
  // Case-sensitive: typed in lower case, printed in lower case.
  EXPECT_EQ(first.Search(u"cafe", 1, true, false).Pos, 4);
  page.ClearHighlights();
  EXPECT_EQ(first.Search(u"CAFE", 1, true, false).Pos, 0);
  // Whole words: "crème" holds "crem" but is not it; "é" is no word of its
  // own, the word it ends started in the text before.
  EXPECT_EQ(second.Search(u"creme", 1, false, true).Pos, 3);
  page.ClearHighlights();
  EXPECT_EQ(second.Search(u"crem", 1, false, true).Pos, 0);
  EXPECT_EQ(second.Search(u"e", 1, false, true).Pos, 0);
  EXPECT_EQ(first.Search(u"cafe", 1, false, true).Pos, 4);
}

TEST_F(DisplayTest, ASearchListsEachPageWithSnippetsOfItsMatches) {
  Produce(3, [&](int page) {
    if (page == 1) Canvas().TextOut(72, 200, u"The absorber's porous layer, then a second porous layer and air");
    if (page == 3) Canvas().TextOut(72, 200, u"POROUS");
  });
  QTreeWidget tree;
  int matches = 0;
  for (int index = 0; index < Display().CompletedPageCount(); ++index) {
    matches += Display().GetPage(index)->SearchAndDisplay(u"porous", tree, false, true);
  }
  EXPECT_EQ(matches, 3);
  ASSERT_EQ(tree.topLevelItemCount(), 2);
  QTreeWidgetItem* first = tree.topLevelItem(0);
  EXPECT_EQ(first->text(0), QStringLiteral("Page 1"));
  EXPECT_EQ(SearchNodePage(*first), Display().GetPage(0));
  ASSERT_EQ(first->childCount(), 2);
  // 15 characters before the match, 14 after its end, within the text.
  EXPECT_EQ(first->child(0)->text(0), QStringLiteral("The absorber's porous layer, then a..."));
  EXPECT_EQ(first->child(1)->text(0), QStringLiteral("... then a second porous layer and air"));
  EXPECT_EQ(SearchNodeTextArea(*first->child(0)), Display().GetPage(0)->TextAreas()[1].get());
  EXPECT_EQ(tree.topLevelItem(1)->text(0), QStringLiteral("Page 3"));
  EXPECT_EQ(tree.topLevelItem(1)->child(0)->text(0), QStringLiteral("POROUS"));
  EXPECT_EQ(Display().GetPage(0)->SearchResultCount(), 2);

  Display().ClearHighlights();
  EXPECT_EQ(Display().GetPage(0)->SearchResultCount(), 0);
  EXPECT_EQ(Display().GetPage(2)->SearchResultCount(), 0);
}

TEST_F(DisplayTest, AHighlightMarksTheShownPageOnly) {
  Produce(2, [&](int page) {
    if (page == 1) Canvas().TextOut(72, 200, u"marked word");
  });
  Display().SetScale(1);
  TDisplayTextArea& area = *Display().GetPage(0)->TextAreas()[1];
  ASSERT_EQ(area.Search(u"marked", 1, false, false).Pos, 1);
  const TDisplayHighlightArea& highlight = *area.HighlightAreas()[0];

  const auto paint = [&] {
    QImage sheet(800, 1000, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    area.HighLight(painter);
    return sheet;
  };
  const TQuibEnvironment& environment = QuibEnvironment();
  const int x = highlight.PX() + highlight.PWidth() / 2 + environment.Display_LeftMargin;
  const int y = highlight.PY() + highlight.PHeight() / 2 + environment.Display_TopMargin;
  // White under the marker turns yellow.
  EXPECT_EQ(paint().pixel(x, y), qRgb(255, 255, 0));
  Display().SetDisplayPageNumber(2);
  EXPECT_EQ(paint().pixel(x, y), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace quib::testing
