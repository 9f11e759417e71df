#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include "docengine/pdf/PdfArcs.h"

namespace quib {

void PrintTo(const TBezierSegment& segment, std::ostream* out) {
  for (const TPoint& p : {segment.Control1, segment.Control2, segment.End}) *out << " (" << p.X << ", " << p.Y << ")";
}

namespace {

constexpr auto ccw = TArcDirection::diCounterClockWise;
constexpr auto cw = TArcDirection::diClockWise;

// The signed angle (y upwards) the arc turns through from its start to its
// end, segment by segment, seen from the centre.
double Sweep(const TArcCurve& curve, TPoint centre) {
  const auto angle = [&](TPoint p) { return std::atan2(double(centre.Y) - p.Y, double(p.X) - centre.X); };
  double sweep = 0;
  TPoint from = curve.Start;
  for (const TBezierSegment& segment : curve.Segments) {
    double step = angle(segment.End) - angle(from);
    if (step > std::numbers::pi) step -= 2 * std::numbers::pi;
    if (step <= -std::numbers::pi) step += 2 * std::numbers::pi;
    // A segment never turns through more than a quarter.
    EXPECT_LE(std::abs(step), std::numbers::pi / 2 + 1e-3);
    sweep += step;
    from = segment.End;
  }
  return sweep;
}

TEST(EllipticArcTest, AQuarterCounterClockwiseIsOneCurveWithTheCircleFactor) {
  // From straight right of the centre to straight above it; (√7 - 1) / 3
  // of the radius 1000 is 548.6.
  const TArcCurve curve = EllipticArc({-1000, -1000, 1000, 1000}, {2000, 0}, {0, -2000}, ccw);
  EXPECT_EQ(curve.Start, (TPoint{1000, 0}));
  EXPECT_EQ(curve.Segments, (std::vector<TBezierSegment>{{{1000, -549}, {549, -1000}, {0, -1000}}}));
}

TEST(EllipticArcTest, AClockwiseArcLeavesAQuadrantBoundaryClockwise) {
  // From straight right to straight below, a quarter going clockwise, not
  // a quarter up and back again.
  const TArcCurve curve = EllipticArc({-1000, -1000, 1000, 1000}, {2000, 0}, {0, 2000}, cw);
  EXPECT_EQ(curve.Start, (TPoint{1000, 0}));
  EXPECT_EQ(curve.Segments, (std::vector<TBezierSegment>{{{1000, 549}, {549, 1000}, {0, 1000}}}));
  // Three quarters the other way round.
  const TArcCurve longWay = EllipticArc({-1000, -1000, 1000, 1000}, {2000, 0}, {0, 2000}, ccw);
  EXPECT_EQ(longWay.Segments.size(), 3u);
  EXPECT_NEAR(Sweep(longWay, {0, 0}), 1.5 * std::numbers::pi, 1e-3);
}

TEST(EllipticArcTest, EqualEndsGiveTheWholeEllipseInEitherDirection) {
  struct Case {
    TRect Rect;
    TPoint Centre;
    TArcDirection Direction;
    std::size_t Segments;
  };
  const Case cases[] = {
      // The point towards the page origin lies inside a quadrant: a part
      // quarter, three whole ones and the rest.
      {{100, 100, 300, 300}, {200, 200}, ccw, 5},
      {{100, 100, 300, 300}, {200, 200}, cw, 5},
      {{100, 50, 500, 250}, {300, 150}, ccw, 5},
      // Straight above the centre, on a quadrant boundary: four quarters.
      {{-100, 100, 100, 300}, {0, 200}, ccw, 4},
      {{-100, 100, 100, 300}, {0, 200}, cw, 4},
      // Straight left of it.
      {{100, -50, 300, 50}, {200, 0}, ccw, 4},
      {{100, -50, 300, 50}, {200, 0}, cw, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Rect.Left << "," << c.Rect.Top << " cw " << (c.Direction == cw));
    const TArcCurve curve = EllipticArc(c.Rect, {0, 0}, {0, 0}, c.Direction);
    ASSERT_EQ(curve.Segments.size(), c.Segments);
    EXPECT_EQ(curve.Segments.back().End, curve.Start);
    EXPECT_NEAR(Sweep(curve, c.Centre), (c.Direction == ccw ? 2 : -2) * std::numbers::pi, 1e-3);
    // The start is where the line towards the origin leaves the ellipse.
    const double towardsOrigin = std::atan2(double(c.Centre.Y), double(-c.Centre.X));
    const double toStart = std::atan2(double(c.Centre.Y) - curve.Start.Y, double(curve.Start.X) - c.Centre.X);
    EXPECT_NEAR(toStart, towardsOrigin, 0.02);
  }
}

TEST(EllipticArcTest, CentreAndRadiiRoundHalvesToEven) {
  // Centre (2.5, 3.5) and radii (1.5, 2.5) become (2, 4) and (2, 2).
  const TArcCurve curve = EllipticArc({1, 1, 4, 6}, {10, 4}, {10, 4}, ccw);
  EXPECT_EQ(curve.Start, (TPoint{4, 4}));
  std::vector<TPoint> ends;
  for (const TBezierSegment& segment : curve.Segments) ends.push_back(segment.End);
  EXPECT_EQ(ends, (std::vector<TPoint>{{2, 2}, {0, 4}, {2, 6}, {4, 4}}));
}

TEST(EllipticArcTest, AnEllipseWithoutWidthIsItsLine) {
  // A width of one unit rounds to a radius of 0: every point stays on the
  // vertical through the centre, up to the top and down to the bottom.
  const TArcCurve curve = EllipticArc({0, 0, 1, 100}, {0, 0}, {0, 0}, ccw);
  int top = curve.Start.Y;
  int bottom = curve.Start.Y;
  for (const TBezierSegment& segment : curve.Segments) {
    for (const TPoint p : {segment.Control1, segment.Control2, segment.End}) {
      EXPECT_EQ(p.X, 0);
      top = std::min(top, p.Y);
      bottom = std::max(bottom, p.Y);
    }
  }
  EXPECT_EQ(top, 0);
  EXPECT_EQ(bottom, 100);
  // Nothing at all: a point.
  const TArcCurve point = EllipticArc({5, 5, 6, 6}, {0, 0}, {0, 0}, cw);
  for (const TBezierSegment& segment : point.Segments) EXPECT_EQ(segment.End, point.Start);
}

}  // namespace
}  // namespace quib
