#pragma once
// The layout quantities of the report, computed once from the size of the
// page: the page is 286.5 layout units high, and every position is a whole
// number of page units (device pixels on a printer, document units of a PDF
// page), rounded to the nearest with halves to even.

#include <cmath>

namespace dz {

// The page as its output measures it.
struct TReportPage {
  int Width = 0;
  int Height = 0;
};

// The two outputs of the same layout differ in a few places.
enum class TReportTarget { Printer, Pdf };

inline int Near(double value) { return static_cast<int>(std::nearbyint(value)); }

struct TReportGeometry {
  TReportPage Page;
  double U = 0.0;  // layout unit
  int M = 0;       // left margin of the header and the table title
  int E = 0;       // header line pitch
  int X0 = 0;      // the drawing box: left, top and side of a square
  int Y0 = 0;
  int W = 0;
  int X90 = 0;   // left edge of the rating box text
  int PenA = 0;  // frames
  int PenB = 0;  // rules

  // near(k·u)
  int N(double k) const { return Near(k * U); }
  // A place in the drawing box, as fractions of its side.
  int X(double a) const { return Near(X0 + a * W); }
  int Y(double b) const { return Near(Y0 + b * W); }
};

inline constexpr double kLayoutUnitsPerPage = 286.5;

inline TReportGeometry ReportGeometryOf(TReportPage page) {
  TReportGeometry g;
  g.Page = page;
  g.U = page.Height / kLayoutUnitsPerPage;
  g.M = g.N(18);
  g.E = g.N(8);
  g.X0 = 12 * g.E;
  g.Y0 = 5 * g.E;
  g.W = 10 * g.E;
  g.X90 = g.N(90) + g.M;
  g.PenA = g.N(1) / 3;
  g.PenB = g.N(1) / 6;
  return g;
}

}  // namespace dz

namespace dz {

// Where the printed page and the PDF page differ: the inner-thickness label
// of two layers and the open-area text (fractions of the drawing box), the
// Greek-letter picture, the text after it and the right edge of the
// weighted-coefficient box (layout units).
struct TTargetPlaces {
  double TwoLayerInnerThicknessA;
  double OpenAreaB;
  double AlphaPictureTop;
  double AlphaPictureBottom;
  double AlphaTextX;
  double AlphaBoxRight;
};

inline constexpr TTargetPlaces kPrinterPlaces{0.14, 0.81, 137, 141, 8, 35};
inline constexpr TTargetPlaces kPdfPlaces{0.145, 0.95, 136, 142, 7, 33};

inline constexpr const TTargetPlaces& PlacesOf(TReportTarget target) {
  return target == TReportTarget::Pdf ? kPdfPlaces : kPrinterPlaces;
}

}  // namespace dz
