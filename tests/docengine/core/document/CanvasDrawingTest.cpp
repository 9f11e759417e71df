// The page canvas's shapes, lines, paths and drawing settings: their
// checks, their records, what they ask the output canvas to draw, and the
// replay of all of them.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "docengine/core/values/ColorNames.h"
#include "docengine/core/errors/QuibError.h"
#include "tests/docengine/core/document/DrawingTestSupport.h"

namespace quib::testing {
namespace {

// Drives the page canvas inside an opened document and compares two traces of each call: the bytes
// it adds to the recording and the calls that reach the output canvas. Reading the appended bytes
// also consumes them, so each expectation covers only what happened since the previous read, while
// the drawn calls pile up until they are forgotten. Refused calls are run through a catcher that
// hands back the error, whose number and parameters are then checked along with whether the
// document survived. The last tests feed whole recordings back through a player and look at the
// state and bytes that result.
TEST_F(DrawingTest, AShapeRecordsItsOrderedCornersAndAnEmptyOneRaises007) {
  StartRecordedDocument();
  ASSERT_TRUE(Canvas().IsBlank());
  Canvas().Ellipse(50, 60, 10, 20);
  // The record is one operation byte followed by 32-bit integers, lowest byte first. The corners
  // were given as 50, 60, 10, 20 and are stored as 0A, 14, 32, 3C, which is 10, 20, 50, 60: left
  // and right are swapped, and so are top and bottom.
  EXPECT_EQ(Appended(), Hex("0D 0A000000 14000000 32000000 3C000000"));
  EXPECT_EQ(Drawn(), std::vector<std::string>{"Ellipse 10 20 50 60"});
  EXPECT_FALSE(Canvas().IsBlank());

  Canvas().Arc(40, 30, 0, 10, 1, 2, 3, 4);
  // Only the bounding box is put in order: 40, 30, 0, 10 becomes 0, 10, 40, 30. The last four
  // values, 1 to 4, stay exactly as they were passed.
  EXPECT_EQ(Appended(), Hex("0B 00000000 0A000000 28000000 1E000000 01000000 02000000 03000000 04000000"));
  Canvas().RoundRect(100, 80, 0, 0, 5, 6);
  EXPECT_EQ(Appended(), Hex("17 00000000 00000000 64000000 50000000 05000000 06000000"));

  // Raised without abandoning the document, and neither recorded nor drawn.
  const std::vector<std::pair<std::string, std::function<void()>>> emptyShapes = {
      {"Ellipse", [&] { Canvas().Ellipse(10, 10, 10, 50); }},
      {"Arc", [&] { Canvas().Arc(0, 5, 10, 5, 0, 0, 0, 0); }},
      {"Chord", [&] { Canvas().Chord(3, 0, 3, 9, 0, 0, 0, 0); }},
      {"Pie", [&] { Canvas().Pie(0, 0, 0, 0, 0, 0, 0, 0); }},
      {"Rectangle", [&] { Canvas().Rectangle(7, 1, 9, 1); }},
      {"RoundRect", [&] { Canvas().RoundRect(TRect{7, 1, 7, 9}, 2, 2); }},
  };
  // Clears the three shapes drawn above, because the drawn calls accumulate and the list must be
  // empty after the loop.
  ForgetDrawn();
  // A shape counts as empty when either side is zero: the ellipse runs from x 10 to 10, the arc
  // from y 5 to 5. A single zero side is enough, even if the other is long, as with the ellipse's
  // height of 40.
  for (const auto& [name, draw] : emptyShapes) {
    const auto error = RaisedError(draw);
    ASSERT_TRUE(error) << name;
    EXPECT_EQ(error->ErrorNo(), 7) << name;
    EXPECT_TRUE(quib.Active()) << name;
  }
  EXPECT_EQ(Appended(), "");
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(DrawingTest, FilledAndFramedRectanglesAreRecordedAsGivenEvenEmpty) {
  StartRecordedDocument();
  // Unlike the shapes above, these two keep the corners in the order given. Here the left edge 50
  // lies beyond the right edge 10 and the height is 60 - 60 = 0, yet the call is recorded and
  // drawn with those numbers and raises nothing.
  Canvas().FillRect({50, 60, 10, 60});
  EXPECT_EQ(Appended(), Hex("0E 32000000 3C000000 0A000000 3C000000"));
  Canvas().FrameRect({5, 6, 1, 2});
  EXPECT_EQ(Appended(), Hex("0F 05000000 06000000 01000000 02000000"));
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"FillRect 50 60 10 60", "FrameRect 5 6 1 2"}));
}

