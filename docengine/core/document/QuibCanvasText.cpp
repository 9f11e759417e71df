// TQuibCanvas: simple text at a point and text measurement. Display
// channels measure as the screen draws, in whole pixels of the 96-dpi
// working bitmap; PDF measures with the font manager's glyph widths.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/TextDirection.h"
#include "docengine/core/document/TextOutLayout.h"

namespace quib {
namespace {

// The mark that makes a value source of a text (TQuibRenderingObject::NoFile).
constexpr char16_t NoFileMark = u'\x01';

// A measure in document units as a whole number; "006" naming the
// measuring call when no integer holds it.
int NearestUnits(double units, std::string_view operation) {
  const double nearest = std::nearbyint(units);
  if (!(nearest >= std::numeric_limits<int>::min() && nearest <= std::numeric_limits<int>::max())) {
    RaiseQuibError(TQuibMessage::BadMethodParameters, operation);
  }
  return static_cast<int>(nearest);
}

// The bitmap's extent of the text; "006" naming the measuring call when
// the text is too wide for an int of pixels.
platform::TSize MeasuredExtent(const platform::FontDeviceContext& aBitmap, std::u16string_view aText,
                               std::string_view operation) {
  try {
    return aBitmap.TextExtent(aText);
  } catch (const std::overflow_error&) {
    RaiseQuibError(TQuibMessage::BadMethodParameters, operation);
  }
}

// Gives the working bitmap its character spacing back when the measure is
// done, so that no other measure inherits it.
class TCharacterExtraScope {
 public:
  TCharacterExtraScope(platform::FontDeviceContext& aBitmap, int aPixels)
      : FBitmap(aBitmap), FSaved(aBitmap.TextCharacterExtra()) {
    FBitmap.SetTextCharacterExtra(aPixels);
  }
  ~TCharacterExtraScope() { FBitmap.SetTextCharacterExtra(FSaved); }
  TCharacterExtraScope(const TCharacterExtraScope&) = delete;
  TCharacterExtraScope& operator=(const TCharacterExtraScope&) = delete;

