#pragma once
// Geometry of metafile playback: points and rectangles in doubles, affine
// transforms, and figures (lines and cubic Bézier curves) as the drawing
// records and paths make them; ellipses and arcs become Bézier curves.

#include <vector>

namespace platform {

struct TEmfPointD {
  double X = 0;
  double Y = 0;
  friend constexpr bool operator==(const TEmfPointD&, const TEmfPointD&) = default;
};

struct TEmfRectD {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
  double Width() const { return Right - Left; }
  double Height() const { return Bottom - Top; }
  friend constexpr bool operator==(const TEmfRectD&, const TEmfRectD&) = default;
};

// x' = x·M11 + y·M21 + Dx, y' = x·M12 + y·M22 + Dy.
struct TEmfMatrix {
  double M11 = 1;
  double M12 = 0;
  double M21 = 0;
  double M22 = 1;
  double Dx = 0;
  double Dy = 0;

  TEmfPointD Apply(TEmfPointD point) const {
    return {point.X * M11 + point.Y * M21 + Dx, point.X * M12 + point.Y * M22 + Dy};
  }
  // The vector part only (lengths and directions).
  TEmfPointD ApplyToVector(TEmfPointD vector) const {
    return {vector.X * M11 + vector.Y * M21, vector.X * M12 + vector.Y * M22};
  }
  // This transform first, then `next`.
  TEmfMatrix Then(const TEmfMatrix& next) const;
  double Determinant() const { return M11 * M22 - M12 * M21; }
  // Whether every value is finite and the transform keeps areas (non-zero determinant).
  bool Invertible() const;
  friend constexpr bool operator==(const TEmfMatrix&, const TEmfMatrix&) = default;
};

// One figure: a start point, then lines and curves, open or closed.
struct TEmfSegment {
  bool Bezier = false;
  TEmfPointD Control1;  // curves only
  TEmfPointD Control2;  // curves only
  TEmfPointD End;
};

struct TEmfFigure {
  TEmfPointD Start;
  std::vector<TEmfSegment> Segments;
  bool Closed = false;

  TEmfPointD LastPoint() const { return Segments.empty() ? Start : Segments.back().End; }
  void LineTo(TEmfPointD point) { Segments.push_back({false, {}, {}, point}); }
  void BezierTo(TEmfPointD c1, TEmfPointD c2, TEmfPointD end) { Segments.push_back({true, c1, c2, end}); }
};

using TEmfFigures = std::vector<TEmfFigure>;

// Each point of the figures through the transform.
TEmfFigures Transformed(const TEmfFigures& figures, const TEmfMatrix& matrix);

// The ellipse in `box`, as one closed figure of four curves, starting at
// its right end and running as the arcs do by default.
TEmfFigure EllipseFigure(const TEmfRectD& box);

// The arc of the ellipse in `box` from the ray through `start` to the ray
// through `end`, counter-clockwise as seen with y growing downwards unless
// `clockwise`; equal rays give the whole ellipse. Appended to `figure`
// (whose last point the caller has placed: a line joins it to the arc's
// start when `joinStart`; otherwise the figure starts at the arc).
void AppendArc(TEmfFigure& figure, const TEmfRectD& box, TEmfPointD start, TEmfPointD end, bool clockwise,
               bool joinStart);

// The rectangle `box` with corners rounded by ellipses of `cornerWidth` by
// `cornerHeight`, as one closed figure.
TEmfFigure RoundRectFigure(const TEmfRectD& box, double cornerWidth, double cornerHeight);

}  // namespace platform