TEST_F(DrawingTest, PointListsNeedTheirNumberOfPointsOrTheDocumentIsAbandoned) {
  const std::array<TPoint, 7> points = {{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}};
  const auto first = [&](std::size_t n) { return std::span<const TPoint>(points.data(), n); };
  struct Case {
    std::string name;
    std::function<void()> draw;
    bool refused;
  };
  // A Bezier list needs a start point plus three points for each curve, so 4 = 1 + 3 and 7 = 1 + 2
  // * 3 pass while 3 and 5 are refused. Polygon takes two points but not one. An empty PolylineTo
  // still puts the pen position in front, which makes a line of one point, and so it is refused
  // under the name Polyline.
  const std::vector<Case> cases = {
      {"PolyBezier", [&] { Canvas().PolyBezier(first(4)); }, false},
      {"PolyBezier", [&] { Canvas().PolyBezier(first(7)); }, false},
      {"PolyBezier", [&] { Canvas().PolyBezier(first(3)); }, true},
      {"PolyBezier", [&] { Canvas().PolyBezier(first(5)); }, true},
      {"Polygon", [&] { Canvas().Polygon(first(2)); }, false},
      {"Polygon", [&] { Canvas().Polygon(first(1)); }, true},
      {"Polyline", [&] { Canvas().Polyline(first(1)); }, true},
      {"Polyline", [&] { Canvas().PolylineTo({}); }, true},
  };
  for (const Case& c : cases) {
    // A refused case leaves the document aborted, so every case needs a newly opened one; the
    // accepted cases end theirs below.
    StartRecordedDocument();
    const auto error = RaisedError(c.draw);
    EXPECT_EQ(error.has_value(), c.refused) << c.name;
    if (error) {
      EXPECT_EQ(error->ErrorNo(), 6) << c.name;
      // The error names the drawing operation that counted the points, not necessarily the method
      // called: PolylineTo reports Polyline.
      EXPECT_EQ(error->Param1(), c.name);
      EXPECT_TRUE(quib.Aborted()) << c.name;
      EXPECT_FALSE(quib.Active()) << c.name;
    } else {
      // Only the first byte, the operation, is compared. The accepted cases are Bezier curves and
      // polygons alone, so two codes cover them.
      EXPECT_EQ(Appended().substr(0, 2), Hex(c.name == "PolyBezier" ? "13" : "14")) << c.name;
      quib.EndDoc();
    }
  }
}

TEST_F(DrawingTest, DrawingFromThePenRecordsTheWholeLineThenTheMove) {
  StartRecordedDocument();
  Canvas().SetPenPos({1, 2});
  EXPECT_EQ(Appended(), Hex("11 01000000 02000000"));
  Canvas().PolylineTo(std::array{TPoint{3, 4}, TPoint{5, 6}});
  // The line record starts with its count, 3, because the pen position 1, 2 is put in front of the
  // two points given. A separate move record, 11, then takes the pen to the last point 5, 6, so a
  // replay leaves the pen where the line ended.
  EXPECT_EQ(Appended(), Hex("15 03000000 01000000 02000000 03000000 04000000 05000000 06000000"
                            "11 05000000 06000000"));
  EXPECT_EQ(Canvas().PenPos(), (TPoint{5, 6}));
  // Setting one coordinate is a move that keeps the other: from 5, 6 the pen goes to 5, 9, and
  // that is where the next line starts.
  Canvas().SetPenY(9);
  Canvas().LineTo(7, 8);
  // The output canvas still sees where the pen comes from.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"MoveTo 0 0 1 2", "Polyline 1 2 3 4 5 6", "MoveTo 1 2 5 6",
                                               "MoveTo 5 6 5 9", "LineTo 5 9 7 8"}));
  EXPECT_EQ(Canvas().PenPos(), (TPoint{7, 8}));
}

