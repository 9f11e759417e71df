// Notes: the hint a viewer shows, where the popup bubble goes, and the
// annotations a note writes as an icon, a highlight over an image and a
// text written on the page; the files are checked with qpdf and both
// renderers, the annotations' dictionaries as qpdf shows them.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/annotations/Note.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordDump.h"
#include "platform/images/Bitmap.h"
#include "tests/docengine/support/PdfContentTestSupport.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

// The text is cut at its first line break, then split into pieces of at most 50 characters joined
// by line breaks: 120 characters give 50, 50 and 20.
TEST(NoteHint, OnlyTheFirstLineInPiecesOfFiftyCutAfterABreak) {
  const std::u16string plain(120, u'x');
  EXPECT_EQ(NoteHint(plain + u"\r\nsecond line"),
            std::u16string(50, u'x') + u"\r\n" + std::u16string(50, u'x') + u"\r\n" + std::u16string(20, u'x'));
  // The break character stays at the end of its line.
  const std::u16string words = std::u16string(45, u'a') + u", " + std::u16string(10, u'b');
  // The text has 57 characters. The last place to break within the first 50 is the space at
  // position 47, so the first piece is 47 long and the ten letters follow whole.
  EXPECT_EQ(NoteHint(words), std::u16string(45, u'a') + u", \r\n" + std::u16string(10, u'b'));
  // Exactly 50 characters fit one piece and get no break after them.
  EXPECT_EQ(NoteHint(std::u16string(50, u'c')), std::u16string(50, u'c'));
  EXPECT_EQ(NoteHint(u"\r\nonly a second line"), u"");
}

