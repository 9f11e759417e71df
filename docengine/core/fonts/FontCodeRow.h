#pragma once
// A block of 256 character codes of one font manager, StartCharNo to
// StartCharNo + 255: the part of it the font covers, the widths of its
// characters in glyph units (1/1000 of the font size, for PDF) and in
// pixels of the measuring bitmap at one font size (for the screen), which
// characters the document uses, and the glyph numbers of those in the font
// and in the embedded subset.
//
// An Ansi manager has one row, identifier 0, whose codes are the bytes of
// its code page; a Unicode manager has a row for every block of 256
// characters it meets (identifier: the character without its low byte),
// characters beyond U+FFFF included.

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "docengine/core/fonts/SubsetFontManager.h"
#include "platform/fonts/FontDeviceContext.h"

namespace quib {

class TFontManager;

class TFontCodeRow : public TSubsetCodeRow {
 public:
  ~TFontCodeRow() override = default;
  TFontCodeRow(const TFontCodeRow&) = delete;
  TFontCodeRow& operator=(const TFontCodeRow&) = delete;

  TFontManager& FontManager() const { return FFontManager; }
  std::uint32_t CodeRowID() const { return FCodeRowID; }
  std::uint32_t StartCharNo() const override { return FStartCharNo; }

  // The indices the font covers; First above Last (255 and 0) when the
  // font has no code of this block.
  std::uint8_t FirstCharIndexInFont() const { return FFirstCharIndexInFont; }
  std::uint8_t LastCharIndexInFont() const { return FLastCharIndexInFont; }

  // Widths in glyph units: 0 until LoadGlWidths, and for codes the font
  // does not cover.
  int CharGlWidth(std::uint8_t aIndex) const;
  bool HasLayoutWidth(std::uint8_t aIndex) const override { return CharGlWidth(aIndex) != 0; }
  // Widths in whole pixels at FontSizeForPxWidths (0 before the first load).
  // "000:Internal error" with the name of the width query when the font
  // refuses it.
  int CharPxWidth(std::uint8_t aIndex) const;
  std::uint16_t FontSizeForPxWidths() const { return FFontSizeForPxWidths; }

  // ---- Used characters ---------------------------------------------------
  bool CharSelected(std::uint8_t aIndex) const override { return FCharSelected[aIndex]; }
  void SelectChar(std::uint8_t aIndex) { FCharSelected[aIndex] = true; }
  // Marks every covered index used; in a row of a Unicode font only those
  // whose characters the font has: a character it lacks would bring a
  // glyph of its own (TSubsetFontManager::MissingCharactersTakeOwnGlyphs)
  // for a code no text of the document holds.
  void SelectAll();
  // Counts the used characters and sets the first and last used index
  // (255 and 0 when none); the selection below is what it last computed.
  void ComputeSelection();
  std::uint8_t FirstSelectedCharIndex() const override { return FFirstSelectedCharIndex; }
  std::uint8_t LastSelectedCharIndex() const override { return FLastSelectedCharIndex; }
  std::uint16_t SelectedCharCount() const { return FSelectedCharCount; }
  // StartCharNo + the first or last used index.
  std::uint32_t FirstSelectedCharNo() const;
  std::uint32_t LastSelectedCharNo() const;
  // Last - first + 1, or 0 when no character is used.
  int SelectionLength() const;

  // ---- Measures ----------------------------------------------------------
  // A row's widths are read from the font when a character of it is first
  // measured, each character once: a text touches few of a block's 256
  // characters, and a text of many scripts touches many blocks.
  //
  // The widths of the covered codes from the font's advance widths (hmtx),
  // scaled to 1000 units to the em and taken to the nearest integer, so
  // that they equal the widths a PDF viewer finds in the font program.
  void LoadGlWidths();
  // The pixel widths of the covered codes at aFontSize points; nothing when
  // they are already at that size.
  virtual void LoadPxWidths(std::uint16_t aFontSize) = 0;
  // The font's glyph of every used character. A character the font lacks
  // gets glyph 0, the font's .notdef, which every glyph table holds.
  void LoadGlyphIndexes() override;

