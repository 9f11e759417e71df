#pragma once
// One face of an installed font file, opened with FreeType: the values of
// its tables that metrics are made from, its character map, its advances in
// font units and its raw bytes. A face never changes once open, so one
// object serves every device context that selects it, from any thread (the
// FreeType face behind it is used by one call at a time).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace platform {

// A font file that cannot be opened or found.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A table tag as the platform's font-data call takes it: the 4 bytes of the
// name in file order, the first in the lowest byte ("cvt " keeps its blank).
// Tag 0 stands for the whole font file.
constexpr std::uint32_t FontTableTag(std::string_view name) {
  std::uint32_t tag = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto byte = static_cast<unsigned char>(i < name.size() ? name[i] : ' ');
    tag |= static_cast<std::uint32_t>(byte) << (8 * i);
  }
  return tag;
}

// The values of a face that its metrics are made from, in font units. Where
// a font lacks a table, the values come from the tables it has (an OS/2
// table's from hhea, and so on), as FreeType reads them.
struct FaceInfo {
  std::string FamilyName;      // name 1 (UTF-8)
  std::string StyleName;       // name 2
  std::string UniqueName;      // name 3
  std::string FullName;        // name 4
  std::string PostScriptName;  // name 6

  bool Sfnt = false;              // TrueType or OpenType container: raw tables readable
  bool TrueTypeOutlines = false;  // quadratic outlines in a glyf table
  bool FixedPitch = false;
  bool SymbolEncoded = false;  // only a symbol character map (codes U+F0xx)
  bool Bold = false;           // the face's own style
  bool Italic = false;

  int UnitsPerEm = 1000;
  int WinAscent = 0;  // positive above the baseline
  int WinDescent = 0;  // positive below
  int TypoAscender = 0;
  int TypoDescender = 0;  // negative below the baseline
  int TypoLineGap = 0;
  int HheaAscender = 0;
  int HheaDescender = 0;  // negative below the baseline
  int HheaLineGap = 0;
  int AvgCharWidth = 0;
  int AdvanceWidthMax = 0;
  int WeightClass = 400;
  std::uint16_t FsType = 0;  // the OS/2 embedding permissions, as stored
  std::uint8_t Panose[10] = {};
  int FamilyClass = 0;  // OS/2 sFamilyClass
  bool HasCodePageRange = false;
  std::uint32_t CodePageRange1 = 0;
  std::uint32_t CodePageRange2 = 0;
  int StrikeoutSize = 0;
  int StrikeoutPosition = 0;
  int UnderlineSize = 0;
  int UnderlinePosition = 0;  // negative below the baseline
  int CapHeight = 0;
  int XHeight = 0;
  double ItalicAngle = 0;  // degrees, negative for a forward slant
  int XMin = 0, YMin = 0, XMax = 0, YMax = 0;  // head bounding box
  int LowestRecPpem = 0;
  // Character range, default and break character (Unicode).
  std::uint16_t FirstChar = 0;
  std::uint16_t LastChar = 0;
  std::uint16_t DefaultChar = 0;
  std::uint16_t BreakChar = 0x20;
};

class FontFace {
 public:
  // Opens face `index` of `file`; FontError when FreeType cannot.
  static std::shared_ptr<const FontFace> Open(const std::filesystem::path& file, long index);

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::filesystem::path& File() const { return file_; }
  long Index() const { return index_; }
  const FaceInfo& Info() const { return info_; }

  // The glyph of a character, 0 when the face has none. A symbol face also
  // maps the codes below 256 to its U+F0xx characters, as the platform does.
  unsigned GlyphIndex(char32_t character) const;
  // The advance of a glyph in font units (hmtx), 0 for a glyph the face
  // does not hold.
  int AdvanceInFontUnits(unsigned glyph) const;
  unsigned GlyphCount() const;

  // Raw font data with the platform's semantics. `tag` names a table
  // (FontTableTag), or is 0 for the whole file from this face's own offset
  // table on (in a collection, the face's offset within the file). The size
  // is what can be read from `offset` on; nothing when the face has no such
  // table, is no TrueType/OpenType face, or `offset` lies past the end.
  std::optional<std::size_t> FontDataSize(std::uint32_t tag, std::size_t offset) const;
  // Reads up to `buffer.size()` bytes from `offset` on; the count read, or
  // nothing as for FontDataSize.
  std::optional<std::size_t> ReadFontData(std::uint32_t tag, std::size_t offset,
                                          std::span<std::byte> buffer) const;
  // The whole of a table (tag as for FontDataSize, never 0), read from the
  // file the first time it is asked for and kept as long as the face, so
  // that every document embedding the face shares one copy; nothing when
  // ReadFontData would refuse the table or it is longer than the file.
  std::shared_ptr<const std::vector<std::byte>> TableBytes(std::uint32_t tag) const;
  // Where this face's offset table starts in its file (0 outside a
  // collection).
  std::size_t FaceOffset() const { return faceOffset_; }

 private:
  FontFace(std::shared_ptr<FT_LibraryRec_> library, FT_FaceRec_* face, std::filesystem::path file, long index);

  std::optional<std::size_t> WholeFileSize() const;
  std::optional<std::size_t> TableLength(std::uint32_t tag) const;
  std::size_t ReadFaceOffset() const;
  void ReadInfo();

  std::shared_ptr<FT_LibraryRec_> library_;
  FT_FaceRec_* face_;
  mutable std::mutex faceMutex_;
  // The tables read whole so far; the lock is held while one is read, so a
  // table is read once even when documents on several threads ask at once.
  mutable std::mutex tablesMutex_;
  mutable std::map<std::uint32_t, std::shared_ptr<const std::vector<std::byte>>> tables_;
  std::filesystem::path file_;
  long index_;
  std::size_t faceOffset_ = 0;
  FaceInfo info_;
};

}  // namespace platform
