// Transforms and figures of metafile playback: ellipses, arcs and rounded
// rectangles as cubic Bézier curves (at most a quarter turn per curve).

#include "platform/metafile/EmfGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Builds curve figures and combines affine transforms, with y growing downwards. Round shapes go
// through TEllipse, which turns a box into a centre and radii, and AppendCurves, which walks a
// range of the ellipse parameter. AppendCurves adds only control and end points, so its caller
// must first bring the figure to the curve's start.
constexpr double HalfPi = std::numbers::pi / 2;
constexpr double TwoPi = 2 * std::numbers::pi;

struct TEllipse {
  double Cx, Cy, Rx, Ry;
  explicit TEllipse(const TEmfRectD& box)
      : Cx((box.Left + box.Right) / 2), Cy((box.Top + box.Bottom) / 2), Rx(std::abs(box.Width()) / 2),
        Ry(std::abs(box.Height()) / 2) {}
  TEmfPointD At(double t) const { return {Cx + Rx * std::cos(t), Cy + Ry * std::sin(t)}; }
  TEmfPointD Tangent(double t) const { return {-Rx * std::sin(t), Ry * std::cos(t)}; }
  // The parameter of the ray from the centre through `point`.
  double ParameterOf(TEmfPointD point) const {
    // Dividing by the radii maps the ellipse to a unit circle, so the result is the parameter At
    // takes, not the visible angle: in a 200 by 100 box at the origin, the corner (200, 100) gives
    // π/4. A flat box skips the division by zero.
    const double dx = Rx > 0 ? (point.X - Cx) / Rx : point.X - Cx;
    const double dy = Ry > 0 ? (point.Y - Cy) / Ry : point.Y - Cy;
    return dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx);
  }
};

// Curves from parameter `from` through `sweep` (negative: decreasing).
void AppendCurves(TEmfFigure& figure, const TEllipse& ellipse, double from, double sweep) {
  if (!std::isfinite(from) || !std::isfinite(sweep)) return;
  // The 1e-9 keeps rounding from making five pieces of a full turn; the minimum of one keeps a
  // zero sweep from dividing by zero.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / HalfPi - 1e-9)));
  const double step = sweep / pieces;
  // About 0.5523 for a quarter turn; it takes the sign of step, so the controls also suit
  // decreasing parameters.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < pieces; ++i) {
    const double a = from + step * i;
    const double b = a + step;
    const TEmfPointD p0 = ellipse.At(a);
    const TEmfPointD p3 = ellipse.At(b);
    const TEmfPointD t0 = ellipse.Tangent(a);
    const TEmfPointD t1 = ellipse.Tangent(b);
    figure.BezierTo({p0.X + k * t0.X, p0.Y + k * t0.Y}, {p3.X - k * t1.X, p3.Y - k * t1.Y}, p3);
  }
}

}  // namespace

// Order matters: scaling by 2 and then moving by 10 takes x = 3 to 16, the reverse to 26.
TEmfMatrix TEmfMatrix::Then(const TEmfMatrix& next) const {
  return {M11 * next.M11 + M12 * next.M21,
          M11 * next.M12 + M12 * next.M22,
          M21 * next.M11 + M22 * next.M21,
          M21 * next.M12 + M22 * next.M22,
          Dx * next.M11 + Dy * next.M21 + next.Dx,
          Dx * next.M12 + Dy * next.M22 + next.Dy};
}

bool TEmfMatrix::Invertible() const {
  for (const double value : {M11, M12, M21, M22, Dx, Dy}) {
    if (!std::isfinite(value)) return false;
  }
  // Finite entries can still overflow in the products.
  const double determinant = Determinant();
  return std::isfinite(determinant) && determinant != 0;
}

TEmfFigures Transformed(const TEmfFigures& figures, const TEmfMatrix& matrix) {
  TEmfFigures out = figures;
  for (TEmfFigure& figure : out) {
    figure.Start = matrix.Apply(figure.Start);
    for (TEmfSegment& segment : figure.Segments) {
      segment.Control1 = matrix.Apply(segment.Control1);
      segment.Control2 = matrix.Apply(segment.Control2);
      segment.End = matrix.Apply(segment.End);
    }
  }
  return out;
}

TEmfFigure EllipseFigure(const TEmfRectD& box) {
  const TEllipse ellipse(box);
  TEmfFigure figure;
  figure.Start = ellipse.At(0);
  AppendCurves(figure, ellipse, 0, -TwoPi);
  figure.Closed = true;
  return figure;
}

void AppendArc(TEmfFigure& figure, const TEmfRectD& box, TEmfPointD start, TEmfPointD end, bool clockwise,
               bool joinStart) {
  const TEllipse ellipse(box);
  const double from = ellipse.ParameterOf(start);
  // Both parameters lie within -π to π, so the difference may need a turn added: from 0 to π/2
  // counter-clockwise starts as -π/2 and becomes 3π/2, three curves.
  const double to = ellipse.ParameterOf(end);
  // Counter-clockwise on a y-down device is towards smaller parameters.
  double sweep = clockwise ? to - from : from - to;
  // With a NaN end the whole ellipse is drawn; with a NaN start AppendCurves adds nothing.
  if (!std::isfinite(sweep)) sweep = TwoPi;
  while (sweep <= 0) sweep += TwoPi;
  while (sweep > TwoPi) sweep -= TwoPi;
  if (joinStart) {
    figure.LineTo(ellipse.At(from));
  } else {
    figure.Start = ellipse.At(from);
  }
  AppendCurves(figure, ellipse, from, clockwise ? sweep : -sweep);
}

TEmfFigure RoundRectFigure(const TEmfRectD& box, double cornerWidth, double cornerHeight) {
  const double left = std::min(box.Left, box.Right);
  const double right = std::max(box.Left, box.Right);
  const double top = std::min(box.Top, box.Bottom);
  const double bottom = std::max(box.Top, box.Bottom);
  // Capped so that opposite corners cannot overlap: 60 by 60 corners on a 100 by 40 box give radii
  // 30 and 20.
  const double rx = std::min(std::abs(cornerWidth) / 2, (right - left) / 2);
  const double ry = std::min(std::abs(cornerHeight) / 2, (bottom - top) / 2);
  TEmfFigure figure;
  // The corners follow counter-clockwise from here, and closing the figure draws the right side.
  figure.Start = {right, top + ry};
  const auto corner = [&](double cx, double cy, double from) {
    AppendCurves(figure, TEllipse({cx - rx, cy - ry, cx + rx, cy + ry}), from, -HalfPi);
  };
  corner(right - rx, top + ry, 0);
  figure.LineTo({left + rx, top});
  corner(left + rx, top + ry, -HalfPi);
  figure.LineTo({left, bottom - ry});
  corner(left + rx, bottom - ry, -std::numbers::pi);
  figure.LineTo({right - rx, bottom});
  corner(right - rx, bottom - ry, -3 * HalfPi);
  figure.Closed = true;
  return figure;
}

}  // namespace platform
