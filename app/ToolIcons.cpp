/*
 * Draws the tool icons in code instead of loading image files. ToolIcon asks Render for two sizes;
 * Render prepares a transparent pixmap and a scaled painter, and DrawIcon picks the routine for
 * the icon. The routines work in units of the 24 x 24 grid and share one painter state: pen, brush
 * and font stay as the last helper left them, so the order of calls matters, and later shapes
 * cover earlier ones.
 */
#include "app/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace dz {
namespace {

// Every icon is drawn on a 24 x 24 grid and rendered at 1x and 2x.
constexpr int kGrid = 24;

const QColor kInk(40, 48, 60);
const QColor kBlue(38, 110, 190);
const QColor kRed(196, 50, 40);
const QColor kGreen(40, 140, 70);
const QColor kPaper(252, 252, 248);
const QColor kFolder(232, 184, 70);
const QColor kMaroon(128, 0, 0);

// The width is in grid units and scales with the painter: 1.4 becomes 2.8 pixels at 2x.
QPen Pen(const QColor& color, double width = 1.4) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Draws a page with its top right corner cut off by 4 units. It leaves its own pen and brush set,
// so callers choose theirs again before drawing more.
void Sheet(QPainter& p, const QRectF& r) {
  p.setPen(Pen(kInk, 1.2));
  p.setBrush(kPaper);
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 4, r.top());
  path.lineTo(r.right(), r.top() + 4);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.drawPath(path);
}

void Letters(QPainter& p, const QRectF& r, const QString& text, const QColor& color, double size, bool bold = true) {
  QFont font(QStringLiteral("DejaVu Sans"));
  // The pixel size is also in grid units, so 7 gives letters of 14 pixels at 2x. The cast drops
  // any fraction.
  font.setPixelSize(static_cast<int>(size));
  font.setBold(bold);
  p.setFont(font);
  p.setPen(color);
  p.drawText(r, Qt::AlignCenter, text);
}

void DrawOpen(QPainter& p) {
  p.setPen(Pen(kInk, 1.2));
  p.setBrush(kFolder.darker(115));
  // Edges at half units centre a thin line on a pixel at 1x; at whole units it would straddle two
  // pixels and look blurred.
  p.drawRoundedRect(QRectF(2.5, 5.5, 17, 14), 1.5, 1.5);
  p.setBrush(kFolder);
  QPainterPath lid;
  lid.moveTo(5.5, 10.5);
  lid.lineTo(22.5, 10.5);
  lid.lineTo(19.5, 19.5);
  lid.lineTo(2.5, 19.5);
  lid.closeSubpath();
  p.drawPath(lid);
}

void DrawSave(QPainter& p) {
  p.setPen(Pen(kInk, 1.2));
  p.setBrush(kBlue);
  p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
  p.setBrush(kPaper);
  p.drawRect(QRectF(7.5, 3.5, 9, 6));
  p.setBrush(QColor(220, 224, 230));
  p.drawRect(QRectF(6.5, 13.5, 11, 7));
}

void DrawPrint(QPainter& p) {
  p.setPen(Pen(kInk, 1.2));
  p.setBrush(kPaper);
  p.drawRect(QRectF(7.5, 3.5, 9, 6));
  p.setBrush(QColor(150, 156, 166));
  p.drawRoundedRect(QRectF(3.5, 9.5, 17, 8), 1.5, 1.5);
  p.setBrush(kPaper);
  p.drawRect(QRectF(7.5, 14.5, 9, 6));
  p.setPen(Pen(kGreen, 1.6));
  // With a round cap a point is drawn as a dot as wide as the pen, here 1.6 units.
  p.drawPoint(QPointF(17.5, 12));
}

void DrawMakePdf(QPainter& p) {
  Sheet(p, QRectF(4.5, 2.5, 15, 19));
  p.setPen(Pen(kRed, 1.0));
  p.setBrush(kRed);
  // Drawn after the sheet to cover its lower part; the band reaches 2 units past the sheet on both
  // sides.
  p.drawRoundedRect(QRectF(2.5, 11.5, 19, 8), 1.5, 1.5);
  Letters(p, QRectF(2.5, 11.5, 19, 8), QStringLiteral("PDF"), Qt::white, 7);
}

void DrawCalculate(QPainter& p) {
  p.setPen(Pen(kInk, 1.2));
  p.setBrush(QColor(230, 236, 244));
  p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 3, 3);
  Letters(p, QRectF(3.5, 3.5, 17, 17), QStringLiteral("="), kGreen, 16);
}

