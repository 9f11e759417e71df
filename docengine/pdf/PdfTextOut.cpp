// TPdfCanvas: text runs.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "docengine/core/document/Quib.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {
namespace {

// "x y" of a point in points.
void AppendPdfPair(std::string& aText, double aX, double aY) {
  AppendPdfNumber(aText, aX);
  aText += ' ';
  AppendPdfNumber(aText, aY);
}

}  // namespace

void TPdfCanvas::DoTextOut(std::int32_t aX, std::int32_t aY, std::u16string_view aText) {
  if (aText.empty()) return;
  const std::shared_ptr<TFontManager> manager = GetFontManager();
  if (manager == nullptr) AbortWithError(TQuibMessage::InternalError, "TPdfCanvas.DoTextOut");
  const TQuib& quib = Quib();
  const TRenderingManager& style = RenderingManager();
  const int size = std::abs(style.FontSize());
  const double angle = FontAngle();
  const double sine = std::sin(angle);
  const double cosine = std::cos(angle);
  const double ascent = size * manager->Ascent();

  // The baseline origin: the top left corner moved down by the ascent,
  // along the rotated text's downward direction unless the component keeps
  // the older placement of angled text.
  const double top = quib.UnitToPoint(static_cast<long double>(quib.PageHeight()) - aY);
  double x = UnitToPoint(aX);
  double y = top - ascent;
  if (angle != 0 && !QuibEnvironment().OldAngledTextPositioning) {
    x += sine * ascent;
    y = top - cosine * ascent;
  }

  // The codes of the run: one byte per character in the font's code page
  // for Ansi text, two bytes per character (big-endian) for Unicode text.
  // Characters an Ansi font's code page lacks are written in its wide font
  // in between, each part after its font's Tf: the text position moves on
  // with every part. The run and its codes are built in buffers the canvas
  // keeps, since a document writes runs by the thousand.
  const std::vector<TFontRun> parts = manager->FontRuns(aText);
  std::string& codes = FTextCodes;
  std::string& run = FTextRun;
  run = "BT\n";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const TFontRun& part = parts[i];
    if (part.Manager != manager) NoteFontManagerUsed(part.Manager);
    run += part.Manager->PdfFontName();
    run += ' ';
    AppendPdfInteger(run, size);
    run += " Tf\n";
    if (i == 0) {
      run += PdfColor(style.FontColorEx(), TPdfColorUse::cuFilling);
      run += '\n';
      run += PdfLength(style.CharacterSpacing());
      run += " Tc\n";
      if (angle != 0) {
        AppendPdfPair(run, cosine, sine);
        run += ' ';
        AppendPdfPair(run, -sine, cosine);
        run += ' ';
        AppendPdfPair(run, x, y);
        run += " Tm\n";
      } else {
        AppendPdfPair(run, x, y);
        run += " Td\n";
      }
    }
    codes.clear();
    part.Manager->RegisterAndEncode(part.Text, codes);
    AppendPdfLiteralString(run, codes, 0);
    run += " Tj\n";
  }
  run += "ET";
  CurrentPdfCode().WriteLine(run);

  if (!style.FontUnderline() && !style.FontStrikeOut()) return;
  const double length = UnitToPoint(TextWidth(aText));
  if (style.FontUnderline()) {
    WriteTextLine(x, y, angle, size, manager->UnderlineOffset(), manager->UnderlineThickness(), length);
  }
  if (style.FontStrikeOut()) {
    WriteTextLine(x, y, angle, size, manager->StrikeOutOffset(), manager->StrikeOutThickness(), length);
  }
}

void TPdfCanvas::WriteTextLine(double aX, double aY, double aAngle, int aSize, double aOffset, double aThickness,
                               double aLength) {
  const double sine = std::sin(aAngle);
  const double cosine = std::cos(aAngle);
  const double shift = aOffset * aSize;
  const double x1 = aX - sine * shift;
  const double y1 = aY + cosine * shift;
  TQuibMemoryStream& code = CurrentPdfCode();
  code.WriteLine(PdfColor(RenderingManager().FontColorEx(), TPdfColorUse::cuStroking));
  code.WriteLine("[]0 d");
  code.WriteLine(PdfNumber(aThickness * aSize) + " w");
  std::string line;
  AppendPdfPair(line, x1, y1);
  line += " m ";
  AppendPdfPair(line, x1 + cosine * aLength, y1 + sine * aLength);
  line += " l S";
  code.WriteLine(line);
}

std::int32_t TPdfCanvas::CurrentFontAscent() {
  const std::shared_ptr<TFontManager> manager = GetFontManager();
  if (manager == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TPdfCanvas.CurrentFontAscent");
  return Quib().PointToUnit(std::abs(RenderingManager().FontSize()) * manager->Ascent());
}

}  // namespace quib
