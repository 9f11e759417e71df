// Vector images in PDF documents: metafiles the tests write, put as vector
// images and replayed into the page's own drawing (no image XObject, the
// text as text), the drawing scaled with the client rectangle, the
// translation of records into canvas calls, the graphic states the replay
// begins and ends, the canvas style and recording state kept, the choice
// of driver by source, and the record and replay of a vector image's load;
// the files checked with qpdf, pdfimages, pdftotext and both renderers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>
#include <cstdint>
#include <functional>
#include <optional>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/content/vectors/VectorImage.h"
#include "docengine/content/vectors/VectorImageDrivers.h"
#include "docengine/content/vectors/VectorImageResource.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/VisualObjectDriver.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordDump.h"
#include "docengine/core/text/AnsiText.h"
#include "platform/metafile/EmfMetafile.h"
#include "platform/metafile/EmfRecordData.h"
#include "platform/metafile/EmfRecorder.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/RaisedError.h"

namespace quib::testing {
namespace {

using platform::TEmfPointL;
using platform::TEmfRecord;
using platform::TEmfRecordType;
using platform::TEmfRectL;
using TStatus = TQuibVisualObjectStatus;

// A metafile of a 100 by 100 pixel picture: a reference device of 1000
// pixels to 100 millimetres, so a logical unit (a pixel) is a tenth of a
// millimetre.
platform::TEmfMetafile Emf(std::vector<TEmfRecord> records) {
  // The frame is in hundredths of a millimetre: 1000 is 10 mm, which at the device's ten pixels a
  // millimetre gives 100 pixels, the same size as the bounds. Tests that put the picture into a
  // rectangle 100 points wide rely on this to read one logical unit as one point.
  platform::TEmfHeader header;
  header.Device = {1000, 1000};
  header.Millimeters = {100, 100};
  header.Bounds = {0, 0, 100, 100};
  header.Frame = {0, 0, 1000, 1000};
  // The length is given because the text holds NULs: five letters, a NUL, seven letters and a NUL
  // make 14. Without it the string would end after "Tests" and the second part, the title, would
  // be lost.
  header.Description = std::u16string(u"Tests\0Picture\0", 14);
  return platform::TEmfMetafile(std::move(header), std::move(records));
}

// The picture goes through its written bytes, so the tests replay what a reader gets from a file
// and not the records in memory. The check is an EXPECT because an ASSERT cannot stand in a
// function that returns a value; a failed load still hands back a metafile.
std::unique_ptr<TMetafile> MetafileOf(const platform::TEmfMetafile& emf) {
  auto metafile = std::make_unique<TMetafile>();
  EXPECT_TRUE(metafile->LoadFromBytes(emf.Write()));
  return metafile;
}

TEmfRecord Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
  return platform::MakeEmfRect(TEmfRecordType::Rectangle, TEmfRectL{l, t, r, b});
}
TEmfRecord Value(TEmfRecordType type, std::uint32_t value) { return platform::MakeEmfValue(type, value); }
TEmfRecord Empty(TEmfRecordType type) { return platform::MakeEmfEmpty(type); }

// A font of `height` logical units made as object 1 and selected.
std::vector<TEmfRecord> SelectedFont(std::int32_t height) {
  // Object index 1 is taken here, so a picture that mixes this font with a pen or brush has to
  // give those another index. The returned pair must stay in this order, as the selection refers
  // to the object made just before it.
  platform::TEmfCreateFont font;
  font.Index = 1;
  font.Font.Height = height;
  font.Font.FaceName = u"Liberation Sans";
  return {platform::MakeEmfCreateFont(font), Value(TEmfRecordType::SelectObject, 1)};
}

TEmfRecord TextAt(std::int32_t x, std::int32_t y, std::u16string text) {
  platform::TEmfText record;
  record.Reference = {x, y};
  record.Chars = std::move(text);
  return platform::MakeEmfTextW(record);
}

// Joins single records and whole vectors of records into one list, in the order of the arguments,
// which the fold over the comma operator keeps. Records(SelectedFont(-20), Value(...),
// TextAt(...)) gives four records: two from the font, then one from each of the others. An empty
// vector adds nothing.
template <class... T>
std::vector<TEmfRecord> Records(T... parts) {
  std::vector<TEmfRecord> all;
  const auto add = [&all](auto part) {
    // The choice has to be made at compile time: a single record cannot be looped over and a
    // vector cannot be pushed as one record, so with a plain if neither kind of argument would
    // compile.
    if constexpr (std::is_same_v<decltype(part), TEmfRecord>) {
      all.push_back(std::move(part));
    } else {
      for (TEmfRecord& record : part) all.push_back(std::move(record));
    }
  };
  (add(std::move(parts)), ...);
  return all;
}

// Counts lines, not matches: a line in which the pattern occurs twice counts once. The search may
// hit anywhere in a line, so a pattern that means the painting operator at the end has to carry
// its own "$".
std::size_t CountOf(const std::vector<std::string>& lines, const std::regex& pattern) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&pattern](const std::string& line) {
    return std::regex_search(line, pattern);
  }));
}

