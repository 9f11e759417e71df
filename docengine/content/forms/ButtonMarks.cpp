/*
 * Draws the marks of check boxes and radio buttons as PDF path operators and writes the two
 * appearances, on and off, of such a button. The first character of a caption selects a mark,
 * whose shape is kept in unit-square coordinates and scaled by TMarkBox into the centred square of
 * the widget. TButtonAppearances carries the two object numbers through the steps: Reserve has to
 * come first, since both WriteEntries, which refers to the forms, and Write, which emits them, use
 * those numbers.
 */
#include "docengine/content/forms/ButtonMarks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <utility>

#include "docengine/content/forms/Control.h"
#include "docengine/content/forms/FieldAppearance.h"
#include "docengine/core/document/Quib.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {
namespace {

struct TMarkCaption {
  char16_t Caption;
  TButtonMark Mark;
};

// The captions of the symbol-font glyphs readers draw for each mark.
constexpr std::array<TMarkCaption, 6> MarkCaptions = {{
    {u'4', TButtonMark::bmCheck},
    {u'8', TButtonMark::bmCross},
    {u'l', TButtonMark::bmCircle},
    {u'n', TButtonMark::bmSquare},
    {u'u', TButtonMark::bmDiamond},
    {u'H', TButtonMark::bmStar},
}};

// The marks in a square of side 1 whose origin is its bottom left corner.
// Strokes are this thick, with round ends and joins.
constexpr double StrokeWidth = 0.12;
// One open line through three points, stroked and not filled.
constexpr std::array<std::pair<double, double>, 3> CheckStroke = {{{0.22, 0.52}, {0.42, 0.30}, {0.80, 0.74}}};
// Read in pairs, each pair being one stroke, so the number of points must stay even.
constexpr std::array<std::pair<double, double>, 4> CrossStrokes = {{{0.26, 0.26}, {0.74, 0.74}, {0.26, 0.74}, {0.74, 0.26}}};
constexpr double DiscRadius = 0.25;
constexpr double SquareInset = 0.27;
constexpr std::array<std::pair<double, double>, 4> DiamondCorners = {{{0.5, 0.2}, {0.8, 0.5}, {0.5, 0.8}, {0.2, 0.5}}};
constexpr double StarOuterRadius = 0.32;
constexpr double StarInnerRadius = 0.13;
// Slightly below the middle because a five-pointed star reaches further up than down: its tip is
// at 0.48 + 0.32 = 0.80 and its lowest points at about 0.22, which is nearly centred.
constexpr double StarCentreY = 0.48;

// Points of the unit square placed in the box: the square of the smaller
// side, centred.
class TMarkBox {
 public:
  // A box of 30 by 20 gives a side of 20, a left offset of 5 and a bottom offset of 0.
  TMarkBox(double aWidth, double aHeight)
      : FSide(std::min(aWidth, aHeight)), FLeft((aWidth - FSide) / 2), FBottom((aHeight - FSide) / 2) {}

  // Ends with a space so that an operator can follow directly. In a 30 by 20 box the point (0.5,
  // 0.2) lands at 15, 4.
  void Point(std::string& aText, double aX, double aY) const {
    AppendPdfNumber(aText, FLeft + aX * FSide);
    aText += ' ';
    AppendPdfNumber(aText, FBottom + aY * FSide);
    aText += ' ';
  }
  void MoveTo(std::string& aText, double aX, double aY) const {
    Point(aText, aX, aY);
    aText += "m ";
  }
  void LineTo(std::string& aText, double aX, double aY) const {
    Point(aText, aX, aY);
    aText += "l ";
  }
  // Reads the first corner unconditionally, so N must be at least 1. The h operator closes the
  // outline, so the first corner is not repeated at the end.
  template <std::size_t N>
  void Polygon(std::string& aText, const std::array<std::pair<double, double>, N>& aCorners) const {
    MoveTo(aText, aCorners[0].first, aCorners[0].second);
    for (std::size_t i = 1; i < N; ++i) LineTo(aText, aCorners[i].first, aCorners[i].second);
    aText += "h f\n";
  }
  // The circle of centre (aX, aY) and radius aRadius of the unit square.
  void Ellipse(std::string& aText, double aX, double aY, double aRadius) const {
    AppendEllipsePath(aText, FLeft + aX * FSide, FBottom + aY * FSide, aRadius * FSide, aRadius * FSide);
  }
  double Side() const { return FSide; }

 private:
  // Must stay declared before FLeft and FBottom, whose initialisers read it.
  double FSide;
  double FLeft;
  double FBottom;
};

// Has to come before the path is begun, as PDF does not allow these settings between building a
// path and painting it. The width scales with the box: a side of 20 gives 2.4.
void AppendStrokeSettings(std::string& aText, const TMarkBox& aBox) {
  AppendPdfNumber(aText, StrokeWidth * aBox.Side());
  aText += " w 1 J 1 j\n";
}

void AppendDisc(std::string& aText, const TMarkBox& aBox) {
  aBox.Ellipse(aText, 0.5, 0.5, DiscRadius);
  aText += " f\n";
}

void AppendStar(std::string& aText, const TMarkBox& aBox) {
  constexpr int Points = 5;
  std::array<std::pair<double, double>, 2 * Points> corners{};
  for (int i = 0; i < 2 * Points; ++i) {
    const double radius = i % 2 == 0 ? StarOuterRadius : StarInnerRadius;
    // Starts straight up and turns 36 degrees a step, alternating outer and inner radius: corner 0
    // is at (0.5, 0.80), corner 1 at about (0.42, 0.59).
    const double angle = std::numbers::pi / 2 + i * std::numbers::pi / Points;
    corners[static_cast<std::size_t>(i)] = {0.5 + radius * std::cos(angle), StarCentreY + radius * std::sin(angle)};
  }
  aBox.Polygon(aText, corners);
}

}  // namespace

