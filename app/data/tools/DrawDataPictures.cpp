// Draws the pictures the calculator keeps beside the program:
// - the construction pictures of the input pages (JPEG, colour): backing,
//   porous material and facing strips that the pages put side by side, wall on
//   the left and room on the right;
// - the report drawings (BMP, black and white): the whole construction in a
//   square, with strips for a second layer and a light wall laid over it.
// Usage: dezozoro_draw_pictures <folder> [contact-sheet.png]
// The optional PNG shows every picture written, enlarged, for a look.

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// ---------------------------------------------------------------- common

// A small deterministic generator, so every run draws the same fibres.
class TRandom {
 public:
  explicit TRandom(std::uint32_t seed) : FState(seed) {}
  double Next() {  // 0 <= x < 1
    FState = FState * 1664525u + 1013904223u;
    return static_cast<double>(FState >> 8) / static_cast<double>(1u << 24);
  }
  double Between(double low, double high) { return low + (high - low) * Next(); }

 private:
  std::uint32_t FState;
};

enum class TPattern { Square, DiamondSquare, DiamondRectangle };

// Hole centres of a perforation pattern inside a rectangle.
void ForEachHole(const QRectF& area, TPattern pattern, double spacing, const std::function<void(QPointF)>& hole) {
  // Diamond patterns shift every other row by half a spacing; the rectangular
  // one also brings the rows closer together.
  const bool diamond = pattern != TPattern::Square;
  const double rowStep = pattern == TPattern::DiamondRectangle ? spacing * 0.33 : (diamond ? spacing / 2 : spacing);
  int row = 0;
  for (double y = area.top() + rowStep; y < area.bottom(); y += rowStep, ++row) {
    const double offset = (diamond && row % 2 == 1) ? spacing / 2 : 0.0;
    for (double x = area.left() + spacing / 2 + offset; x < area.right(); x += spacing) hole({x, y});
  }
}

void DrawArrow(QPainter& p, QPointF from, QPointF to, double head) {
  p.drawLine(from, to);
  const QPointF direction = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
  const QPointF normal(-direction.y(), direction.x());
  QPainterPath tip;
  tip.moveTo(to);
  tip.lineTo(to - direction * head + normal * head * 0.45);
  tip.lineTo(to - direction * head - normal * head * 0.45);
  tip.closeSubpath();
  p.fillPath(tip, p.pen().color());
}

std::vector<QImage>& Written() {
  static std::vector<QImage> images;
  return images;
}

