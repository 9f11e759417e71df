/*
 * Draws a picture of two rings, a tick and a pen stroke in blue on white, and keeps it as JPEG
 * bytes. For each pixel, Draw measures the distance to each shape, turns it into a coverage from 0
 * to 1 and blends the ink with white by the largest. The first call of DefaultSignaturePicture
 * does this work and later calls share the result.
 */
#include "companions/DefaultSignaturePicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/images/Bitmap.h"
#include "platform/images/JpegCodec.h"

namespace quib::companions {
namespace {

constexpr int Side = 160;
constexpr double Centre = Side / 2.0;
constexpr int JpegQuality = 90;
// Ink blue, as 0x00BBGGRR.
constexpr double InkRed = 0x1F;
constexpr double InkGreen = 0x3A;
constexpr double InkBlue = 0x93;

struct Point {
  double X;
  double Y;
};

double SegmentDistance(Point p, Point a, Point b) {
  const double dx = b.X - a.X;
  const double dy = b.Y - a.Y;
  const double length = dx * dx + dy * dy;
  // The nearest point's place along the segment, 0 at a and 1 at b; clamping makes the ends round.
  // length is the squared length, and a segment of no length is measured as a point.
  const double t = length > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length, 0.0, 1.0) : 0.0;
  return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

double PolylineDistance(Point p, const auto& points) {
  // Far beyond any line's half width, so starting here instead of at infinity changes no pixel.
  double nearest = Side;
  for (std::size_t i = 1; i < points.size(); ++i) nearest = std::min(nearest, SegmentDistance(p, points[i - 1], points[i]));
  return nearest;
}

// How much of the pixel a line of the half width covers, at that
// distance from its middle: one pixel of soft edge.
double Cover(double aDistance, double aHalfWidth) { return std::clamp(aHalfWidth + 0.5 - aDistance, 0.0, 1.0); }

// The pen stroke: a flourish that rises and falls twice under the tick.
std::array<Point, 49> Flourish() {
  std::array<Point, 49> points{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(points.size() - 1);
    // x runs from 40 to 120 while the sine makes two full waves, their height shrinking from 7
    // towards 3.5. y counts downwards, so the stroke first rises and ends at 108, 4 above its
    // start.
    points[i] = {40 + 80 * t, 112 - 7 * std::sin(2 * std::numbers::pi * 2 * t) * (1 - 0.5 * t) - 4 * t};
  }
  return points;
}

std::vector<std::uint8_t> Draw() {
  platform::TBitmap bitmap(Side, Side, platform::TPixelFormat::pf24bit);
  constexpr std::array<Point, 3> Tick{{{56, 72}, {74, 90}, {106, 50}}};
  const std::array<Point, 49> flourish = Flourish();
  for (int y = 0; y < Side; ++y) {
    for (int x = 0; x < Side; ++x) {
      // Distances are taken from the pixel's middle.
      const Point p{x + 0.5, y + 0.5};
      const double radius = std::hypot(p.X - Centre, p.Y - Centre);
      // The largest coverage, not the sum, keeps ink at 1 or less where shapes overlap.
      const double ink = std::max({Cover(std::fabs(radius - 72), 4), Cover(std::fabs(radius - 62), 1.2),
                                   Cover(PolylineDistance(p, Tick), 5), Cover(PolylineDistance(p, flourish), 1.8)});
      // No ink gives 255 and full ink the ink's own value; half coverage of red 31 gives 143.
      const auto mix = [&](double aInk) { return static_cast<std::uint32_t>(std::lround(255 + (aInk - 255) * ink)); };
      bitmap.SetPixel(x, y, mix(InkRed) | (mix(InkGreen) << 8) | (mix(InkBlue) << 16));
    }
  }
  return platform::EncodeJpeg(bitmap, JpegQuality, false);
}

}  // namespace

const std::vector<std::uint8_t>& DefaultSignaturePicture() {
  // Initialised once even when threads call together, and the reference stays valid until the
  // program's statics are destroyed.
  static const std::vector<std::uint8_t> picture = Draw();
  return picture;
}

}  // namespace quib::companions
