// The canvas's annotation calls through the PDF writer: notes put by
// Annotation with the icon of their type, rubber stamps with the note they
// carry, and notes made by texts and images; each recorded and replayed,
// the files checked with qpdf, both renderers and pdftotext.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/annotations/Note.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordDump.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

class CanvasAnnotationCallsTest : public PdfContentTest {
 protected:
  CanvasAnnotationCallsTest() { RegisterContentClasses(); }
  // Begins a recorded document on its first page, written into a string.
  void OpenRecorded() {
    quib.CreateRecorder();
    quib.SetFixedIdentity();
    Open();
  }
  // What a new PDF component writes as it replays the recording.
  std::string Replay(std::int32_t aStartPage = 1) { return ReplayedPdf(quib.Recorder()->Code(), aStartPage); }
  std::string PdfText(const fs::path& file) {
    const ToolResult text = RunTool("pdftotext -enc UTF-8 " + Quoted(file) + " -");
    EXPECT_EQ(text.Status, 0) << text.Output;
    return text.Output;
  }
  // Closes the document, keeping the numbers of its last page's annotations.
  std::string CloseKeepingAnnotations() {
    annotations_ = Pdf().CurrentPageAnnotObjNos();
    return Close();
  }
  // The first annotation of the last page whose dictionary holds aSubtype,
  // as qpdf shows it.
  std::string Annotation(const fs::path& file, std::string_view aSubtype) {
    for (const std::int32_t objNo : annotations_) {
      const std::string shown = Shown(file, objNo);
      if (shown.find("/Subtype " + std::string(aSubtype)) != std::string::npos) return shown;
    }
    ADD_FAILURE() << "no " << aSubtype << " annotation";
    return {};
  }
  std::string Shown(const fs::path& aFile, std::int32_t aObjNo) {
    return RunTool("qpdf --show-object=" + std::to_string(aObjNo) + " " + Quoted(aFile)).Output;
  }

  std::vector<std::int32_t> annotations_;
};

// ---- Rubber stamps ----------------------------------------------------------------------

// Red: much more red than green and blue.
bool IsRed(const TRenderedPage& page, int x, int y) {
  return page.At(x, y, 0) > 160 && page.At(x, y, 1) < 100 && page.At(x, y, 2) < 100;
}
int RedPixels(const TRenderedPage& page, int x1, int y1, int x2, int y2) {
  int red = 0;
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) red += IsRed(page, x, y) ? 1 : 0;
  }
  return red;
}

// The stamp at (100, 100) to (400, 220) on a page of 600 by 800 points,
// drawn at 72 dpi: a red frame around the word, its sides at the
// rectangle's left and right and within a margin of its top and bottom,
// red letters inside, nothing red outside.
void ExpectStampDrawn(const fs::path& file) {
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = RenderPage(renderer, file, 72, /*aColour=*/true);
    ASSERT_EQ(page.Width, 600) << page.Messages;
    EXPECT_TRUE(page.Messages.empty()) << page.Messages;
    // The frame's four sides.
    EXPECT_GT(RedPixels(page, 250, 96, 251, 116), 0);
    EXPECT_GT(RedPixels(page, 250, 204, 251, 224), 0);
    EXPECT_GT(RedPixels(page, 96, 160, 104, 161), 0);
    EXPECT_GT(RedPixels(page, 396, 160, 404, 161), 0);
    // The word fills the middle of the frame, and stops short of it.
    EXPECT_GT(RedPixels(page, 110, 116, 390, 204), 2000);
    EXPECT_EQ(RedPixels(page, 106, 116, 120, 202), 0);
    EXPECT_EQ(RedPixels(page, 0, 0, 600, 95) + RedPixels(page, 0, 226, 600, 800), 0);
  }
}

