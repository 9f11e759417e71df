#pragma once
// The tables of a TrueType subset. Each table takes its bytes from the
// installed font (the font's shared copy where its manager keeps one, so
// that a document pays only for the glyphs it copies), makes its output (a
// copy with a few values changed, or a table built anew from the copied
// glyphs) and appends it to the subset.
// Every value read from the font is checked against the table's length: a
// damaged font ends in "062:Font not supported", never in a read past the
// data.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/fonts/SubsetFontManager.h"
#include "docengine/core/values/ValueLists.h"

namespace quib {

class TTrueTypeFontFile;

// Where the values the subset changes or reads sit in their tables.
namespace truetype {
inline constexpr std::size_t HeadCheckSumAdjustment = 8;  // 32-bit
inline constexpr std::size_t HeadIndexToLocFormat = 50;   // 16-bit
inline constexpr std::size_t HheaNumberOfHMetrics = 34;   // 16-bit
inline constexpr std::size_t MaxpNumGlyphs = 4;           // 16-bit
// The whole font's checksum with checkSumAdjustment included.
inline constexpr std::uint32_t CheckSumMagic = 0xB1B0AFBA;

// Tables start at multiples of 4 and are padded with zeros to the next.
constexpr std::size_t RoundUp4(std::size_t value) { return (value + 3) & ~std::size_t{3}; }

// The largest power of 2 not above `count` (at least 1) and its log2, for
// the binary-search fields of the table directory and of cmap format 4.
struct SearchPower {
  std::uint16_t Power = 1;
  std::uint16_t Log2 = 0;
};

constexpr SearchPower LargestPowerOf2(std::size_t count) {
  SearchPower result;
  while (std::size_t{result.Power} * 2 <= count) {
    result.Power = static_cast<std::uint16_t>(result.Power * 2);
    ++result.Log2;
  }
  return result;
}
}  // namespace truetype

class TTrueTypeTable {
 public:
  // The font file makes its tables and keeps them (TTrueTypeFontFile::Tables).
  TTrueTypeTable(TTrueTypeFontFile& aFontFile, std::string_view aName);
  virtual ~TTrueTypeTable() = default;
  TTrueTypeTable(const TTrueTypeTable&) = delete;
  TTrueTypeTable& operator=(const TTrueTypeTable&) = delete;

  // The table's length rounded up to a multiple of 4.
  std::uint32_t BufferSizeIn() const { return static_cast<std::uint32_t>(truetype::RoundUp4(FLengthIn)); }
  // The output length rounded up to a multiple of 4, once saved.
  std::uint32_t BufferSizeOutUsed() const { return FBufferSizeOutUsed; }
  std::uint32_t CheckSumOut() const { return FCheckSumOut; }
  TTrueTypeFontFile& FontFile() const { return FFontFile; }
  // The length in the font's table directory.
  std::uint32_t LengthIn() const { return FLengthIn; }
  // The length of the output (unpadded).
  std::uint32_t LengthOut() const;
  // 4 characters, "cvt " with its blank.
  const std::string& Name() const { return FName; }
  // Where the table starts in the subset, once saved.
  std::uint32_t OffsetOut() const { return FOffsetOut; }
  // The 4 name bytes in file order, the first in the lowest byte.
  std::uint32_t Tag() const { return FTag; }
  std::span<const std::byte> BufferIn() const {
    return FBytesIn ? std::span(*FBytesIn).first(FLengthIn) : std::span<const std::byte>();
  }
  std::span<const std::byte> BufferOut() const { return OutputBytes().first(LengthOut()); }

  // Reads the table from the font.
  virtual void Load();
  // Makes the output; a table that is copied unchanged does nothing.
  virtual void MakeData() {}
  // Appends the output to the subset, padded with zeros to a multiple of 4.
  void Save(std::vector<std::byte>& aSubset);

  // The sum of the big-endian 32-bit words modulo 2^32; the length must be a
  // positive multiple of 4.
  static std::uint32_t ComputeCheckSum(std::span<const std::byte> aBuffer);

 protected:
  // Base: the output is a copy of the input, changed in place.
  virtual void InitBufferOut();
  // The output is built in an own buffer, starting empty.
  void UseOwnBufferOut();

  // Values of the table in the font, checked against its length.
  std::uint16_t ReadWordIn(std::size_t aOffset) const;
  std::uint32_t ReadLongIn(std::size_t aOffset) const;
  std::span<const std::byte> ReadBytesIn(std::size_t aOffset, std::size_t aCount) const;

  // Output operations: append at the end of the output (own buffer), or
  // change a value already there.
  void AppendBytes(std::span<const std::byte> aBytes);
  void AppendWord(std::uint16_t aValue);
  void AppendLong(std::uint32_t aValue);
  void WriteWordOut(std::size_t aOffset, std::uint16_t aValue);
  void WriteLongOut(std::size_t aOffset, std::uint32_t aValue);

  // "062:Font not supported" with "<name> table damaged" and the detail.
  [[noreturn]] void RaiseDamaged(std::string_view aDetail = {}) const;

 private:
  std::span<std::byte> OutputBytes();
  std::span<const std::byte> OutputBytes() const;
  // The table read from the font into a buffer of its own, for a manager
  // that keeps no shared copy.
  std::shared_ptr<const std::vector<std::byte>> ReadOwnCopy() const;