void DrawNrcAlphaW(QPainter& p) {
  p.setPen(Pen(kMaroon.darker(130), 1.0));
  p.setBrush(kMaroon);
  p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 2, 2);
  Letters(p, QRectF(2.5, 3.5, 13, 15), QStringLiteral("\u03B1"), Qt::white, 13);
  // The box is centred at 14.5, against 11 for the alpha's, so the smaller w sits lower, like a
  // subscript.
  Letters(p, QRectF(12.5, 9.5, 8, 10), QStringLiteral("w"), Qt::white, 8);
}

void DrawModel(QPainter& p) {
  // Layers of porous material with a sound ray entering them.
  p.setPen(Pen(kInk, 1.0));
  p.setBrush(QColor(242, 214, 120));
  p.drawRect(QRectF(3.5, 3.5, 9, 17));
  p.setPen(Pen(QColor(170, 130, 40), 0.9));
  // Gives four waves, at 6, 9.5, 13 and 16.5; the next value, 20, ends the loop.
  for (double y = 6; y < 20; y += 3.5) {
    QPainterPath wave;
    wave.moveTo(4.5, y);
    wave.cubicTo(6.5, y - 1.5, 9.5, y + 1.5, 11.5, y);
    // drawPath also fills an open path, but the brush still has the layer's colour, so only the
    // line shows.
    p.drawPath(wave);
  }
  p.setPen(Pen(kBlue, 1.6));
  p.drawLine(QPointF(21, 8), QPointF(14, 12));
  // This stroke and the next start at the ray's end, (14, 12), and form its arrowhead.
  p.drawLine(QPointF(14, 12), QPointF(16.5, 9.2));
  p.drawLine(QPointF(14, 12), QPointF(17.4, 12.6));
}

void Axes(QPainter& p) {
  p.setPen(Pen(kInk, 1.1));
  p.drawLine(QPointF(3.5, 3), QPointF(3.5, 20.5));
  p.drawLine(QPointF(3.5, 20.5), QPointF(21, 20.5));
}

void DrawComparison(QPainter& p) {
  Axes(p);
  QPainterPath upper;
  upper.moveTo(5, 17);
  upper.cubicTo(9, 15, 11, 6, 20, 6);
  p.setPen(Pen(kBlue, 1.6));
  // Without this, a brush left set would fill the area between the curve and its chord. It holds
  // for the lower curve too.
  p.setBrush(Qt::NoBrush);
  p.drawPath(upper);
  QPen dashed = Pen(QColor(128, 0, 255), 1.4);
  // Dash lengths count in pen widths: at 1.4 the dash is 2.8 units and the gap 2.24. The round
  // caps take 0.7 from each end of the gap, leaving about 0.84 visible.
  dashed.setDashPattern({2.0, 1.6});
  p.setPen(dashed);
  QPainterPath lower;
  lower.moveTo(5, 19);
  lower.cubicTo(10, 18, 12, 11, 20, 11);
  p.drawPath(lower);
}

void DrawReference(QPainter& p) {
  Axes(p);
  p.setPen(Pen(kRed, 1.0));
  p.setBrush(kRed.lighter(130));
  const QPointF points[] = {{6, 17}, {9.5, 14}, {13, 10}, {16.5, 8}, {20, 7}};
  for (const QPointF& point : points) p.drawEllipse(point, 1.6, 1.6);
}

void DrawSettings(QPainter& p) {
  QPainterPath gear;
  constexpr int kTeeth = 8;
  const QPointF centre(12, 12);
  // Sixteen steps of 22.5 degrees alternate between the outer radius 9.5 and the inner 7. Each
  // step adds two points, 0.18 radians to either side of its angle, which gives the teeth flat
  // tops and steep flanks.
  for (int i = 0; i < 2 * kTeeth; ++i) {
    const double angle = i * std::numbers::pi / kTeeth;
    const double radius = (i % 2 == 0) ? 9.5 : 7.0;
    for (double step : {-0.18, 0.18}) {
      const QPointF point(centre.x() + radius * std::cos(angle + step), centre.y() + radius * std::sin(angle + step));
      // The first point must open the path with moveTo; a lineTo on an empty path would start from
      // (0, 0).
      if (gear.elementCount() == 0) {
        gear.moveTo(point);
      } else {
        gear.lineTo(point);
      }
    }
  }
  gear.closeSubpath();
  gear.addEllipse(centre, 3, 3);
  // Under the odd-even rule the ellipse inside the outline is left unfilled, so it becomes the
  // gear's hole.
  gear.setFillRule(Qt::OddEvenFill);
  p.setPen(Pen(kInk, 1.0));
  p.setBrush(QColor(150, 158, 170));
  p.drawPath(gear);
}

