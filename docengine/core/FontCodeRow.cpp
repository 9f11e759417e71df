/*
 * Keeps, for one block of 256 character codes, the used codes, their widths and their glyph
 * numbers, in arrays indexed by the code's low byte. The Ansi and Unicode constructors first
 * narrow the block to what the font covers, and the width loaders ask the manager's bitmap for
 * just that range. ComputeSelection derives count and limits from the selection marks, while
 * LoadGlyphIndexes reads the marks directly, sends the marked codes to the font as one string and
 * has StoreGlyphIndexes spread the answers back.
 */
#include "docengine/core/FontCodeRow.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "docengine/core/FontManager.h"
#include "docengine/core/QuibError.h"

namespace quib {

TFontCodeRow::TFontCodeRow(TFontManager& aFontManager, std::uint8_t aCodeRowID, platform::TextCoding aCoding)
    : FCodeRowID(aCodeRowID),
      FFontManager(aFontManager),
      FStartCharNo(static_cast<std::uint16_t>(aCodeRowID * 256)),
      FCoding(aCoding) {}

void TFontCodeRow::SetCoveredRange(int aFirst, int aLast) {
  // Limits may lie outside the row and are clipped to 0..255; a range wholly outside is stored as
  // first above last, the form of an empty range.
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
  if (!CoversAny()) return;
  // Adds to the marks already set; the count and limits follow only when ComputeSelection runs
  // again.
  std::fill(FCharSelected.begin() + FFirstCharIndexInFont, FCharSelected.begin() + FLastCharIndexInFont + 1, true);
}

void TFontCodeRow::ComputeSelection() {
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

// With nothing selected this gives the row's last code and LastSelectedCharNo its first, so check
// SelectionLength before using either.
std::uint16_t TFontCodeRow::FirstSelectedCharNo() const {
  return static_cast<std::uint16_t>(FStartCharNo + FFirstSelectedCharIndex);
}

std::uint16_t TFontCodeRow::LastSelectedCharNo() const {
  return static_cast<std::uint16_t>(FStartCharNo + FLastSelectedCharIndex);
}

int TFontCodeRow::SelectionLength() const {
  // Measures the span, gaps included: with only codes 65 and 70 selected the length is 6, not 2.
  return FSelectedCharCount == 0 ? 0 : FLastSelectedCharIndex - FFirstSelectedCharIndex + 1;
}

// ---- Measures ------------------------------------------------------------------

void TFontCodeRow::LoadGlWidths() {
  if (!CoversAny()) return;
  const platform::FontDeviceContext& bitmap = FFontManager.Bitmap();
  const std::vector<int> advances = bitmap.CharDesignWidths(FStartCharNo + FFirstCharIndexInFont,
                                                            FStartCharNo + FLastCharIndexInFont, FCoding);
  const double unitsPerEm = bitmap.UnitsPerEm();
  for (std::size_t k = 0; k < advances.size(); ++k) {
    // Scales design units to thousandths of an em: 1024 of 2048 gives 500. Exact halves go to the
    // even number in the default rounding mode, so 128 of 2048, 62.5, gives 62.
    FCharGlWidths[FFirstCharIndexInFont + k] = static_cast<int>(std::nearbyint(advances[k] * 1000.0 / unitsPerEm));
  }
}

void TFontCodeRow::ReadPxWidths(std::uint16_t aFontSize, const char* aQueryName) {
  if (aFontSize == FFontSizeForPxWidths) return;
  if (CoversAny()) {
    FFontManager.SetBitmapFontSize(aFontSize);
    std::vector<int> widths;
    try {
      widths = FFontManager.Bitmap().CharWidths(FStartCharNo + FFirstCharIndexInFont,
                                                FStartCharNo + FLastCharIndexInFont, FCoding);
    } catch (const std::invalid_argument&) {
      RaiseQuibError(TQuibMessage::InternalError, aQueryName);
    }
    std::copy(widths.begin(), widths.end(), FCharPxWidths.begin() + FFirstCharIndexInFont);
  }
  // Set only after a successful read, so a size that failed is tried again, while repeated calls
  // with the same size return at once.
  FFontSizeForPxWidths = aFontSize;
}

void TFontCodeRow::StoreGlyphIndexes(const std::vector<std::uint16_t>& aGlyphs) {
  const unsigned glyphCount = FFontManager.Bitmap().Face().GlyphCount();
  std::size_t k = 0;
  // The glyphs arrive in ascending order of the selected codes, so k advances only on a selected
  // one: with 65 and 67 selected, glyphs 36 and 38 go to entries 65 and 67. The marks must not
  // change between building the string and this loop.
  for (std::size_t i = 0; i < FCharSelected.size() && k < aGlyphs.size(); ++i) {
    if (!FCharSelected[i]) continue;
    const std::uint16_t glyph = aGlyphs[k++];
    // A character the font lacks shows the font's .notdef glyph.
    FGlyphIndexesInFont[i] = glyph == platform::MissingGlyph || glyph >= glyphCount ? 0 : glyph;
  }
}

// ---- Ansi row ------------------------------------------------------------------

TFontCodeRow_Ansi::TFontCodeRow_Ansi(TFontManager& aFontManager)
    : TFontCodeRow(aFontManager, 0, platform::TextCoding::Ansi) {
  const platform::TTextMetric& tm = aFontManager.TextMetrics();
  // A last character of 0 is taken as no upper limit.
  SetCoveredRange(tm.tmFirstChar, tm.tmLastChar == 0 ? 255 : tm.tmLastChar);
}

void TFontCodeRow_Ansi::LoadPxWidths(std::uint16_t aFontSize) { ReadPxWidths(aFontSize, "GetCharWidth32A"); }

void TFontCodeRow_Ansi::LoadGlyphIndexes() {
  std::string codes;
  for (int i = 0; i < 256; ++i) {
    if (CharSelected(static_cast<std::uint8_t>(i))) codes += static_cast<char>(i);
  }
  StoreGlyphIndexes(FontManager().Bitmap().GlyphIndices(std::string_view(codes)));
}

// ---- Unicode row ---------------------------------------------------------------

TFontCodeRow_Unicode::TFontCodeRow_Unicode(TFontManager& aFontManager, std::uint8_t aCodeRowID)
    : TFontCodeRow(aFontManager, aCodeRowID, platform::TextCoding::Unicode) {
  const platform::TTextMetric& tm = aFontManager.TextMetrics();
  // Font limits become row indexes. For a font covering 32 to 383, row 1 (start 256) gets 0 to
  // 127, and row 2 (start 512) gets a last index of -129, which SetCoveredRange stores as empty.
  const int first = std::max(0, tm.tmFirstChar - StartCharNo());
  int last = std::min(255, tm.tmLastChar - StartCharNo());
  if (last == 0) last = 255;
  SetCoveredRange(first, last);
}

void TFontCodeRow_Unicode::LoadPxWidths(std::uint16_t aFontSize) { ReadPxWidths(aFontSize, "GetCharWidth32W"); }

void TFontCodeRow_Unicode::LoadGlyphIndexes() {
  std::u16string codes;
  for (int i = 0; i < 256; ++i) {
    if (CharSelected(static_cast<std::uint8_t>(i))) codes += static_cast<char16_t>(StartCharNo() + i);
  }
  StoreGlyphIndexes(FontManager().Bitmap().GlyphIndices(std::u16string_view(codes)));
}

}  // namespace quib
