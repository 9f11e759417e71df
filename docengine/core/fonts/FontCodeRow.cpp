/*
 * Keeps, for one block of 256 character codes, which characters are used, how wide they are and
 * which glyphs draw them. A derived row first sets the covered range from the font's metrics and
 * supplies CmapCode, through which glyphs are looked up. Selection flags are set next;
 * ComputeSelection then summarises them and LoadGlyphIndexes stores glyphs for them, so both must
 * run again after the flags change. Widths are lazy: the load methods only enable reading, and
 * each width is measured through the font manager's bitmap on first request and then cached.
 */
#include "docengine/core/fonts/FontCodeRow.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/errors/QuibError.h"
#include "platform/text/CodePageText.h"

namespace quib {

TFontCodeRow::TFontCodeRow(TFontManager& aFontManager, std::uint32_t aCodeRowID, platform::TextCoding aCoding)
    : FCodeRowID(aCodeRowID), FFontManager(aFontManager), FStartCharNo(aCodeRowID * 256), FCoding(aCoding) {}

void TFontCodeRow::SetCoveredRange(int aFirst, int aLast) {
  // A range wholly outside the row is stored as 255 to 0, first above last, which marks it empty.
  // A partly outside one is clipped: -5 to 300 becomes 0 to 255.
  if (aFirst > aLast || aFirst > 255 || aLast < 0) {
    FFirstCharIndexInFont = 255;
    FLastCharIndexInFont = 0;
    return;
  }
  FFirstCharIndexInFont = static_cast<std::uint8_t>(std::max(aFirst, 0));
  FLastCharIndexInFont = static_cast<std::uint8_t>(std::min(aLast, 255));
}

// ---- Used characters -----------------------------------------------------------

void TFontCodeRow::SelectAll() {
  // For an empty range the fill below would get an end before its start.
  if (!CoversAny()) return;
  if (FCoding == platform::TextCoding::Ansi) {
    std::fill(FCharSelected.begin() + FFirstCharIndexInFont, FCharSelected.begin() + FLastCharIndexInFont + 1, true);
    return;
  }
  // Outside the Ansi row a covered code may have no glyph in the font, so each is looked up and
  // those giving glyph 0 stay unselected.
  for (int i = FFirstCharIndexInFont; i <= FLastCharIndexInFont; ++i) {
    if (GlyphOfCode(static_cast<std::uint8_t>(i)) != 0) FCharSelected[static_cast<std::size_t>(i)] = true;
  }
}

void TFontCodeRow::ComputeSelection() {
  // With nothing selected the indexes stay at 255 and 0, so the count, not the indexes, tells
  // whether there is a selection.
  FSelectedCharCount = 0;
  FFirstSelectedCharIndex = 255;
  FLastSelectedCharIndex = 0;
  for (int i = 0; i < 256; ++i) {
    if (!FCharSelected[static_cast<std::size_t>(i)]) continue;
    if (FSelectedCharCount == 0) FFirstSelectedCharIndex = static_cast<std::uint8_t>(i);
    FLastSelectedCharIndex = static_cast<std::uint8_t>(i);
    ++FSelectedCharCount;
  }
}

std::uint32_t TFontCodeRow::FirstSelectedCharNo() const { return FStartCharNo + FFirstSelectedCharIndex; }

std::uint32_t TFontCodeRow::LastSelectedCharNo() const { return FStartCharNo + FLastSelectedCharIndex; }

int TFontCodeRow::SelectionLength() const {
  // This is the span from first to last, gaps included: with only indexes 65 and 70 selected the
  // count is 2 but the length is 6.
  return FSelectedCharCount == 0 ? 0 : FLastSelectedCharIndex - FFirstSelectedCharIndex + 1;
}

// ---- Measures ------------------------------------------------------------------

void TFontCodeRow::LoadGlWidths() { FGlWidthsLoaded = true; }

int TFontCodeRow::CharGlWidth(std::uint8_t aIndex) const {
  if (!FGlWidthsLoaded || !Covers(aIndex)) return 0;
  // The flag, not the width, tells whether the entry was read, since 0 can be a real width.
  if (!FGlWidthRead[aIndex]) {
    const std::uint32_t code = FStartCharNo + aIndex;
    FCharGlWidths[aIndex] = FFontManager.DesignToGlyphUnits(FFontManager.Bitmap().CharDesignWidth(code, FCoding));
    FGlWidthRead.set(aIndex);
  }
  return FCharGlWidths[aIndex];
}

void TFontCodeRow::ReadPxWidths(std::uint16_t aFontSize, const char* aQueryName) {
  // The same size keeps the widths already cached. Another size clears only the read flags, and
  // each old width is overwritten when it is next asked for.
  if (aFontSize == FFontSizeForPxWidths) return;
  FFontSizeForPxWidths = aFontSize;
  FPxWidthQuery = aQueryName;
  FPxWidthRead.reset();
}

int TFontCodeRow::CharPxWidth(std::uint8_t aIndex) const {
  if (FFontSizeForPxWidths == 0 || !Covers(aIndex)) return 0;
  if (!FPxWidthRead[aIndex]) {
    // The bitmap font may have been set to another size since; every
    // measure sets the size it reads at.
    FFontManager.SetBitmapFontSize(FFontSizeForPxWidths);
    const std::uint32_t code = FStartCharNo + aIndex;
    try {
      FCharPxWidths[aIndex] = FFontManager.Bitmap().CharWidth(code, FCoding);
    } catch (const std::invalid_argument&) {
      // The name of the width query goes into the error as its parameter. The read flag is still
      // unset at this point, so a later call measures again.
      RaiseQuibError(TQuibMessage::InternalError, FPxWidthQuery);
    }
    FPxWidthRead.set(aIndex);
  }
  return FCharPxWidths[aIndex];
}

std::uint16_t TFontCodeRow::GlyphOfCode(std::uint8_t aIndex) const {
  const platform::FontFace& face = FFontManager.Bitmap().Face();
  const unsigned glyph = face.GlyphIndex(CmapCode(aIndex));
  // A glyph number at or past the face's glyph count is treated as 0, the missing glyph.
  return glyph >= face.GlyphCount() ? 0 : static_cast<std::uint16_t>(glyph);
}

void TFontCodeRow::LoadGlyphIndexes() {
  for (std::size_t i = 0; i < FCharSelected.size(); ++i) {
    // Entries of unselected characters are left untouched.
    if (FCharSelected[i]) FGlyphIndexesInFont[i] = GlyphOfCode(static_cast<std::uint8_t>(i));
  }
}

// ---- Ansi row ------------------------------------------------------------------

namespace {

// The characters of the font's code page; the Western ones where the system
// cannot read that code page, as the measuring bitmap takes it.
const std::array<char32_t, 256>& CodePageOf(const TFontManager& aFontManager) {
  try {
    return platform::CodePageCharacters(aFontManager.Bitmap().CodePage());
  } catch (const std::invalid_argument&) {
    return platform::CodePageCharacters(1252);
  }
}

}  // namespace

TFontCodeRow_Ansi::TFontCodeRow_Ansi(TFontManager& aFontManager)
    : TFontCodeRow(aFontManager, 0, platform::TextCoding::Ansi),
      FCharacters(CodePageOf(aFontManager)),
      FSymbol(aFontManager.Bitmap().Face().Info().SymbolEncoded) {
  const platform::TTextMetric& tm = aFontManager.TextMetrics();
  // A last character of 0 in the metrics is taken as no limit, so the row then runs to 255.
  SetCoveredRange(tm.tmFirstChar, tm.tmLastChar == 0 ? 255 : tm.tmLastChar);
}

void TFontCodeRow_Ansi::LoadPxWidths(std::uint16_t aFontSize) { ReadPxWidths(aFontSize, "GetCharWidth32A"); }

char32_t TFontCodeRow_Ansi::CmapCode(std::uint8_t aIndex) const {
  // A symbol font is looked up in the range from 0xF000, so index 0x41 becomes 0xF041; other fonts
  // go through the code page's character table.
  return FSymbol ? 0xF000 | char32_t{aIndex} : FCharacters[aIndex];
}

// ---- Unicode row ---------------------------------------------------------------

TFontCodeRow_Unicode::TFontCodeRow_Unicode(TFontManager& aFontManager, std::uint32_t aCodeRowID)
    : TFontCodeRow(aFontManager, aCodeRowID, platform::TextCoding::Unicode) {
  // Rows past 0xFFFF do not consult the text metrics and cover all 256 codes; whether a glyph
  // exists is found out at lookup.
  if (StartCharNo() > 0xFFFF) {
    SetCoveredRange(0, 255);
    return;
  }
  const platform::TTextMetric& tm = aFontManager.TextMetrics();
  const int start = static_cast<int>(StartCharNo());
  // Metrics are turned into indexes within the row: for a font covering 32 to 8364, row 32 starts
  // at 8192 and gets 0 to 172. A row wholly past the font's last character gets a negative last
  // index, which SetCoveredRange stores as empty.
  const int first = std::max(0, tm.tmFirstChar - start);
  int last = std::min(255, tm.tmLastChar - start);
  if (last == 0) last = 255;
  SetCoveredRange(first, last);
}

void TFontCodeRow_Unicode::LoadPxWidths(std::uint16_t aFontSize) { ReadPxWidths(aFontSize, "GetCharWidth32W"); }

}  // namespace quib
