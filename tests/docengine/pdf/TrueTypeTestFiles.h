#pragma once
// Small TrueType fonts made by the tests (triangles and composites of them,
// so that every field a test damages is known), and a reader of the tables
// of a finished font file.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quib::subsettest {

// A glyph of one triangle: 1 contour, 3 on-curve points, no instructions.
std::vector<std::byte> TriangleGlyph(std::int16_t size);

struct ComponentSpec {
  std::uint16_t Glyph;
  std::uint16_t Flags = 0;  // size flags; MORE_COMPONENTS is set as needed
};
// A composite glyph of the components, each shifted by x/y offsets of 0.
std::vector<std::byte> CompositeGlyph(std::initializer_list<ComponentSpec> components);

// Glyph g advances 500 + 10 g and has left side bearing g.
struct TestFont {
  std::vector<std::vector<std::byte>> Glyphs;
  std::uint16_t NumberOfHMetrics = 0;  // 0: one long metric per glyph
  std::int16_t IndexToLocFormat = 1;
  bool Hinting = true;  // fpgm, prep and "cvt "

  std::vector<std::byte> Build() const;
};

int AdvanceOfTestGlyph(int glyph);

// Tables of a font file, as its directory lists them.
struct TableEntry {
  std::string Name;
  std::uint32_t CheckSum;
  std::uint32_t Offset;
  std::uint32_t Length;
};

class FontFileView {
 public:
  explicit FontFileView(std::span<const std::byte> file);

  const std::vector<TableEntry>& Tables() const { return tables_; }
  const TableEntry& Entry(std::string_view name) const;
  bool Has(std::string_view name) const;
  std::span<const std::byte> Table(std::string_view name) const;
  std::uint16_t Word(std::string_view table, std::size_t at) const;
  std::uint32_t Long(std::string_view table, std::size_t at) const;
  std::span<const std::byte> Bytes() const { return file_; }

  std::uint16_t NumGlyphs() const { return Word("maxp", 4); }
  std::vector<std::uint32_t> LocaOffsets() const;
  std::span<const std::byte> Glyph(std::uint16_t glyph) const;
  // The component glyph numbers of a composite glyph (empty for others).
  std::vector<std::uint16_t> Components(std::uint16_t glyph) const;

 private:
  std::span<const std::byte> file_;
  std::vector<TableEntry> tables_;
};

// Changing a font's bytes where a test damages it.
void PutWord(std::vector<std::byte>& file, std::size_t at, std::uint16_t value);
void PutLong(std::vector<std::byte>& file, std::size_t at, std::uint32_t value);
// Where a table's record sits in the directory.
std::size_t DirectoryRecord(std::span<const std::byte> file, std::string_view name);

}  // namespace quib::subsettest
