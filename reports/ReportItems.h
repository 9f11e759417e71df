#pragma once
// The calculation report as plain data: what goes where on the page, in the
// drawing order, in the units of the page it was laid out for (printer device
// pixels, or document units of a PDF page). An output only draws the items;
// it computes nothing but the width of a centred text on its own canvas.

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace dz {

struct TReportPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TReportPoint&, const TReportPoint&) = default;
};

struct TReportRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const TReportRect&, const TReportRect&) = default;
};

// Size in points, whatever the unit of the page.
struct TReportFont {
  QString Name;
  int Size = 0;
  bool Underline = false;
  friend bool operator==(const TReportFont&, const TReportFont&) = default;
};

// The position of a text is the top of its text cell; a centred text is
// centred on X by its width on the output canvas: left = X - width div 2.
enum class TTextAnchor { TopLeft, TopCentre };

struct TReportText {
  TReportPoint At;
  QString Text;
  TReportFont Font;
  TTextAnchor Anchor = TTextAnchor::TopLeft;
};

// A pen path: a move to the first point, a line to each following one.
struct TReportPolyline {
  std::vector<TReportPoint> Points;
  int PenWidth = 1;  // page units
};

// A picture stretched into its rectangle: a drawing file of the drawing
// folder, or the picture of the absorption chart.
enum class TPictureSource { DrawingFile, AbsorptionChart };

struct TReportPicture {
  TReportRect Rect;
  TPictureSource Source = TPictureSource::DrawingFile;
  QString FileName;  // a drawing file's name, without folder; empty for the chart
};

using TReportItem = std::variant<TReportText, TReportPolyline, TReportPicture>;

struct TReportLayout {
  std::vector<TReportItem> Items;  // in drawing order
  // Every drawing file the page needs, in loading order. They are all read
  // before the first item is drawn, so a missing file leaves no half page.
  QStringList DrawingFiles;
};

}  // namespace dz
