#pragma once
// The manager of a font whose text is written as one-byte codes: the
// characters of the code page of the font's charset, in one code row. Text
// given as UTF-16 is encoded in that code page, one byte per code unit.
// A character the code page lacks is not lost: it is measured and written
// in the wide manager of the same face (a composite font of two-byte
// codes), which the canvas's list makes on first need.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // The widths of the characters the code page lacks are those of the
  // wide manager.
  int PdfTextWidth(std::u16string_view aText, const TFontTextState& aState) override;
  TScannedText ScanText(std::u16string_view aText, bool aWantDirections, const TFontTextState& aState) override;
  // Runs of the code page's characters in this manager, runs of the others
  // in the wide manager (without a source, in this one, as "?").
  std::vector<TFontRun> FontRuns(std::u16string_view aText) override;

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
  // The byte of a code unit in the font's code page; none for a unit the
  // code page lacks (a surrogate among them).
  std::optional<std::uint8_t> ByteOf(char16_t aUnit) const;

  // Where the manager of the characters the code page lacks comes from:
  // the canvas's list, which makes the same face as a composite font.
  // nullptr leaves such characters as "?" (a symbolic font, whose text is
  // its bytes, has no source; neither has a manager its list let go).
  using TWideSource = std::function<std::shared_ptr<TFontManager>()>;
  void SetWideSource(TWideSource aSource);
  bool HasWideSource() const { return static_cast<bool>(FWideSource); }
  // The wide manager, asked of the source on first need; nullptr without a
  // source. A face the composite font cannot take raises what its
  // measuring raises ("004" for one that forbids embedding where the
  // wide font is embedded).
  std::shared_ptr<TFontManager> WideManager();

  platform::TFontCharset Charset() const { return FCharset; }
  // The code page of the font's charset; its bytes are the PDF codes.
  int CodePage() const { return FCodePage; }
  // The single row; "000:Internal error" before LoadMetrics.
  TFontCodeRow& CodeRow() const;

 private:
  // Whether the unit at aAt is written by the wide manager: one the code
  // page lacks, while there is a source.
  bool GoesWide(std::u16string_view aText, std::size_t aAt) const;

  platform::TFontCharset FCharset = platform::ANSI_CHARSET;
  int FCodePage = 1252;
  TFontCodeRow* FCodeRow = nullptr;
  TWideSource FWideSource;
  std::shared_ptr<TFontManager> FWide;
};

}  // namespace quib
