#include "docengine/content/forms/FieldAppearance.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <utility>

#include "docengine/content/forms/Control.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/values/ColorEx.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {
namespace {

constexpr TColor White = 0xFFFFFF;
// A list's chosen options: white on black.
constexpr TColor ChosenBackground = 0x000000;
constexpr TColor ChosenText = White;
// The dash of a dashed border, in points.
constexpr double BorderDash = 3;

// Text layout in points and in points per point of the font size: the gap
// between border and text; the baseline of a single line below the middle;
// the first baseline of a memo below the top; the line height of a list.
constexpr double TextGap = 2;
constexpr double SingleLineDrop = 0.4;
constexpr double MemoTop = 3;
constexpr double ListLineHeight = 1.1;
constexpr double ListHighlightDrop = 0.2;
// A quarter circle as a cubic Bézier curve: the control points lie this
// far along the tangents, in radii.
constexpr double QuarterCircleControl = 0.5523;
// Widths are measured at a hundred times the size, in points, so that
// they keep two decimals.
constexpr int WidthScale = 100;
constexpr int LargestMeasuredSize = 1'000'000;

std::string Number(double aValue) { return PdfNumber(aValue); }

// "x y w h re" of a rectangle.
std::string RectOperands(double aX, double aY, double aWidth, double aHeight) {
  return Number(aX) + " " + Number(aY) + " " + Number(aWidth) + " " + Number(aHeight) + " re";
}

// The colour half way from aColor to white (aLighter) or to black.
TColor Shaded(TColor aColor, bool aLighter) {
  const auto shade = [aLighter](std::uint8_t aValue) {
    return static_cast<std::uint8_t>(aLighter ? (aValue + 255 + 1) / 2 : aValue / 2);
  };
  return RGBToColor(shade(RedOf(aColor)), shade(GreenOf(aColor)), shade(BlueOf(aColor)));
}

// A beveled or inset border: a band aWidth wide along the edges of the box,
// its upper and left sides in the colour operator aUpperLeft, its lower
// and right sides in aLowerRight.
std::string BevelContent(double aW, double aH, double aWidth, const std::string& aUpperLeft,
                         const std::string& aLowerRight) {
  const auto path = [](std::initializer_list<std::pair<double, double>> aPoints) {
    std::string text;
    const char* op = " m ";
    for (const auto& [x, y] : aPoints) {
      text += Number(x) + " " + Number(y) + op;
      op = " l ";
    }
    return text + "h f\n";
  };
  const double w = aWidth;
  std::string text = aUpperLeft + "\n";
  text += path({{0, 0}, {0, aH}, {aW, aH}, {aW - w, aH - w}, {w, aH - w}, {w, w}});
  text += aLowerRight + "\n";
  text += path({{aW, aH}, {aW, 0}, {0, 0}, {w, w}, {aW - w, w}, {aW - w, aH - w}});
  return text;
}

// The width in points of a text at aSize points, each part in the font
// that draws it.
double TextWidth(TFontManager& aFont, std::u16string_view aText, int aSize) {
  TFontTextState state;
  state.FontSize = std::min(aSize, LargestMeasuredSize) * WidthScale;
  state.LengthUnit = TLengthUnit::luPoint;
  double width = 0;
  for (const TFontRun& run : aFont.FontRuns(aText)) width += run.Manager->PdfTextWidth(run.Text, state);
  return width / WidthScale;
}

// One line of text from (aX, aY): each part after its font's Tf; its
// characters count as used.
void AppendTextLine(const TPdfCanvas& aPdf, std::string& aContent, TFontManager& aFont, std::u16string_view aText,
                    int aSize, double aX, double aY) {
  if (aText.empty()) return;
  aContent += "BT\n";
  std::string codes;
  bool placed = false;
  for (const TFontRun& run : aFont.FontRuns(aText)) {
    aContent += run.Manager->PdfFontName() + " ";
    AppendPdfInteger(aContent, aSize);
    aContent += " Tf\n";
    if (!placed) {
      aContent += Number(aX) + " " + Number(aY) + " Td\n";
      placed = true;
    }
    codes.clear();
    run.Manager->RegisterAndEncode(run.Text, codes);
    // Strings of a content stream are not encrypted on their own (object 0).
    aPdf.AppendPdfLiteralString(aContent, codes, 0);
    aContent += " Tj\n";
  }
  aContent += "ET\n";
}

// The lines of a text, each line end (CR LF, CR or LF) breaking it once.
std::vector<std::u16string_view> Paragraphs(std::u16string_view aText) {
  std::vector<std::u16string_view> lines;
  std::size_t start = 0;
  for (std::size_t at = 0; at < aText.size(); ++at) {
    if (aText[at] != u'\r' && aText[at] != u'\n') continue;
    lines.push_back(aText.substr(start, at - start));
    if (aText[at] == u'\r' && at + 1 < aText.size() && aText[at + 1] == u'\n') ++at;
    start = at + 1;
  }
  lines.push_back(aText.substr(start));
  return lines;
}

// The lines of a memo in a width of aWidth points: broken at its line ends
// and before a word that would pass the width; a word wider than the width
// is broken where it fills a line (never within a character).
std::vector<std::u16string> MemoLines(TFontManager& aFont, std::u16string_view aText, int aSize, double aWidth) {
  std::vector<std::u16string> lines;
  const auto fits = [&](std::u16string_view aLine) { return TextWidth(aFont, aLine, aSize) <= aWidth; };
  for (const std::u16string_view paragraph : Paragraphs(aText)) {
    std::u16string line;
    std::size_t at = 0;
    do {
      const std::size_t space = paragraph.find(u' ', at);
      const std::u16string_view word =
          paragraph.substr(at, space == std::u16string_view::npos ? std::u16string_view::npos : space - at);
      at = space == std::u16string_view::npos ? paragraph.size() + 1 : space + 1;
      std::u16string candidate = line.empty() ? std::u16string(word) : line + u" " + std::u16string(word);
      if (fits(candidate) || line.empty()) {
        line = std::move(candidate);
      } else {
        lines.push_back(std::move(line));
        line = std::u16string(word);
      }
      // A word wider than the line fills lines of its own.
      while (line.size() > 1 && !fits(line)) {
        std::size_t end = 0;
        for (std::size_t next = CharacterAt(line, 0).Units; next < line.size();
             next += CharacterAt(line, next).Units) {
          if (!fits(std::u16string_view(line).substr(0, next))) break;
          end = next;
        }
        if (end == 0) end = CharacterAt(line, 0).Units;
        lines.push_back(line.substr(0, end));
        line.erase(0, end);
      }
    } while (at <= paragraph.size());
    lines.push_back(std::move(line));
  }
  return lines;
}

// The x of a line of aWidth points by the field's quadding.
double QuaddedX(THorzAlignment aAlignment, double aBoxWidth, double aInset, double aWidth) {
  switch (aAlignment) {
    case THorzAlignment::haRight: return aBoxWidth - aInset - aWidth;
    case THorzAlignment::haCenter: return (aBoxWidth - aWidth) / 2;
    default: return aInset;
  }
}

}  // namespace

