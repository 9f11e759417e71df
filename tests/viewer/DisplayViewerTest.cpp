// The display canvas in its viewer, as a person uses it: a click on a link
// of the painted page shows the page it names, a click on a note's icon
// opens its bubble and a second click closes it, and what the page shows
// (its text, the note's icon) is on screen.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "docengine/content/Note.h"
#include "docengine/viewer/DisplayPage.h"
#include "docengine/viewer/NewPaintBox.h"
#include "tests/viewer/DisplayTestSupport.h"

namespace quib::testing {
namespace {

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
  tovrel.OnAnnotation = [&](TTovrel&, const TRect&, const std::string&, std::string& aText) { shownText = aText; };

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
  if (const char* shot = std::getenv("DISPLAY_SCREENSHOT")) before.save(QString::fromUtf8(shot));
}

}  // namespace
}  // namespace quib::testing