// Saved and restored graphic states in content lines.
std::pair<std::size_t, std::size_t> SavesAndRestores(const std::vector<std::string>& lines) {
  // Each line is split at white space and whole words are compared, so a "q" or "Q" inside a
  // longer word is not taken for an operator.
  std::size_t saves = 0;
  std::size_t restores = 0;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      if (word == "q") ++saves;
      if (word == "Q") ++restores;
    }
  }
  return {saves, restores};
}

// The four numbers before the "re" of the first rectangle in the lines.
std::vector<double> FirstRectangle(const std::vector<std::string>& lines) {
  // Gives x, y, width and height as they stand in the content, with y counted from the bottom of
  // the page. Only the first match is returned, and an empty vector if there is none, so callers
  // check the size before they index.
  static const std::regex re(R"((-?[\d.]+) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+) re)");
  for (const std::string& line : lines) {
    std::smatch match;
    if (std::regex_search(line, match, re)) {
      return {std::stod(match[1]), std::stod(match[2]), std::stod(match[3]), std::stod(match[4])};
    }
  }
  return {};
}

// The operands of the first "Td" in the lines.
std::optional<std::pair<double, double>> TextPosition(const std::vector<std::string>& lines) {
  // The pair is the text's x and y in page units, y from the bottom. Without a text position in
  // the lines the result is empty, which callers must test before they dereference it.
  static const std::regex td(R"((-?[\d.]+) (-?[\d.]+) Td)");
  for (const std::string& line : lines) {
    std::smatch match;
    if (std::regex_search(line, match, td)) return std::pair{std::stod(match[1]), std::stod(match[2])};
  }
  return std::nullopt;
}

class VectorImageTest : public PdfContentTest {
 protected:
  VectorImageTest() { RegisterContentClasses(); }

  // The metafile put as a vector image into the rectangle on an open
  // document; the lines it drew.
  std::vector<std::string> Put(const platform::TEmfMetafile& emf, const TRect& rect = {100, 100, 200, 200}) {
    // Needs an open document. The metafile is local to this call, so nothing may use it through
    // the image once the call has returned; the drawn lines and the warnings are taken before
    // that.
    const std::unique_ptr<TMetafile> metafile = MetafileOf(emf);
    TQuibVectorImage& image = Pdf().CreateVectorImage();
    image.Assign(*metafile);
    // Throws away what was drawn before, so that the lines returned at the end are the picture's
    // alone. This lets a test put several pictures on one page and look at each by itself.
    Drawn();
    image.Put(rect);
    // Read after the replay, which is what gathers the warnings. Each call overwrites those of the
    // call before.
    lastWarnings_ = Warnings(image);
    return Drawn();
  }
  static std::set<std::string> Warnings(TQuibVectorImage& image) {
    // The cast gives null for an image without a driver as well as for one with a driver of
    // another kind. Both then yield an empty set, so an empty result alone does not show that a
    // metafile was replayed.
    const auto* driver = dynamic_cast<TQuibVectorImageDriver_Metafile*>(image.Driver());
    return driver != nullptr ? driver->Warnings() : std::set<std::string>{};
  }

  std::set<std::string> lastWarnings_;
};

