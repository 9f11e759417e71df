/*
 * Turns the report inputs into an ordered list of texts, lines and pictures for one page, without
 * drawing anything. LayOutReport derives the geometry from the page, then passes one builder
 * through the sections, from the header to the chart. The call order matters twice: the items are
 * painted in the order they were added, and the builder carries the current font from one section
 * to the next. FacingDrawingFile picks the facing picture from the absorber page and the
 * perforation pattern.
 */
#include "reports/ReportLayout.h"

#include <algorithm>
#include <array>

#include "app/NumberFormat.h"
#include "reports/ConstructionLabels.h"
#include "reports/LayoutBuilder.h"

namespace dz {
namespace {

constexpr int kTitleSize = 14;
constexpr int kBodySize = 11;
constexpr int kRatingSize = 15;

const QString kTitle = QStringLiteral("Sound Absorption Prediction ");
// One line under the title: what kind of figures the page holds.
const QString kNotice = QStringLiteral("Predicted by calculation, not measured");
const QString kMarginOfError = QStringLiteral("Margin of error is generally within +/- 0.05");
const QString kJobName = QStringLiteral("JobName:");
const QString kJobNo = QStringLiteral("Job No.:");
const QString kDate = QStringLiteral("Date:  ");
const QString kInitials = QStringLiteral("Initials:");
const QString kFileName = QStringLiteral("File name:");
const QString kNotes = QStringLiteral("Notes:");
const QString kFrequencyHeading = QStringLiteral("Frequency (Hz)");
const QString kAlphaHeading = QStringLiteral("alpha random");
const QString kNrc = QStringLiteral("NRC ");
const QString kAlphaSubscript = QStringLiteral("w");
const QString kAlphaSeparator = QStringLiteral(" :");

const QString kDateFormat = QStringLiteral("d MMM yy");
// Cuts the date to 12 characters; a text such as "5 Mar 24" has 8, so the cut shows only where a
// locale's short month names are long.
constexpr qsizetype kDateLength = 12;

constexpr std::array<const char*, 7> kFacingDrawings{
    "Print_NoFac.bmp", "Print_Slats.bmp", "Print_Perfs.bmp", "Print_Perfsd.bmp",
    "Print_Perfsrd.bmp", "Print_Slots.bmp", "Print_Panel.bmp",
};
constexpr int kFirstPerforatedDrawing = 2;
constexpr int kPerforatedPage = 2;

// Band table: rows of bands 4 to 24, octave values of octaves 3 to 8, rules
// between the groups of three bands.
constexpr int kFirstReportOctave = 3;
constexpr int kLastReportOctave = 8;
// One rule below the headings and six between the seven groups of three bands: AddBandTable puts
// them at 157, 172 and so on to 247.
constexpr int kRuleCount = 7;

// A closed outline through the corners, from and back to the first.
std::vector<TReportPoint> Outline(int left, int top, int right, int bottom) {
  // A polyline is not closed by itself, so the fifth point repeats the first to draw the top edge.
  return {{left, top}, {left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

void AddHeader(TLayoutBuilder& out, const TReportGeometry& g, const TReportInputs& in) {
  out.SetFont(kTitleSize, true);
  out.Text(g.M, g.N(10), kTitle + in.VersionText);
  out.SetFont(kBodySize);
  out.Text(g.M, g.N(20), kNotice);
  const QString date = UserLocale().toString(in.Today, kDateFormat).left(kDateLength);
  const std::array<QString, 7> lines{
      kMarginOfError,         kJobName + in.JobName,      kJobNo + in.JobNo, kDate + date,
      kInitials + in.Initials, kFileName + in.JobFileName, kNotes,
  };
  for (std::size_t i = 0; i < lines.size(); ++i) out.Text(g.M, static_cast<int>(4 + i) * g.E, lines[i]);
}

void AddDrawings(TLayoutBuilder& out, const TReportGeometry& g, const TReportInputs& in) {
  const int top = g.Y0;
  const int bottom = g.Y0 + g.W;
  const QString facing = FacingDrawingFile(in.AbsorberPage, in.PerfPattern);
  const QString wall = in.LightWallPorous ? kPorousLightWallDrawing : kLightWallDrawing;
  // All three are read before the first is drawn, drawn or not.
  out.Need(facing);
  out.Need(kTwoLayersDrawing);
  out.Need(wall);
  out.Drawing({g.X0, top, g.X0 + g.W, bottom}, facing);
  // The strips lie over the layer and over the wall of the facing drawing.
  if (in.TwoLayers) out.Drawing({g.X(0.123), top, g.X(0.452), bottom}, kTwoLayersDrawing);
  // The two strips overlap from 0.123 to 0.124, so when both are shown the wall strip, added last,
  // covers the join and no gap opens between them.
  if (in.LightWall) out.Drawing({g.X(0), top, g.X(0.124), bottom}, wall);
}

void AddRatingBox(TLayoutBuilder& out, const TReportGeometry& g, const TReportInputs& in, TReportTarget target) {
  const int x = g.X90;
  if (in.NrcShown) {
    out.SetFont(kRatingSize);
    out.Text(x, g.N(137), kNrc + FloatToStrF(in.NRC, 2));
    out.SetFont(kBodySize);
    out.Polyline(Outline(x - g.N(1), g.N(135), x + g.N(25), g.N(145)), g.PenA);
    return;
  }
  const TTargetPlaces& places = PlacesOf(target);
  out.Drawing({x, g.N(places.AlphaPictureTop), x + g.N(4), g.N(places.AlphaPictureBottom)}, kAlphaPicture);
  out.SetFont(kRatingSize);
  out.Text(x + g.N(4), g.N(138), kAlphaSubscript);
  out.Text(x + g.N(places.AlphaTextX), g.N(136), kAlphaSeparator + in.AlphaWCaption);
  // Back to the body size before returning: the class caption below and the whole of AddBandTable
  // add texts without setting a font.
  out.SetFont(kBodySize);
  const int right = x + g.N(places.AlphaBoxRight);
  out.Polyline(Outline(x - g.N(1), g.N(134), right, g.N(144)), g.PenA);
  // The absorption class belongs with the weighted coefficient.
  if (!in.ClassCaption.isEmpty()) out.Text(right + g.N(3), g.N(137), in.ClassCaption);
}

void AddBandTable(TLayoutBuilder& out, const TReportGeometry& g, const TReportInputs& in) {
  out.Text(g.M, g.N(149), kFrequencyHeading);
  out.Text(g.N(48), g.N(149), kAlphaHeading);
  for (int band = kFirstTableBand; band <= kLastTableBand; ++band) {
    const auto i = static_cast<std::size_t>(band);
    const int top = g.N(138 + 5 * band);
    out.Text(g.N(30), top, FloatToStrF(BandFrequencies[i], 0), TTextAnchor::TopCentre);
    out.Text(g.N(52), top, FloatToStrF(in.AlphaRandom[i], 2), TTextAnchor::TopCentre);
  }
  for (int octave = kFirstReportOctave; octave <= kLastReportOctave; ++octave) {
    // An octave value stands level with the middle band of its group: octave 3 gives 133 + 45 =
    // 178, the row of band 8 (138 + 40). Bands 4 to 6 have no octave value beside them.
    out.Text(g.N(62), g.N(133 + 15 * octave), FloatToStrF(in.OctaveAlpha[static_cast<std::size_t>(octave)], 2));
  }
  const int left = g.N(17);
  const int right = g.N(80);
  const int top = g.N(147);
  std::vector<TReportPoint> frame = Outline(left, top, right, g.N(263));
  frame.push_back({right, top});
  out.Polyline(std::move(frame), g.PenA);
  for (int k = 0; k < kRuleCount; ++k) {
    const int y = g.N(157 + 15 * k);
    out.Polyline({{left, y}, {right, y}}, g.PenB);
  }
}

void AddChart(TLayoutBuilder& out, const TReportGeometry& g) {
  const TReportPage page = g.Page;
  // Multiplying before dividing keeps the fraction that 9 / 21 would lose in whole numbers: a page
  // 2100 wide gives left 900 and right 900 + 1050 = 1950.
  const int left = (9 * page.Width) / 21;
  const int top = (11 * page.Height) / 19 - g.N(2);
  out.Chart({left, top, left + page.Width / 2, top + page.Width / 2 - g.N(2)});
}

}  // namespace

// Both arguments are clamped, so an index of -1 gives the plain drawing or the square pattern.
// Page 2 with pattern 1 gives index 3, Print_Perfsd.bmp; page 4 gives 4 + 2 = 6, Print_Panel.bmp.
// The pattern has no effect on pages other than 2.
QString FacingDrawingFile(int absorberPage, int perfPattern) {
  int index = std::clamp(absorberPage, 0, 4);
  if (index == kPerforatedPage) {
    index = kFirstPerforatedDrawing + std::clamp(perfPattern, 0, 2);
  } else if (index > kPerforatedPage) {
    index += 2;  // past the three perforated drawings
  }
  return QString::fromLatin1(kFacingDrawings[static_cast<std::size_t>(index)]);
}

TReportLayout LayOutReport(const TReportInputs& inputs, TReportPage page, TReportTarget target,
                           const TTextMeasure& measure) {
  const TReportGeometry g = ReportGeometryOf(page);
  TReportLayout layout;
  TLayoutBuilder out(layout);
  AddHeader(out, g, inputs);
  AddDrawings(out, g, inputs);
  AddConstructionLabels(out, g, inputs, target, measure);
  AddRatingBox(out, g, inputs, target);
  AddBandTable(out, g, inputs);
  AddChart(out, g);
  return layout;
}

}  // namespace dz