std::optional<TFieldBorder> FieldBorder(const TQuib& aQuib, const TRenderingManager& aStyle, bool aFramed) {
  const TQuibBorderStyle style = aStyle.BorderStyle();
  if (aStyle.BorderWidth() == 0 || (style == TQuibBorderStyle::brNone && !aFramed)) return std::nullopt;
  TFieldBorder border;
  border.Width = aQuib.UnitToPoint(static_cast<long double>(std::abs(static_cast<std::int64_t>(aStyle.BorderWidth()))));
  switch (style) {
    case TQuibBorderStyle::brBottom: border.Style = 'U'; break;
    case TQuibBorderStyle::brDashed: border.Style = 'D'; break;
    case TQuibBorderStyle::brBeveled: border.Style = 'B'; break;
    case TQuibBorderStyle::brInset: border.Style = 'I'; break;
    default: border.Style = 'S'; break;
  }
  return border;
}

std::string FieldBorderEntry(const TFieldBorder& aBorder) {
  return "/BS<</W " + Number(aBorder.Width) + "/S/" + std::string(1, aBorder.Style) + ">>";
}

void AppendEllipsePath(std::string& aText, double aX, double aY, double aRadiusX, double aRadiusY) {
  const double kx = QuarterCircleControl * aRadiusX;
  const double ky = QuarterCircleControl * aRadiusY;
  const auto point = [&aText](double x, double y) {
    AppendPdfNumber(aText, x);
    aText += ' ';
    AppendPdfNumber(aText, y);
    aText += ' ';
  };
  point(aX + aRadiusX, aY);
  aText += "m ";
  const double quarters[4][6] = {
      {aX + aRadiusX, aY + ky, aX + kx, aY + aRadiusY, aX, aY + aRadiusY},
      {aX - kx, aY + aRadiusY, aX - aRadiusX, aY + ky, aX - aRadiusX, aY},
      {aX - aRadiusX, aY - ky, aX - kx, aY - aRadiusY, aX, aY - aRadiusY},
      {aX + kx, aY - aRadiusY, aX + aRadiusX, aY - ky, aX + aRadiusX, aY},
  };
  for (const auto& curve : quarters) {
    for (int i = 0; i < 6; i += 2) point(curve[i], curve[i + 1]);
    aText += "c ";
  }
  aText += "h";
}