TButtonMark ButtonMarkOf(char16_t aCaption, TButtonMark aDefault) {
  for (const TMarkCaption& entry : MarkCaptions) {
    if (entry.Caption == aCaption) return entry.Mark;
  }
  return aDefault;
}

// Both colours arrive as finished operators and are written for any mark, because the check and
// cross are stroked while the other marks are filled.
std::string ButtonMarkContent(TButtonMark aMark, double aWidth, double aHeight, std::string_view aFillColor,
                              std::string_view aStrokeColor) {
  const TMarkBox box(aWidth, aHeight);
  std::string text;
  text += aFillColor;
  text += '\n';
  text += aStrokeColor;
  text += '\n';
  switch (aMark) {
    case TButtonMark::bmCheck:
      AppendStrokeSettings(text, box);
      box.MoveTo(text, CheckStroke[0].first, CheckStroke[0].second);
      for (std::size_t i = 1; i < CheckStroke.size(); ++i) box.LineTo(text, CheckStroke[i].first, CheckStroke[i].second);
      text += "S\n";
      break;
    case TButtonMark::bmCross:
      AppendStrokeSettings(text, box);
      // The two strokes are separate subpaths painted by the single S after the loop.
      for (std::size_t i = 0; i < CrossStrokes.size(); i += 2) {
        box.MoveTo(text, CrossStrokes[i].first, CrossStrokes[i].second);
        box.LineTo(text, CrossStrokes[i + 1].first, CrossStrokes[i + 1].second);
      }
      text += "S\n";
      break;
    case TButtonMark::bmCircle:
      AppendDisc(text, box);
      break;
    case TButtonMark::bmSquare: {
      constexpr double s = SquareInset;
      // The inset of 0.27 on each side leaves a square from 0.27 to 0.73.
      box.Polygon(text, std::array<std::pair<double, double>, 4>{{{s, s}, {1 - s, s}, {1 - s, 1 - s}, {s, 1 - s}}});
      break;
    }
    case TButtonMark::bmDiamond:
      box.Polygon(text, DiamondCorners);
      break;
    case TButtonMark::bmStar:
      AppendStar(text, box);
      break;
  }
  return text;
}

void TButtonAppearances::Reserve(TPdfCanvas& aPdf) {
  FOnObjNo = aPdf.NewObjNo();
  FOffObjNo = aPdf.NewObjNo();
}

// For the state Yes, switched on, this emits /AS/Yes and then an /AP entry naming the on form
// under /Yes and the other under /Off. aOnState goes directly after the slash, so it must already
// be spelled as a PDF name and match in both places.
void TButtonAppearances::WriteEntries(TPdfCanvas& aPdf, std::string_view aOnState, bool aOn) const {
  std::string state = "/AS/";
  state += aOn ? aOnState : "Off";
  aPdf.EmitLine(state);
  std::string appearances = "/AP<</N<</";
  appearances += aOnState;
  appearances += ' ' + ObjRef(FOnObjNo) + "/Off " + ObjRef(FOffObjNo) + ">>>>";
  aPdf.EmitLine(appearances);
}

void TButtonAppearances::Write(TPdfCanvas& aPdf, const TButtonLook& aLook) const {
  const TQuibControl& widget = aLook.Widget;
  const TWidgetSize size = WidgetSize(widget);
  const std::u16string_view caption = aLook.CaptionFormat;
  // Just the first character counts. An empty caption becomes a null character, which matches no
  // entry, so DefaultMark is used.
  const TButtonMark mark = ButtonMarkOf(caption.empty() ? u'\0' : caption.front(), aLook.DefaultMark);
  const TColorEx color = widget.RenderingManager().FontColorEx();
  // Both states show the frame; the chosen one adds the mark.
  const std::optional<TFieldBorder> border = FieldBorder(widget.Quib(), aLook.FrameStyle, true);
  const std::string frame = FieldFrameContent(aPdf, aLook.FrameStyle, border, size.Width, size.Height, aLook.Shape);
  const std::string marked = ButtonMarkContent(mark, size.Width, size.Height,
                                               aPdf.PdfColor(color, TPdfColorUse::cuFilling),
                                               aPdf.PdfColor(color, TPdfColorUse::cuStroking));
  // The frame comes first in the content, so the mark is painted over it.
  WriteWidgetForm(aPdf, FOnObjNo, widget, frame + marked);
  WriteWidgetForm(aPdf, FOffObjNo, widget, frame);
}

}  // namespace quib
