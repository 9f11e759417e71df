/*
 * Draws a report layout by handing each item to the Paint overload for its type, in layout order,
 * so later items go over earlier ones. Measuring and drawing set fonts through one helper and take
 * text widths in the same channel, so a text fills the width worked out for it. Neither restores
 * the canvas's font afterwards.
 */
#include "reports/CanvasReportPainter.h"

#include <variant>

#include "docengine/core/document/QuibCanvas.h"
#include "reports/ReportPictureGraphics.h"

namespace dz {
namespace {

std::u16string Utf16Of(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

void SetFont(quib::TQuibCanvas& canvas, const TReportFont& font) {
  canvas.SetFontName(Utf16Of(font.Name));
  canvas.SetFontSize(font.Size);
  canvas.SetFontStyle(font.Underline ? quib::TFontStyles{quib::TFontStyle::fsUnderline} : quib::TFontStyles{});
}

void Paint(quib::TQuibCanvas& canvas, const TReportText& text, const TReportPictures&) {
  SetFont(canvas, text.Font);
  const std::u16string value = Utf16Of(text.Text);
  // For a centred text At.X is the middle: at X 1000 a width of 301 gives 1000 - 150 = 850.
  int left = text.At.X;
  // Centred on the page's own measure of the text, as the PDF shows it.
  if (text.Anchor == TTextAnchor::TopCentre) left -= canvas.TextWidth(value, quib::TOutputChannel::chNone) / 2;
  canvas.TextOut(left, text.At.Y, value);
}

void Paint(quib::TQuibCanvas& canvas, const TReportPolyline& line, const TReportPictures&) {
  // Guards front() below; a single point only moves the pen and draws no line.
  if (line.Points.empty()) return;
  canvas.SetPenWidth(line.PenWidth);
  canvas.MoveTo(line.Points.front().X, line.Points.front().Y);
  for (std::size_t i = 1; i < line.Points.size(); ++i) canvas.LineTo(line.Points[i].X, line.Points[i].Y);
}

void Paint(quib::TQuibCanvas& canvas, const TReportPicture& picture, const TReportPictures& pictures) {
  const TReportRect& r = picture.Rect;
  DrawReportPicture(canvas, quib::TRect{r.Left, r.Top, r.Right, r.Bottom}, pictures.Of(picture));
}

}  // namespace

TTextMeasure CanvasTextMeasure(quib::TQuibCanvas& canvas) {
  return [&canvas](const QString& text, const TReportFont& font) {
    SetFont(canvas, font);
    const std::u16string value = Utf16Of(text);
    return TTextSize{canvas.TextWidth(value, quib::TOutputChannel::chNone), canvas.TextHeight(value)};
  };
}

void PaintReport(quib::TQuibCanvas& canvas, const TReportLayout& layout, const TReportPictures& pictures) {
  for (const TReportItem& item : layout.Items) {
    // Every item type needs a Paint overload with these three parameters, used or not, or this
    // call does not compile.
    std::visit([&](const auto& element) { Paint(canvas, element, pictures); }, item);
  }
}

}  // namespace dz
