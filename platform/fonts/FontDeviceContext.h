#pragma once
// A working device context for measuring text, standing in for the device
// context of a memory bitmap: a resolution (96 pixels per inch unless told),
// a selected font and an extra character spacing, and the platform's font
// queries on them. Faces come from fontconfig and FreeType (FontResolver);
// every answer is in whole pixels of this device except where a query says
// font units.
//
// Text comes in two codings, as the platform's calls take it: 8-bit text
// (bytes of the code page of the selected font's charset; a symbol face
// takes the bytes as its own codes) and wide text (UTF-16 code units).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/fonts/BidiPlacement.h"
#include "platform/fonts/FontFace.h"
#include "platform/fonts/FontMetrics.h"
#include "platform/fonts/FontResolver.h"
#include "platform/graphics/GraphicObjects.h"

namespace platform {

enum class TextCoding { Ansi, Unicode };

// The glyph number of a character the face lacks, in GlyphIndices.
inline constexpr std::uint16_t MissingGlyph = 0xFFFF;

struct TSize {
  int cx = 0;
  int cy = 0;
};

class FontDeviceContext {
 public:
  static constexpr int DefaultPixelsPerInch = 96;

  // Selects the default TFont. FontError when no face can be opened.
  explicit FontDeviceContext(int pixelsPerInch = DefaultPixelsPerInch);

  // Pixels per inch, the same both ways.
  int PixelsPerInch() const { return pixelsPerInch_; }

  // The font measured from now on, as a canvas takes a font: its size in
  // points carries over to this device's resolution. FontError when no face
  // can be opened, or when the size is too large for its metrics in whole
  // pixels to be ints; the font selected before stays.
  void SelectFont(const TFont& font);
  // The selected font, counted in this device's pixels.
  const TFont& Font() const { return font_; }
  const FontFace& Face() const { return *resolved_.Face; }
  // The em of the selected font in pixels.
  double EmPixels() const { return emPixels_; }

  // Extra space after every character in TextExtent, in pixels.
  int TextCharacterExtra() const { return characterExtra_; }
  void SetTextCharacterExtra(int pixels) { characterExtra_ = pixels; }

  // The charset the selected face answers with: the font's own when the
  // face covers it (the default charset standing for the system's), else
  // the face's first; the symbol charset for a symbol face.
  TFontCharset Charset() const { return charset_; }
  // The code page of 8-bit text for the selected font.
  int CodePage() const { return codePage_; }

  TTextMetric TextMetrics(TextCoding coding) const;
  TOutlineTextMetric OutlineTextMetrics(TextCoding coding) const;

  // Advances of the codes first..last in whole pixels at the selected size,
  // as the display measures them (a character the face lacks has the
  // advance of the missing glyph). std::invalid_argument when last < first
  // or a code is beyond the coding (255 for 8-bit, U+10FFFF for wide: a
  // character beyond U+FFFF is asked for whole, not by its surrogates).
  std::vector<int> CharWidths(std::uint32_t first, std::uint32_t last, TextCoding coding) const;
  // The same advances unhinted, in font units (hmtx): × 1000 / UnitsPerEm
  // gives the width at size 1000, the unit of PDF widths.
  std::vector<int> CharDesignWidths(std::uint32_t first, std::uint32_t last, TextCoding coding) const;
  // The two advances of one code, as the ranges above give them.
  int CharWidth(std::uint32_t code, TextCoding coding) const;
  int CharDesignWidth(std::uint32_t code, TextCoding coding) const;
  int UnitsPerEm() const { return Face().Info().UnitsPerEm; }

  // The glyph of every character (every byte, every UTF-16 code unit);
  // MissingGlyph for a character the face lacks.
  std::vector<std::uint16_t> GlyphIndices(std::string_view text) const;
  std::vector<std::uint16_t> GlyphIndices(std::u16string_view text) const;

  // Width of the text in pixels, with the extra character spacing after
  // every character (a surrogate pair is one character), and the height of
  // the character cell. std::overflow_error when the width is beyond an int.
  TSize TextExtent(std::string_view text) const;
  TSize TextExtent(std::u16string_view text) const;

  // Raw font data of the selected face; see FontFace::FontDataSize and
  // FontFace::ReadFontData (tag 0: the whole file from the face's own
  // offset table).
  std::optional<std::size_t> FontDataSize(std::uint32_t tag, std::size_t offset = 0) const;
  std::optional<std::size_t> ReadFontData(std::uint32_t tag, std::size_t offset, std::span<std::byte> buffer) const;
  // A whole table of the selected face, read once per face (FontFace::TableBytes).
  std::shared_ptr<const std::vector<std::byte>> FontTableBytes(std::uint32_t tag) const {
    return Face().TableBytes(tag);
  }

  // The visual order and the classes of the characters of a line whose
  // paragraph runs in `order` (8-bit text in the font's code page).
  CharacterPlacement PlaceCharacters(std::string_view text, ReadingOrder order) const;
  CharacterPlacement PlaceCharacters(std::u16string_view text, ReadingOrder order) const;

 private:
  FontSelection Selection() const;
  char32_t AnsiCharacter(unsigned char byte) const;
  char32_t Character(std::uint32_t code, TextCoding coding) const;
  void CheckRange(std::uint32_t first, std::uint32_t last, TextCoding coding) const;
  int DisplayAdvance(unsigned glyph) const;
  // A text extent of `width` pixels and the cell's height.
  TSize Extent(std::int64_t width) const;
  int CellHeight() const;
  void SetCharacterFields(TTextMetric& tm, TextCoding coding) const;

  int pixelsPerInch_;
  TFont font_;
  ResolvedFace resolved_;
  double emPixels_ = 0;
  TFontCharset charset_ = ANSI_CHARSET;
  int codePage_ = 1252;
  const std::array<char32_t, 256>* ansiCharacters_ = nullptr;
  int characterExtra_ = 0;
};

}  // namespace platform