TEST_F(DrawingTest, MovingThePenLeavesThePageBlankAndOnlyDrawingOrClosingAFigureMarksIt) {
  StartRecordedDocument();
  Canvas().MoveTo(10, 10);
  Canvas().BeginPath();
  EXPECT_TRUE(Canvas().IsBlank());
  // Nothing has been drawn inside this path, yet closing its figure is enough to mark the page.
  // The path is then ended before the new page, which starts blank again and lets the line be
  // tested on its own.
  Canvas().CloseFigure();
  EXPECT_FALSE(Canvas().IsBlank());
  Canvas().EndPath(TPathEndMode::peNone);
  quib.NewPage();
  EXPECT_TRUE(Canvas().IsBlank());
  Canvas().LineTo(20, 20);
  EXPECT_FALSE(Canvas().IsBlank());
}

TEST_F(DrawingTest, PathsOpenAndCloseOnceAndRefuseWhatCannotBeCollected) {
  StartRecordedDocument();
  Canvas().BeginPath();
  EXPECT_TRUE(Canvas().PathActive());
  EXPECT_EQ(Appended(), Hex("5E"));
  struct Case {
    std::function<void()> call;
    int code;
    std::string param;
  };
  // These calls cannot take part in an open path. Each raises 27 with its own name as the
  // parameter, and neither the path nor the document is given up: the rectangle below still joins
  // the same path.
  const std::vector<Case> insidePath = {
      {[&] { Canvas().BeginPath(); }, 27, "BeginPath"},
      {[&] { Canvas().FillRect({0, 0, 5, 5}); }, 27, "FillRect"},
      {[&] { Canvas().FrameRect({0, 0, 5, 5}); }, 27, "FrameRect"},
      {[&] { Canvas().ResetClippingPath(); }, 27, "ResetClippingPath"},
  };
  for (const Case& c : insidePath) {
    const auto error = RaisedError(c.call);
    ASSERT_TRUE(error) << c.param;
    EXPECT_EQ(error->ErrorNo(), c.code);
    EXPECT_EQ(error->Param1(), c.param);
  }
  Canvas().Rectangle(0, 0, 5, 5);
  Canvas().CloseFigure();
  Canvas().EndPath(TPathEndMode::peClip);
  // The refused calls left no bytes between the opening 5E, read earlier, and this rectangle.
  // After the four coordinates come 5F for the closed figure and 60 for the end of the path, whose
  // single argument byte 01 is the mode peClip.
  EXPECT_EQ(Appended(), Hex("16 00000000 00000000 05000000 05000000 5F 60 01"));
  EXPECT_FALSE(Canvas().PathActive());
  // The output canvas sees the path open as it begins and closed as it ends.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"BeginPath", "Rectangle 0 0 5 5", "CloseFigure", "EndPath 1"}));

  // With no path open both calls raise 60. CloseFigure names itself in the parameter, whereas
  // EndPath leaves it empty. ResetClippingPath is the reverse case: refused inside a path above,
  // accepted once the path has ended.
  const std::vector<Case> outsidePath = {
      {[&] { Canvas().CloseFigure(); }, 60, "CloseFigure"},
      {[&] { Canvas().EndPath(TPathEndMode::pePaint); }, 60, ""},
  };
  for (const Case& c : outsidePath) {
    const auto error = RaisedError(c.call);
    ASSERT_TRUE(error) << c.param;
    EXPECT_EQ(error->ErrorNo(), c.code);
    EXPECT_EQ(error->Param1(), c.param);
  }
  EXPECT_TRUE(quib.Active());
  Canvas().ResetClippingPath();
  EXPECT_EQ(Appended(), Hex("61"));
}

TEST_F(DrawingTest, TheClippingPathCannotBeResetOnALayer) {
  StartRecordedDocument();
  // Only its presence counts here; the layer itself is never touched.
  int layer = 0;
  Canvas().SetActiveLayer(reinterpret_cast<TQuibLayer*>(&layer));
  const auto error = RaisedError([&] { Canvas().ResetClippingPath(); });
  // Cleared before the assertions, since a failing ASSERT leaves the test at once and the canvas
  // would keep a pointer to a local variable.
  Canvas().SetActiveLayer(nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 25);
  EXPECT_EQ(error->Param1(), "ResetClippingPath");
  // The refusal comes before recording, so no reset reaches a replay.
  EXPECT_EQ(Appended(), "");
}

