/*
 * Measures UTF-16 text by splitting each code unit into a row number and an index within that row.
 * LocateChar is the common path: it finds or creates the row, and both measuring methods then read
 * widths from it. Rows stay with the manager, so later text reuses what earlier text loaded.
 */
#include "docengine/core/FontManagerUnicode.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "docengine/core/QuibError.h"

namespace quib {

TFontManager_Unicode::TFontManager_Unicode(const platform::TFont& aFont, const TFontManagerSettings& aSettings,
                                           TFontManagerIdentity aIdentity)
    : TFontManager(aFont, aSettings, std::move(aIdentity)) {}

void TFontManager_Unicode::LoadMetrics() { LoadCommonMetrics(platform::TextCoding::Unicode); }

TCharLocation TFontManager_Unicode::LocateChar(char16_t aChar) {
  // U+0416 goes to row 4, index 22. Surrogates are not joined: each half is located as a code of
  // its own.
  const auto id = static_cast<std::uint8_t>(aChar >> 8);
  TFontCodeRow* row = FindCodeRow(id);
  if (row == nullptr) {
    row = &AddCodeRow(std::make_unique<TFontCodeRow_Unicode>(*this, id));
    if (Settings().LoadGlyphWidths) row->LoadGlWidths();
  }
  return {*row, static_cast<std::uint8_t>(aChar & 0xFF)};
}

int TFontManager_Unicode::PdfTextWidth(std::u16string_view aText, const TFontTextState& aState) {
  std::int64_t sum = 0;
  for (const char16_t c : aText) {
    const TCharLocation location = LocateChar(c);
    sum += location.Row.CharGlWidth(location.Index);
  }
  // The length passed on counts UTF-16 code units, so a surrogate pair counts as two.
  return GlyphSumToUnits(sum, aText.size(), aState);
}

TScannedText TFontManager_Unicode::ScanText(std::u16string_view aText, bool aWantDirections,
                                            const TFontTextState& aState) {
  const std::uint16_t size = PxWidthFontSize(aState);
  TScannedText scanned;
  scanned.CharTypes = ClassifyCharacters(aText);
  scanned.GlWidths.reserve(aText.size());
  scanned.PxWidths.reserve(aText.size());
  for (const char16_t c : aText) {
    const TCharLocation location = LocateChar(c);
    // Called for each character because neighbours may lie in different rows; a row already
    // holding this size returns at once.
    location.Row.LoadPxWidths(size);
    scanned.GlWidths.push_back(location.Row.CharGlWidth(location.Index));
    scanned.PxWidths.push_back(location.Row.CharPxWidth(location.Index));
  }
  if (aWantDirections) {
    // Directions come from one placement of the whole text, since they depend on neighbouring
    // characters.
    try {
      scanned.Directions = RightToLeft(Bitmap().PlaceCharacters(aText, platform::ReadingOrder::LeftToRight));
    } catch (const std::runtime_error&) {
      RaiseQuibError(TQuibMessage::InvalidWindowsCall, "GetCharacterPlacementW");
    }
  }
  return scanned;
}

}  // namespace quib