TEST_F(VectorImageTest, ARectangleAndHelloStayVectorGraphicsAndTextInTheFile) {
  // A picture of 100 by 100 pixels, drawn through the recording context.
  platform::TEmfRecorder recorder(100, 100);
  // The pen and the empty brush leave the inside of the frame unpainted, which the ink checks
  // further down depend on.
  recorder.SelectObject(recorder.CreatePen(platform::TEmfPenStyle::Solid, 2, 0x000000));
  recorder.SelectStockObject(platform::TEmfStockObject::NullBrush);
  recorder.Rectangle({10, 10, 90, 90});
  platform::TEmfLogFont font;
  font.Height = -16;
  font.FaceName = u"Liberation Sans";
  recorder.SelectObject(recorder.CreateFont(font));
  recorder.SetTextColor(0xFF0000);
  recorder.TextOut(20, 40, u"Hello");
  Open();
  const std::vector<std::string> lines = Put(recorder.Metafile(), {100, 100, 400, 400});
  // The trailing blank in the pattern asks for an operator after "re" on the same line, so the
  // rectangle is painted where it is described. One such line means the frame was drawn once and
  // nothing else became a rectangle.
  EXPECT_EQ(CountOf(lines, std::regex(" re ")), 1U);
  const fs::path file = Save(Close(), "vector.pdf");
  ExpectValidPdf(file);

  const ToolResult images = RunTool("pdfimages -list " + Quoted(file));
  EXPECT_EQ(images.Status, 0) << images.Output;
  // The list's two heading lines and no image.
  EXPECT_EQ(std::count(images.Output.begin(), images.Output.end(), '\n'), 2) << images.Output;
  const ToolResult text = RunTool("pdftotext " + Quoted(file) + " -");
  EXPECT_NE(text.Output.find("Hello"), std::string::npos) << text.Output;

  // Both renderers draw the rectangle's frame where the picture maps it:
  // (10, 10)-(90, 90) of 100 into (100, 100)-(400, 400) points is
  // (130, 130)-(370, 370); at 72 dpi a pixel is a point.
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = RenderPage(renderer, file, 72);
    ASSERT_GT(page.Width, 0) << page.Messages;
    // A unit is 3 points here, so the left side lies at 100 + 10 * 3 = 130 and the right at 100 +
    // 90 * 3 = 370. Cells of 3 pixels from 129 and from 368 meet the two strokes.
    EXPECT_GT(CellInk(page, 129, 200, 3), 0);
    EXPECT_GT(CellInk(page, 368, 200, 3), 0);
    // This cell is inside the frame but below the text, which hangs from 100 + 40 * 3 = 220 and is
    // about 16 * 3 = 48 points high, so it ends near 268. Ink at 330 would mean a filled frame or
    // misplaced text.
    EXPECT_EQ(CellInk(page, 250, 330, 3), 0);
    EXPECT_EQ(CellInk(page, 60, 60, 3), 0);
  }
}

TEST_F(VectorImageTest, DoublingTheClientRectangleDoublesTheDrawing) {
  const platform::TEmfMetafile emf = Emf(Records(Rect(10, 20, 60, 80)));
  Open();
  // Both pictures go onto the same page; the second result still holds only its own rectangle,
  // because Put drops earlier lines first.
  const std::vector<double> once = FirstRectangle(Put(emf, {0, 0, 100, 100}));
  const std::vector<double> twice = FirstRectangle(Put(emf, {0, 0, 200, 200}));
  Close();
  ASSERT_EQ(once.size(), 4U);
  ASSERT_EQ(twice.size(), 4U);
  // x and the sizes double; y is measured from the page's bottom (800).
  EXPECT_NEAR(twice[0], 2 * once[0], 1);
  // The distances from the top are compared, since the page's y does not double when the picture
  // does: a point 20 below the top edge stands at 780, and at 760 once it is 40 below. The
  // tolerance leaves room for coordinates rounded to whole units.
  EXPECT_NEAR(800 - twice[1], 2 * (800 - once[1]), 2);
  EXPECT_NEAR(twice[2], 2 * once[2], 2);
  EXPECT_NEAR(twice[3], 2 * once[3], 2);
  // Pins the real size, for two rectangles of no width would pass the comparisons above, as twice
  // 0 is 0. From 10 to 60 is 50 units, and a unit is a point in the smaller picture.
  EXPECT_NEAR(once[2], 50, 1);
}