TEST_F(DrawingTest, AnOpenPathAndThePathSettingsEndWithTheirDocument) {
  // A path needs no document to begin; it must not reach into the next one.
  Canvas().BeginPath();
  // Opening the document drops the stale path without a message: the single warning counted
  // further down belongs to the path left open at EndDoc.
  quib.BeginDoc();
  EXPECT_FALSE(Canvas().PathActive());

  Canvas().SetArcDirection(TArcDirection::diClockWise);
  Canvas().SetPathFillMode(TPathFillMode::pfAlternate);
  Canvas().BeginPath();
  quib.EndDoc();
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].Text,
            ComposeErrorMessage(WarningKind, QuibMessageText(TQuibMessage::PathStarted), "EndDoc"));
  // The settings made in the first document were the opposite of these expectations, so the values
  // seen now come from the opening or closing of a document and not from leftovers.
  quib.BeginDoc();
  EXPECT_FALSE(Canvas().PathActive());
  EXPECT_EQ(Canvas().ArcDirection(), TArcDirection::diCounterClockWise);
  EXPECT_EQ(Canvas().PathFillMode(), TPathFillMode::pfWinding);
  Canvas().BeginPath();  // a path can be opened again
  Canvas().EndPath(TPathEndMode::pePaint);
  quib.EndDoc();
}

