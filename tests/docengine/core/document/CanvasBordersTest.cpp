// The background and the border a content object has the canvas paint for
// it: the shapes of each border style with the pen and brush they are
// drawn with, nothing recorded, and the canvas's own pen and brush kept.

#include <string>
#include <vector>

#include "docengine/core/styles/RenderingManager.h"
#include "tests/docengine/core/document/DrawingTestSupport.h"

namespace quib::testing {
namespace {

class CanvasBordersTest : public DrawingTest {
 protected:
  CanvasBordersTest() {
    style.SetBorderColor(RGBToColor(0, 0, 128));
    Canvas().withStyle = true;
  }
  // What was drawn since the last call, without the moves that start lines
  // (each line shows where it starts).
  std::vector<std::string> Shapes() {
    std::vector<std::string> shapes;
    for (const std::string& line : Drawn()) {
      if (line.rfind("MoveTo", 0) != 0) shapes.push_back(line);
    }
    ForgetDrawn();
    return shapes;
  }

  TRenderingManager style{quib.StyleContext()};
  const TRect rect{100, 200, 300, 260};
};

// The frame pen of a border 3 wide in navy, and the clear brush.
const std::string Frame = " pen Solid 3 800000 brush Clear FFFFFF";

TEST_F(CanvasBordersTest, EachBorderStyleDrawsItsShapesInTheBorderPen) {
  using enum TQuibBorderStyle;
  // The environment's defaults: radius 4 mm, shadow 1.5 mm, bevel 2 mm,
  // dark colour 192 grey, clear colour 240 grey; the unit is the tenth.
  const std::string darkBevel = " pen Clear 3 800000 brush Solid C0C0C0";
  const std::string clearBevel = " pen Clear 3 800000 brush Solid F0F0F0";
  const std::string rightQuad = "Polygon 300 200 300 260 280 240 280 220";
  const std::string bottomQuad = "Polygon 100 260 300 260 280 240 120 240";
  const std::string leftQuad = "Polygon 100 200 100 260 120 240 120 220";
  const std::string topQuad = "Polygon 100 200 300 200 280 220 120 220";
  const std::string rectangle = "Rectangle 100 200 300 260" + Frame;
  const std::vector<std::pair<TQuibBorderStyle, std::vector<std::string>>> cases = {
      {brNone, {}},
      {brLeft, {"LineTo 100 200 100 260" + Frame}},
      {brTop, {"LineTo 100 200 300 200" + Frame}},
      {brRight, {"LineTo 300 200 300 260" + Frame}},
      {brBottom, {"LineTo 300 260 100 260" + Frame}},
      {brLeftRight, {"LineTo 100 200 100 260" + Frame, "LineTo 300 200 300 260" + Frame}},
      {brTopBottom, {"LineTo 100 200 300 200" + Frame, "LineTo 300 260 100 260" + Frame}},
      {brRect, {rectangle}},
      {brRoundRect, {"RoundRect 100 200 300 260 40 40" + Frame}},
      {brShadow,
       {"FillRect 300 215 315 275 pen Solid 3 800000 brush Solid C0C0C0",
        "FillRect 115 260 300 275 pen Solid 3 800000 brush Solid C0C0C0", rectangle}},
      {brDashed, {"Rectangle 100 200 300 260 pen Dash 3 800000 brush Clear FFFFFF"}},
      {brBeveled,
       {rightQuad + darkBevel, bottomQuad + darkBevel, leftQuad + clearBevel, topQuad + clearBevel, rectangle}},
      {brInset,
       {rightQuad + clearBevel, bottomQuad + clearBevel, leftQuad + darkBevel, topQuad + darkBevel, rectangle}},
  };
  StartRecordedDocument();
  Canvas().SetPenColor(RGBToColor(255, 0, 0));
  Canvas().SetBrushColor(RGBToColor(0, 255, 0));
  Appended();
  const std::u16string canvasStyle = Canvas().RenderingManager().StyleDef();
  style.SetBorderWidth(3);
  for (const auto& [border, shapes] : cases) {
    style.SetBorderStyle(border);
    Canvas().PaintBorder(rect, style);
    EXPECT_EQ(Shapes(), shapes) << BorderStyleNames[static_cast<std::size_t>(border)];
    EXPECT_EQ(Canvas().RenderingManager().StyleDef(), canvasStyle);
    // What the canvas builds from its values is its own pen and brush again,
    // not the border's.
    EXPECT_EQ(Canvas().RenderingManager().Pen().Color(), RGBToColor(255, 0, 0));
    EXPECT_EQ(Canvas().RenderingManager().Pen().Width(), 1);
    EXPECT_EQ(Canvas().RenderingManager().Brush().Color(), RGBToColor(0, 255, 0));
    EXPECT_EQ(Canvas().RenderingManager().Brush().Style(), TBrushStyle::bsSolid);
  }
  EXPECT_EQ(Appended(), "");
  EXPECT_EQ(Canvas().StyleHistoryDepth(), 0u);
  // The canvas's values stay its own, not copies of its defaults.
  EXPECT_FALSE(Canvas().RenderingManager().GetParamAssigned(TStyleParam::stPenWidth));
  EXPECT_FALSE(Canvas().RenderingManager().GetParamAssigned(TStyleParam::stPenStyle));
}

TEST_F(CanvasBordersTest, BordersWithoutWidthAndAroundEmptyRectangles) {
  using enum TQuibBorderStyle;
  StartRecordedDocument();
  style.SetBorderWidth(0);
  // Without width only shadows and bevels show, and no frame.
  style.SetBorderStyle(brRect);
  Canvas().PaintBorder(rect, style);
  EXPECT_TRUE(Shapes().empty());
  style.SetBorderStyle(brShadow);
  Canvas().PaintBorder(rect, style);
  EXPECT_EQ(Shapes(), (std::vector<std::string>{"FillRect 300 215 315 275 pen Solid 0 800000 brush Solid C0C0C0",
                                                "FillRect 115 260 300 275 pen Solid 0 800000 brush Solid C0C0C0"}));
  style.SetBorderStyle(brInset);
  Canvas().PaintBorder(rect, style);
  EXPECT_EQ(Shapes().size(), 4u);

  // A closed border around a rectangle without width is its left side,
  // without height its top side.
  style.SetBorderWidth(3);
  style.SetBorderStyle(brRoundRect);
  Canvas().PaintBorder({100, 200, 100, 260}, style);
  EXPECT_EQ(Shapes(), std::vector<std::string>{"LineTo 100 200 100 260" + Frame});
  style.SetBorderStyle(brShadow);
  Canvas().PaintBorder({100, 200, 300, 200}, style);
  EXPECT_EQ(Shapes(), std::vector<std::string>{"LineTo 100 200 300 200" + Frame});
  EXPECT_EQ(Appended(), "");
}

TEST_F(CanvasBordersTest, TheBackgroundFillsTheInsideInTheObjectsBrush) {
  using enum TQuibBorderStyle;
  StartRecordedDocument();
  style.SetBrushColor(RGBToColor(255, 255, 0));
  style.SetBorderStyle(brRect);
  Canvas().PaintBackground(rect, style);
  EXPECT_EQ(Shapes(), std::vector<std::string>{"FillRect 100 200 300 260 pen Solid 1 000000 brush Solid 00FFFF"});
  style.SetBorderStyle(brRoundRect);
  Canvas().PaintBackground(rect, style);
  EXPECT_EQ(Shapes(),
            std::vector<std::string>{"RoundRect 100 200 300 260 40 40 pen Solid 1 000000 brush Solid 00FFFF"});

  // An empty rectangle has no inside, whatever its border's shape.
  for (const TQuibBorderStyle border : {brRect, brRoundRect, brShadow}) {
    style.SetBorderStyle(border);
    Canvas().PaintBackground({100, 200, 100, 260}, style);
    Canvas().PaintBackground({100, 200, 300, 200}, style);
  }
  // Nor is there a background of a clear brush.
  style.SetBrushStyle(TBrushStyle::bsClear);
  Canvas().PaintBackground(rect, style);
  EXPECT_TRUE(Shapes().empty());

  EXPECT_EQ(Appended(), "");
  EXPECT_EQ(Canvas().StyleHistoryDepth(), 0u);
  EXPECT_EQ(Canvas().RecordingStates().Depth(), 1u);
  EXPECT_FALSE(Canvas().IsBlank());
}

}  // namespace
}  // namespace quib::testing
