#pragma once
// What the TrueType subsetter needs of the font it embeds: the raw bytes of
// the installed font and the code rows with the characters the document
// uses. The font manager and its code rows implement these; the subsetter
// reads the used characters and writes back where their glyphs went.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace quib {

// A block of 256 character codes, StartCharNo to StartCharNo + 255.
class TSubsetCodeRow {
 public:
  virtual ~TSubsetCodeRow() = default;

  // Looks up the font's glyph of every used character
  // (GlyphIndexInFont afterwards).
  virtual void LoadGlyphIndexes() = 0;

  // The row's first code: a character of a Unicode font (up to U+10FFFF),
  // a byte of the code page of a one-byte font.
  virtual std::uint32_t StartCharNo() const = 0;
  // The code under which the subset's character map finds the glyph of the
  // code at aIndex: the character a code page's byte stands for, the
  // character itself in a Unicode font, U+F000 plus the byte in a symbol
  // font.
  virtual char32_t CmapCode(std::uint8_t aIndex) const = 0;
  // The used range; First above Last (255 and 0) when no character is used.
  virtual std::uint8_t FirstSelectedCharIndex() const = 0;
  virtual std::uint8_t LastSelectedCharIndex() const = 0;
  virtual bool CharSelected(std::uint8_t aIndex) const = 0;
  // The font's glyph of a used character. A character the font lacks has
  // glyph 0 (or a number past the font's glyphs): it shows the subset's
  // glyph 0, or a copy of it (TSubsetFontManager::MissingCharactersTakeOwnGlyphs).
  virtual std::uint16_t GlyphIndexInFont(std::uint8_t aIndex) const = 0;
  // Whether the layout gave the used character at aIndex a width. One the
  // font lacks that it gave none (a code outside the range the font
  // covers) shows its copy of glyph 0 without advance.
  virtual bool HasLayoutWidth(std::uint8_t /*aIndex*/) const { return true; }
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
  // A whole table (aTag not 0) as a copy kept by the font and shared by
  // every document that embeds it, so that a document pays only for the
  // glyphs it copies; nothing when the manager keeps no such copy or the
  // font refuses the table, and the subsetter then reads the table through
  // ReadFontData itself.
  virtual std::shared_ptr<const std::vector<std::byte>> FontTableBytes(std::uint32_t /*aTag*/) const {
    return nullptr;
  }

  // The rows in identifier order.
  virtual int CodeRowCount() const = 0;
  virtual TSubsetCodeRow& CodeRows(int aIndex) = 0;
  // A symbol font's map is keyed by U+F000 plus the byte (platform 3,
  // encoding 0); every other font's by Unicode characters.
  virtual bool SymbolCmap() const { return false; }
  // Whether a used character the font lacks takes a copy of glyph 0 of its
  // own rather than glyph 0 itself. A composite font reaches its glyphs
  // through CIDs, and a reader keeps one character and one width per CID:
  // characters sharing glyph 0 would come back as one of them. A simple
  // font gives every code its character and its width itself.
  virtual bool MissingCharactersTakeOwnGlyphs() const { return false; }
};

}  // namespace quib