TEST_F(VectorImageTest, RecordsTurnIntoCanvasCalls) {
  platform::TEmfCreatePen redPen;
  redPen.Index = 2;
  redPen.Pen = {0, 3, 0x0000FF};
  struct Case {
    const char* name;
    std::vector<TEmfRecord> records;
    std::size_t rectangles;  // "re" lines
    std::size_t strokedOnly;  // lines painted with "S"
    std::size_t filled;       // lines painted with "f", "f*", "B" or "B*"
    const char* warning;      // expected among the warnings, or ""
  };
  std::vector<Case> cases;
  // The record of type 41 carries 20 zero bytes and stands in the middle, so the second rectangle
  // shows that the replay goes on after a record it only warns about.
  cases.push_back({"unsupported records between two rectangles",
                   Records(Rect(0, 0, 10, 10), TEmfRecord(41U, std::vector<std::uint8_t>(20, 0)), Rect(20, 20, 30, 30)),
                   2, 0, 2, "Not supported: 41"});
  cases.push_back({"a polygon without points",
                   Records(platform::MakeEmfPoly(TEmfRecordType::Polygon, std::vector<TEmfPointL>{})), 0, 0, 0, ""});
  // Two separate lines give a single stroked line of content, since the whole record is painted
  // once. The brush selected for every case would show up in the filled count if the open figures
  // were filled.
  cases.push_back({"open lines of a poly-polyline are not filled",
                   Records(platform::MakeEmfPolyPoly(
                       TEmfRecordType::PolyPolyline,
                       std::vector<std::vector<TEmfPointL>>{{{0, 0}, {50, 0}, {50, 50}}, {{60, 60}, {90, 90}}})),
                   0, 1, 0, ""});
  cases.push_back({"closed figures of a poly-polygon are filled",
                   Records(platform::MakeEmfPolyPoly(
                       TEmfRecordType::PolyPolygon,
                       std::vector<std::vector<TEmfPointL>>{{{0, 0}, {50, 0}, {50, 50}},
                                                            {{60, 60}, {90, 90}, {60, 90}}})),
                   0, 0, 1, ""});
  // Both shapes count as filled, whether their line ends in "f" or in "B", so this case checks
  // that each is painted. The test after this one tells the two operators apart.
  cases.push_back({"a pen selected for the rectangle after a filled path",
                   Records(platform::MakeEmfCreatePen(redPen), Value(TEmfRecordType::SelectObject, 2),
                           Empty(TEmfRecordType::BeginPath), Rect(0, 0, 40, 40), Empty(TEmfRecordType::EndPath),
                           Empty(TEmfRecordType::FillPath), Rect(50, 50, 90, 90)),
                   2, 0, 2, ""});
  cases.push_back({"a stretch mode other than colour on colour",
                   Records(Value(TEmfRecordType::SetStretchBltMode, 4), Rect(0, 0, 10, 10)), 1, 0, 1,
                   "StretchBltMode not supported: 4"});
  // Filling or closing where no path was begun has to leave no trace: the counts are those of the
  // one rectangle that follows.
  cases.push_back({"a path record outside a path",
                   Records(Empty(TEmfRecordType::FillPath), Empty(TEmfRecordType::CloseFigure), Rect(0, 0, 10, 10)),
                   1, 0, 1, ""});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Shapes filled with a solid brush.
    platform::TEmfCreateBrush brush;
    // Index 3 stays clear of the pen, which uses 2, so the brush can be put before the records of
    // any case without replacing an object.
    brush.Index = 3;
    brush.Brush = {0, 0x00FFFF, 0};
    // Put at the front because a brush works only on the shapes drawn after its selection. This is
    // also why the loop takes the cases by non-const reference.
    c.records.insert(c.records.begin(), {platform::MakeEmfCreateBrush(brush), Value(TEmfRecordType::SelectObject, 3)});
    Open();
    const std::vector<std::string> lines = Put(Emf(std::move(c.records)));
    Close();
    EXPECT_EQ(CountOf(lines, std::regex(" re( |$)")), c.rectangles);
    EXPECT_EQ(CountOf(lines, std::regex(" S$")), c.strokedOnly);
    EXPECT_EQ(CountOf(lines, std::regex(" (f|f\\*|B|B\\*)$")), c.filled);
    // An empty text means that warnings are not looked at, not that none may be given. Otherwise
    // it is enough that one warning contains the text.
    if (*c.warning != '\0') {
      const bool warned = std::any_of(lastWarnings_.begin(), lastWarnings_.end(), [&c](const std::string& warning) {
        return warning.find(c.warning) != std::string::npos;
      });
      EXPECT_TRUE(warned) << c.warning;
    }
  }
}

// FillPath has to paint without the pen although one is selected, and the next shape needs that
// pen again. If it did not come back, the second line would end in "f" like the first.
TEST_F(VectorImageTest, TheFilledPathDrawsWithoutPenAndThePenComesBackForTheNextShape) {
  platform::TEmfCreateBrush brush;
  brush.Index = 1;
  brush.Brush = {0, 0x00FFFF, 0};
  Open();
  const std::vector<std::string> lines = Put(
      Emf(Records(platform::MakeEmfCreateBrush(brush), Value(TEmfRecordType::SelectObject, 1),
                  Empty(TEmfRecordType::BeginPath), Rect(0, 0, 40, 40), Empty(TEmfRecordType::EndPath),
                  Empty(TEmfRecordType::FillPath), Rect(50, 50, 90, 90))));
  Close();
  std::vector<std::string> painted;
  // Keeps only lines that describe a rectangle. The painting operator ends the same line, so the
  // first entry belongs to the path and the second to the rectangle after it.
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(painted),
               [](const std::string& line) { return line.find(" re") != std::string::npos; });
  ASSERT_EQ(painted.size(), 2U);
  // The path is filled only; the rectangle after it is stroked and filled.
  EXPECT_TRUE(painted[0].ends_with(" f") || painted[0].ends_with(" f*")) << painted[0];
  EXPECT_TRUE(painted[1].ends_with(" B") || painted[1].ends_with(" B*")) << painted[1];
}

