#pragma once
// Elliptic arcs as cubic Bézier curves in whole document units: one curve
// for each quarter of the ellipse the arc touches, the first and the last
// only as far as the arc reaches into their quarter.

#include <vector>

#include "docengine/core/document/CanvasKinds.h"
#include "docengine/core/values/QuibRect.h"

namespace quib {

struct TBezierSegment {
  TPoint Control1;
  TPoint Control2;
  TPoint End;
  friend bool operator==(const TBezierSegment&, const TBezierSegment&) = default;
};

struct TArcCurve {
  // Where the arc starts, on the ellipse.
  TPoint Start;
  // Each curve starts where the one before ends.
  std::vector<TBezierSegment> Segments;
};

// The arc of the ellipse inscribed in aRect (ordered) from the radial point
// aStart to the radial point aEnd, the points where the lines from the
// centre through them meet the ellipse, going the way aDirection says
// (counter-clockwise as seen on the page). Equal radial points give the
// whole ellipse. The centre and radii are rounded to whole units, halves
// to even; an ellipse whose radius rounds to 0 degenerates into a line.
TArcCurve EllipticArc(const TRect& aRect, TPoint aStart, TPoint aEnd, TArcDirection aDirection);

}  // namespace quib