bool Save(const QImage& image, const QDir& folder, const char* name, const char* format, int quality = -1) {
  const QString path = folder.filePath(QString::fromLatin1(name));
  if (!image.save(path, format, quality)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%-22s %5lld bytes\n", name, static_cast<long long>(QFileInfo(path).size()));
  Written().push_back(QImage(path));  // as read back, JPEG artefacts included
  return true;
}

// Every picture written, twice its size, in rows on a grey sheet.
bool SaveContactSheet(const QString& path) {
  constexpr int kScale = 2;
  constexpr int kGap = 8;
  constexpr int kSheetWidth = 1400;
  std::vector<QRect> places;
  int x = kGap;
  int y = kGap;
  int rowHeight = 0;
  for (const QImage& image : Written()) {
    const QSize size = image.size() * kScale;
    if (x + size.width() > kSheetWidth) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    places.emplace_back(QPoint(x, y), size);
    x += size.width() + kGap;
    rowHeight = std::max(rowHeight, size.height());
  }
  QImage sheet(kSheetWidth, y + rowHeight + kGap, QImage::Format_RGB32);
  sheet.fill(QColor(160, 160, 160));
  QPainter p(&sheet);
  for (std::size_t i = 0; i < places.size(); ++i) p.drawImage(places[i], Written()[i]);
  p.end();
  return sheet.save(path, "PNG");
}

// ---------------------------------------------------------------- screen pictures (colour)

namespace screen {

constexpr int kHeight = 180;
constexpr int kBackWidth = 60;
constexpr int kMaterialWidth = 200;
constexpr int kFacingWidth = 80;

const QColor kRoom(246, 249, 253);
const QColor kOutline(70, 70, 70);
const QColor kConcrete(200, 200, 194);
const QColor kAggregate(140, 140, 132);
const QColor kInnerLayer(243, 218, 132);
const QColor kOuterLayer(230, 190, 92);
const QColor kFibre(170, 128, 40);
const QColor kInsulation(244, 200, 170);
const QColor kInsulationFibre(196, 120, 90);
const QColor kBoard(214, 200, 168);
const QColor kWood(185, 132, 79);
const QColor kPerforated(202, 160, 112);
const QColor kCloth(61, 74, 92);
const QColor kSound(38, 110, 190);

QImage Canvas(int width) {
  QImage image(width, kHeight, QImage::Format_RGB32);
  image.fill(kRoom);
  return image;
}

void Concrete(QPainter& p, const QRectF& r) {
  p.fillRect(r, kConcrete);
  TRandom random(7);
  p.setPen(Qt::NoPen);
  p.setBrush(kAggregate);
  for (int i = 0; i < static_cast<int>(r.width() * r.height() / 60); ++i) {
    const QPointF c(random.Between(r.left(), r.right()), random.Between(r.top(), r.bottom()));
    const double s = random.Between(1.0, 2.6);
    QPolygonF stone;
    stone << c + QPointF(-s, s) << c + QPointF(s, s * 0.8) << c + QPointF(0, -s);
    p.drawPolygon(stone);
  }
  p.setPen(QPen(kAggregate.darker(115), 1));
  p.save();
  p.setClipRect(r);
  for (double x = r.left() - r.height(); x < r.right(); x += 12) {
    p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
  }
  p.restore();
}

void Fibres(QPainter& p, const QRectF& r, const QColor& base, const QColor& fibre, std::uint32_t seed) {
  p.fillRect(r, base);
  p.save();
  p.setClipRect(r);
  TRandom random(seed);
  p.setPen(QPen(fibre, 1.0, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < static_cast<int>(r.width() * r.height() / 45); ++i) {
    const QPointF start(random.Between(r.left() - 6, r.right()), random.Between(r.top(), r.bottom()));
    const double length = random.Between(8, 16);
    const double lift = random.Between(-3, 3);
    QPainterPath wave;
    wave.moveTo(start);
    wave.cubicTo(start + QPointF(length / 3, -3 + lift), start + QPointF(2 * length / 3, 3 + lift),
                 start + QPointF(length, lift));
    p.drawPath(wave);
  }
  p.restore();
}

void Board(QPainter& p, const QRectF& r, const QColor& colour) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(colour);
  p.drawRect(r.adjusted(0.5, -1, -0.5, 1));
}

void Cloth(QPainter& p, double left) {
  const QRectF band(left, 0, 4, kHeight);
  p.fillRect(band, kCloth);
  p.setPen(QPen(kCloth.lighter(190), 1));
  for (int y = 1; y < kHeight; y += 3) p.drawPoint(QPointF(left + 1 + (y / 3) % 2 * 2, y));
}

// Incoming sound at the bottom of the room side.
void Sound(QPainter& p, double roomLeft) {
  p.setPen(QPen(kSound, 1.6));
  DrawArrow(p, QPointF(kFacingWidth - 6, 164), QPointF(roomLeft + 8, 164), 6);
  for (int i = 0; i < 2; ++i) {
    const double x = kFacingWidth - 18 - 12 * i;
    p.drawArc(QRectF(x, 152, 8, 24), 100 * 16, 160 * 16);
  }
}

// The front view of a facing, framed, in the room area.
const QRectF kFrontView(28, 34, 46, 100);

void FrontViewFrame(QPainter& p, const QColor& colour) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(colour);
  p.drawRect(kFrontView);
}

enum class TFacing { None, Slats, Perforated, Slots, Panel };

QImage Facing(TFacing facing, bool cloth, TPattern pattern = TPattern::Square) {
  QImage image = Canvas(kFacingWidth);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double sectionLeft = cloth ? 4.0 : 0.0;
  if (cloth) Cloth(p, 0);
  double roomLeft = sectionLeft;
  switch (facing) {
    case TFacing::None:
      break;
    case TFacing::Slats: {
      roomLeft = sectionLeft + 10;
      for (double y = 2; y < kHeight; y += 34) Board(p, QRectF(sectionLeft, y, 10, 28), kWood);
      FrontViewFrame(p, kRoom);
      p.setBrush(kWood);
      for (double y = kFrontView.top() + 3; y + 11 < kFrontView.bottom(); y += 14) {
        p.drawRect(QRectF(kFrontView.left() + 3, y, kFrontView.width() - 6, 11));
      }
      break;
    }
    case TFacing::Perforated: {
      roomLeft = sectionLeft + 8;
      for (double y = -4; y < kHeight; y += 12) Board(p, QRectF(sectionLeft, y, 8, 8), kPerforated);
      FrontViewFrame(p, kPerforated);
      p.setPen(Qt::NoPen);
      p.setBrush(kOutline);
      ForEachHole(kFrontView.adjusted(2, 2, -2, -2), pattern, 11, [&](QPointF c) { p.drawEllipse(c, 2.4, 2.4); });
      break;
    }
    case TFacing::Slots: {
      roomLeft = sectionLeft + 8;
      for (double y = -6; y < kHeight; y += 18) Board(p, QRectF(sectionLeft, y, 8, 14), kPerforated.darker(105));
      FrontViewFrame(p, kPerforated.darker(105));
      p.setPen(Qt::NoPen);
      p.setBrush(kOutline);
      int row = 0;
      for (double y = kFrontView.top() + 8; y < kFrontView.bottom() - 4; y += 14, ++row) {
        const double shift = row % 2 == 0 ? 0 : -10;
        for (double x = kFrontView.left() + 4 + shift; x < kFrontView.right() - 4; x += 24) {
          const QRectF slot(std::max(x, kFrontView.left() + 3), y, 18, 3.5);
          p.drawRoundedRect(slot.intersected(kFrontView.adjusted(3, 0, -3, 0)), 1.5, 1.5);
        }
      }
      break;
    }
    case TFacing::Panel:
      roomLeft = sectionLeft + 8;
      Board(p, QRectF(sectionLeft, 0, 8, kHeight), kBoard.darker(108));
      FrontViewFrame(p, kBoard.darker(108));
      break;
  }
  Sound(p, roomLeft);
  return image;
}

QImage Material(bool twoLayers) {
  QImage image = Canvas(kMaterialWidth);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  if (!twoLayers) {
    Fibres(p, QRectF(0, 0, kMaterialWidth, kHeight), kInnerLayer, kFibre, 11);
    return image;
  }
  const double half = kMaterialWidth / 2.0;
  Fibres(p, QRectF(0, 0, half, kHeight), kInnerLayer, kFibre, 11);
  Fibres(p, QRectF(half, 0, half, kHeight), kOuterLayer, kFibre.darker(120), 23);
  p.setPen(QPen(kOutline, 1.5, Qt::DashLine));
  p.drawLine(QPointF(half, 0), QPointF(half, kHeight));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  for (const auto& [x, text] : {std::pair{half / 2, "1"}, std::pair{half * 1.5, "2"}}) {
    const QRectF badge(x - 9, 8, 18, 18);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(badge);
    p.setPen(kOutline);
    p.drawText(badge, Qt::AlignCenter, QString::fromLatin1(text));
  }
  return image;
}

enum class TBacking { Concrete, LightWall, LightWallInsulated };

QImage Backing(TBacking backing) {
  QImage image = Canvas(kBackWidth);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  if (backing == TBacking::Concrete) {
    Concrete(p, QRectF(0, 0, kBackWidth, kHeight));
    p.setPen(QPen(kOutline, 1.5));
    p.drawLine(QPointF(kBackWidth - 0.75, 0), QPointF(kBackWidth - 0.75, kHeight));
    return image;
  }
  // Rigid wall, the cavity (empty or filled), and the wall panel carrying the absorber.
  Concrete(p, QRectF(0, 0, 10, kHeight));
  const QRectF cavity(10, 0, 36, kHeight);
  if (backing == TBacking::LightWallInsulated) {
    Fibres(p, cavity, kInsulation, kInsulationFibre, 31);
  } else {
    p.fillRect(cavity, Qt::white);
    p.setPen(QPen(kOutline.lighter(160), 1, Qt::DotLine));
    for (double y = 30; y < kHeight; y += 60) p.drawLine(QPointF(12, y), QPointF(44, y));
  }
  Board(p, QRectF(46, 0, 14, kHeight), kBoard);
  p.setPen(QPen(kOutline, 1.5));
  p.drawLine(QPointF(10, 0), QPointF(10, kHeight));
  return image;
}

}  // namespace screen

