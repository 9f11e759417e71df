#include "reports/ConstructionLabels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "app/ResultTexts.h"

namespace dz {
namespace {

using enum TReportEdit;

// Leaders end on the top of the construction, at a given x.
constexpr double kLeaderEndB = 0.05;
constexpr double kNoLeader = -1.0;

// Leaders are three pixels wide on a printer of ordinary resolution; on a
// finer one they keep at least the width of a rule, so they stay visible.
constexpr int kLeaderPenWidth = 3;
int LeaderPen(const TReportGeometry& g) { return std::max(kLeaderPenWidth, g.PenB); }

// The line from the left of a label's first line to the part it names.
void Leader(TLayoutBuilder& out, const TReportGeometry& g, TReportPoint label, double targetA) {
  const int y = label.Y + g.N(1.5);
  out.Polyline({{label.X - g.N(1), y}, {label.X - g.N(6), y}, {g.X(targetA), g.Y(kLeaderEndB)}}, LeaderPen(g));
}

QString EditLabel(const TReportInputs& in, TReportEdit edit, const char* unit) {
  return in.Edit(edit) + QString::fromLatin1(unit);
}

// ---- layers and cloth

enum class TLayerCase : std::uint8_t {
  TwoLayers,
  TwoLayersBareFacing,  // two layers, no cloth on a facing
  TwoLayersClothFacing,
  OneLayer,
  OneLayerBareFacing,
  OneLayerClothFacing,
  PlainWithCloth,  // the plain page with the cloth option ticked
};

struct TLayerLabel {
  TLayerCase Case;
  TReportEdit Edit;
  const char* Unit;
  double A;
  double B;
  double LeaderTo;       // a, or kNoLeader
  bool ATakenFromTarget;  // the printed and the PDF page place it differently
};

constexpr std::array<TLayerLabel, 12> kLayerLabels{{
    {TLayerCase::TwoLayers, EdInnerThickness, " mm", 0.0, 0.93, kNoLeader, true},
    {TLayerCase::TwoLayers, TxtThickness, " mm", 0.32, 0.93, kNoLeader, false},
    {TLayerCase::TwoLayersBareFacing, EdInnerR1, " Rayls/m", 0.37, -0.13, 0.2, false},
    {TLayerCase::TwoLayersBareFacing, TxtR1, " Rayls/m", 0.5, -0.07, 0.37, false},
    {TLayerCase::TwoLayersClothFacing, EdInnerR1, " Rayls/m", 0.37, -0.19, 0.2, false},
    {TLayerCase::TwoLayersClothFacing, TxtR1, " Rayls/m", 0.5, -0.13, 0.37, false},
    {TLayerCase::TwoLayersClothFacing, EdClothFRes, " Rayls", 0.56, -0.07, 0.455, false},
    {TLayerCase::OneLayer, EdInnerThickness, " mm", 0.2, 0.93, kNoLeader, false},
    {TLayerCase::OneLayerBareFacing, EdInnerR1, " Rayls/m", 0.43, -0.1, 0.28, false},
    {TLayerCase::OneLayerClothFacing, EdInnerR1, " Rayls/m", 0.43, -0.16, 0.28, false},
    {TLayerCase::OneLayerClothFacing, EdClothFRes, " Rayls", 0.56, -0.07, 0.455, false},
    {TLayerCase::PlainWithCloth, EdClothFRes, " Rayls", 0.45, 0.4, kNoLeader, false},
}};

bool ClothOnFacing(const TReportInputs& in) { return in.PorousCloth && in.AbsorberPage != 0; }

bool Applies(TLayerCase layerCase, const TReportInputs& in) {
  const bool cloth = ClothOnFacing(in);
  switch (layerCase) {
    case TLayerCase::TwoLayers:
      return in.TwoLayers;
    case TLayerCase::TwoLayersBareFacing:
      return in.TwoLayers && !cloth;
    case TLayerCase::TwoLayersClothFacing:
      return in.TwoLayers && cloth;
    case TLayerCase::OneLayer:
      return !in.TwoLayers;
    case TLayerCase::OneLayerBareFacing:
      return !in.TwoLayers && !cloth;
    case TLayerCase::OneLayerClothFacing:
      return !in.TwoLayers && cloth;
    case TLayerCase::PlainWithCloth:
      return in.AbsorberPage == 0 && in.PorousCloth;
  }
  return false;
}

// ---- facings

constexpr std::uint8_t kSquare = 1;
constexpr std::uint8_t kDiamondSquare = 2;
constexpr std::uint8_t kDiamondRectangle = 4;
constexpr std::uint8_t kEveryPattern = kSquare | kDiamondSquare | kDiamondRectangle;

struct TFacingLabel {
  int Page;
  std::uint8_t Patterns;  // perforated page: the patterns it belongs to
  TReportEdit Edit;
  const char* Unit;
  double A;
  double B;
  double Lift;  // raised by near(Lift·W) after rounding
};

// In drawing order; the open area of the facing follows.
constexpr std::array<TFacingLabel, 15> kFacingLabels{{
    {1, kEveryPattern, EdSlatd1, " mm", 0.56, 0.14, 0.0},
    {1, kEveryPattern, EdSlatD2, "mm", 0.56, 0.35, 0.0},
    {1, kEveryPattern, EdSlatDl, " mm", 0.58, 0.88, 0.0},
    {2, kSquare, EdPerfDiam, " mm", 0.56, 0.14, 0.0},
    {2, kSquare, EdPerfD, "mm", 0.56, 0.35, 0.0},
    {2, kDiamondSquare | kDiamondRectangle, EdPerfDiam, " mm", 0.56, 0.14, 0.036},
    {2, kDiamondSquare | kDiamondRectangle, EdPerfD, "mm", 0.56, 0.35, 0.05},
    {2, kDiamondRectangle, EdPerfd2, "mm", 0.6, 0.66, 0.0},
    {2, kEveryPattern, EdPerfDl, " mm", 0.58, 0.88, 0.0},
    {3, kEveryPattern, EdSlotdy1, " mm", 0.56, 0.14, 0.0},
    {3, kEveryPattern, EdSlotDy2, "mm", 0.56, 0.35, 0.0},
    {3, kEveryPattern, EdslotDl, " mm", 0.58, 0.88, 0.0},
    {3, kEveryPattern, EdSlotDmD, " mm", 0.72, 0.47, 0.0},
    {3, kEveryPattern, EdSlotdx1, " mm", 0.83, 0.62, 0.0},
    {4, kEveryPattern, TxtPanelMass, " Kg/m2", 0.56, 0.35, 0.0},
}};

constexpr double kOpenAreaA = 0.67;

std::uint8_t PatternBit(int pattern) { return static_cast<std::uint8_t>(1u << std::clamp(pattern, 0, 2)); }

// The open area of the facing on a page, a fraction; none for the plain and panel pages.
std::optional<double> OpenAreaOf(const TReportInputs& in) {
  switch (in.AbsorberPage) {
    case 1:
      return in.SlatOpenArea;
    case 2:
      return in.PerforatedOpenArea;
    case 3:
      return in.SlotOpenArea;
    default:
      return std::nullopt;
  }
}

// ---- light wall

struct TWallMassPlace {
  bool TwoLayers;
  bool ClothOnFacing;
  double A;
  double B;
};

constexpr std::array<TWallMassPlace, 4> kWallMassPlaces{{
    {true, true, 0.31, -0.25},
    {false, true, 0.3, -0.22},
    {true, false, 0.32, -0.19},
    {false, false, 0.3, -0.16},
}};
constexpr double kWallMassLeaderTo = 0.117;

// A label as its place in the drawing has it, before it is kept clear of the others.
struct TLabel {
  TReportPoint At;
  QString Text;
  double LeaderTo = kNoLeader;
};

// The labels of one part of the construction, drawn together, then their leaders.
using TLabelGroup = std::vector<TLabel>;

TLabelGroup LayerLabels(const TReportGeometry& g, const TReportInputs& in, TReportTarget target) {
  TLabelGroup labels;
  for (const TLayerLabel& label : kLayerLabels) {
    if (!Applies(label.Case, in)) continue;
    const double a = label.ATakenFromTarget ? PlacesOf(target).TwoLayerInnerThicknessA : label.A;
    labels.push_back({{g.X(a), g.Y(label.B)}, EditLabel(in, label.Edit, label.Unit), label.LeaderTo});
  }
  return labels;
}

TLabelGroup FacingLabels(const TReportGeometry& g, const TReportInputs& in, TReportTarget target) {
  TLabelGroup labels;
  for (const TFacingLabel& label : kFacingLabels) {
    if (label.Page != in.AbsorberPage) continue;
    if (label.Page == 2 && (label.Patterns & PatternBit(in.PerfPattern)) == 0) continue;
    labels.push_back({{g.X(label.A), g.Y(label.B) - Near(label.Lift * g.W)}, EditLabel(in, label.Edit, label.Unit)});
  }
  if (const std::optional<double> openArea = OpenAreaOf(in)) {
    // The figure the window shows beside the facing.
    const QString text = in.MsgOpenArea + QStringLiteral(": ") + OpenAreaPercentText(*openArea) + QStringLiteral("%");
    labels.push_back({{g.X(kOpenAreaA), g.Y(PlacesOf(target).OpenAreaB)}, text});
  }
  return labels;
}

TLabelGroup LightWallLabels(const TReportGeometry& g, const TReportInputs& in) {
  TLabelGroup labels;
  if (!in.LightWall) return labels;
  labels.push_back({{g.X(-0.015), g.Y(0.93)}, EditLabel(in, EdLWThickness, " mm")});
  const bool cloth = ClothOnFacing(in);
  for (const TWallMassPlace& place : kWallMassPlaces) {
    if (place.TwoLayers != in.TwoLayers || place.ClothOnFacing != cloth) continue;
    labels.push_back({{g.X(place.A), g.Y(place.B)}, EditLabel(in, EdLWMass, " Kg/m2"), kWallMassLeaderTo});
  }
  return labels;
}

TReportRect BoxOf(TReportPoint at, TTextSize size) { return {at.X, at.Y, at.X + size.Width, at.Y + size.Height}; }

// The boxes of the texts laid out so far, which the labels keep clear of.
std::vector<TReportRect> TextBoxes(const TReportLayout& layout, const TTextMeasure& measure) {
  std::vector<TReportRect> boxes;
  for (const TReportItem& item : layout.Items) {
    const auto* text = std::get_if<TReportText>(&item);
    if (text == nullptr) continue;
    TReportRect box = BoxOf(text->At, measure(text->Text, text->Font));
    if (text->Anchor == TTextAnchor::TopCentre) {
      const int half = box.Width() / 2;
      box.Left -= half;
      box.Right -= half;
    }
    boxes.push_back(box);
  }
  return boxes;
}

}  // namespace

void AddConstructionLabels(TLayoutBuilder& out, const TReportGeometry& g, const TReportInputs& in,
                           TReportTarget target, const TTextMeasure& measure) {
  const std::array<TLabelGroup, 3> groups{LayerLabels(g, in, target), FacingLabels(g, in, target),
                                          LightWallLabels(g, in)};
  // Earlier labels keep their places: those of the layers, whose places
  // are the tightest, come first.
  std::vector<TReportRect> boxes;
  for (const TLabelGroup& group : groups) {
    for (const TLabel& label : group) boxes.push_back(BoxOf(label.At, measure(label.Text, out.Font())));
  }
  // Labels stand a layout unit apart at least: "100 mm" and "50 mm" read as two.
  const std::vector<int> lefts = PlaceLabelsApart(TextBoxes(out.Layout(), measure), boxes, g.N(1), g.Page.Width);

  std::size_t next = 0;
  for (const TLabelGroup& group : groups) {
    std::vector<std::pair<TReportPoint, double>> leaders;
    for (const TLabel& label : group) {
      const TReportPoint at{lefts[next++], label.At.Y};
      out.Text(at.X, at.Y, label.Text);
      if (label.LeaderTo != kNoLeader) leaders.emplace_back(at, label.LeaderTo);
    }
    for (const auto& [at, targetA] : leaders) Leader(out, g, at, targetA);
  }
}

}  // namespace dz
