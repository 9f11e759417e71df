#include "docengine/pdf/PdfArcs.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>

namespace quib {

namespace {

constexpr double HalfPi = std::numbers::pi / 2;
constexpr double TwoPi = 2 * std::numbers::pi;
// An angle this little past a quarter's first boundary is taken as lying
// on it, so that no arc gets a curve of next to no length.
constexpr double BoundaryTolerance = 0.001;

// The nearest whole unit, halves to even, kept inside the integer range.
std::int32_t NearUnit(double x) {
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  const double rounded = std::nearbyint(x);
  if (!(rounded >= lowest)) return std::numeric_limits<std::int32_t>::min();
  if (rounded > highest) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(rounded);
}

// The angle in [0, 2π).
double FullTurn(double angle) {
  angle = std::fmod(angle, TwoPi);
  if (angle < 0) angle += TwoPi;
  return angle >= TwoPi ? 0 : angle;
}

class TEllipse {
 public:
  explicit TEllipse(const TRect& aRect)
      : FCentre{NearUnit((static_cast<double>(aRect.Left) + aRect.Right) / 2),
                NearUnit((static_cast<double>(aRect.Top) + aRect.Bottom) / 2)},
        FRadiusX(std::nearbyint((static_cast<double>(aRect.Right) - aRect.Left) / 2)),
        FRadiusY(std::nearbyint((static_cast<double>(aRect.Bottom) - aRect.Top) / 2)) {}

  double RadiusX() const { return FRadiusX; }
  double RadiusY() const { return FRadiusY; }

  // The polar angle of the line from the centre through aPoint, with y
  // upwards; straight above or below on a vertical through the centre
  // (the centre itself counts as above).
  double PolarAngle(TPoint aPoint) const {
    if (aPoint.X == FCentre.X) return aPoint.Y <= FCentre.Y ? HalfPi : 3 * HalfPi;
    return FullTurn(std::atan2(static_cast<double>(FCentre.Y) - aPoint.Y, static_cast<double>(aPoint.X) - FCentre.X));
  }

  // The ellipse parameter of the point the line at aAngle meets. A
  // flattened ellipse has no such point off its axis: its line is run
  // through by the angle itself.
  double Parameter(double aAngle) const {
    if (FRadiusX == 0 || FRadiusY == 0) return aAngle;
    return FullTurn(std::atan2(std::sin(aAngle) / FRadiusY, std::cos(aAngle) / FRadiusX));
  }

  TPoint PointAt(double t) const {
    return {NearUnit(FCentre.X + std::nearbyint(std::cos(t) * FRadiusX)),
            NearUnit(FCentre.Y - std::nearbyint(std::sin(t) * FRadiusY))};
  }

 private:
  TPoint FCentre;
  double FRadiusX;
  double FRadiusY;
};

// The quarter of the ellipse an angle lies in (0 to 3). With aOnBoundaryBefore,
// an angle on a quarter's first boundary counts as the end of the quarter
// before (-1 before quarter 0): where an arc arrives there going
// counter-clockwise, or leaves from there going clockwise.
int Quadrant(double aAngle, bool aOnBoundaryBefore) {
  int k = static_cast<int>(std::trunc(aAngle / HalfPi));
  if (aOnBoundaryBefore && std::abs(k * HalfPi - aAngle) < BoundaryTolerance) --k;
  return k % 4;
}

// The factor of the tangent lengths of a cubic curve that follows an
// ellipse over the parameter span aDelta.
double TangentFactor(double aDelta) {
  const double sinDelta = std::sin(aDelta);
  if (sinDelta == 0) return 0;
  const double tanHalf = std::tan(aDelta / 2);
  return sinDelta * (std::sqrt(4 + 3 * tanHalf * tanHalf) - 1) / 3;
}

}  // namespace

TArcCurve EllipticArc(const TRect& aRect, TPoint aStart, TPoint aEnd, TArcDirection aDirection) {
  const TEllipse ellipse(aRect);
  const bool counterClockwise = aDirection == TArcDirection::diCounterClockWise;
  const double startAngle = ellipse.PolarAngle(aStart);
  const double endAngle = ellipse.PolarAngle(aEnd);
  const double startParameter = ellipse.Parameter(startAngle);
  const double endParameter = ellipse.Parameter(endAngle);

  // The quarters of the first and the last curve, the last counted on past
  // the first in the arc's direction (a whole turn when the ends meet).
  int first = Quadrant(startAngle, !counterClockwise);
  int last = Quadrant(endAngle, counterClockwise);
  if (counterClockwise) {
    if (last < first || (last == first && endAngle <= startAngle)) last += 4;
  } else {
    if (first < last || (last == first && endAngle >= startAngle)) first += 4;
  }
  const int count = std::abs(last - first) + 1;

  TArcCurve curve;
  curve.Start = ellipse.PointAt(startParameter);
  curve.Segments.reserve(static_cast<std::size_t>(count));
  const double rx = ellipse.RadiusX();
  const double ry = ellipse.RadiusY();
  TPoint from = curve.Start;
  double t0 = startParameter;
  for (int i = 0; i < count; ++i) {
    const int k = counterClockwise ? first + i : first - i;
    const double t1 = i == count - 1 ? endParameter : FullTurn((counterClockwise ? k + 1 : k) * HalfPi);
    const double alpha = TangentFactor(t1 - t0);
    const TPoint to = ellipse.PointAt(t1);
    curve.Segments.push_back(
        {{NearUnit(from.X - std::nearbyint(std::sin(t0) * rx * alpha)),
          NearUnit(from.Y - std::nearbyint(std::cos(t0) * ry * alpha))},
         {NearUnit(to.X + std::nearbyint(std::sin(t1) * rx * alpha)),
          NearUnit(to.Y + std::nearbyint(std::cos(t1) * ry * alpha))},
         to});
    from = to;
    t0 = t1;
  }
  return curve;
}

}  // namespace quib
