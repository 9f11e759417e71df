// The display canvas in its viewer, as a person uses it: a click on a link
// of the painted page shows the page it names, a click on a note's icon
// opens its bubble and a second click closes it, bookmarks stand in the
// viewer's tree, and what the page shows (its text, the note's icon, the
// chosen search match's marker) is on screen.

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "docengine/content/annotations/Note.h"
#include "docengine/viewer/DisplayPage.h"
#include "docengine/viewer/NewPaintBox.h"
#include "tests/platform/support/ScopedHandler.h"
#include "tests/viewer/DisplayTestSupport.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

QPoint Centre(const TDisplayActiveArea& aArea) {
  const platform::TPixelRect rect = aArea.PhysicalActiveRect();
  return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
}

class DisplayViewerTest : public DisplayTest {
 protected:
  DisplayViewerTest() { host.show(); }

  // A two-line report page with a link to page 3 and a note, and two more
  // pages.
  void ProduceReport() {
    Produce(3, [&](int page) {
      if (page != 1) return;
      Canvas().TextOut(72, 120, u"Sound absorption of the ceiling");
      Canvas().WriteLink(72, 160, u"See the results on page 3", u"page 3");
      TQuibNote& note = Canvas().CreateNote();
      note.Assign(TQuibVariant::UString(u"Measured in the empty room"));
      note.SetTitle(u"Site visit");
      note.Put(400, 120);
    });
  }
  TNewPaintBox& PaintBox() { return *Display().Displayer()->PaintBox(); }
  QImage Screen() {
    QCoreApplication::processEvents();
    return PaintBox().grab().toImage();
  }
  // The explorer's search, as a person types it, and its first match
  // chosen.
  void SearchAndChoose(std::u16string_view aText) {
    TDisplayer& viewer = *Display().Displayer();
    viewer.ShowExplorerTab(true, true, TTovrelExplorerTab::tbSearch);
    QLineEdit* searchField = nullptr;
    for (QLineEdit* edit : viewer.findChildren<QLineEdit*>()) {
      if (!viewer.ToolBarWidget()->isAncestorOf(edit)) searchField = edit;
    }
    ASSERT_NE(searchField, nullptr);
    searchField->setText(QString::fromStdU16String(std::u16string(aText)));
    viewer.btSearchClick();
    QTreeWidgetItem* match = nullptr;
    for (QTreeWidget* tree : viewer.findChildren<QTreeWidget*>()) {
      if (tree->topLevelItemCount() > 0 && SearchNodePage(*tree->topLevelItem(0)) != nullptr) {
        match = tree->topLevelItem(0)->child(0);
        tree->setCurrentItem(match);
      }
    }
    ASSERT_NE(match, nullptr);
  }
  template <class TArea>
  TArea& AreaOfPage1() {
    for (const auto& area : Display().GetPage(0)->ActiveAreas()) {
      if (auto* found = dynamic_cast<TArea*>(area.get())) return *found;
    }
    throw std::runtime_error("no such area");
  }
};

TEST_F(DisplayViewerTest, ClickingALinkOnThePageShowsThePageItNames) {
  ProduceReport();
  ASSERT_EQ(Display().DisplayPageNumber(), 1);
  QCoreApplication::processEvents();
  const QPoint link = Centre(AreaOfPage1<TDisplayActiveArea>());
  QTest::mouseClick(&PaintBox(), Qt::LeftButton, {}, link);
  EXPECT_EQ(Display().DisplayPageNumber(), 3);
}

TEST_F(DisplayViewerTest, ASecondClickOnAnOpenNoteClosesItsBubble) {
  ProduceReport();
  QCoreApplication::processEvents();
  TNoteArea& note = AreaOfPage1<TNoteArea>();
  std::string shownText;
  const ScopedHandler annotationHeard(
      tovrel.OnAnnotation, [&](TTovrel&, const TRect&, const std::string&, std::string& aText) { shownText = aText; });

  QTest::mouseClick(&PaintBox(), Qt::LeftButton, {}, Centre(note));
  EXPECT_EQ(shownText, "Measured in the empty room");
  EXPECT_TRUE(note.Opened());
  QTest::mouseClick(&PaintBox(), Qt::LeftButton, {}, Centre(note));
  EXPECT_FALSE(note.Opened());
  QTest::mouseClick(&PaintBox(), Qt::LeftButton, {}, Centre(note));
  EXPECT_TRUE(note.Opened());
}

TEST_F(DisplayViewerTest, ThePageShowsItsTextAndTheNoteIcon) {
  ProduceReport();
  const QImage before = Screen();
  const platform::TPixelRect icon = AreaOfPage1<TNoteArea>().PhysicalActiveRect();
  // The icon's paper is yellow where the page is white.
  const QRgb iconCentre = before.pixel((icon.Left + icon.Right) / 2 - 3, (icon.Top + icon.Bottom) / 2);
  EXPECT_NE(iconCentre, qRgb(255, 255, 255));

  // The heading's text is on the sheet: dark pixels along its line.
  const TDisplayTextArea& heading = *Display().GetPage(0)->TextAreas()[1];
  const int y = Display().ScaleToDevice(Display().YToPixels(heading.Y()) + 6) + QuibEnvironment().Display_TopMargin;
  int dark = 0;
  for (int x = 0; x < before.width(); ++x) {
    if (qGray(before.pixel(x, y)) < 100) ++dark;
  }
  EXPECT_GT(dark, 10);
  // For a person to look at: the whole viewer in its host.
  if (const char* shot = std::getenv("DISPLAY_SCREENSHOT")) host.grab().save(QString::fromUtf8(shot));
}