TEST(NoteBubble, BesideTheNoteWhereThereIsRoomAndAlwaysOnThePage) {
  // A page of 600 x 800, a bubble of 100 x 60.
  struct TCase {
    const char* Name;
    TRect Note;
    TRect Bubble;
  };
  // Beside a note the bubble keeps its own width of 100 as a gap and is centred on the note's top:
  // right of 120 it starts at 220, and from 300 it goes up 30 to 270. If neither side has room, it
  // is pushed to the right edge and placed half its height, 30, above the note, or else below it:
  // 300 - 30 - 60 = 210, or 60 + 30 = 90. Last comes the page itself: 780 - 30 + 60 would end at
  // 810, so the bubble moves up to 740.
  const TCase cases[] = {
      {"right of the note, a bubble width away", {100, 300, 120, 320}, {220, 270, 320, 330}},
      {"at the right page edge", {380, 300, 400, 320}, {500, 270, 600, 330}},
      {"left of the note, a bubble width away", {460, 300, 480, 320}, {260, 270, 360, 330}},
      {"above a note it overlaps", {100, 300, 590, 320}, {500, 210, 600, 270}},
      {"below a note near the top", {100, 40, 590, 60}, {500, 90, 600, 150}},
      {"at the top for a note that fills the page", {0, 40, 600, 790}, {500, 0, 600, 60}},
      {"back onto the page at the bottom", {100, 780, 120, 800}, {220, 740, 320, 800}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The sizes go in as bubble width and height, then page width and height.
    EXPECT_EQ(NoteBubbleRect(c.Note, 100, 60, 600, 800), c.Bubble);
  }
}

class NoteTest : public PdfContentTest {
 protected:
  NoteTest() { RegisterContentClasses(); }
  // Makes a note on the page, or on another object when a parent is given. The cast holds because
  // the object is created from TQuibNote's own class information.
  TQuibNote& Note(std::u16string_view aText, TQuibVisualObject* aParent = nullptr) {
    auto& note = static_cast<TQuibNote&>(Pdf().CreateVisualObject(TQuibNote::ClassInfo, aParent, aParent == nullptr, {}));
    note.Assign(TQuibVariant::UString(std::u16string(aText)));
    return note;
  }
  // qpdf prints dictionaries with its own spacing, a space between key and value, so the texts
  // searched for in these tests have it too, unlike searches in the raw file.
  std::string Shown(const fs::path& aFile, std::int32_t aObjNo) {
    return RunTool("qpdf --show-object=" + std::to_string(aObjNo) + " " + Quoted(aFile)).Output;
  }
  // The width and height of an annotation's /Rect as qpdf shows it; zeros
  // when it has none.
  static std::pair<double, double> RectSize(const std::string& aShown) {
    const std::size_t at = aShown.find("/Rect [ ");
    if (at == std::string::npos) return {0, 0};
    // Eight is the length of the searched text "/Rect [ ", so reading starts at the first number.
    std::istringstream numbers(aShown.substr(at + 8));
    double left = 0, top = 0, right = 0, bottom = 0;
    if (!(numbers >> left >> top >> right >> bottom)) return {0, 0};
    // The rectangles are written with the top before the bottom, so the height is the second
    // number less the fourth.
    return {right - left, top - bottom};
  }
};

TEST_F(NoteTest, AnIconNoteIsOneUnitHighWithItsPopupAndAHiddenOnesPopupSaysSo) {
  Open();
  TQuibNote& empty = Note(u"");
  // A note without text reports stEmpty and is not counted as put.
  EXPECT_EQ(empty.Put(100, 100), TStatus::stEmpty);
  TQuibNote& note = Note(u"Check the ceiling height");
  note.SetIcon(TNoteIcon::icHelp);
  EXPECT_EQ(note.Put(100, 100), TStatus::stOk);
  TQuibNote& hidden = Note(u"Hidden");
  // Neither visible nor printable, which should reach the popup as well: its flags are checked
  // below for 32, the bit that keeps an annotation off the screen.
  hidden.SetVisible(false);
  hidden.SetPrintable(false);
  // Zero asks for the default width and leaves the height of a new note's bubble alone.
  hidden.SetBubbleWidth(0);
  hidden.Put(100, 300);
  const fs::path file = Save(Close());
  ExpectValidPdf(file);

  const std::string shown = Shown(file, note.Driver()->InteractiveObjNo());
  EXPECT_NE(shown.find("/Subtype /Text"), std::string::npos) << shown;
  EXPECT_NE(shown.find("/Name /Help"), std::string::npos) << shown;
  EXPECT_NE(shown.find("/T (Note)"), std::string::npos) << shown;
  // 4 is the annotation flag for printing.
  EXPECT_NE(shown.find("/F 4"), std::string::npos) << shown;
  EXPECT_NE(shown.find("/Contents (Check the ceiling height)"), std::string::npos) << shown;
  // Left, top, right and one unit below the top, in points from the
  // bottom of an 800 point page.
  const TRect c = note.ClientRect();
  EXPECT_NE(shown.find("/Rect [ " + std::to_string(c.Left) + " " + std::to_string(800 - c.Top) + " " +
                       std::to_string(c.Right) + " " + std::to_string(799 - c.Top) + " ]"),
            std::string::npos)
      << shown;
  const int popup = ReferenceAfter(shown, "/Popup ");
  // Zero means that the note has no popup, and there would be no object to show.
  ASSERT_NE(popup, 0) << shown;
  const std::string bubble = Shown(file, popup);
  EXPECT_NE(bubble.find("/Subtype /Popup"), std::string::npos) << bubble;
  // Note and popup refer to each other, so a viewer can get from either to its partner.
  EXPECT_NE(bubble.find("/Parent " + std::to_string(note.Driver()->InteractiveObjNo()) + " 0 R"), std::string::npos);
  // A new note's bubble: 70 by 45 mm, 198 by 128 points.
  EXPECT_EQ(RectSize(bubble), std::make_pair(198.0, 128.0)) << bubble;

  // In points 60 mm are 170.1 and 45 mm are 127.6, which round to the 170 and 128 expected here.
  const std::string hiddenShown = Shown(file, hidden.Driver()->InteractiveObjNo());
  const std::string hiddenBubble = Shown(file, ReferenceAfter(hiddenShown, "/Popup "));
  EXPECT_NE(hiddenBubble.find("/F 32"), std::string::npos) << hiddenBubble;
  // A bubble width of 0 takes 60 mm: 170 points.
  EXPECT_EQ(RectSize(hiddenBubble), std::make_pair(170.0, 128.0)) << hiddenBubble;

}

TEST_F(NoteTest, ADirectNoteTakesItsWholeRectangleAndHasNoPopup) {
  Open();
  TQuibNote& direct = Note(u"Written on the page");
  direct.SetIcon(TNoteIcon::icDirect);
  direct.Put(TRect{300, 500, 500, 550});
  const fs::path file = Save(Close());
  // Both renderers draw it from its default appearance.
  ExpectValidPdf(file);
  const std::string directShown = Shown(file, direct.Driver()->InteractiveObjNo());
  // A free text annotation carries its font and colour in the default appearance: Helvetica at 10
  // points in black.
  EXPECT_NE(directShown.find("/DA (/Helv 10 Tf 0 0 0 rg)"), std::string::npos) << directShown;
  EXPECT_NE(directShown.find("/Subtype /FreeText"), std::string::npos) << directShown;
  // From the bottom of the 800 point page, the top at 500 is 300 and the bottom at 550 is 250;
  // nothing is cut down to one unit as for an icon.
  EXPECT_NE(directShown.find("/Rect [ 300 300 500 250 ]"), std::string::npos) << directShown;
  EXPECT_EQ(directShown.find("/Popup"), std::string::npos);
  EXPECT_EQ(directShown.find("/Name"), std::string::npos);
}

TEST_F(NoteTest, ANoteOnAnImageHighlightsItAndPdfAKeepsItOpaque) {
  platform::TBitmap pixels(20, 10, platform::TPixelFormat::pf24bit);
  // Filled with red, whose value is in the low byte of the colour.
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) pixels.SetPixel(x, y, 0x0000FF);
  }
  TBitmap graphic(pixels);
  for (const bool pdfA : {false, true}) {
    SCOPED_TRACE(pdfA ? "PDF/A" : "plain");
    // Set while no document is open, since both passes share the one quib.
    quib.SetPDF_A(pdfA);
    Open();
    TQuibImage& image = Pdf().CreateImage();
    image.Assign(graphic);
    // The image is the note's parent, and that is what turns the note into a highlight; no icon is
    // set here.
    TQuibNote& note = Note(u"The red panel", &image);
    note.SetPrintable(true);
    if (pdfA) {
      note.SetZoomable(false);
      // Asked for directly, a highlight is refused; on an image it is
      // what the note becomes.
      TQuibNote& own = Note(u"Own");
      own.SetIcon(TNoteIcon::icNone);
      own.SetZoomable(false);
      // Stays empty when the put raises nothing, so a missing refusal fails the comparison below
      // too.
      std::string param;
      try {
        own.Put(10, 10);
      } catch (const EQuibError& error) {
        param = error.Param1();
      }
      EXPECT_EQ(param, "Icon=icNone");
    }
    // Putting the image puts the note with it; the note has no put of its own, and its icon has
    // changed once this returns.
    EXPECT_EQ(image.Put(TRect{100, 100, 300, 200}), TStatus::stOk);
    EXPECT_EQ(note.Icon(), TNoteIcon::icNone);
    const fs::path file = Save(Close(), pdfA ? "a.pdf" : "plain.pdf");
    ExpectValidPdf(file);
    const std::string shown = Shown(file, note.Driver()->InteractiveObjNo());
    EXPECT_NE(shown.find("/Subtype /Highlight"), std::string::npos) << shown;
    // The corners of the image go left to right along the top, then along the bottom: 100 and 200
    // from the top are 700 and 600 from the bottom.
    EXPECT_NE(shown.find("/QuadPoints [ 100 700 300 700 100 600 300 600 ]"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("/Name"), std::string::npos) << shown;
    EXPECT_NE(shown.find("/Popup"), std::string::npos) << shown;
    // "/CA 0" matches an opacity below 1, such as 0.5. The plain highlight must have one so that
    // the image shows through, and the PDF/A one must not.
    EXPECT_EQ(shown.find("/CA 0") != std::string::npos, !pdfA) << shown;
  }
}

}  // namespace
}  // namespace quib::testing