  // ---- Glyph numbers -----------------------------------------------------
  std::uint16_t GlyphIndexInFont(std::uint8_t aIndex) const override { return FGlyphIndexesInFont[aIndex]; }
  std::uint16_t GlyphIndexInSubset(std::uint8_t aIndex) const override { return FGlyphIndexesInSubset[aIndex]; }
  void SetGlyphIndexInSubset(std::uint8_t aIndex, std::uint16_t aGlyph) override {
    FGlyphIndexesInSubset[aIndex] = aGlyph;
  }

 protected:
  TFontCodeRow(TFontManager& aFontManager, std::uint32_t aCodeRowID, platform::TextCoding aCoding);

  // Sets the covered range; an empty one when aFirst > aLast.
  void SetCoveredRange(int aFirst, int aLast);
  bool CoversAny() const { return FFirstCharIndexInFont <= FLastCharIndexInFont; }
  // The pixel widths at aFontSize from now on, read from the bitmap font
  // at that size; aQueryName names the width query in the error.
  void ReadPxWidths(std::uint16_t aFontSize, const char* aQueryName);
  platform::TextCoding Coding() const { return FCoding; }

 private:
  // The glyph the subset's character map will give the code, so that the
  // two always agree; 0, the font's .notdef, for a character it lacks.
  std::uint16_t GlyphOfCode(std::uint8_t aIndex) const;
  bool Covers(std::uint8_t aIndex) const {
    return aIndex >= FFirstCharIndexInFont && aIndex <= FLastCharIndexInFont;
  }

  // Widths read so far; the bits say which.
  mutable std::array<int, 256> FCharGlWidths{};
  mutable std::array<int, 256> FCharPxWidths{};
  mutable std::bitset<256> FGlWidthRead;
  mutable std::bitset<256> FPxWidthRead;
  bool FGlWidthsLoaded = false;
  const char* FPxWidthQuery = "";
  std::array<bool, 256> FCharSelected{};
  std::uint32_t FCodeRowID;
  std::uint8_t FFirstCharIndexInFont = 255;
  std::uint8_t FFirstSelectedCharIndex = 255;
  TFontManager& FFontManager;
  std::uint16_t FFontSizeForPxWidths = 0;
  std::array<std::uint16_t, 256> FGlyphIndexesInFont{};
  std::array<std::uint16_t, 256> FGlyphIndexesInSubset{};
  std::uint8_t FLastCharIndexInFont = 0;
  std::uint8_t FLastSelectedCharIndex = 0;
  std::uint16_t FSelectedCharCount = 0;
  std::uint32_t FStartCharNo;
  platform::TextCoding FCoding;
};

// The single row of an Ansi font: the bytes of its code page, covered from
// the font's first to its last one-byte code.
class TFontCodeRow_Ansi : public TFontCodeRow {
 public:
  explicit TFontCodeRow_Ansi(TFontManager& aFontManager);

  void LoadPxWidths(std::uint16_t aFontSize) override;
  // The character of the byte in the font's code page; U+F000 plus the
  // byte in a symbol font.
  char32_t CmapCode(std::uint8_t aIndex) const override;

 private:
  const std::array<char32_t, 256>& FCharacters;
  bool FSymbol;
};

// A row of 256 characters, covered where the block meets the font's
// first-to-last character range; a block beyond U+FFFF is covered whole
// (the font's range counts only the first 65,536 characters).
class TFontCodeRow_Unicode : public TFontCodeRow {
 public:
  TFontCodeRow_Unicode(TFontManager& aFontManager, std::uint32_t aCodeRowID);

  void LoadPxWidths(std::uint16_t aFontSize) override;
  char32_t CmapCode(std::uint8_t aIndex) const override { return StartCharNo() + aIndex; }
};

}  // namespace quib
