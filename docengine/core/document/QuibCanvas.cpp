// TQuibCanvas: creation, the recording decision, measuring and units.

#include "docengine/core/document/QuibCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibBookmark.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// The number of a numbered message ("013:..." gives 13).
int MessageNumber(TQuibMessage message) {
  const std::string_view text = QuibMessageText(message);
  return (text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0');
}

// A length in document units as whole pixels; "006" naming the conversion
// for a result no integer holds.
std::int32_t UnitsToPixels(std::int32_t units, double unitsPerPixel, std::string_view conversion) {
  const double pixels = std::nearbyint(units / unitsPerPixel);
  if (!(pixels >= std::numeric_limits<std::int32_t>::min() && pixels <= std::numeric_limits<std::int32_t>::max())) {
    RaiseQuibError(TQuibMessage::BadMethodParameters, conversion);
  }
  return static_cast<std::int32_t>(pixels);
}

}  // namespace

TQuibCanvas::TQuibCanvas(TQuib& aQuib)
    : TQuibRenderingObject(aQuib.StyleContext()),
      FWorkingBitmap(platform::FontDeviceContext::DefaultPixelsPerInch),
      FWorkingBitmapRes(FWorkingBitmap.PixelsPerInch()),
      FRandom(std::random_device{}()) {
  FResX = FWorkingBitmapRes;
  FResY = FWorkingBitmapRes;
  // Valid from the start, so that nothing measured before the first
  // document divides by zero; each document computes them again.
  ComputeUnitsPerPixel();
  ResetSymbolicFonts();
  aQuib.StyleContext().SetCanvas(this);
}

TQuibCanvas::~TQuibCanvas() {
  FClosing = true;
  // This class's own state: an output canvas has already cleared its part.
  TQuibCanvas::Clear();
  TStyleContext& context = Quib().StyleContext();
  if (context.Canvas() == this) context.SetCanvas(nullptr);
}

TRecordingSink* TQuibCanvas::RecordingSink() const {
  // The canvas decides for its own calls too; deciding may record the
  // change of the current object, hence the non-const sink.
  return const_cast<TQuibCanvas*>(this);
}

// ---- Life cycle helpers -----------------------------------------------------------

bool TQuibCanvas::IsPlaying() const { return Quib().IsPlaying(); }

void TQuibCanvas::AbortWithError(TQuibMessage aMessage, std::string_view aParam1, std::string_view aParam2) const {
  Quib().AbortWithError(aMessage, aParam1, aParam2);
}

void TQuibCanvas::DoFileClose(const std::string& aFileName) const { Quib().DoFileClose(aFileName); }

// ---- Recording state ----------------------------------------------------------------

bool TQuibCanvas::IsRecording(const TQuibRenderingObject* aObject) {
  TQuibDocument* recorder = Quib().Recorder();
  if (recorder == nullptr || !FRecordingStates.Recording()) return false;
  if (aObject != nullptr && aObject != FCurrentObject) {
    // Written before the object becomes current, so that a failed write
    // leaves the stream and the current object in step.
    recorder->WriteRecord<TQuibOpCode::CurrentObject>(aObject->RecordedObject());
    FCurrentObject = aObject;
  }
  return true;
}

void TQuibCanvas::ResetSymbolicFonts() {
  const TSortedTexts& declared = Quib().DeclaredSymbolicFonts();
  FSymbolicFonts = {u"Symbol", u"Wingdings", u"Webdings"};
  FSymbolicFonts.insert(declared.begin(), declared.end());
}

// ---- Measuring ------------------------------------------------------------------------

TFontManagerSettings TQuibCanvas::FontManagerSettings() const {
  const TQuib& quib = Quib();
  TFontManagerSettings settings;
  settings.TextEncoding = quib.TextEncoding();
  settings.EmbedFonts = quib.EmbedFonts();
  settings.LoadGlyphWidths = quib.SynchronizeChannels();
  settings.PixelsPerInch = FWorkingBitmapRes;
  settings.SymbolicFonts.clear();
  for (const std::u16string& name : FSymbolicFonts) settings.SymbolicFonts.push_back(UnicodeToUtf8(name));
  return settings;
}

std::shared_ptr<TFontManager> TQuibCanvas::FindFontManager(const platform::TFont& aFont) {
  std::shared_ptr<TFontManager> manager;
  try {
    // The settings only matter to a manager that is made.
    manager = FFontManagers.FindListed(aFont, Quib().TextEncoding());
    if (manager == nullptr) manager = FFontManagers.FindFontManager(aFont, FontManagerSettings());
  } catch (const EQuibError& error) {
    // Text in a charset that has no one-byte encoding cannot be written:
    // the document ends here.
    if (error.ErrorNo() == MessageNumber(TQuibMessage::FontCharsetNotSupported)) {
      AbortWithError(TQuibMessage::FontCharsetNotSupported, error.Param1());
    }
    throw;
  }
  NoteFontManagerUsed(manager);
  return manager;
}

void TQuibCanvas::NoteFontManagerUsed(const std::shared_ptr<TFontManager>& aManager) {
  if (FSignatureFonts != nullptr &&
      std::find(FSignatureFonts->begin(), FSignatureFonts->end(), aManager) == FSignatureFonts->end()) {
    FSignatureFonts->push_back(aManager);
  }
}

// ---- Units ----------------------------------------------------------------------------

void TQuibCanvas::SetResolution(std::int32_t aResX, std::int32_t aResY) {
  if (aResX <= 0 || aResY <= 0) RaiseQuibError(TQuibMessage::InternalError, "TQuibCanvas.SetResolution");
  FResX = aResX;
  FResY = aResY;
}

void TQuibCanvas::ComputeUnitsPerPixel() {
  const TQuib& quib = Quib();
  FWorkingBitmapXYPerPixel = quib.InchToUnit(1.0L / FWorkingBitmapRes);
  FXPerPixel = quib.InchToUnit(1.0L / FResX);
  FYPerPixel = quib.InchToUnit(1.0L / FResY);
}

std::int32_t TQuibCanvas::TenthToUnit(double x) const { return Quib().TenthToUnit(x); }

double TQuibCanvas::UnitToInch(std::int32_t x) const { return Quib().UnitToInch(x); }

double TQuibCanvas::UnitToPoint(std::int32_t x) const { return Quib().UnitToPoint(x); }

std::int32_t TQuibCanvas::XToPixels(std::int32_t x) const { return UnitsToPixels(x, FXPerPixel, "XToPixels"); }

std::int32_t TQuibCanvas::YToPixels(std::int32_t y) const { return UnitsToPixels(y, FYPerPixel, "YToPixels"); }

double TQuibCanvas::PixelToPoint(double x) const { return x * 72 / FResX; }

std::int32_t TQuibCanvas::ScreenPixelToUnit(std::int32_t n) const {
  const double units = std::nearbyint(Quib().InchToUnit(static_cast<long double>(n) / FWorkingBitmapRes));
  if (!(units >= std::numeric_limits<std::int32_t>::min() && units <= std::numeric_limits<std::int32_t>::max())) {
    RaiseQuibError(TQuibMessage::BadMethodParameters, "ScreenPixelToUnit");
  }
  return static_cast<std::int32_t>(units);
}

}  // namespace quib