TEST_F(VectorImageTest, TheReplayEndsExactlyTheGraphicStatesItBegins) {
  platform::TEmfRecord clipRect = Rect(0, 0, 50, 50);
  struct Case {
    const char* name;
    std::vector<TEmfRecord> records;
  };
  std::vector<Case> cases;
  cases.push_back({"saves never restored", Records(Empty(TEmfRecordType::SaveDC), Empty(TEmfRecordType::SaveDC),
                                                  Rect(0, 0, 10, 10))});
  // RestoreDC takes a signed index in an unsigned field, so -5 is stored as 0xFFFFFFFB. It reaches
  // back five levels where one was saved, and another restore follows; neither may close a state
  // that belongs to the page.
  cases.push_back({"more restored than saved",
                   Records(Empty(TEmfRecordType::SaveDC),
                           Value(TEmfRecordType::RestoreDC, static_cast<std::uint32_t>(-5)),
                           Value(TEmfRecordType::RestoreDC, static_cast<std::uint32_t>(-1)), Rect(0, 0, 10, 10))});
  // The second clip is set inside the second save and goes with the restore, while the first save
  // is still open when the records end. States begun for clips and states begun for saves must
  // therefore both be counted.
  cases.push_back({"clip paths inside saved states",
                   Records(Empty(TEmfRecordType::SaveDC), Empty(TEmfRecordType::BeginPath), clipRect,
                           Empty(TEmfRecordType::EndPath), Value(TEmfRecordType::SelectClipPath, 5),
                           Empty(TEmfRecordType::SaveDC), Empty(TEmfRecordType::BeginPath), Rect(10, 10, 40, 40),
                           Empty(TEmfRecordType::EndPath), Value(TEmfRecordType::SelectClipPath, 1),
                           Value(TEmfRecordType::RestoreDC, static_cast<std::uint32_t>(-1)), Rect(0, 0, 90, 90))});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    // A state of the page's own, open around the picture, stays open.
    Pdf().SaveGraphicState();
    // Takes the page's own "q" out of the lines, as its "Q" comes only later and would upset the
    // comparison.
    Drawn();
    const std::vector<std::string> lines = Put(Emf(std::move(c.records)));
    const auto [saves, restores] = SavesAndRestores(lines);
    EXPECT_EQ(saves, restores);
    // Equal counts would also hold for a replay that saves nothing, 0 and 0, so at least one saved
    // state is required.
    EXPECT_GE(saves, 1U);
    // The one state left is the page's. A count of 0 would mean the replay closed it, a count of 2
    // that it left one of its own open.
    EXPECT_EQ(Pdf().GraphicStateCount(), 1);
    const fs::path file = Save(Close(), "states.pdf");
    ExpectValidPdf(file);
  }
}

TEST_F(VectorImageTest, StyleAndRecordingStayAsTheyWereAlsoWhenACanvasCallFails) {
  platform::TEmfXForm huge;
  // Scaled by 1e30 the corner at 10 becomes 1e31, far beyond a 32-bit integer. The rectangle
  // before this transform is drawn normally, so the failure comes with the pen already changed and
  // a SaveDC still open.
  huge.M11 = 1e30F;
  huge.M22 = 1e30F;
  platform::TEmfCreatePen pen;
  pen.Index = 1;
  // Width and colour differ from those the page sets below, so a pen that leaked out of the replay
  // would be noticed.
  pen.Pen = {1, 7, 0x00FF00};
  // The recorder has to exist before the document is opened, or the check for recording at the end
  // would have nothing to find.
  quib.CreateRecorder();
  Open();
  Pdf().SetPenColor(0x123456);
  Pdf().SetPenWidth(2);
  const std::size_t styles = Pdf().StyleHistoryDepth();
  const platform::TEmfMetafile emf =
      Emf(Records(platform::MakeEmfCreatePen(pen), Value(TEmfRecordType::SelectObject, 1),
                  Empty(TEmfRecordType::SaveDC),
                  Rect(0, 0, 10, 10), platform::MakeEmfSetWorldTransform(huge), Rect(0, 0, 10, 10)));
  const std::unique_ptr<TMetafile> metafile = MetafileOf(emf);
  TQuibVectorImage& image = Pdf().CreateVectorImage();
  image.Assign(*metafile);
  // Loaded ahead of the put, so that the error caught below comes from the replay and not from
  // loading the source.
  image.CheckAndLoad();
  Drawn();
  try {
    image.Put(TRect{100, 100, 200, 200});
    ADD_FAILURE() << "a coordinate beyond the document's numbers is refused";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 0);
    EXPECT_EQ(error.Param1(), "LogPointToUnit");
  }
  // Drawn also returns what was written before the error, so this shows that the states opened
  // until then were closed while the exception passed through.
  const auto [saves, restores] = SavesAndRestores(Drawn());
  EXPECT_EQ(saves, restores);
  EXPECT_EQ(Pdf().GraphicStateCount(), 0);
  EXPECT_EQ(Pdf().StyleHistoryDepth(), styles);
  EXPECT_EQ(Pdf().PenColor(), 0x123456U);
  EXPECT_EQ(Pdf().PenWidth(), 2);
  EXPECT_TRUE(Pdf().IsRecording(nullptr));
  ExpectValidPdf(Save(Close(), "failed.pdf"));
}