std::string FieldFrameContent(const TPdfCanvas& aPdf, const TRenderingManager& aStyle,
                              const std::optional<TFieldBorder>& aBorder, double aWidth, double aHeight,
                              TFrameShape aShape) {
  std::string text;
  const bool circle = aShape == TFrameShape::fsCircle;
  const double w = aBorder ? aBorder->Width : 0;
  const auto ellipse = [&](double aInset) {
    AppendEllipsePath(text, aWidth / 2, aHeight / 2, std::max(aWidth / 2 - aInset, 0.0),
                      std::max(aHeight / 2 - aInset, 0.0));
  };
  if (aStyle.FillColor() != White) {
    text += aPdf.PdfColor(aStyle.FillColor(), TPdfColorUse::cuFilling) + "\n";
    if (circle) {
      ellipse(w / 2);
      text += " f\n";
    } else {
      text += RectOperands(0, 0, aWidth, aHeight) + " f\n";
    }
  }
  if (!aBorder || aStyle.PenStyle() == platform::TPenStyle::psClear) return text;
  if (!circle && (aBorder->Style == 'B' || aBorder->Style == 'I')) {
    // Lit from the upper left: a beveled box stands out, an inset one in.
    const TColor border = ColorExToColor(aStyle.BorderColorEx());
    const bool beveled = aBorder->Style == 'B';
    text += BevelContent(aWidth, aHeight, w, aPdf.PdfColor(Shaded(border, beveled), TPdfColorUse::cuFilling),
                         aPdf.PdfColor(Shaded(border, !beveled), TPdfColorUse::cuFilling));
    return text;
  }
  text += aPdf.PdfColor(aStyle.BorderColorEx(), TPdfColorUse::cuStroking) + "\n";
  text += Number(w) + " w\n";
  if (aBorder->Style == 'D') text += "[" + Number(BorderDash) + "] 0 d\n";
  if (circle) {
    ellipse(w / 2);
    text += " S\n";
    return text;
  }
  if (aBorder->Style == 'U') {
    text += "0 " + Number(w / 2) + " m " + Number(aWidth) + " " + Number(w / 2) + " l S\n";
    return text;
  }
  text += RectOperands(w / 2, w / 2, aWidth - w, aHeight - w) + " S\n";
  return text;
}

TWidgetSize WidgetSize(const TQuibControl& aWidget) {
  const TQuib& quib = aWidget.Quib();
  const TRect& c = aWidget.ClientRect();
  TWidgetSize size;
  size.UnitWidth = std::int64_t{c.Right} - c.Left;
  size.UnitHeight = std::int64_t{c.Bottom} - c.Top;
  size.Width = quib.UnitToPoint(static_cast<long double>(size.UnitWidth));
  size.Height = quib.UnitToPoint(static_cast<long double>(size.UnitHeight));
  return size;
}

