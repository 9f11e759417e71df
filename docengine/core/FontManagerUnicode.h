#pragma once
// The manager of a font whose text is written as two-byte codes, the UTF-16
// code units themselves: a code row for every high byte met, made on first
// use.

#include <string_view>

#include "docengine/core/FontManager.h"

namespace quib {

class TFontManager_Unicode : public TFontManager {
 public:
  TFontManager_Unicode(const platform::TFont& aFont, const TFontManagerSettings& aSettings,
                       TFontManagerIdentity aIdentity);

  void LoadMetrics() override;
  // The row of the character's high byte, made when missing (with its
  // glyph widths when the settings load them), and its low byte.
  TCharLocation LocateChar(char16_t aChar) override;
  int PdfTextWidth(std::u16string_view aText, const TFontTextState& aState) override;
  TScannedText ScanText(std::u16string_view aText, bool aWantDirections, const TFontTextState& aState) override;
};

}  // namespace quib