// ---------------------------------------------------------------- report drawings (black and white)

namespace report {

// Every place is a fraction of the square's side: the report puts its labels
// at fixed fractions of the same square (sizes beside the facing section at
// 0.56, layer thicknesses under the layers at 0.93, leaders onto the top at
// 0.05), so the drawings leave those places free and put their dimension
// marks next to them.
constexpr double kSide = 600;
constexpr double kWallRight = 0.124;    // concrete or light wall
constexpr double kLayerMiddle = 0.288;  // between the inner and the outer layer
constexpr double kLayerRight = 0.452;   // one or two porous layers
constexpr double kTwoLayersLeft = 0.123;
constexpr double kTop = 0.04;
constexpr double kBottom = 0.84;
constexpr double kLayerDimension = 0.875;   // layer thicknesses, labelled under it
constexpr double kFacingDimension = 0.905;  // facing thickness, labelled to the right
constexpr double kArrowHead = 0.018;
constexpr double kNarrowSpan = 0.045;  // narrower dimensions get their arrows from outside

double P(double fraction) { return fraction * kSide; }
QPointF At(double a, double b) { return {P(a), P(b)}; }
QRectF Box(double left, double top, double right, double bottom) { return {At(left, top), At(right, bottom)}; }

QImage Canvas(double width, double height = 1.0) {
  QImage image(static_cast<int>(P(width)), static_cast<int>(P(height)), QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QImage Mono(const QImage& image) {
  return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
}

QPen Ink(double width = 2) { return QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); }

void Outline(QPainter& p, const QRectF& r) {
  p.setPen(Ink(3));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
}

void Solid(QPainter& p, const QRectF& r) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawRect(r);
}

void Hatch(QPainter& p, const QRectF& r, double pitch) {
  p.save();
  p.setClipRect(r);
  p.setPen(Ink());
  for (double x = r.left() - r.height(); x < r.right(); x += P(pitch)) {
    p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
  }
  p.restore();
  Outline(p, r);
}

// Porous material: loose waves, denser for the outer layer.
void Fibres(QPainter& p, const QRectF& r, double pitch, std::uint32_t seed) {
  p.save();
  p.setClipRect(r);
  p.setPen(Ink());
  TRandom random(seed);
  const double wave = P(0.04);
  for (double y = r.top() + P(pitch) / 2; y < r.bottom(); y += P(pitch)) {
    QPainterPath path;
    const double phase = random.Between(0, wave);
    path.moveTo(r.left() - phase, y);
    for (double x = r.left() - phase; x < r.right(); x += wave) {
      path.cubicTo(QPointF(x + wave / 3, y - P(0.012)), QPointF(x + 2 * wave / 3, y + P(0.012)),
                   QPointF(x + wave, y));
    }
    p.drawPath(path);
  }
  p.restore();
  Outline(p, r);
}

// Arrows onto the two ends of a span; a narrow span gets them from outside.
void DimensionArrows(QPainter& p, QPointF from, QPointF to) {
  p.setPen(Ink());
  const double span = std::hypot(to.x() - from.x(), to.y() - from.y());
  const double head = P(kArrowHead);
  if (span >= P(kNarrowSpan)) {
    const QPointF middle = (from + to) / 2;
    DrawArrow(p, middle, from, head);
    DrawArrow(p, middle, to, head);
    return;
  }
  const QPointF outward = (to - from) / span * P(0.04);
  DrawArrow(p, from - outward, from, head);
  DrawArrow(p, to + outward, to, head);
}

// A horizontal size at height y, with extension lines down from the material.
void HorizontalDimension(QPainter& p, double left, double right, double y) {
  p.setPen(Ink());
  for (const double x : {left, right}) p.drawLine(At(x, kBottom), At(x, y + 0.015));
  DimensionArrows(p, At(left, y), At(right, y));
}

// A vertical size at x, with extension lines from the facing's room side.
void VerticalDimension(QPainter& p, double top, double bottom, double x, double face) {
  p.setPen(Ink());
  for (const double y : {top, bottom}) p.drawLine(At(face, y), At(x + 0.012, y));
  DimensionArrows(p, At(x, top), At(x, bottom));
}

// Incoming sound, top right, clear of the labels beside the facing.
void Sound(QPainter& p) {
  p.setPen(Ink(3));
  DrawArrow(p, At(0.97, 0.07), At(0.72, 0.07), P(0.03));
  p.setPen(Ink());
  for (int i = 0; i < 3; ++i) p.drawArc(Box(0.80 + 0.045 * i, 0.02, 0.83 + 0.045 * i, 0.12), 100 * 16, 160 * 16);
}

// The room-side view of a facing.
const QRectF kFrontView = Box(0.78, 0.16, 0.98, 0.70);

// A facing section with openings (top, bottom) between its solid parts.
void Section(QPainter& p, double right, const std::vector<std::pair<double, double>>& openings) {
  double top = kTop;
  for (const auto& [openTop, openBottom] : openings) {
    Solid(p, Box(kLayerRight, top, right, openTop));
    top = openBottom;
  }
  Solid(p, Box(kLayerRight, top, right, kBottom));
}

enum class TFacing { None, Slats, Perforated, Slots, Panel };

void SlatFacing(QPainter& p) {
  constexpr double kRight = 0.51;
  // Gap 0.15 to 0.19 and a whole slat 0.19 to 0.566: labelled at 0.14 and 0.35.
  Section(p, kRight, {{0.15, 0.19}, {0.566, 0.606}});
  VerticalDimension(p, 0.15, 0.19, 0.535, kRight);
  VerticalDimension(p, 0.19, 0.566, 0.535, kRight);
  HorizontalDimension(p, kLayerRight, kRight, kFacingDimension);
  Outline(p, kFrontView);
  for (double y = kFrontView.top() + P(0.02); y + P(0.055) < kFrontView.bottom(); y += P(0.075)) {
    Solid(p, QRectF(kFrontView.left() + P(0.02), y, kFrontView.width() - P(0.04), P(0.055)));
  }
}

// A plate with openings at the given centres: the first opening's width, the
// spacing of the first two centres and, with a third opening, the next
// spacing are dimensioned beside it; its thickness under it.
void PlateSection(QPainter& p, const std::vector<double>& centres) {
  constexpr double kRight = 0.49;
  constexpr double kOpening = 0.04;
  std::vector<std::pair<double, double>> openings;
  for (const double centre : centres) openings.emplace_back(centre - kOpening / 2, centre + kOpening / 2);
  Section(p, kRight, openings);
  VerticalDimension(p, centres[0] - kOpening / 2, centres[0] + kOpening / 2, 0.512, kRight);
  for (std::size_t i = 1; i < centres.size(); ++i) VerticalDimension(p, centres[i - 1], centres[i], 0.54, kRight);
  HorizontalDimension(p, kLayerRight, kRight, kFacingDimension);
}

void PerforatedFacing(QPainter& p, TPattern pattern) {
  // The diamond patterns' labels sit a little higher, and the rectangular
  // one labels its second spacing at 0.66.
  switch (pattern) {
    case TPattern::Square:
      PlateSection(p, {0.17, 0.586});
      break;
    case TPattern::DiamondSquare:
      PlateSection(p, {0.132, 0.524});
      break;
    case TPattern::DiamondRectangle:
      PlateSection(p, {0.132, 0.524, 0.80});
      break;
  }
  Outline(p, kFrontView);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  ForEachHole(kFrontView.adjusted(P(0.01), P(0.01), -P(0.01), -P(0.01)), pattern, P(0.06),
              [&](QPointF c) { p.drawEllipse(c, P(0.01), P(0.01)); });
}

void SlotFacing(QPainter& p) {
  // Slot width and row spacing, labelled at 0.14 and 0.35.
  PlateSection(p, {0.17, 0.586});
  // Two slots of a row seen from the room: the end gap between them is
  // labelled under it at 0.47, the slot length under the second at 0.62.
  constexpr double kRowTop = 0.425;
  constexpr double kRowBottom = 0.45;
  constexpr double kGapLeft = 0.715;
  constexpr double kGapRight = 0.87;
  constexpr double kRowRight = 0.98;
  Solid(p, Box(0.60, kRowTop, kGapLeft, kRowBottom));
  Solid(p, Box(kGapRight, kRowTop, kRowRight, kRowBottom));
  DimensionArrows(p, At(kGapLeft, (kRowTop + kRowBottom) / 2), At(kGapRight, (kRowTop + kRowBottom) / 2));
  constexpr double kLengthY = 0.595;
  p.setPen(QPen(Qt::black, 2, Qt::DashLine));
  for (const double x : {kGapRight, kRowRight}) p.drawLine(At(x, kRowBottom + 0.01), At(x, kLengthY - 0.015));
  p.setPen(Ink());
  for (const double x : {kGapRight, kRowRight}) p.drawLine(At(x, kLengthY - 0.015), At(x, kLengthY + 0.015));
  DimensionArrows(p, At(kGapRight, kLengthY), At(kRowRight, kLengthY));
}

QImage FacingDrawing(TFacing facing, TPattern pattern = TPattern::Square) {
  QImage image = Canvas(1.0);
  QPainter p(&image);
  Hatch(p, Box(0, kTop, kWallRight, kBottom), 0.03);
  Fibres(p, Box(kWallRight, kTop, kLayerRight, kBottom), 0.035, 5);
  HorizontalDimension(p, kWallRight, kLayerRight, kLayerDimension);
  switch (facing) {
    case TFacing::None:
      break;
    case TFacing::Slats:
      SlatFacing(p);
      break;
    case TFacing::Perforated:
      PerforatedFacing(p, pattern);
      break;
    case TFacing::Slots:
      SlotFacing(p);
      break;
    case TFacing::Panel:
      Solid(p, Box(kLayerRight, kTop, 0.49, kBottom));
      break;
  }
  Sound(p);
  return Mono(image);
}

// Laid over the layer of a facing drawing, from 0.123 to 0.452 of its side:
// the layer split into inner and outer, each with its thickness.
QImage TwoLayers() {
  QImage image = Canvas(kLayerRight - kTwoLayersLeft);
  QPainter p(&image);
  p.translate(-P(kTwoLayersLeft), 0);
  Fibres(p, Box(kWallRight, kTop, kLayerMiddle, kBottom), 0.035, 5);
  Fibres(p, Box(kLayerMiddle, kTop, kLayerRight - 0.003, kBottom), 0.02, 9);
  HorizontalDimension(p, kWallRight, kLayerMiddle, kLayerDimension);
  HorizontalDimension(p, kLayerMiddle, kLayerRight - 0.003, kLayerDimension);
  return Mono(image);
}

// Laid over the wall of a facing drawing, from 0 to 0.124 of its side: rigid
// wall, cavity with its depth, and the wall panel the leader points at (0.117).
QImage LightWall(bool insulated) {
  constexpr double kCavityLeft = 0.04;
  constexpr double kCavityRight = 0.09;
  QImage image = Canvas(kWallRight);
  QPainter p(&image);
  Hatch(p, Box(0, kTop, kCavityLeft, kBottom), 0.03);
  const QRectF cavity = Box(kCavityLeft, kTop, kCavityRight, kBottom);
  if (insulated) {
    p.setPen(Ink());
    const double step = P(0.0125);
    for (double y = cavity.top() + P(0.01); y < cavity.bottom() - P(0.02); y += P(0.03)) {
      QPolygonF zigzag;
      int i = 0;
      for (double x = cavity.left(); x <= cavity.right() + 0.5; x += step, ++i) zigzag << QPointF(x, y + (i % 2) * P(0.015));
      p.drawPolyline(zigzag);
    }
  }
  Outline(p, cavity);
  Solid(p, Box(kCavityRight, kTop, kWallRight, kBottom));
  HorizontalDimension(p, kCavityLeft, kCavityRight, kLayerDimension);
  return Mono(image);
}

// The Greek letter alpha for the rating box, filling its square: the report
// stretches it to the height of the text beside it.
QImage Alpha() {
  constexpr int kSize = 48;
  constexpr double kMargin = 2;
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setPixelSize(100);
  font.setItalic(true);
  QPainterPath letter;
  letter.addText(0, 0, font, QStringLiteral("\u03B1"));
  const QRectF ink = letter.boundingRect();
  const double scale = (kSize - 2 * kMargin) / std::max(ink.width(), ink.height());
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(kSize / 2.0, kSize / 2.0);
  p.scale(scale, scale);
  p.translate(-ink.center());
  p.fillPath(letter, Qt::black);
  p.end();
  return Mono(image);
}

}  // namespace report

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <data folder> [contact-sheet.png]\n", argv[0]);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.exists()) {
    std::fprintf(stderr, "no folder %s\n", argv[1]);
    return 2;
  }

  using screen::TBacking;
  using SF = screen::TFacing;
  constexpr int kQuality = 88;
  bool ok = true;
  ok &= Save(screen::Material(true), folder, "mat-2layers.jpg", "JPG", kQuality);
  ok &= Save(screen::Material(false), folder, "mat-1layer.jpg", "JPG", kQuality);
  ok &= Save(screen::Facing(SF::None, true), folder, "fac-tnofac.jpg", "JPG", kQuality);
  ok &= Save(screen::Facing(SF::None, false), folder, "fac-nofac.jpg", "JPG", kQuality);
  ok &= Save(screen::Facing(SF::Slats, true), folder, "fac-tslat.jpg", "JPG", kQuality);
  ok &= Save(screen::Facing(SF::Slats, false), folder, "fac-slat.jpg", "JPG", kQuality);
  ok &= Save(screen::Facing(SF::Slots, true), folder, "fac-tslot.jpg", "JPG", kQuality);
  ok &= Save(screen::Facing(SF::Slots, false), folder, "fac-slot.jpg", "JPG", kQuality);
  ok &= Save(screen::Facing(SF::Perforated, true, TPattern::Square), folder, "fac-tperf.jpg", "JPG", kQuality);
  ok &= Save(screen::Facing(SF::Perforated, true, TPattern::DiamondSquare), folder, "fac-tperfd.jpg", "JPG", kQuality);
  ok &= Save(screen::Facing(SF::Perforated, true, TPattern::DiamondRectangle), folder, "fac-tperfrd.jpg", "JPG",
             kQuality);
  ok &= Save(screen::Facing(SF::Perforated, false, TPattern::Square), folder, "fac-perf.jpg", "JPG", kQuality);
  ok &= Save(screen::Facing(SF::Perforated, false, TPattern::DiamondSquare), folder, "fac-perfd.jpg", "JPG", kQuality);
  ok &= Save(screen::Facing(SF::Perforated, false, TPattern::DiamondRectangle), folder, "fac-perfrd.jpg", "JPG",
             kQuality);
  ok &= Save(screen::Facing(SF::Panel, false), folder, "fac-panel.jpg", "JPG", kQuality);
  ok &= Save(screen::Backing(TBacking::LightWallInsulated), folder, "back-lightwallp.jpg", "JPG", kQuality);
  ok &= Save(screen::Backing(TBacking::LightWall), folder, "back-lightwall.jpg", "JPG", kQuality);
  ok &= Save(screen::Backing(TBacking::Concrete), folder, "back-concrete.jpg", "JPG", kQuality);

  using RF = report::TFacing;
  ok &= Save(report::FacingDrawing(RF::None), folder, "Print_NoFac.bmp", "BMP");
  ok &= Save(report::FacingDrawing(RF::Slats), folder, "Print_Slats.bmp", "BMP");
  ok &= Save(report::FacingDrawing(RF::Perforated, TPattern::Square), folder, "Print_Perfs.bmp", "BMP");
  ok &= Save(report::FacingDrawing(RF::Perforated, TPattern::DiamondSquare), folder, "Print_Perfsd.bmp", "BMP");
  ok &= Save(report::FacingDrawing(RF::Perforated, TPattern::DiamondRectangle), folder, "Print_Perfsrd.bmp", "BMP");
  ok &= Save(report::FacingDrawing(RF::Slots), folder, "Print_Slots.bmp", "BMP");
  ok &= Save(report::FacingDrawing(RF::Panel), folder, "Print_Panel.bmp", "BMP");
  ok &= Save(report::TwoLayers(), folder, "Print_2Layers.bmp", "BMP");
  ok &= Save(report::LightWall(false), folder, "Print_LW.bmp", "BMP");
  ok &= Save(report::LightWall(true), folder, "Print_LWp.bmp", "BMP");
  ok &= Save(report::Alpha(), folder, "Pic_Alpha.bmp", "BMP");
  if (argc == 3) ok &= SaveContactSheet(QString::fromLocal8Bit(argv[2]));
  return ok ? 0 : 1;
}