void DrawCopy(QPainter& p) {
  Sheet(p, QRectF(3.5, 2.5, 11, 14));
  // Drawn second so that it overlaps the first sheet; the text lines below belong to this one.
  Sheet(p, QRectF(9.5, 7.5, 11, 14));
  p.setPen(Pen(kBlue, 1.0));
  for (double y = 12; y < 20; y += 2.5) p.drawLine(QPointF(11.5, y), QPointF(18, y));
}

void DrawPaste(QPainter& p) {
  p.setPen(Pen(kInk, 1.1));
  p.setBrush(QColor(196, 150, 96));
  p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 1.5, 1.5);
  p.setBrush(QColor(200, 204, 210));
  p.drawRoundedRect(QRectF(7.5, 2.5, 6, 4), 1, 1);
  // Comes last, since the sheet must lie over the board and Sheet changes the pen and brush.
  Sheet(p, QRectF(10.5, 9.5, 10, 12));
}

void DrawClearReference(QPainter& p) {
  // Reuses the reference icon, so a change there shows here as well; the cross goes on top.
  DrawReference(p);
  p.setPen(Pen(kRed.darker(120), 2.0));
  p.drawLine(QPointF(13, 13), QPointF(21, 21));
  p.drawLine(QPointF(21, 13), QPointF(13, 21));
}

void DrawHelp(QPainter& p) {
  p.setPen(Pen(kBlue.darker(120), 1.0));
  p.setBrush(kBlue);
  p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
  Letters(p, QRectF(2.5, 2.5, 19, 19), QStringLiteral("?"), Qt::white, 14);
}

void DrawAbout(QPainter& p) {
  p.setPen(Pen(kGreen.darker(120), 1.0));
  p.setBrush(kGreen);
  p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
  Letters(p, QRectF(2.5, 2.5, 19, 19), QStringLiteral("i"), Qt::white, 14);
}

void DrawCalculator(QPainter& p) {
  p.setPen(Pen(kInk, 1.1));
  p.setBrush(QColor(120, 128, 140));
  p.drawRoundedRect(QRectF(4.5, 2.5, 15, 19), 2, 2);
  p.setBrush(QColor(210, 236, 210));
  p.drawRect(QRectF(6.5, 4.5, 11, 5));
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Columns are 4 units apart and rows 3.3, so the last key ends at (17.1, 20.3), still inside
      // the body, which ends at (19.5, 21.5).
      p.drawRect(QRectF(6.5 + column * 4, 11.5 + row * 3.3, 2.6, 2.2));
    }
  }
}

void DrawIcon(QPainter& p, TToolIcon icon) {
  // There is no default branch, so compilers can warn when a new icon has no case; a value without
  // one leaves the pixmap transparent.
  switch (icon) {
    case TToolIcon::Open: return DrawOpen(p);
    case TToolIcon::Save: return DrawSave(p);
    case TToolIcon::Print: return DrawPrint(p);
    case TToolIcon::MakePdf: return DrawMakePdf(p);
    case TToolIcon::Calculate: return DrawCalculate(p);
    case TToolIcon::NrcAlphaW: return DrawNrcAlphaW(p);
    case TToolIcon::Model: return DrawModel(p);
    case TToolIcon::Comparison: return DrawComparison(p);
    case TToolIcon::Reference: return DrawReference(p);
    case TToolIcon::Settings: return DrawSettings(p);
    case TToolIcon::Copy: return DrawCopy(p);
    case TToolIcon::Help: return DrawHelp(p);
    case TToolIcon::About: return DrawAbout(p);
    case TToolIcon::Paste: return DrawPaste(p);
    case TToolIcon::ClearReference: return DrawClearReference(p);
    case TToolIcon::Calculator: return DrawCalculator(p);
  }
}

QPixmap Render(TToolIcon icon, int scale) {
  QPixmap pixmap(kGrid * scale, kGrid * scale);
  // A new pixmap's contents are undefined, so it must be filled before painting.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Must come before DrawIcon, whose coordinates stay within the 24-unit grid at either scale.
  painter.scale(scale, scale);
  DrawIcon(painter, icon);
  return pixmap;
}

}  // namespace

// Holds pixmaps of 24 and 48 pixels, from which QIcon picks by the size requested.
QIcon ToolIcon(TToolIcon icon) {
  QIcon result;
  result.addPixmap(Render(icon, 1));
  result.addPixmap(Render(icon, 2));
  return result;
}

}  // namespace dz