TEST_F(VectorImageTest, TextIsPlacedByTheContextsAlignment) {
  // 100 logical units onto 100 points: a unit is a point.
  const auto placed = [this](std::uint32_t align) {
    Open();
    const std::vector<std::string> lines = Put(
        Emf(Records(SelectedFont(-20), Value(TEmfRecordType::SetTextAlign, align), TextAt(50, 50, u"Hello"))));
    Close();
    return TextPosition(lines);
  };
  const std::optional<std::pair<double, double>> top = placed(0);
  const std::optional<std::pair<double, double>> right = placed(platform::EmfTaRight);
  const std::optional<std::pair<double, double>> baseline = placed(platform::EmfTaBaseline);
  // All three positions must be there before they are dereferenced. With the default rectangle,
  // unit 50 lies at 100 + 50 = 150 points.
  ASSERT_TRUE(top && right && baseline);
  // The reference point is (150, 150) on the page, 650 from its bottom.
  EXPECT_NEAR(top->first, 150, 1);
  // The right end at the reference point: moved left by the text's width.
  Open();
  Pdf().SetFontName(u"Liberation Sans");
  Pdf().SetFontSize(20);
  // A font height of -20 at one point a unit is a size of 20 points, so measuring with the page's
  // own font of that size gives the width by which right-aligned text has to move.
  const double width = Pdf().TextWidth(u"Hello");
  Close();
  EXPECT_NEAR(right->first, 150 - width, 1);
  // Right alignment moves the text sideways only, so its height on the page must match that of the
  // default alignment almost exactly.
  EXPECT_NEAR(right->second, top->second, 0.01);
  // On the baseline: the baseline at the reference point, higher up than
  // the text hanging from it.
  EXPECT_NEAR(baseline->second, 650, 1);
  // The page's y grows upwards: text hanging from the reference point has its baseline below 650,
  // so the smaller number.
  EXPECT_GT(baseline->second, top->second);
}

TEST_F(VectorImageTest, FontHeightsFollowTheMapMode) {
  // Window 200 wide onto a viewport of 100: a logical unit is half a
  // point, so a font of 40 units is of 20 points.
  const auto sizeOf = [this](std::vector<TEmfRecord> mapping) {
    Open();
    const std::vector<std::string> lines =
        Put(Emf(Records(std::move(mapping), SelectedFont(-40), TextAt(10, 10, u"Size"))));
    Close();
    // Matches whole font sizes only; a size with decimals, or no font at all, falls through to the
    // 0 below, which neither expectation accepts.
    static const std::regex tf(R"( (\d+) Tf)");
    for (const std::string& line : lines) {
      std::smatch match;
      if (std::regex_search(line, match, tf)) return std::stoi(match[1]);
    }
    return 0;
  };
  EXPECT_EQ(sizeOf({}), 40);
  // The map mode comes before the extents, since in most modes of Windows the extents are fixed
  // and setting them has no effect. The size is then 40 * 100 / 200 = 20.
  EXPECT_EQ(sizeOf(Records(Value(TEmfRecordType::SetMapMode, 8),
                           platform::MakeEmfSize(TEmfRecordType::SetWindowExtEx, {200, 200}),
                           platform::MakeEmfSize(TEmfRecordType::SetViewportExtEx, {100, 100}))),
            20);
}

TEST_F(VectorImageTest, ABitBltCarryingABitmapDrawsItStretchedOverItsDestination) {
  platform::TBitmap pixels(16, 16, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) pixels.SetPixel(x, y, 0x0000FF, 255);
  }
  const platform::TEmfDib dib = platform::EmfDibFromBitmap(pixels);
  // BitBlt: bounds, destination, raster operation, source origin, source
  // transform, background colour, colour usage, then where the bitmap
  // info and bits lie from the record's start (8 bytes of type and size).
  std::vector<std::uint8_t> data;
  // Metafile numbers are little-endian, so the lowest byte goes first, whatever the byte order of
  // the machine.
  const auto put = [&data](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const auto putFloat = [&put](float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    put(bits);
  };
  // The bounds are given as left, top, right and bottom, the destination on the next line as x, y,
  // width and height: 20 + 40 = 60, so both describe the same square.
  for (const std::uint32_t v : {20U, 20U, 60U, 60U}) put(v);
  for (const std::uint32_t v : {20U, 20U, 40U, 40U}) put(v);
  put(platform::EmfRopSrcCopy);
  put(0);
  put(0);
  for (const float f : {1.0F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F}) putFloat(f);
  put(0);
  put(platform::EmfDibRgbColors);
  // Worked out before the four offset and size fields are written, hence the 16 for them. With 76
  // bytes of data so far this is 8 + 76 + 16 = 100. The bits are said to follow the info directly,
  // so the two must be appended in that order without a gap.
  const std::uint32_t infoAt = 8 + static_cast<std::uint32_t>(data.size()) + 16;
  put(infoAt);
  put(static_cast<std::uint32_t>(dib.Info.size()));
  put(infoAt + static_cast<std::uint32_t>(dib.Info.size()));
  put(static_cast<std::uint32_t>(dib.Bits.size()));
  data.insert(data.end(), dib.Info.begin(), dib.Info.end());
  data.insert(data.end(), dib.Bits.begin(), dib.Bits.end());

  Open();
  const std::vector<std::string> lines = Put(Emf(Records(TEmfRecord(TEmfRecordType::BitBlt, data))), {0, 0, 100, 100});
  const fs::path file = Save(Close(), "bitblt.pdf");
  // (20, 20)-(60, 60) of 100 into 100 points; the image is scaled into its
  // rectangle less one unit each way, from its bottom left corner.
  EXPECT_EQ(CountOf(lines, std::regex("^39 0 0 39 20 740 cm")), 1U) << ::testing::PrintToString(lines);
  ExpectValidPdf(file);
  const ToolResult images = RunTool("pdfimages -list " + Quoted(file));
  // The image keeps its 16 by 16 pixels in the file; only the matrix on the page stretches it over
  // the destination.
  EXPECT_NE(images.Output.find("16    16"), std::string::npos) << images.Output;
}

