#pragma once
// Integer rectangles and points in document units, and the few comparisons
// and normalisations the engine makes on them.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace quib {

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr std::int32_t IntMin(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
constexpr std::int32_t IntMax(std::int32_t a, std::int32_t b) { return a > b ? a : b; }

// Absolute extents, computed in 64 bits: opposite extreme coordinates stay exact.
constexpr std::int64_t RectWidth(const TRect& r) {
  const std::int64_t w = std::int64_t{r.Right} - r.Left;
  return w < 0 ? -w : w;
}
constexpr std::int64_t RectHeight(const TRect& r) {
  const std::int64_t h = std::int64_t{r.Bottom} - r.Top;
  return h < 0 ? -h : h;
}

// A coordinate worked out in 64 bits, stopped at the edge of the
// coordinates: an object may stand anywhere a recorded stream puts it, and
// what lies beside it (a title above, a gap to the side) must not wrap round.
constexpr std::int32_t ClampCoordinate(std::int64_t x) {
  return static_cast<std::int32_t>(x < INT32_MIN ? INT32_MIN : (x > INT32_MAX ? INT32_MAX : x));
}

// A length or position worked out in floating point, to the nearest whole
// unit, stopped at the edge of the coordinates in the same way.
inline std::int32_t NearestCoordinate(double x) {
  const double rounded = std::nearbyint(x);
  return rounded <= INT32_MIN ? INT32_MIN : (rounded >= INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(rounded));
}

constexpr bool SameRect(const TRect& a, const TRect& b) { return a == b; }
constexpr bool SamePoint(const TPoint& a, const TPoint& b) { return a == b; }

// True when the rectangles overlap or touch: edges count as inside.
constexpr bool RectsIntersect(const TRect& a, const TRect& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// Orders the coordinates so that left <= right and top <= bottom; false
// when the width or the height is zero.
constexpr bool NormalizeBounds(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                               std::int32_t& bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return left != right && top != bottom;
}
constexpr bool NormalizeRect(TRect& r) { return NormalizeBounds(r.Left, r.Top, r.Right, r.Bottom); }

}  // namespace quib
