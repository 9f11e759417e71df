// TQuibBarcodeDriver: the barcode's value, and the calls of the
// advanced-features library that size and draw its symbol.

#include "docengine/content/barcodes/BarcodeDriver.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <span>

#include "docengine/content/barcodes/Barcode.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/content/vectors/MetafileReplay.h"
#include "docengine/content/images/ImageResources.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/TextSourceObjects.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/ColorNames.h"
#include "docengine/core/values/VariantConversions.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// The background handed to the library when the style's brush is clear; its three bytes are equal,
// so their order does not matter.
constexpr platform::TColor White = 0xFFFFFF;

// How much finer than the document unit the symbol is replayed.
constexpr std::int64_t FineGrid = 100;

// The 64-bit factor makes the product 64-bit, so it cannot overflow before it is clamped:
// 30,000,000 would become 3,000,000,000 and is held at 2,147,483,647.
std::int32_t OnFineGrid(std::int32_t aValue) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(aValue * FineGrid, INT32_MIN, INT32_MAX));
}

// The library takes 8-bit text: each character is its byte. "083" for a
// character beyond.
std::string EightBitText(std::u16string_view aText) {
  std::string text;
  text.reserve(aText.size());
  for (const char16_t c : aText) {
    // No code page is involved: U+00E9 becomes the byte E9, while U+20AC is refused, with the
    // whole text in the message.
    if (c > 0xFF) RaiseQuibError(TQuibMessage::AnsiStringRequired, UnicodeToUtf8(aText));
    text += static_cast<char>(c);
  }
  return text;
}

// Releases the block that the library returns for a metafile. It must be memory that free accepts;
// delete would not match it.
struct TFreeBlock {
  void operator()(std::uint8_t* aData) const { std::free(aData); }
};

}  // namespace

const TQuibVisualObjectDriverClass TQuibBarcodeDriver::ClassInfo{
    "TQuibBarcodeDriver", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibBarcodeDriver>(aObject);
    }};

// Each driver has a handler of its own, held until its destruction; font and parameters set
// through it carry over from one call to the next.
TQuibBarcodeDriver::TQuibBarcodeDriver(TQuibVisualObject& aVisualObject)
    : TQuibVectorImageDriver_Metafile(aVisualObject),
      hBarcodeHandler(LoadQuibAdvFeatures().QuibAdvFeatures_BarcodeInit()) {}

TQuibBarcodeDriver::~TQuibBarcodeDriver() {
  // A handler that was never obtained is not given back.
  if (hBarcodeHandler != nullptr) LoadQuibAdvFeatures().QuibAdvFeatures_BarcodeEnd(hBarcodeHandler);
}

TQuibBarcode& TQuibBarcodeDriver::Barcode() const { return ObjectOfClass<TQuibBarcode>(); }

void TQuibBarcodeDriver::Load() {
  TQuibBarcode& barcode = Barcode();
  // The symbol lives in the driver's metafile and not in a shared resource, so the object is left
  // without one.
  barcode.SetResource(nullptr);
  switch (barcode.SourceKind()) {
    case TQuibVisualObjectSourceKind::srValue:
      LoadFromValue(barcode.Source());
      break;
    case TQuibVisualObjectSourceKind::srObject: {
      // An edit's text is the value, recorded as one, so that a replay
      // needs no edit.
      const auto* control = dynamic_cast<const TQuibTextControlSource*>(barcode.SourceObject());
      if (control == nullptr || control->Control().Kind() != platform::TextControlKind::Edit) {
        RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(barcode.GetDescription()));
      }
      LoadFromValue(TQuibVariant::UString(control->Control().Text()));
      break;
    }
    default:
      RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(barcode.GetDescription()));
  }
  // Reached only when the value was accepted; a refused source raises earlier and leaves the
  // status alone. An empty string also ends as loaded.
  barcode.SetStatus(TStatus::stLoaded);
}