// Every drawing call with the checks it makes, in their order: A (nothing
// after an abort), D ("016" without an open document), then its arguments.
// A call given arguments it refuses shows which check comes first.
TEST_F(DrawingTest, EachDrawingCallChecksTheAbortAndTheDocumentInItsOwnOrder) {
  // Tells the two orders apart after an abort. A call that looks at the abort first returns
  // without a sound; one that looks at the document first finds none open and raises 016.
  enum class After { Quiet, Raises016 };
  struct Case {
    std::string name;
    std::function<void(TQuibCanvas&)> call;
    After afterAbort;
  };
  const std::array<TPoint, 7> points = {{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}};
  const auto first = [&](std::size_t n) { return std::span<const TPoint>(points.data(), n); };
  const std::vector<Case> cases = {
      // A, D, R
      {"Arc", [](TQuibCanvas& c) { c.Arc(0, 0, 10, 10, 1, 2, 3, 4); }, After::Quiet},
      {"Arc, empty", [](TQuibCanvas& c) { c.Arc(0, 5, 10, 5, 0, 0, 0, 0); }, After::Quiet},
      {"Chord", [](TQuibCanvas& c) { c.Chord(0, 0, 10, 10, 1, 2, 3, 4); }, After::Quiet},
      {"Pie", [](TQuibCanvas& c) { c.Pie(0, 0, 10, 10, 1, 2, 3, 4); }, After::Quiet},
      {"Ellipse", [](TQuibCanvas& c) { c.Ellipse(0, 0, 10, 10); }, After::Quiet},
      {"Ellipse of a rectangle", [](TQuibCanvas& c) { c.Ellipse(TRect{0, 0, 10, 10}); }, After::Quiet},
      {"Ellipse, empty", [](TQuibCanvas& c) { c.Ellipse(10, 10, 10, 50); }, After::Quiet},
      // D, R
      {"Rectangle", [](TQuibCanvas& c) { c.Rectangle(TRect{0, 0, 10, 10}); }, After::Raises016},
      {"Rectangle of corners", [](TQuibCanvas& c) { c.Rectangle(0, 0, 10, 10); }, After::Raises016},
      {"Rectangle, empty", [](TQuibCanvas& c) { c.Rectangle(7, 1, 9, 1); }, After::Raises016},
      {"RoundRect", [](TQuibCanvas& c) { c.RoundRect(TRect{0, 0, 10, 10}, 2, 2); }, After::Raises016},
      {"RoundRect of corners", [](TQuibCanvas& c) { c.RoundRect(0, 0, 10, 10, 2, 2); }, After::Raises016},
      {"RoundRect, empty", [](TQuibCanvas& c) { c.RoundRect(TRect{7, 1, 7, 9}, 2, 2); }, After::Raises016},
      // D, P
      {"FillRect", [](TQuibCanvas& c) { c.FillRect({0, 0, 10, 10}); }, After::Raises016},
      // A, D, P
      {"FrameRect", [](TQuibCanvas& c) { c.FrameRect({0, 0, 10, 10}); }, After::Quiet},
      // D
      {"MoveTo", [](TQuibCanvas& c) { c.MoveTo(1, 1); }, After::Raises016},
      {"PenPos", [](TQuibCanvas& c) { c.SetPenPos({1, 1}); }, After::Raises016},
      {"PenX", [](TQuibCanvas& c) { c.SetPenX(1); }, After::Raises016},
      {"LineTo", [](TQuibCanvas& c) { c.LineTo(2, 2); }, After::Raises016},
      // A, D, then the number of points
      {"PolyBezier", [&](TQuibCanvas& c) { c.PolyBezier(first(4)); }, After::Quiet},
      {"PolyBezier, 3 points", [&](TQuibCanvas& c) { c.PolyBezier(first(3)); }, After::Quiet},
      {"Polyline", [&](TQuibCanvas& c) { c.Polyline(first(2)); }, After::Quiet},
      {"Polyline, 1 point", [&](TQuibCanvas& c) { c.Polyline(first(1)); }, After::Quiet},
      // D, then the number of points
      {"Polygon", [&](TQuibCanvas& c) { c.Polygon(first(3)); }, After::Raises016},
      {"Polygon, 1 point", [&](TQuibCanvas& c) { c.Polygon(first(1)); }, After::Raises016},
      // The curve or line passes quietly, the move to its end does not.
      {"PolyBezierTo", [&](TQuibCanvas& c) { c.PolyBezierTo(first(3)); }, After::Raises016},
      {"PolylineTo", [&](TQuibCanvas& c) { c.PolylineTo(first(2)); }, After::Raises016},
      // D before A: the text has nowhere to go.
      {"TextOut", [](TQuibCanvas& c) { c.TextOut(0, 0, u"A"); }, After::Raises016},
      {"PdfTextOut", [](TQuibCanvas& c) { c.PdfTextOut(0, 0, u"A"); }, After::Raises016},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Never opened: the document test raises, whatever the call.
    DrawingQuib unopened;
    // The recorder exists even though no document does, so that the check on its size can show
    // that the refused call wrote nothing.
    unopened.CreateRecorder();
    const auto error = RaisedError([&] { c.call(unopened.Drawing()); });
    ASSERT_TRUE(error);
    // The component was never aborted, so an abort test lets the call through and the document
    // test decides. Cases with bad arguments matter most here: an empty arc would raise 7, and
    // three Bezier points 6, if the arguments were looked at before the document.
    EXPECT_EQ(error->ErrorNo(), 16);
    EXPECT_EQ(unopened.Recorder()->CodeSize(), 0u);
    EXPECT_TRUE(unopened.Drawing().drawn.empty());

    StartRecordedDocument();
    quib.Abort();
    // Throws away the bytes recorded up to here, so that the later check sees only what the call
    // itself adds.
    Appended();
    const auto afterAbort = RaisedError([&] { c.call(Canvas()); });
    // Quiet also holds for the cases with refused arguments, which shows that the abort test
    // precedes the argument test. Either way nothing is recorded or drawn.
    if (c.afterAbort == After::Quiet) {
      EXPECT_FALSE(afterAbort) << afterAbort->what();
    } else {
      ASSERT_TRUE(afterAbort);
      EXPECT_EQ(afterAbort->ErrorNo(), 16);
    }
    EXPECT_EQ(Appended(), "");
    EXPECT_TRUE(Drawn().empty());
    EXPECT_FALSE(quib.Active());
  }
}