TEST_F(CanvasAnnotationCallsTest, ARubberStampDrawsItsWordInARedFrameAndReplaysTheSame) {
  OpenRecorded();
  TQuibCanvas& canvas = Pdf();
  canvas.SetFontSize(10);
  canvas.SetFontColor(0x00FF00);
  canvas.SetPenWidth(3);
  // The corners in any order; a style prefix of the note is no part of it.
  canvas.RubberStamp(400, 220, 100, 100, u"{Remark}Checked by the lab", TRubberStampType::rsApproved);
  // The canvas draws on as it did before.
  EXPECT_EQ(canvas.FontSize(), 10);
  EXPECT_EQ(canvas.FontColor(), 0x00FF00);
  EXPECT_FALSE(canvas.FontBold());
  EXPECT_EQ(canvas.PenWidth(), 3);
  EXPECT_EQ(canvas.RenderingManager().BorderStyle(), TQuibBorderStyle::brNone);
  const std::string original = CloseKeepingAnnotations();
  const fs::path file = Save(original);
  ExpectValidPdf(file);
  EXPECT_NE(PdfText(file).find("APPROVED"), std::string::npos);
  ExpectStampDrawn(file);
  // The stamp carries its note: titled with the word, holding the text
  // less its style prefix, highlighting the word's frame, with its popup.
  const std::string note = Annotation(file, "/Highlight");
  EXPECT_NE(note.find("/T (APPROVED)"), std::string::npos) << note;
  EXPECT_NE(note.find("/Contents (Checked by the lab)"), std::string::npos) << note;
  // The highlight covers the word within the stamp's rectangle (points
  // from the bottom of the page: 580 to 700).
  std::istringstream quad(note.substr(note.find("/QuadPoints [") + 13));
  std::vector<double> corners(8);
  for (double& value : corners) quad >> value;
  EXPECT_TRUE(quad) << note;
  EXPECT_GE(corners[0], 100) << note;
  EXPECT_LE(corners[2], 400) << note;
  EXPECT_LT(corners[0], corners[2]) << note;
  EXPECT_GT(corners[1], corners[5]) << note;
  EXPECT_LE(corners[1], 700) << note;
  EXPECT_GE(corners[5], 580) << note;
  EXPECT_NE(note.find("/Popup"), std::string::npos) << note;

  // The replay draws the stamp once, from its one record: the same file.
  const std::string replayed = Replay();
  EXPECT_EQ(replayed, original);
  const fs::path replayedFile = Save(replayed, "replayed.pdf");
  EXPECT_NE(PdfText(replayedFile).find("APPROVED"), std::string::npos);
  ExpectStampDrawn(replayedFile);
}

TEST_F(CanvasAnnotationCallsTest, AStampOnAPageBeforeTheStartPageIsNotReplayed) {
  OpenRecorded();
  Pdf().RubberStamp(100, 100, 400, 220, u"", TRubberStampType::rsNotForPublicRelease);
  quib.NewPage();
  Pdf().RubberStamp(100, 100, 400, 220, u"", TRubberStampType::rsDraft);
  Close();
  const fs::path file = Save(Replay(2));
  ExpectValidPdf(file);
  const std::string text = PdfText(file);
  EXPECT_NE(text.find("DRAFT"), std::string::npos) << text;
  EXPECT_EQ(text.find("NOT FOR PUBLIC RELEASE"), std::string::npos) << text;
}

TEST_F(CanvasAnnotationCallsTest, ADocumentProducedTwiceShowsItsStampOnce) {
  // The counting pass records the stamp; the written pass draws it from
  // that one record.
  quib.SetWantPageCount(true);
  Open();
  Pdf().RubberStamp(100, 100, 400, 220, u"", TRubberStampType::rsApproved);
  quib.NewPage();
  const fs::path file = Save(Close());
  ExpectValidPdf(file);
  const std::string text = PdfText(file);
  EXPECT_EQ(text.find("APPROVED"), text.rfind("APPROVED")) << text;
  ExpectStampDrawn(file);
}

TEST_F(CanvasAnnotationCallsTest, EveryStampShowsItsWord) {
  Open();
  const std::vector<std::string> words = {"APPROVED",     "AS IS",        "CONFIDENTIAL",
                                          "DEPARTEMENTAL", "DRAFT",        "EXPERIMENTAL",
                                          "EXPIRED",      "FINAL",        "FOR COMMENT",
                                          "FOR PUBLIC RELEASE", "NOT APPROVED", "NOT FOR PUBLIC RELEASE",
                                          "SOLD",         "TOP SECRET"};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto top = static_cast<std::int32_t>(20 + 55 * i);
    Pdf().RubberStamp(50, top, 550, top + 45, u"", static_cast<TRubberStampType>(i));
  }
  const fs::path file = Save(Close());
  ExpectValidPdf(file);
  const std::string text = PdfText(file);
  std::size_t from = 0;
  for (const std::string& word : words) {
    const std::size_t at = text.find(word + "\n", from);
    EXPECT_NE(at, std::string::npos) << word << " in\n" << text;
    if (at != std::string::npos) from = at + word.size();
  }
}