TEST_F(VectorImageTest, MetafileSourcesChooseTheMetafileDriverAndValuesNone) {
  const TQuibVisualObjectDriverClass* driver = nullptr;
  for (const std::u16string_view name : {u"a.emf", u"b.EMF", u"dir/c.Wmf"}) {
    // Cleared in each round, so that the driver found for the name before cannot satisfy the
    // check.
    driver = nullptr;
    EXPECT_TRUE(TQuibVectorImage::FindFileDriver(name, {}, driver, true));
    EXPECT_EQ(driver, &TQuibVectorImageDriver_Metafile::ClassInfo);
  }
  // Another extension, a name without a dot, and a dot that belongs to the directory: only the
  // extension of the file name itself counts.
  for (const std::u16string_view name : {u"a.bmp", u"emf", u"dir.emf/file"}) {
    EXPECT_FALSE(TQuibVectorImage::FindFileDriver(name, {}, driver, true)) << UnicodeToUtf8(name);
  }
  const std::unique_ptr<TMetafile> metafile = MetafileOf(Emf(Records(Rect(0, 0, 1, 1))));
  driver = nullptr;
  EXPECT_TRUE(TQuibVectorImage::FindObjectDriver(*metafile, {}, driver, false));
  EXPECT_EQ(driver, &TQuibVectorImageDriver_Metafile::ClassInfo);
  TBitmap bitmap;
  EXPECT_FALSE(TQuibVectorImage::FindObjectDriver(bitmap, {}, driver, false));
  EXPECT_FALSE(TQuibVectorImage::FindValueDriver(TQuibVariant::Integer(5), {}, driver, false));

  // The fixed registry numbers.
  EXPECT_EQ(FindDriverClass(10), &TQuibVectorImageDriver_Metafile::ClassInfo);
  EXPECT_EQ(FindDriverClass(11), &TQuibVectorImageDriver_Doc::ClassInfo);

  // The resource: its facts, and one resource for equal metafiles.
  Open();
  TQuibVectorImage& first = Pdf().CreateVectorImage();
  first.Assign(*metafile);
  first.CheckAndLoad();
  TQuibVectorImage& second = Pdf().CreateVectorImage();
  second.Assign(*metafile);
  second.CheckAndLoad();
  ASSERT_NE(first.VectorResource(), nullptr);
  // Comparing the pointers shows that the second image took over the resource of the first and did
  // not make one of its own.
  EXPECT_EQ(first.VectorResource(), second.VectorResource());
  EXPECT_EQ(first.VectorResource()->GraphicType(), TQuibGraphicType::grMetafile);
  const std::vector<std::u16string>& info = first.VectorResource()->ExtraInfo();
  ASSERT_EQ(info.size(), 2U);
  // The header's description is split at its NUL: the part before it becomes the author, the part
  // after it the title.
  EXPECT_EQ(info[0], u"Author=Tests");
  EXPECT_TRUE(info[1].starts_with(u"Title="));
  // A copy of the metafile, the caller's.
  const std::unique_ptr<TMetafile> copy = first.GetMetafile();
  EXPECT_EQ(copy->SaveToBytes(), metafile->SaveToBytes());
  Close();
}

