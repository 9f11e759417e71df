#pragma once
// The manager of a font whose text is written as one-byte codes: the
// characters of the code page of the font's charset, in one code row. Text
// given as UTF-16 is encoded in that code page, one byte per code unit.

#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/fonts/FontManager.h"

namespace quib {

class TFontManager_Ansi : public TFontManager {
 public:
  TFontManager_Ansi(const platform::TFont& aFont, const TFontManagerSettings& aSettings,
                    TFontManagerIdentity aIdentity);

  // The common metrics, then the charset: the one the measuring bitmap
  // answers with (the default charset standing for the system's). A
  // charset without a one-byte encoding here aborts with "013" and the
  // font's name; the symbol charset makes the font symbolic. Then the row.
  void LoadMetrics() override;
  // The single row and the character's byte in the font's code page.
  TCharLocation LocateChar(char32_t aChar) override;
  int PdfTextWidth(std::u16string_view aText, const TFontTextState& aState) override;
  TScannedText ScanText(std::u16string_view aText, bool aWantDirections, const TFontTextState& aState) override;

  // The byte itself.
  std::uint16_t CodeOf(const TFontCodeRow& aRow, std::uint8_t aIndex) const override;
  // Marks every byte of text already in the font's code page used.
  void RegisterCharacters_Ansi(std::string_view aText);
  // The text in the font's code page, its bytes marked used.
  void RegisterAndEncode(std::u16string_view aText, std::string& aCodes) override;
  TKind Kind() override { return this; }
  // The text in the font's code page, one byte per UTF-16 code unit ("?"
  // for a unit the code page lacks), so that positions carry over.
  std::string EncodeText(std::u16string_view aText) const;

  platform::TFontCharset Charset() const { return FCharset; }
  // The code page of the font's charset; its bytes are the PDF codes.
  int CodePage() const { return FCodePage; }
  // The single row; "000:Internal error" before LoadMetrics.
  TFontCodeRow& CodeRow() const;

 private:
  platform::TFontCharset FCharset = platform::ANSI_CHARSET;
  int FCodePage = 1252;
  TFontCodeRow* FCodeRow = nullptr;
};

}  // namespace quib