void TQuibBarcodeDriver::LoadFromValue(const TQuibVariant& aValue) {
  const TValueKind kind = VariantKind(aValue);
  // Checked before anything is stored, so a refused value changes neither FValue nor the
  // recording.
  if (kind != TValueKind::vkString && kind != TValueKind::vkInteger) {
    RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(VariantToStr(aValue)));
  }
  FValue = VariantToStr(aValue);
  Barcode().RecordBarcodeValue(FValue);
}

// This and MakeResource answer the base's requests for a loaded graphic with nothing: the symbol
// is made at drawing time by MakeMetafile.
std::unique_ptr<TGraphic> TQuibBarcodeDriver::NewGraphic() const { return nullptr; }

std::unique_ptr<TQuibCustomImageResource> TQuibBarcodeDriver::MakeResource(TQuibGraphicType /*aKind*/,
                                                                           std::unique_ptr<TGraphic> /*aGraphic*/,
                                                                           TQuibMemoryStream /*aDataStream*/) {
  return nullptr;
}

// Sends the value and all settings, and receives the nominal size in hundredths of a millimetre,
// height before width. The flags follow in the order margin, check digit, automatic check, text; a
// swapped pair would still compile.
bool TQuibBarcodeDriver::SetParams(const char* aValue) {
  const TQuibBarcode& barcode = Barcode();
  return LoadQuibAdvFeatures().QuibAdvFeatures_BarcodeSetParams(
             hBarcodeHandler, aValue, static_cast<std::int32_t>(barcode.BarcodeType()), &FNominalHeight,
             &FNominalWidth, barcode.ShowMarginIndicator(), barcode.ShowCheckDigit(), barcode.AutoCheck(),
             barcode.ShowText(), static_cast<std::int32_t>(barcode.BarThickness())) != 0;
}

void TQuibBarcodeDriver::GetBarcodeInfo() {
  const TQuibBarcode& barcode = Barcode();
  const TRenderingManager& style = barcode.RenderingManager();
  const platform::TColor background =
      style.BrushStyle() == platform::TBrushStyle::bsClear ? White : ColorToRGB(style.BrushColor());
  // The font's name is under the same 8-bit limit as the value, so a name with a character above
  // U+00FF raises here.
  const std::string fontName = EightBitText(style.FontName());
  const TQuibAdvFeaturesEntries& library = LoadQuibAdvFeatures();
  // The font goes to the handler before SetParams asks for the size. MakeMetafile sends no font,
  // so a symbol is drawn with the one set here, and layout has to come before drawing.
  if (!library.QuibAdvFeatures_BarcodeSetFont(hBarcodeHandler, ColorToRGB(style.FontColor()), background,
                                              fontName.c_str(), style.FontSize(), style.FontCharset(),
                                              style.FontDegreeAngle(), style.FontBold(), style.FontItalic(),
                                              style.FontStrikeOut(), style.FontUnderline())) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibBarcodeDriver.GetBarcodeInfo");
  }
  // The size of the current value, not of the one the handler held before:
  // a bound barcode takes a new value for each record.
  const std::string value = EightBitText(FValue);
  if (!SetParams(value.c_str())) RaiseQuibError(TQuibMessage::InternalError, "TQuibBarcodeDriver.GetBarcodeInfo");
}

