#pragma once
// A TrueType subset of one installed font: glyph 0 and the glyphs of the
// characters a document uses (with the components of composite glyphs),
// numbered in the order they are copied, with the tables that depend on
// glyph numbers built anew. The code rows learn the new glyph numbers of
// their characters, which the PDF font objects use.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/core/fonts/SubsetFontManager.h"
#include "docengine/pdf/TrueTypeTables.h"

namespace quib {

class TTrueTypeFontFile {
 public:
  explicit TTrueTypeFontFile(TSubsetFontManager& aFontManager);
  ~TTrueTypeFontFile();
  TTrueTypeFontFile(const TTrueTypeFontFile&) = delete;
  TTrueTypeFontFile& operator=(const TTrueTypeFontFile&) = delete;

  // Builds the subset and writes it to aDestStream at its position, whole
  // or not at all. IncludeCmap gives the subset its own cmap table. Every
  // code row's used characters get their subset glyph numbers.
  void MakeSubset(TQuibMemoryStream& aDestStream, bool IncludeCmap);

  // The 4 name bytes as a tag in file order ("cvt " keeps its blank).
  static std::uint32_t NameToTag(std::string_view aTableName);
  // Reads font data (tag 0: the font from its offset table on); the count
  // read. "062:Font not supported" when the font refuses the read.
  std::size_t ReadFontData(std::uint32_t aTag, std::size_t aOffset, std::span<std::byte> aBuffer) const;
  // True when the font holds the table with a size above 0.
  bool TableExists(std::string_view aTableName) const;

  TSubsetFontManager& FontManager() const { return FFontManager; }
  int CodeRowCount() const { return FFontManager.CodeRowCount(); }
  std::uint32_t NumberOfGlyphsOut() const { return FNumberOfGlyphsOut; }
  std::uint16_t NumTables() const { return FNumTables; }
  bool WantCmap() const { return FWantCmap; }

  // The tables of the subset in the order their data follow one another.
  const std::vector<std::unique_ptr<TTrueTypeTable>>& Tables() const { return FTables; }
  TTrueTypeTable_Cmap* Table_Cmap() const { return FTable_Cmap; }
  TTrueTypeTable_Glyf& Table_Glyf() const { return *FTable_Glyf; }
  TTrueTypeTable_Head& Table_Head() const { return *FTable_Head; }
  TTrueTypeTable_Hhea& Table_Hhea() const { return *FTable_Hhea; }
  TTrueTypeTable_Hmtx& Table_Hmtx() const { return *FTable_Hmtx; }
  TTrueTypeTable_Loca& Table_Loca() const { return *FTable_Loca; }
  TTrueTypeTable_Maxp& Table_Maxp() const { return *FTable_Maxp; }

  // The length of a table in the font's table directory;
  // "000:Internal error" when the font has no such table.
  std::uint32_t TableLengthIn(std::uint32_t aTag) const;
  // The next glyph number of the subset, counting the glyph in.
  std::uint16_t CountGlyphOut();

 private:
  struct TableRecord {
    std::uint32_t Tag;
    std::uint32_t Length;
  };

  template <typename Table>
  Table& CreateTable(std::string_view aName);
  void ReadTableDirectory();
  void CreateTables();
  std::vector<std::byte> AssembleSubset();

  TSubsetFontManager& FFontManager;
  std::uint32_t FNumberOfGlyphsOut = 0;
  std::uint16_t FNumTables = 0;
  std::uint32_t FVersion = 0;
  std::vector<TableRecord> FTableDirectory;
  std::vector<std::unique_ptr<TTrueTypeTable>> FTables;
  TTrueTypeTable_Cmap* FTable_Cmap = nullptr;
  TTrueTypeTable_Glyf* FTable_Glyf = nullptr;
  TTrueTypeTable_Head* FTable_Head = nullptr;
  TTrueTypeTable_Hhea* FTable_Hhea = nullptr;
  TTrueTypeTable_Hmtx* FTable_Hmtx = nullptr;
  TTrueTypeTable_Loca* FTable_Loca = nullptr;
  TTrueTypeTable_Maxp* FTable_Maxp = nullptr;
  bool FWantCmap = false;
};

}  // namespace quib