 private:
  platform::FontDeviceContext& FBitmap;
  int FSaved;
};

}  // namespace

// ---- Text at a point ----------------------------------------------------------------

void TQuibCanvas::TextOut(std::int32_t aX, std::int32_t aY, std::u16string_view aText) {
  CheckDocumentOpen();
  if (Quib().Aborted()) return;
  if (!aText.empty() && aText.front() == NoFileMark) aText.remove_prefix(1);
  const bool leftToRight = RunsLeftToRight(aText);
  if (!leftToRight) CheckTextObjectLayout(aText);
  RecordCall<TQuibOpCode::TextOut>(aX, aY, aText);
  if (CanOutput()) {
    if (leftToRight) {
      DoTextOut(aX, aY, aText);
    } else {
      // The text object's own calls stay out of the stream: the TextOut
      // record makes a replay lay it out again.
      FindTextOutLayout()(*this, aX, aY, aText);
    }
  }
  FIsBlank = false;
}

bool TQuibCanvas::RunsLeftToRight(std::u16string_view aText) const {
  const TRenderingManager& style = RenderingManager();
  switch (style.TextDirection()) {
    case TTextDirection::diLeftToRight:
      return true;
    case TTextDirection::diRightToLeft:
      return false;
    case TTextDirection::diAuto:
      break;
  }
  // Automatic text without a right-to-left character reads as it is stored;
  // only right-to-left characters need the reordering of a text object.
  const bool anyRightToLeft =
      std::ranges::any_of(aText, [](char16_t c) { return CharDirection(c) == TCharDirection::cdRightToLeft; });
  return !anyRightToLeft && style.FindRealTextDirection(aText) == TTextDirection::diLeftToRight;
}

void TQuibCanvas::CheckTextObjectLayout(std::u16string_view aText) const {
  // Such text is ordered and shaped by a text object drawn in place of
  // DoTextOut: one without parent, not persistent, styled
  // "Margins=0;BorderStyle=None;BrushStyle=Clear", with NoFile(aText) as
  // its value, untrimmed lines and no wrapping, put at (aX, aY) and freed.
  // Without the content library that makes text objects the call is
  // refused before anything is recorded or drawn.
  if (FindTextOutLayout() != nullptr) return;
  RaiseQuibError(TQuibMessage::InternalError, "TQuibCanvas.TextOut",
                 "text not running left to right needs text objects: " + UnicodeToUtf8(aText));
}

// ---- Measures ------------------------------------------------------------------------------

void TQuibCanvas::SelectWorkingFont(const platform::TFont& aFont) {
  try {
    FWorkingBitmap.SelectFont(aFont);
  } catch (const platform::FontError&) {
    RaiseQuibError(TQuibMessage::FontNotSupported, aFont.Name());
  }
}

int TQuibCanvas::TextWidth(std::u16string_view aText, TOutputChannel aChannel) {
  TQuib& quib = Quib();
  if (quib.Aborted()) return 1;
  if (aText.empty()) return 0;
  CheckDocumentOpen();
  if (aChannel == TOutputChannel::chNone) aChannel = quib.Channel();
  if (aChannel == TOutputChannel::chNone) aChannel = TOutputChannel::chDisplay;
  if (aChannel != TOutputChannel::chPDF) return DisplayTextWidth(aText);

  const std::shared_ptr<TFontManager> manager = GetFontManager();
  if (manager == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibCanvas.TextWidth");
  const TRenderingManager& style = RenderingManager();
  return manager->PdfTextWidth(
      aText, {.FontSize = style.FontSize(), .CharacterSpacing = style.CharacterSpacing(), .LengthUnit = quib.LengthUnit()});
}

int TQuibCanvas::DisplayTextWidth(std::u16string_view aText) {
  TRenderingManager& style = RenderingManager();
  SelectWorkingFont(style.Font());
  // The spacing in pixels of the bitmap the text is measured on, whatever
  // the resolution of the device it is drawn on.
  const int extra = NearestUnits(style.CharacterSpacing() / FWorkingBitmapXYPerPixel, "TextWidth");
  const TCharacterExtraScope spacing(FWorkingBitmap, extra);
  const int pixels = MeasuredExtent(FWorkingBitmap, aText, "TextWidth").cx;
  return NearestUnits(pixels * FWorkingBitmapXYPerPixel, "TextWidth");
}

int TQuibCanvas::TextHeight(std::u16string_view aText) {
  if (Quib().Aborted()) return 1;
  CheckDocumentOpen();
  // The font at 100 times its size, so that the height keeps two decimals.
  platform::TFont font = RenderingManager().Font();
  const std::int64_t size100 = std::int64_t{font.Size()} * 100;
  if (size100 > std::numeric_limits<int>::max() || size100 < std::numeric_limits<int>::min()) {
    RaiseQuibError(TQuibMessage::FontNotSupported, font.Name());
  }
  font.SetSize(static_cast<int>(size100));
  SelectWorkingFont(font);
  const int height = MeasuredExtent(FWorkingBitmap, aText, "TextHeight").cy;
  return NearestUnits(height * FWorkingBitmapXYPerPixel / 100, "TextHeight");
}

platform::TSize TQuibCanvas::TextExtent(std::u16string_view aText) {
  return {TextWidth(aText, TOutputChannel::chNone), TextHeight(aText)};
}

int TQuibCanvas::MeasureTextWidth(std::u16string_view aText) {
  if (Quib().SynchronizeChannels()) {
    return std::max(TextWidth(aText, TOutputChannel::chPDF), TextWidth(aText, TOutputChannel::chDisplay));
  }
  return TextWidth(aText, TOutputChannel::chNone);
}

}  // namespace quib