void WriteWidgetForm(TPdfCanvas& aPdf, std::int32_t aObjNo, const TQuibControl& aWidget, std::string_view aContent) {
  const TQuib& quib = aWidget.Quib();
  const TWidgetSize size = WidgetSize(aWidget);
  aPdf.BeginReservedObject(aObjNo);
  aPdf.EmitLine("/Type/XObject");
  aPdf.EmitLine("/Subtype/Form");
  aPdf.EmitLine("/BBox[0 0 " + aPdf.PdfExtent(size.UnitWidth) + " " + aPdf.PdfExtent(size.UnitHeight) + "]");
  aPdf.EmitLine("/Resources " + ObjRef(aPdf.ResourceObjNo()));
  TQuibMemoryStream stream;
  // PDF/A colours are those of the sRGB space.
  if (quib.PDF_A()) stream.WriteRawByteString("/sRGB cs /sRGB CS\n");
  stream.WriteRawByteString(aContent);
  aPdf.WriteStreamObject(stream, aObjNo, quib.CompressionPolicy() == TCompressionPolicy::cpHigh);
}

void TFieldAppearance::Reserve(TPdfCanvas& aPdf) { FObjNo = aPdf.NewObjNo(); }

void TFieldAppearance::WriteEntry(TPdfCanvas& aPdf) const { aPdf.EmitLine("/AP<</N " + ObjRef(FObjNo) + ">>"); }

void TFieldAppearance::Write(TPdfCanvas& aPdf, TQuibControl& aField, const TFieldText& aText) const {
  const TRenderingManager& style = aField.RenderingManager();
  const TWidgetSize box = WidgetSize(aField);
  const double w = box.Width;
  const double h = box.Height;
  const std::optional<TFieldBorder> border = FieldBorder(aField.Quib(), style, false);
  const double bw = border ? border->Width : 0;
  std::string content = FieldFrameContent(aPdf, style, border, w, h, TFrameShape::fsRectangle);

  const std::shared_ptr<TFontManager> font = aField.GetFontManager();
  if (font == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TFieldAppearance.Write");
  const int size = std::abs(style.FontSize());
  const THorzAlignment alignment =
      aText.Kind == TFieldText::TKind::Caption ? THorzAlignment::haCenter : style.Alignment();
  const double inset = bw + TextGap;
  const std::string textColor = aPdf.PdfColor(style.FontColorEx(), TPdfColorUse::cuFilling) + "\n";
  const bool variable = aText.Kind != TFieldText::TKind::Caption;

  if (variable) content += "/Tx BMC\n";
  content += "q\n" + RectOperands(bw, bw, std::max(w - 2 * bw, 0.0), std::max(h - 2 * bw, 0.0)) + " W n\n";
  // A line of text aligned in the box with its baseline at y.
  const auto line = [&](std::u16string_view aLine, double aY) {
    const double x = QuaddedX(alignment, w, inset, TextWidth(*font, aLine, size));
    AppendTextLine(aPdf, content, *font, aLine, size, x, aY);
  };
  switch (aText.Kind) {
    case TFieldText::TKind::SingleLine:
    case TFieldText::TKind::Caption:
      content += textColor;
      line(aText.Text, h / 2 - SingleLineDrop * size);
      break;
    case TFieldText::TKind::MultiLine: {
      content += textColor;
      double y = h - MemoTop;
      for (const std::u16string& text : MemoLines(*font, aText.Text, size, w - 2 * inset)) {
        y -= size;
        line(text, y);
      }
      break;
    }
    case TFieldText::TKind::List: {
      double y = h - ListLineHeight * size;
      for (const std::u16string& item : aText.Items) {
        if (item == aText.Text) {
          content += aPdf.PdfColor(ChosenBackground, TPdfColorUse::cuFilling) + "\n";
          content += RectOperands(bw, y - ListHighlightDrop * size, w - 2 * bw, ListLineHeight * size) + " f\n";
          content += aPdf.PdfColor(ChosenText, TPdfColorUse::cuFilling) + "\n";
        } else {
          content += textColor;
        }
        line(item, y);
        y -= ListLineHeight * size;
        // Options below the box are not shown.
        if (y + size < 0) break;
      }
      break;
    }
  }
  content += "Q\n";
  if (variable) content += "EMC\n";
  WriteWidgetForm(aPdf, FObjNo, aField, content);
}

}  // namespace quib