TEST_F(CanvasAnnotationCallsTest, AStampIsRefusedInPdfAAndWithoutWidthOrHeight) {
  OpenRecorded();
  const std::size_t before = quib.Recorder()->CodeSize();
  for (const TRect rect : {TRect{100, 100, 100, 200}, TRect{100, 100, 300, 100}}) {
    const auto error = RaisedError(
        [&] { Pdf().RubberStamp(rect.Left, rect.Top, rect.Right, rect.Bottom, u"", TRubberStampType::rsSold); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), 7);
  }
  EXPECT_EQ(quib.Recorder()->CodeSize(), before);
  Close();

  quib.SetPDF_A(true);
  Open();
  const auto error = RaisedError([&] { Pdf().RubberStamp(0, 0, 100, 100, u"", TRubberStampType::rsSold); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 52);
  EXPECT_EQ(error->Param1(), "RubberStamp");
  Close();
}


// ---- Annotation ---------------------------------------------------------------------------

TEST_F(CanvasAnnotationCallsTest, AnAnnotationIsANoteWithTheIconOfItsTypeAndTheTextStaysWhereItWas) {
  OpenRecorded();
  TQuibCanvas& canvas = Pdf();
  canvas.SetTextPos({40, 60});
  const TPoint position = canvas.TextPos();
  const std::int32_t newParaY = canvas.NewParaY();
  const bool paraStarted = canvas.ParaStarted();
  struct TCase {
    TAnnotationType Type;
    const char* Icon;
  };
  const TCase cases[] = {
      {TAnnotationType::anComment, "Comment"}, {TAnnotationType::anHelp, "Help"},
      {TAnnotationType::anInsert, "Insert"},   {TAnnotationType::anKey, "Key"},
      {TAnnotationType::anNewParagraph, "NewParagraph"}, {TAnnotationType::anNote, "Note"},
      {TAnnotationType::anParagraph, "Paragraph"},
  };
  std::int32_t x = 50;
  for (const TCase& c : cases) {
    canvas.Annotation(x, 200, u"{Remark}About " + Utf8ToUnicode(c.Icon), c.Type);
    x += 60;
  }
  EXPECT_EQ(canvas.TextPos(), position);
  EXPECT_EQ(canvas.NewParaY(), newParaY);
  EXPECT_EQ(canvas.ParaStarted(), paraStarted);
  // What follows at the text position is where it was before the notes.
  canvas.TextOut(canvas.TextX(), canvas.TextY(), u"After the notes");
  const std::string original = CloseKeepingAnnotations();
  const fs::path file = Save(original);
  ExpectValidPdf(file);
  // Each note with its popup.
  ASSERT_EQ(annotations_.size(), 2 * std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Icon);
    const std::string shown = Shown(file, annotations_[2 * i]);
    EXPECT_NE(shown.find("/Subtype /Text"), std::string::npos) << shown;
    EXPECT_NE(shown.find("/Name /" + std::string(cases[i].Icon)), std::string::npos) << shown;
    EXPECT_NE(shown.find("/Contents (About " + std::string(cases[i].Icon) + ")"), std::string::npos) << shown;
  }

  // The notes record themselves, and the text position put back after
  // them: the replay writes the same file.
  EXPECT_EQ(Replay(), original);
}

TEST_F(CanvasAnnotationCallsTest, AnOlderStreamsAnnotationRecordPutsItsNote) {
  OpenRecorded();
  quib.Recorder()->WriteRecord<TQuibOpCode::Annotation>(std::int32_t{300}, std::int32_t{400},
                                                         std::u16string_view(u"{Remark}From an older file"),
                                                         std::uint8_t{3});
  Close();
  const std::string replayed = Replay();
  const fs::path file = Save(replayed, "replayed.pdf");
  ExpectValidPdf(file);
  EXPECT_NE(replayed.find("/Contents(From an older file)"), std::string::npos);
  EXPECT_NE(replayed.find("/Name/Key"), std::string::npos);

  // A type beyond the seven is damage.
  OpenRecorded();
  quib.Recorder()->WriteRecord<TQuibOpCode::Annotation>(std::int32_t{300}, std::int32_t{400},
                                                         std::u16string_view(u"Note"), std::uint8_t{7});
  Close();
  try {
    Replay();
    ADD_FAILURE() << "replayed";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 108);
  }
}