  TTrueTypeFontFile& FFontFile;
  std::string FName;
  std::uint32_t FTag;
  std::uint32_t FLengthIn = 0;
  // The font's bytes of the table, at least FLengthIn of them; shared with
  // other documents, never written.
  std::shared_ptr<const std::vector<std::byte>> FBytesIn;
  std::vector<std::byte> FBufferOut;  // the output
  bool FOwnsBufferOut = false;
  std::uint32_t FBufferSizeOutUsed = 0;
  std::uint32_t FCheckSumOut = 0;
  std::uint32_t FOffsetOut = 0;
};

// A table built anew in an own output buffer, which grows as needed.
class TTrueTypeTable_Rebuild : public TTrueTypeTable {
 public:
  using TTrueTypeTable::TTrueTypeTable;

 protected:
  void InitBufferOut() override { UseOwnBufferOut(); }
};

// The subset's character map: the used characters of every code row to
// their glyphs in the subset, keyed by Unicode characters (a (3,1) format 4
// subtable, and a (3,10) format 12 one beside it when a character lies
// beyond U+FFFF), or by U+F000 plus the byte for a symbol font ((3,0)).
class TTrueTypeTable_Cmap : public TTrueTypeTable_Rebuild {
 public:
  using TTrueTypeTable_Rebuild::TTrueTypeTable_Rebuild;
  void MakeData() override;
};

// The copied glyphs: glyph 0, then the glyph of every used character in row
// and code order, each preceded by the components it needs.
class TTrueTypeTable_Glyf : public TTrueTypeTable_Rebuild {
 public:
  using TTrueTypeTable_Rebuild::TTrueTypeTable_Rebuild;
  void MakeData() override;
  // The font's glyph number of every copied glyph, in subset order.
  const TDWordList& GlyphIndexesIn() const { return FGlyphIndexesIn; }

 private:
  struct Component {
    std::size_t RecordOffset;  // within the glyph
    std::uint16_t GlyphIn;
  };

  // Copies glyph aGlyphIn of the font and returns its subset number; with a
  // row, the row's character aIndex gets that number.
  std::uint16_t AddGlyph(TSubsetCodeRow* aRow, std::uint8_t aIndex, std::uint16_t aGlyphIn, int aDepth);
  // Gives the row's character aIndex a glyph of its own that draws nothing
  // and does not advance.
  void AddEmptyGlyph(TSubsetCodeRow& aRow, std::uint8_t aIndex);
  std::vector<Component> ReadComponents(std::span<const std::byte> aGlyph, std::uint16_t aGlyphIn) const;

  TDWordList FGlyphIndexesIn;
  std::uint32_t FFontGlyphCount = 0;
  std::vector<std::int32_t> FFirstCopy;  // per font glyph: its first subset number, or -1
  std::vector<bool> FCopying;            // per font glyph: its components are being copied
};

// Horizontal metrics, one long metric per copied glyph.
class TTrueTypeTable_Hmtx : public TTrueTypeTable_Rebuild {
 public:
  using TTrueTypeTable_Rebuild::TTrueTypeTable_Rebuild;
  // Appends the advance width and left side bearing of font glyph aGlyphIn.
  void AddItem(std::uint16_t aGlyphIn);
  // The glyph appended last advances by nothing.
  void ClearLastAdvance();
};

// Glyph offsets: read in the font's format, written in the font's format
// unless the subset's glyphs no longer fit the short one.
class TTrueTypeTable_Loca : public TTrueTypeTable_Rebuild {
 public:
  using TTrueTypeTable_Rebuild::TTrueTypeTable_Rebuild;
  void MakeData() override;

  // Where font glyph aGlyphIn starts in the font's glyf table.
  std::uint32_t GlyphOffsetIn(std::uint32_t aGlyphIn) const;
  // Appends the start of the next copied glyph in the subset's glyf table.
  void AddItem(std::uint32_t aOffset);
  // The subset's format: the font's, or long (1) when a short offset
  // (half the byte offset in 16 bits) cannot reach the end of the glyphs.
  std::int16_t IndexToLocFormatOut() const;

 private:
  std::int16_t IndexToLocFormatIn() const;
  std::vector<std::uint32_t> FOffsetsOut;
};

class TTrueTypeTable_Head : public TTrueTypeTable {
 public:
  using TTrueTypeTable::TTrueTypeTable;
  void Load() override;
  void MakeData() override;
  std::int16_t IndexToLocFormat() const { return FIndexToLocFormat; }

 private:
  std::int16_t FIndexToLocFormat = 0;
};

class TTrueTypeTable_Hhea : public TTrueTypeTable {
 public:
  using TTrueTypeTable::TTrueTypeTable;
  void Load() override;
  void MakeData() override;
  std::uint16_t NumOfLongHorMetrics() const { return FNumOfLongHorMetrics; }

 private:
  std::uint16_t FNumOfLongHorMetrics = 0;
};

class TTrueTypeTable_Maxp : public TTrueTypeTable {
 public:
  using TTrueTypeTable::TTrueTypeTable;
  void Load() override;
  void MakeData() override;
  // The font's glyph count.
  std::uint16_t NumGlyphsIn() const { return FNumGlyphsIn; }

 private:
  std::uint16_t FNumGlyphsIn = 0;
};

}  // namespace quib