void TQuibBarcodeDriver::DrawImage(TPdfCanvas& aCanvas) {
  if (FMetafile == nullptr || FMetafile->Empty()) return;
  const TRect& client = Barcode().ClientRect();
  // Rectangles hold whole units, so narrow bars replayed directly would be rounded to uneven
  // widths. The replay gets a rectangle 100 times larger, and the matrix below shrinks the result
  // again.
  const TRect fine{OnFineGrid(client.Left), OnFineGrid(client.Top), OnFineGrid(client.Right),
                   OnFineGrid(client.Bottom)};
  // A point drawn at (x, y) on the fine grid lies at (x / k, H - (H - y) / k)
  // in points, H the page's height: the top left corner of the page stays.
  const std::string top = aCanvas.PdfY(0);
  // The page's height is read back from the text PdfY makes for the top edge; it stays 0 if that
  // text is no number.
  double pageHeight = 0;
  std::from_chars(top.data(), top.data() + top.size(), pageHeight);
  const double scale = 1.0 / FineGrid;
  aCanvas.SaveGraphicState();
  // With H = 842 and k = 100 the shift is 833.58: the top edge maps to 8.42 + 833.58 = 842, and a
  // point 100 below it, at 742, to 841, 1 below. Written after the state is saved, so that the
  // restore ends it.
  aCanvas.CurrentPdfCode().WriteLine(PdfNumber(scale) + " 0 0 " + PdfNumber(scale) + " 0 " +
                                     PdfNumber(pageHeight * (1 - scale)) + " cm");
  try {
    TMetafileReplay replay(aCanvas, FSymbolWarnings);
    replay.Play(*FMetafile, fine);
  } catch (...) {
    // The state is restored on failure too; otherwise the scale would apply to whatever is written
    // to the page next.
    aCanvas.CurrentPdfCode().WriteLine(aCanvas.GraphicStateRestoreText(true));
    throw;
  }
  aCanvas.CurrentPdfCode().WriteLine(aCanvas.GraphicStateRestoreText(true));
}

void TQuibBarcodeDriver::MakeMetafile() {
  TQuibBarcode& barcode = Barcode();
  const TRect& client = barcode.ClientRect();
  TQuib& quib = Quib();
  // Tenths times 10 gives hundredths of a millimetre: a width of 40 mm is 400 tenths and 4000
  // here. The edges are subtracted in 64 bits, so distant ones cannot overflow.
  const std::int64_t width = std::int64_t{quib.UnitToTenth(std::int64_t{client.Right} - client.Left)} * 10;
  const std::int64_t height = std::int64_t{quib.UnitToTenth(std::int64_t{client.Bottom} - client.Top)} * 10;
  // The upper limit protects the casts to 32 bits in the library call below.
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibBarcodeDriver.MakeMetafile #1");
  }
  const std::string value = EightBitText(FValue);
  // Whatever the library answers, the symbol of an earlier drawing is gone.
  FMetafile.reset();
  // The answer is not tested here: the result of the call that makes the metafile tells a bad
  // length from a bad character.
  SetParams(value.c_str());
  QuibOutBytes out{nullptr, 0};
  const std::int32_t result = LoadQuibAdvFeatures().QuibAdvFeatures_BarcodeMakeMetafile(
      hBarcodeHandler, QuibRect{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)}, &out);
  // Owned at once, so the block is freed on every way out, including the raises below.
  const std::unique_ptr<std::uint8_t, TFreeBlock> block(out.Data);
  const std::string description = UnicodeToUtf8(barcode.GetDescription());
  switch (result) {
    case QUIB_BARCODE_OK: {
      auto metafile = std::make_unique<TMetafile>();
      // Loaded into a local object first, so FMetafile holds either a complete symbol or nothing.
      if (block == nullptr || !metafile->LoadFromBytes(std::span<const std::uint8_t>(block.get(), out.Size))) {
        RaiseQuibError(TQuibMessage::InvalidSource, description);
      }
      FMetafile = std::move(metafile);
      return;
    }
    // These cases have no break and depend on RaiseQuibError not returning.
    case QUIB_BARCODE_BAD_LENGTH: RaiseQuibError(TQuibMessage::InvalidBarcodeLength, description);
    case QUIB_BARCODE_BAD_CHARACTER: RaiseQuibError(TQuibMessage::InvalidBarcodeCharacter, description);
    default: RaiseQuibError(TQuibMessage::InvalidSource, description);
  }
}

}  // namespace quib