// ---- Notes of texts and images --------------------------------------------------------------

TEST_F(CanvasAnnotationCallsTest, ATextsNoteHighlightsItAndPdfARefusesNotesOnTextsAndImages) {
  Open();
  TQuibText& text = Pdf().CreateText();
  text.Assign(TQuibVariant::UString(TQuibRenderingObject::NoFile(u"Absorption of the ceiling")));
  TQuibNote& note = text.CreateNote();
  note.Assign(TQuibVariant::UString(u"Measured in the lab"));
  EXPECT_EQ(text.Put(TRect{100, 100, 400, 200}), TStatus::stOk);
  EXPECT_EQ(note.Icon(), TNoteIcon::icNone);
  const TRect c = text.ClientRect();
  const fs::path file = Save(CloseKeepingAnnotations());
  ExpectValidPdf(file);
  const std::string shown = Annotation(file, "/Highlight");
  const auto y = [](std::int32_t top) { return std::to_string(800 - top); };
  EXPECT_NE(shown.find("/QuadPoints [ " + std::to_string(c.Left) + " " + y(c.Top) + " " + std::to_string(c.Right) +
                       " " + y(c.Top)),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("/Contents (Measured in the lab)"), std::string::npos) << shown;

  quib.SetPDF_A(true);
  Open();
  TQuibText& pdfAText = Pdf().CreateText();
  TQuibImage& pdfAImage = Pdf().CreateImage();
  for (const auto& [call, expected] :
       std::vector<std::pair<std::function<void()>, std::string>>{
           {[&] { pdfAText.CreateNote(); }, "CreateNote on Text object"},
           {[&] { pdfAImage.CreateNote(); }, "CreateNote on Image object"}}) {
    try {
      call();
      ADD_FAILURE() << expected;
    } catch (const EQuibError& error) {
      EXPECT_EQ(error.ErrorNo(), 52);
      EXPECT_EQ(error.Param1(), expected);
    }
  }
  EXPECT_EQ(pdfAText.ChildrenCount(), 0);
  Close();
}

TEST_F(CanvasAnnotationCallsTest, AClonedNoteTakesItsSettingsAndANoteOfAnObjectIsNotCloned) {
  Open();
  TQuibNote& note = Pdf().CreateNote();
  note.Assign(TQuibVariant::UString(u"Check the ceiling"));
  note.SetBubbleWidth(250);
  note.SetBubbleHeight(150);
  note.SetIcon(TNoteIcon::icKey);
  note.SetAutoOpen(true);
  note.SetTitle(u"Mine");
  note.SetZoomable(false);
  TQuibNote& clone = note.CreateClone({});
  EXPECT_EQ(clone.BubbleWidth(), 250);
  EXPECT_EQ(clone.BubbleHeight(), 150);
  EXPECT_EQ(clone.Icon(), TNoteIcon::icKey);
  EXPECT_TRUE(clone.AutoOpen());
  EXPECT_FALSE(clone.Zoomable());
  EXPECT_EQ(clone.Title(), u"Mine");
  EXPECT_EQ(clone.Put(300, 300), TStatus::stOk);
  EXPECT_EQ(clone.Driver()->Text(), u"Check the ceiling");

  TQuibText& text = Pdf().CreateText();
  TQuibNote& child = text.CreateNote();
  try {
    child.CreateClone({});
    ADD_FAILURE() << "cloned";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 81);
  }
  const fs::path file = Save(CloseKeepingAnnotations());
  ExpectValidPdf(file);
  const std::string shown = Annotation(file, "/Text");
  EXPECT_NE(shown.find("/Open true"), std::string::npos) << shown;
  EXPECT_NE(shown.find("/F 12"), std::string::npos) << shown;
}

}  // namespace
}  // namespace quib::testing