TEST_F(VectorImageTest, ARasterCodeNoPenModeHasIsRefusedAndThePageGoesOn) {
  Open();
  const std::unique_ptr<TMetafile> metafile =
      MetafileOf(Emf(Records(Value(TEmfRecordType::SetRop2, 10), Value(TEmfRecordType::SetRop2, 99),
                             Rect(0, 0, 10, 10))));
  TQuibVectorImage& image = Pdf().CreateVectorImage();
  image.Assign(*metafile);
  std::string param;
  EXPECT_EQ(ErrorOf([&] { image.Put(TRect{100, 100, 200, 200}); }, &param), 0);
  // The number 0 is also what the coordinate error in an earlier test carries, so the name is
  // compared to tell which call refused.
  EXPECT_EQ(param, "TQuibVectorImageDriver_Metafile.SetRop2");
  // The known code before it changed the pen of the picture only.
  EXPECT_EQ(Pdf().Pen().Mode(), platform::TPenMode::pmCopy);
  Pdf().Rectangle(10, 10, 50, 50);
  ExpectValidPdf(Save(Close(), "rop2.pdf"));
}

TEST_F(VectorImageTest, APathTheMetafileLeavesOpenEndsWithItsReplay) {
  Open();
  const std::unique_ptr<TMetafile> metafile = MetafileOf(
      Emf(Records(Value(TEmfRecordType::SetPolyFillMode, 1), Empty(TEmfRecordType::BeginPath), Rect(0, 0, 50, 50))));
  // Makes sure the page starts with the winding rule. The metafile sets a fill mode itself, and
  // the check after each replay proves something only if the starting value is known.
  ASSERT_EQ(Pdf().PathFillMode(), TPathFillMode::pfWinding);
  // Two rounds, because a path left open by the first picture would still be active when the
  // second begins its own.
  for (int i = 0; i < 2; ++i) {
    TQuibVectorImage& image = Pdf().CreateVectorImage();
    image.Assign(*metafile);
    EXPECT_EQ(image.Put(TRect{100, 100 + 150 * i, 200, 200 + 150 * i}), TStatus::stOk);
    EXPECT_FALSE(Pdf().PathActive());
    EXPECT_EQ(Pdf().PathFillMode(), TPathFillMode::pfWinding);
  }
  // What follows on the page is drawn.
  Drawn();
  Pdf().Rectangle(300, 300, 400, 400);
  EXPECT_EQ(CountOf(Drawn(), std::regex(" re( |$)")), 1U);
  ExpectValidPdf(Save(Close(), "open-path.pdf"));
}

TEST_F(VectorImageTest, APictureAtItsNaturalSizeBeyondTheCoordinatesIsRefused) {
  Open();
  const std::unique_ptr<TMetafile> metafile = MetafileOf(Emf(Records(Rect(10, 10, 90, 90))));
  // An ordinary position comes first, to show that the picture itself can be drawn and only the
  // place is refused below.
  Pdf().Draw(100, 100, *metafile);
  std::string param;
  // Only 10 units remain up to the largest 32-bit integer, less than the picture's natural size,
  // so the far edge cannot be expressed. Each axis is tried alone, with the other at a harmless
  // 100.
  for (const auto& [x, y] : {std::pair{INT32_MAX - 10, 100}, std::pair{100, INT32_MAX - 10}}) {
    EXPECT_EQ(ErrorOf([&, x = x, y = y] { Pdf().Draw(x, y, *metafile); }, &param), 6);
    EXPECT_EQ(param, "Draw");
  }
  ExpectValidPdf(Save(Close(), "natural.pdf"));
}

TEST_F(VectorImageTest, AReplayedDocumentDrawsTheVectorImageAgain) {
  quib.CreateRecorder();
  Open();
  const std::unique_ptr<TMetafile> metafile =
      MetafileOf(Emf(Records(Rect(10, 10, 90, 90), SelectedFont(-20), TextAt(20, 40, u"Again"))));
  TQuibVectorImage& image = Pdf().CreateVectorImage();
  image.Assign(*metafile);
  image.Put(TRect{100, 100, 300, 300});
  const std::string original = Close();
  const auto code = quib.Recorder()->Code();
  // The code is copied into a vector of its own, which both the dump and the player use.
  const std::vector<std::byte> recorded(code.begin(), code.end());
  const std::string dump = DumpRecordedCode(recorded, CurrentFormatVersion);
  EXPECT_NE(dump.find("ImageSource False \"Pic1\""), std::string::npos) << dump;

  PdfQuib other;
  std::ostringstream out;
  other.SetOutStream(&out);
  TQuibDocument player(&quib);
  player.AssignCode(recorded);
  player.Play(other, 1, std::numeric_limits<std::int32_t>::max(), true, false, true, true);
  other.FreePlayer();
  const fs::path file = Save(out.str(), "replayed.pdf");
  ExpectValidPdf(file);
  // The replayed file must keep the text as text, and neither file may hold an image: the vector
  // image is replayed into drawing again and not turned into a picture of pixels.
  EXPECT_NE(RunTool("pdftotext " + Quoted(file) + " -").Output.find("Again"), std::string::npos);
  EXPECT_EQ(out.str().find("/Subtype/Image"), std::string::npos);
  EXPECT_EQ(original.find("/Subtype/Image"), std::string::npos);
}

}  // namespace
}  // namespace quib::testing