// The measures answer 1 after an abort, and refuse to measure without a
// document, except an empty text, which is 0 before any test.
TEST_F(DrawingTest, MeasuresAfterAnAbortAnswerOne) {
  struct Case {
    std::string name;
    std::function<int(TQuibCanvas&)> measure;
    int afterAbort;
  };
  // The extent is folded into one number, width times ten plus height, so 11 means that both are
  // 1. The empty text also answers 1 here, because the abort is looked at before the text is found
  // empty.
  const std::vector<Case> cases = {
      {"TextWidth", [](TQuibCanvas& c) { return c.TextWidth(u"A"); }, 1},
      {"TextWidth for PDF", [](TQuibCanvas& c) { return c.TextWidth(u"A", TOutputChannel::chPDF); }, 1},
      {"TextWidth, empty", [](TQuibCanvas& c) { return c.TextWidth(u""); }, 1},
      {"TextHeight", [](TQuibCanvas& c) { return c.TextHeight(u"A"); }, 1},
      {"TextExtent", [](TQuibCanvas& c) { return c.TextExtent(u"A").cx * 10 + c.TextExtent(u"A").cy; }, 11},
      {"MeasureTextWidth", [](TQuibCanvas& c) { return c.MeasureTextWidth(u"A"); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingQuib unopened;
    // The only measure that needs no document: empty text has width 0 in a component that was
    // never opened, where the others raise 016.
    if (c.name == "TextWidth, empty") {
      EXPECT_EQ(c.measure(unopened.Drawing()), 0);
    } else {
      const auto error = RaisedError([&] { c.measure(unopened.Drawing()); });
      ASSERT_TRUE(error);
      EXPECT_EQ(error->ErrorNo(), 16);
    }
    StartRecordedDocument();
    quib.Abort();
    EXPECT_EQ(c.measure(Canvas()), c.afterAbort);
  }
}

TEST_F(DrawingTest, DrawingWithOutputOffIsRecordedButNotDrawn) {
  // Output has to be switched off before the document opens; the attempt to switch it during the
  // document, at the end of this test, raises 64 and abandons it.
  Canvas().SetEnableOutput(false);
  StartRecordedDocument();
  Canvas().Rectangle(0, 0, 10, 10);
  Canvas().MoveTo(3, 4);
  EXPECT_EQ(Appended(), Hex("16 00000000 00000000 0A000000 0A000000 11 03000000 04000000"));
  EXPECT_TRUE(Drawn().empty());
  // The page mark and the pen follow the calls even though the output canvas sees none of them, so
  // code that reads them behaves alike with output on or off.
  EXPECT_FALSE(Canvas().IsBlank());
  EXPECT_EQ(Canvas().PenPos(), (TPoint{3, 4}));

  const auto error = RaisedError([&] { Canvas().SetEnableOutput(true); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 64);
  EXPECT_EQ(error->Param1(), "EnableOutput");
  EXPECT_TRUE(quib.Aborted());
}

TEST_F(DrawingTest, SettingsAreRecordedEveryTimeAndMetafileResolutionsStayIn16Bits) {
  StartRecordedDocument();
  Canvas().SetArcDirection(TArcDirection::diClockWise);
  Canvas().SetArcDirection(TArcDirection::diClockWise);
  Canvas().SetPathFillMode(TPathFillMode::pfAlternate);
  Canvas().SetMetafileRes(65535);
  Canvas().SetStoreRepeatedImages(true);
  Canvas().SetSmartHorzAlignment(TAlignment::taRightJustify);
  Canvas().SetSmartVertAlignment(TVertAlignment::vaBottom);
  // The arc direction was set twice to the same value and appears twice, as 5C 01 5C 01: settings
  // are not compared with the current value before recording. The resolution 65535 is the largest
  // accepted and fills a 32-bit field as FFFF0000; the other settings take one byte each.
  EXPECT_EQ(Appended(), Hex("5C 01 5C 01 5D 01 1F FFFF0000 20 01 21 01 22 01"));
  EXPECT_EQ(Canvas().MetafileRes(), 65535);

  // The values just outside 0 to 65535. A refusal keeps the earlier resolution, adds no record and
  // leaves the document open, so a caller can catch the error and carry on.
  for (const std::int32_t refused : {65536, -1}) {
    const auto error = RaisedError([&] { Canvas().SetMetafileRes(refused); });
    ASSERT_TRUE(error) << refused;
    EXPECT_EQ(error->ErrorNo(), 42);
    EXPECT_EQ(error->Param1(), "MetafileRes");
  }
  EXPECT_EQ(Canvas().MetafileRes(), 65535);
  EXPECT_EQ(Appended(), "");
  EXPECT_TRUE(quib.Active());
}

TEST_F(DrawingTest, AnExtendedColourGoesToTheStyleValueOfTheObjectGiven) {
  StartRecordedDocument();
  // The object's address selects the target: passing the canvas's brush changes the brush colour
  // and writes the brush record 37, whose bytes FF 00 80 00 hold red 255, green 0 and blue 128.
  Canvas().SetColorEx(&Canvas().Brush(), TColorSystem::coRGB, 255, 0, 128);
  EXPECT_EQ(Canvas().BrushColorEx(), RGBToColor(255, 0, 128));
  EXPECT_EQ(Appended(), Hex("37 FF008000"));
  Canvas().SetColorEx(&Canvas().Pen(), TColorSystem::coCMYK, 10, 20, 30, 40);
  EXPECT_EQ(Canvas().PenColorEx(), EncodeColorEx(TColorSpace::csCMYK, 10, 20, 30, 40));
  // A platform colour with its system colours resolved.
  Canvas().SetColorEx(&Canvas().Font(), TColorSystem::coColor, static_cast<std::int32_t>(SystemColorFlag | 5));
  EXPECT_EQ(Canvas().FontColorEx(), ColorToRGB(SystemColorFlag | 5));

  auto error = RaisedError([&] { Canvas().SetColorEx(nullptr, TColorSystem::coRGB, 0, 0, 0); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 41);
  EXPECT_EQ(error->Param1(), "object");
  EXPECT_EQ(error->Param2(), "SetColorEx");
  // One above the largest RGB component, 255. The component range has an error of its own, 35,
  // apart from the 41 for a missing object.
  error = RaisedError([&] { Canvas().SetColorEx(&Canvas().Brush(), TColorSystem::coRGB, 256, 0, 0); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 35);
}

// Every drawing call in one document of two pages; its replay draws the
// same and records the same bytes.
TEST_F(DrawingTest, EveryDrawingCallReplaysAsItWasRecorded) {
  StartRecordedDocument();
  TQuibCanvas& c = Canvas();
  const std::array<TPoint, 4> bezier = {{{0, 0}, {10, 20}, {30, 20}, {40, 0}}};
  const std::array<TPoint, 3> triangle = {{{0, 0}, {50, 0}, {25, 40}}};
  c.SetArcDirection(TArcDirection::diClockWise);
  c.SetPathFillMode(TPathFillMode::pfAlternate);
  c.SetMetafileRes(300);
  c.SetStoreRepeatedImages(true);
  c.SetSmartHorzAlignment(TAlignment::taLeftJustify);
  c.SetSmartVertAlignment(TVertAlignment::vaTop);
  // The corners are deliberately given in reverse, here and in the rectangle below, so the replay
  // also covers shapes whose record differs from the arguments of the call.
  c.Arc(100, 100, 0, 0, 100, 50, 50, 0);
  c.Chord(0, 0, 100, 100, 100, 50, 50, 0);
  c.Pie(0, 0, 100, 100, 100, 50, 50, 0);
  c.Ellipse(TRect{10, 10, 20, 30});
  c.Rectangle(TRect{30, 40, 10, 20});
  c.RoundRect(TRect{0, 0, 60, 40}, 8, 6);
  c.FillRect({1, 2, 3, 4});
  c.FrameRect({5, 6, 7, 8});
  c.MoveTo(10, 10);
  c.LineTo(20, 10);
  quib.NewPage();
  // Set on the page they apply to: a page's recorded style keeps colours
  // as RGB values.
  c.SetColorEx(&c.Pen(), TColorSystem::coHSL, 50, 100, 50);
  c.SetColorEx(&c.Brush(), TColorSystem::coGrayScale, 80);
  c.PolyBezier(bezier);
  c.Polygon(triangle);
  c.Polyline(triangle);
  // The pen position serves as the start point, so three points, skipping the first of the array,
  // make the four that one curve needs. The line after it likewise gets its first point from the
  // pen, which this call leaves at 40, 0.
  c.PolyBezierTo(std::span<const TPoint>(bezier.data() + 1, 3));
  c.PolylineTo(std::span<const TPoint>(triangle.data(), 2));
  c.SetPenX(70);
  c.BeginPath();
  c.Ellipse(0, 0, 30, 30);
  c.CloseFigure();
  c.EndPath(TPathEndMode::peClipIntersect);
  // Has to follow EndPath, since the reset is refused while a path is open.
  c.ResetClippingPath();
  c.TextOut(100, 200, u"D\u00e9j\u00e0");
  c.TextOut(100, 250, TQuibRenderingObject::NoFile(u"value"));

  DrawingQuib& other = ReplayIntoAnotherComponent();
  TQuibCanvas& o = other.Canvas();
  EXPECT_EQ(o.MetafileRes(), 300);
  EXPECT_TRUE(o.StoreRepeatedImages());
  EXPECT_EQ(o.SmartHorzAlignment(), TAlignment::taLeftJustify);
  EXPECT_EQ(o.SmartVertAlignment(), TVertAlignment::vaTop);
  EXPECT_EQ(o.PenColorEx(), c.PenColorEx());
  EXPECT_EQ(o.BrushColorEx(), c.BrushColorEx());
  EXPECT_EQ(o.PenPos(), c.PenPos());
}

// Streams from older engines hold the colour as one record, which the
// canvas replays as the colour of its brush, pen or font.
TEST_F(DrawingTest, AnOlderExtendedColourRecordSetsTheCanvasColour) {
  // Writes a minimal stream by hand, with a document start, one colour record and a document end,
  // then plays it into the fixture's component and returns the error, if there was one. The raw
  // bytes for target and system let the test use values the typed interface would not offer.
  const auto play = [&](std::uint8_t target, std::uint8_t system) {
    TQuibDocument stream(&quib);
    stream.WriteRecord<TQuibOpCode::DocumentStart>(u"", u"", u"", u"", u"", std::uint8_t{0}, std::uint8_t{0},
                                                   std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0},
                                                   std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}, false, false,
                                                   false, false, false, false, std::int32_t{0});
    stream.WriteRecord<TQuibOpCode::SetColorEx>(target, system, std::int32_t{0}, std::int32_t{255}, std::int32_t{0},
                                                std::int32_t{0});
    stream.WriteRecord<TQuibOpCode::DocumentEnd>();
    // A new recorder for each run, so the code read afterwards belongs to the latest replay.
    quib.CreateRecorder();
    const auto error =
        RaisedError([&] { stream.Play(quib, 1, ToTheLastPage, true, false, true, /*DoEndDoc=*/true); });
    quib.FreePlayer();
    // A replay that stops at a bad record can leave its document open, and the next run has to
    // start without one.
    if (quib.Active()) quib.Abort();
    return error;
  };
  // Target 2 is the pen, as the next check shows; the components 0, 255, 0 written above give pure
  // green.
  EXPECT_FALSE(play(2, static_cast<std::uint8_t>(TColorSystem::coRGB)));
  EXPECT_EQ(Canvas().PenColorEx(), RGBToColor(0, 255, 0));
  // The colour is recorded as the pen's own value.
  const auto code = quib.Recorder()->Code();
  // The replay writes the pen's record, 39, with the colour bytes 00 FF 00 00. Playing an old
  // stream thus yields a recording in the newer form.
  EXPECT_NE(Hex(code).find(Hex("39 00FF0000")), std::string::npos);

  // Target and system are checked separately: 4 matches no target and raises error 0 naming the
  // record, while target 1 with the unknown system 5 raises 108.
  const auto wrongTarget = play(4, 1);
  ASSERT_TRUE(wrongTarget);
  EXPECT_EQ(wrongTarget->ErrorNo(), 0);
  EXPECT_EQ(wrongTarget->Param1(), "TQuibDocument.Play|SetColorEx");
  const auto wrongSystem = play(1, 5);
  ASSERT_TRUE(wrongSystem);
  EXPECT_EQ(wrongSystem->ErrorNo(), 108);
}

TEST_F(DrawingTest, AReplayRefusesAMetafileResolutionBeyond16Bits) {
  for (const std::int32_t value : {65536, -1}) {
    TQuibDocument stream(&quib);
    stream.WriteRecord<TQuibOpCode::DocumentStart>(u"", u"", u"", u"", u"", std::uint8_t{0}, std::uint8_t{0},
                                                   std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0},
                                                   std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}, false, false,
                                                   false, false, false, false, std::int32_t{0});
    // No document end follows, because the replay is expected to stop at this record.
    stream.WriteRecord<TQuibOpCode::MetafileRes>(value);
    const auto error = RaisedError([&] { stream.Play(quib, 1, ToTheLastPage, true, false, true, true); });
    quib.FreePlayer();
    if (quib.Active()) quib.Abort();
    ASSERT_TRUE(error) << value;
    // The replay reports a bad value in the stream as 108, whereas the setter called directly
    // raises 42 for the same numbers.
    EXPECT_EQ(error->ErrorNo(), 108) << value;
    // The resolution still reads 600, so the refused number was not stored before the check.
    EXPECT_EQ(Canvas().MetafileRes(), 600);
  }
}

}  // namespace
}  // namespace quib::testing
