#pragma once
// The manager of a font whose text is written in two-byte codes: the
// characters up to U+FFFF are their own codes; a character beyond takes a
// code of the surrogate range on first use (no character of the text has
// one: a surrogate without its partner is written as U+FFFD). Every code is
// then two bytes, as every reader maps codes of a composite font to text.
// A code row for every block of 256 characters met, made on first use.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/fonts/FontManager.h"

namespace quib {

class TFontManager_Unicode : public TFontManager {
 public:
  TFontManager_Unicode(const platform::TFont& aFont, const TFontManagerSettings& aSettings,
                       TFontManagerIdentity aIdentity);

  void LoadMetrics() override;
  // The row of the character's block, made when missing (with its glyph
  // widths when the settings load them), and its low byte.
  TCharLocation LocateChar(char32_t aChar) override;
  int PdfTextWidth(std::u16string_view aText, const TFontTextState& aState) override;
  TScannedText ScanText(std::u16string_view aText, bool aWantDirections, const TFontTextState& aState) override;

  // The code of a character in the text, its code given now when it is
  // beyond U+FFFF and has none yet; U+FFFD's once the 2,048 codes of the
  // surrogate range are given.
  std::uint16_t TextCode(char32_t aCharacter) {
    return aCharacter <= 0xFFFF ? static_cast<std::uint16_t>(aCharacter) : SupplementaryCode(aCharacter);
  }
  // Marks every character of the text used and appends its code to aCodes,
  // two bytes, high byte first: the codes of a text run.
  void RegisterAndEncode(std::u16string_view aText, std::string& aCodes) override;
  TKind Kind() override { return this; }
  // The code given to a character; U+FFFD's for a character beyond U+FFFF
  // that has none.
  std::uint16_t CodeOf(const TFontCodeRow& aRow, std::uint8_t aIndex) const override;
  // Gives every used character beyond U+FFFF a code, in row order: those
  // selected without being drawn (MustSelectAll) have none yet.
  void GiveUsedCharactersCodes();
  // Its codes reach their glyphs through CIDs.
  bool MissingCharactersTakeOwnGlyphs() const override { return true; }

 private:
  std::uint16_t SupplementaryCode(char32_t aCharacter);

  std::map<char32_t, std::uint16_t> FSupplementaryCodes;
};

}  // namespace quib
