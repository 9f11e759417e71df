#pragma once
// What the TrueType subsetter needs of the font it embeds: the raw bytes of
// the installed font and the code rows with the characters the document
// uses. The font manager and its code rows implement these; the subsetter
// reads the used characters and writes back where their glyphs went.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quib {

// A block of 256 character codes, StartCharNo to StartCharNo + 255.
class TSubsetCodeRow {
 public:
  virtual ~TSubsetCodeRow() = default;

  // Looks up the font's glyph of every used character
  // (GlyphIndexInFont afterwards).
  virtual void LoadGlyphIndexes() = 0;

  virtual std::uint16_t StartCharNo() const = 0;
  // The used range; First above Last (255 and 0) when no character is used.
  virtual std::uint8_t FirstSelectedCharIndex() const = 0;
  virtual std::uint8_t LastSelectedCharIndex() const = 0;
  virtual bool CharSelected(std::uint8_t aIndex) const = 0;
  // The font's glyph of a used character; 0xFFFF when the font lacks it.
  virtual std::uint16_t GlyphIndexInFont(std::uint8_t aIndex) const = 0;
  // The character's glyph in the subset; 0 for a character without one.
  virtual std::uint16_t GlyphIndexInSubset(std::uint8_t aIndex) const = 0;
  virtual void SetGlyphIndexInSubset(std::uint8_t aIndex, std::uint16_t aGlyph) = 0;
};

class TSubsetFontManager {
 public:
  virtual ~TSubsetFontManager() = default;

  // The installed font's raw data as the platform's font-data call gives
  // it: `aTag` names a table (4 name bytes in file order, first byte lowest)
  // or is 0 for the whole font from its own offset table on. The size is
  // what can be read from the start; nothing when the font has no such data.
  virtual std::optional<std::size_t> FontDataSize(std::uint32_t aTag) const = 0;
  // Reads up to aBuffer.size() bytes from aOffset on; the count read, or
  // nothing when refused.
  virtual std::optional<std::size_t> ReadFontData(std::uint32_t aTag, std::size_t aOffset,
                                                  std::span<std::byte> aBuffer) const = 0;

  // The rows in identifier order.
  virtual int CodeRowCount() const = 0;
  virtual TSubsetCodeRow& CodeRows(int aIndex) = 0;
};

}  // namespace quib