TEST_F(DisplayViewerTest, BookmarksStandInTheViewersTree) {
  Produce(3, [&](int page) {
    if (page == 2) Canvas().SetBookmark(72, 100, u"Results", 1, true);
    if (page == 3) Canvas().SetBookmark(72, 300, u"Absorption", 2, false);
  });
  QTreeWidget* tree = Display().Displayer()->BookmarkTree();
  ASSERT_NE(tree, nullptr);
  // The tree starts with the root's node, which has no text.
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(static_cast<TDisplayBookmark&>(Display().RootBookmark()).Node(), root);
  ASSERT_EQ(root->childCount(), 1);
  QTreeWidgetItem* results = root->child(0);
  EXPECT_EQ(results->text(0), QStringLiteral("Results"));
  ASSERT_EQ(results->childCount(), 1);
  EXPECT_EQ(results->child(0)->text(0), QStringLiteral("Absorption"));
  const TDisplayBookmark* absorption = BookmarkOfNode(*results->child(0));
  ASSERT_NE(absorption, nullptr);
  EXPECT_EQ(absorption->PageNumber(), 3);
  EXPECT_EQ(absorption->Y(), 300);
  // Open at start: the document's end expands it, and the root, which is
  // open at start too and has no button to open it by hand.
  EXPECT_TRUE(results->isExpanded());
  EXPECT_TRUE(root->isExpanded());

  // What a person sees on the bookmarks tab: both entries, one below the
  // other.
  Display().Displayer()->ShowExplorerTab(true, true, TTovrelExplorerTab::tbBookmarks);
  QCoreApplication::processEvents();
  const QRect resultsRow = tree->visualItemRect(results);
  const QRect absorptionRow = tree->visualItemRect(results->child(0));
  ASSERT_FALSE(resultsRow.isEmpty());
  ASSERT_FALSE(absorptionRow.isEmpty());
  EXPECT_GT(absorptionRow.top(), resultsRow.top());
  const QImage picture = tree->viewport()->grab().toImage();
  const auto darkPixels = [&picture](const QRect& aRow) {
    int dark = 0;
    for (int y = aRow.top(); y <= aRow.bottom(); ++y) {
      for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
    }
    return dark;
  };
  EXPECT_GT(darkPixels(resultsRow), 10) << "the text \"Results\"";
  EXPECT_GT(darkPixels(absorptionRow), 10) << "the text \"Absorption\"";
  if (const char* shot = std::getenv("DISPLAY_BOOKMARKS_SCREENSHOT")) host.grab().save(QString::fromUtf8(shot));
}

TEST_F(DisplayViewerTest, ANewDocumentInAKeptViewerStartsAFreshTree) {
  tovrel.SetShowEmptyViewer(true);
  Produce(1, [&](int) { Canvas().SetBookmark(72, 100, u"First", 1, true); });
  TDisplayer* viewer = Display().Displayer();
  Produce(1, [&](int) { Canvas().SetBookmark(72, 100, u"Second", 1, true); });
  EXPECT_EQ(Display().Displayer(), viewer);
  QTreeWidget* tree = viewer->BookmarkTree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Second"));
}

TEST_F(DisplayViewerTest, AKeptViewerForgetsTheSearchOfAClosedDocument) {
  tovrel.SetShowEmptyViewer(true);
  ProduceReport();
  SearchAndChoose(u"absorption");
  ASSERT_NE(Display().Displayer()->SearchArea(), nullptr);
  tovrel.CloseDisplay();
  EXPECT_EQ(Display().Displayer()->SearchArea(), nullptr);
  ProduceReport();
  // Painting the new document's page touches nothing of the old one.
  EXPECT_FALSE(Screen().isNull());
}

TEST_F(DisplayViewerTest, TheChosenSearchMatchIsMarkedOnThePage) {
  ProduceReport();
  TDisplayer& viewer = *Display().Displayer();
  SearchAndChoose(u"ABSORPTION");
  TDisplayTextArea& heading = *Display().GetPage(0)->TextAreas()[1];
  ASSERT_EQ(heading.Text(), u"Sound absorption of the ceiling");
  ASSERT_EQ(viewer.SearchArea(), &heading);

  const QImage marked = Screen();
  const TDisplayHighlightArea& highlight = *heading.HighlightAreas()[0];
  const QPoint sheet = viewer.SheetRect().topLeft();
  const int x = Display().ScaleToDevice(highlight.PX() + highlight.PWidth() / 2) + sheet.x();
  const int y = Display().ScaleToDevice(highlight.PY() + highlight.PHeight() / 2) + sheet.y();
  // Between the letters the white page turns yellow.
  int yellow = 0;
  for (int dx = -20; dx <= 20; ++dx) {
    if (marked.pixel(x + dx, y) == qRgb(255, 255, 0)) ++yellow;
  }
  EXPECT_GT(yellow, 5);
  if (const char* shot = std::getenv("DISPLAY_SEARCH_SCREENSHOT")) host.grab().save(QString::fromUtf8(shot));
}

}  // namespace
}  // namespace quib::testing
