/*
 * Builds small, complete TrueType files in memory from a list of glyphs, and reads finished font
 * files back table by table. Building gathers the tables first, then writes directory, data and
 * checksums through one big-endian byte writer. The reader parses the directory once and
 * afterwards hands out views of the caller's bytes, which must outlive it. The functions that
 * overwrite single fields leave all checksums alone, so a font changed after it was built keeps
 * its old ones.
 */
#include "tests/docengine/pdf/TrueTypeTestFiles.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/text/ByteOrder.h"

namespace quib::subsettest {

namespace {

// Flag bits of a component record in a composite glyph. They decide how long the record is, so the
// code that writes composites and the code that walks them must interpret them alike.
constexpr std::uint16_t ArgsAreXYValues = 0x0002;
constexpr std::uint16_t ArgsAreWords = 0x0001;
constexpr std::uint16_t HaveScale = 0x0008;
constexpr std::uint16_t MoreComponents = 0x0020;
constexpr std::uint16_t HaveXYScale = 0x0040;
constexpr std::uint16_t HaveTwoByTwo = 0x0080;

// The byte vector is public because callers use its size as the current offset and later patch
// fields inside it.
class Writer {
 public:
  void Word(std::uint16_t value) {
    bytes.push_back(static_cast<std::byte>(value >> 8));
    bytes.push_back(static_cast<std::byte>(value & 0xFF));
  }
  void Long(std::uint32_t value) {
    Word(static_cast<std::uint16_t>(value >> 16));
    Word(static_cast<std::uint16_t>(value & 0xFFFF));
  }
  void Byte(std::uint8_t value) { bytes.push_back(static_cast<std::byte>(value)); }
  void Zeros(std::size_t count) { bytes.insert(bytes.end(), count, std::byte{0}); }
  // Rounds up to a multiple of 4: 29 bytes become 32, and 32 stay 32.
  void PadTo4() { bytes.resize((bytes.size() + 3) & ~std::size_t{3}, std::byte{0}); }

  std::vector<std::byte> bytes;
};

// Adds big-endian words modulo 2^32. Bytes after the last whole word are ignored, so the data must
// be padded beforehand.
std::uint32_t CheckSum(std::span<const std::byte> padded) {
  std::uint32_t sum = 0;
  for (std::size_t at = 0; at + 4 <= padded.size(); at += 4) sum += platform::LoadBigEndian32(padded, at);
  return sum;
}

// A format 4 map for Windows Unicode with nothing but the mandatory closing segment, so no
// character leads to a real glyph. The closing segment covers 0xFFFF alone, and its delta of 1
// wraps that to glyph 0.
std::vector<std::byte> MinimalCmap() {
  Writer w;
  w.Word(0);
  w.Word(1);
  w.Word(3);
  w.Word(1);
  // The subtable follows the 4-byte header and one 8-byte encoding record.
  w.Long(12);
  w.Word(4);
  // Length of the subtable: the 12 words from the format number to the end.
  w.Word(24);
  w.Word(0);
  w.Word(2);  // one segment, the closing one
  w.Word(2);
  w.Word(0);
  w.Word(0);
  w.Word(0xFFFF);
  w.Word(0);
  w.Word(0xFFFF);
  w.Word(1);
  w.Word(0);
  return w.bytes;
}

}  // namespace

std::vector<std::byte> TriangleGlyph(std::int16_t size) {
  Writer w;
  w.Word(1);  // one contour
  w.Word(0);
  w.Word(0);
  // The box runs from (0, 0) to (size, size), which the three points below exactly fill.
  w.Word(static_cast<std::uint16_t>(size));
  w.Word(static_cast<std::uint16_t>(size));
  w.Word(2);  // last point of the contour
  w.Word(0);  // no instructions
  for (int i = 0; i < 3; ++i) w.Byte(0x01);  // on curve, 16-bit deltas
  const int side = size;
  // Coordinates are stored as differences from the previous point. For size 100, x goes 0, +100,
  // -50 and y goes 0, 0, +100, giving the points (0, 0), (100, 0) and (50, 100).
  for (const int dx : {0, side, -side / 2}) w.Word(static_cast<std::uint16_t>(dx));
  for (const int dy : {0, 0, side}) w.Word(static_cast<std::uint16_t>(dy));
  return w.bytes;
}

std::vector<std::byte> CompositeGlyph(std::initializer_list<ComponentSpec> components) {
  Writer w;
  w.Word(0xFFFF);  // numberOfContours -1
  w.Zeros(8);
  std::size_t left = components.size();
  for (const ComponentSpec& component : components) {
    std::uint16_t flags = static_cast<std::uint16_t>(component.Flags | ArgsAreXYValues);
    // Set on every component but the last: with three, left counts 2, 1, 0. A reader stops at the
    // first record without it.
    if (--left > 0) flags |= MoreComponents;
    w.Word(flags);
    w.Word(component.Glyph);
    if ((flags & ArgsAreWords) != 0) {
      w.Word(0);
      w.Word(0);
    } else {
      w.Byte(0);
      w.Byte(0);
    }
    if ((flags & HaveScale) != 0) {
      // 0x4000 is 1.0 in the 2.14 format, so each of these scales leaves the component's shape
      // alone and merely lengthens its record, by 2, 4 or 8 bytes.
      w.Word(0x4000);
    } else if ((flags & HaveXYScale) != 0) {
      w.Word(0x4000);
      w.Word(0x4000);
    } else if ((flags & HaveTwoByTwo) != 0) {
      w.Word(0x4000);
      w.Word(0);
      w.Word(0);
      w.Word(0x4000);
    }
  }
  return w.bytes;
}

int AdvanceOfTestGlyph(int glyph) { return 500 + 10 * glyph; }

std::vector<std::byte> TestFont::Build() const {
  const auto count = static_cast<std::uint16_t>(Glyphs.size());
  const std::uint16_t longMetrics = NumberOfHMetrics == 0 ? count : NumberOfHMetrics;
  std::map<std::string, std::vector<std::byte>> tables;

  Writer glyf;
  Writer loca;
  for (const auto& glyph : Glyphs) {
    // The offset is noted before the glyph is appended. The short format stores half of it, which
    // loses nothing since the padding keeps offsets even: two 29-byte glyphs start at 0 and 32,
    // stored as 0 and 16. An empty glyph gets the same offset as its successor.
    if (IndexToLocFormat == 0) loca.Word(static_cast<std::uint16_t>(glyf.bytes.size() / 2));
    else loca.Long(static_cast<std::uint32_t>(glyf.bytes.size()));
    glyf.bytes.insert(glyf.bytes.end(), glyph.begin(), glyph.end());
    glyf.PadTo4();
  }
  // One closing offset, without which the last glyph would have no end.
  if (IndexToLocFormat == 0) loca.Word(static_cast<std::uint16_t>(glyf.bytes.size() / 2));
  else loca.Long(static_cast<std::uint32_t>(glyf.bytes.size()));
  tables["glyf"] = glyf.bytes;
  tables["loca"] = loca.bytes;

  Writer head;
  head.Long(0x00010000);
  head.Long(0x00010000);
  head.Long(0);  // checkSumAdjustment, set below
  head.Long(0x5F0F3CF5);
  head.Word(0);
  head.Word(1000);  // unitsPerEm
  head.Zeros(16);   // created, modified
  head.Word(0);
  head.Word(0);
  head.Word(1000);
  head.Word(1000);
  head.Word(0);  // macStyle
  head.Word(8);
  head.Word(2);
  // Lands at byte 50 of head, where LocaOffsets looks for it.
  head.Word(static_cast<std::uint16_t>(IndexToLocFormat));
  head.Word(0);
  tables["head"] = head.bytes;

  Writer hhea;
  hhea.Long(0x00010000);
  hhea.Word(800);
  hhea.Word(static_cast<std::uint16_t>(-200));
  hhea.Word(0);
  hhea.Word(static_cast<std::uint16_t>(AdvanceOfTestGlyph(count)));
  // Fills up to byte 34, the place of the long metric count.
  hhea.Zeros(22);
  hhea.Word(longMetrics);
  tables["hhea"] = hhea.bytes;

  Writer maxp;
  maxp.Long(0x00010000);
  maxp.Word(count);
  maxp.Zeros(26);
  tables["maxp"] = maxp.bytes;

  Writer hmtx;
  for (int g = 0; g < count; ++g) {
    // Glyphs from longMetrics on store only their bearing and share the last advance. Four glyphs
    // with two long metrics take 2 * 4 + 2 * 2 = 12 bytes.
    if (g < longMetrics) hmtx.Word(static_cast<std::uint16_t>(AdvanceOfTestGlyph(g)));
    hmtx.Word(static_cast<std::uint16_t>(g));
  }
  tables["hmtx"] = hmtx.bytes;
  tables["cmap"] = MinimalCmap();
  if (Hinting) {
    tables["fpgm"] = {std::byte{0xB0}, std::byte{0x01}};  // PUSHB[0] 1
    tables["prep"] = {std::byte{0xB0}, std::byte{0x02}, std::byte{0x21}};
    tables["cvt "] = {std::byte{0x00}, std::byte{0x40}};
  }

  // std::map orders the names as the directory wants them here.
  const std::size_t n = tables.size();
  std::size_t power = 1;
  std::uint16_t log2 = 0;
  // Finds the largest power of two not above n. The 7 tables of an unhinted font give 4 and log2
  // 2; the 10 of a hinted one give 8 and 3.
  while (power * 2 <= n) {
    power *= 2;
    ++log2;
  }
  Writer file;
  file.Long(0x00010000);
  file.Word(static_cast<std::uint16_t>(n));
  file.Word(static_cast<std::uint16_t>(16 * power));
  file.Word(log2);
  file.Word(static_cast<std::uint16_t>(16 * (n - power)));
  // Reserves the directory, so that the offsets taken in the loop are already final; each record
  // is filled in once its table is placed.
  file.Zeros(16 * n);
  std::size_t record = 12;
  std::size_t headOffset = 0;
  for (auto& [name, bytes] : tables) {
    const std::size_t offset = file.bytes.size();
    if (name == "head") headOffset = offset;
    file.bytes.insert(file.bytes.end(), bytes.begin(), bytes.end());
    file.PadTo4();
    for (std::size_t k = 0; k < 4; ++k) file.bytes[record + k] = static_cast<std::byte>(name[k]);
    // The table is the last thing in the file at this moment, so the span from its offset covers
    // exactly its data and padding. The length stored below leaves the padding out.
    PutLong(file.bytes, record + 4, CheckSum(std::span(file.bytes).subspan(offset)));
    PutLong(file.bytes, record + 8, static_cast<std::uint32_t>(offset));
    PutLong(file.bytes, record + 12, static_cast<std::uint32_t>(bytes.size()));
    record += 16;
  }
  // Must come last: the sum covers the whole file while the adjustment is still 0. The record of
  // head keeps the checksum taken with 0, as the format wants.
  PutLong(file.bytes, headOffset + 8, 0xB1B0AFBA - CheckSum(file.bytes));
  return file.bytes;
}

// Reads only the directory; the table data are first touched when asked for. The bytes are not
// copied.
FontFileView::FontFileView(std::span<const std::byte> file) : file_(file) {
  const std::size_t count = platform::LoadBigEndian16(file, 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = 12 + 16 * i;
    std::string name;
    for (std::size_t k = 0; k < 4; ++k) name += static_cast<char>(file[record + k]);
    tables_.push_back({name, platform::LoadBigEndian32(file, record + 4), platform::LoadBigEndian32(file, record + 8),
                       platform::LoadBigEndian32(file, record + 12)});
  }
}

// Throws for an absent table, so a test fails with its name. The reference points into this view
// and lasts no longer than it does.
const TableEntry& FontFileView::Entry(std::string_view name) const {
  for (const TableEntry& entry : tables_) {
    if (entry.Name == name) return entry;
  }
  throw std::out_of_range("no table " + std::string(name));
}

bool FontFileView::Has(std::string_view name) const {
  return std::any_of(tables_.begin(), tables_.end(), [&](const TableEntry& e) { return e.Name == name; });
}

std::span<const std::byte> FontFileView::Table(std::string_view name) const {
  const TableEntry& entry = Entry(name);
  return file_.subspan(entry.Offset, entry.Length);
}

std::uint16_t FontFileView::Word(std::string_view table, std::size_t at) const {
  return platform::LoadBigEndian16(Table(table).subspan(at, 2), 0);
}

std::uint32_t FontFileView::Long(std::string_view table, std::size_t at) const {
  return platform::LoadBigEndian32(Table(table).subspan(at, 4), 0);
}

std::vector<std::uint32_t> FontFileView::LocaOffsets() const {
  const bool longFormat = Word("head", 50) == 1;
  const std::span<const std::byte> loca = Table("loca");
  std::vector<std::uint32_t> offsets;
  for (std::size_t at = 0; at < loca.size(); at += longFormat ? 4 : 2) {
    // Short entries hold half the offset and are doubled, so callers get byte offsets in either
    // format.
    offsets.push_back(longFormat ? platform::LoadBigEndian32(loca, at) : 2u * platform::LoadBigEndian16(loca, at));
  }
  return offsets;
}

std::span<const std::byte> FontFileView::Glyph(std::uint16_t glyph) const {
  const std::vector<std::uint32_t> offsets = LocaOffsets();
  // A glyph ends where the next begins, and equal offsets give an empty span. A number past the
  // last glyph makes at() throw.
  return Table("glyf").subspan(offsets.at(glyph), offsets.at(glyph + 1u) - offsets.at(glyph));
}

std::vector<std::uint16_t> FontFileView::Components(std::uint16_t glyph) const {
  const std::span<const std::byte> bytes = Glyph(glyph);
  std::vector<std::uint16_t> components;
  // Too short for a header means an empty glyph, such as a space; a contour count of 0 or more
  // means a simple one. Only a negative count marks a composite.
  if (bytes.size() < 10 || static_cast<std::int16_t>(platform::LoadBigEndian16(bytes, 0)) >= 0) return components;
  for (std::size_t at = 10;;) {
    const std::uint16_t flags = platform::LoadBigEndian16(bytes, at);
    components.push_back(platform::LoadBigEndian16(bytes, at + 2));
    // Flags and glyph number take 4 bytes, the two arguments 2 or 4, and the scale 0 to 8. A
    // record with word arguments and a single scale is 4 + 4 + 2 = 10 bytes long.
    at += 4 + ((flags & ArgsAreWords) != 0 ? 4 : 2) +
          ((flags & HaveScale) != 0 ? 2 : (flags & HaveXYScale) != 0 ? 4 : (flags & HaveTwoByTwo) != 0 ? 8 : 0);
    if ((flags & MoreComponents) == 0) return components;
  }
}

void PutWord(std::vector<std::byte>& file, std::size_t at, std::uint16_t value) {
  platform::StoreBigEndian16(std::span(file).subspan(at, 2), 0, value);
}

void PutLong(std::vector<std::byte>& file, std::size_t at, std::uint32_t value) {
  platform::StoreBigEndian32(std::span(file).subspan(at, 4), 0, value);
}

// Within the record the checksum is at +4, the offset at +8 and the length at +12. As many
// characters are compared as the name has, so give all four, with the space in "cvt ".
std::size_t DirectoryRecord(std::span<const std::byte> file, std::string_view name) {
  const std::size_t count = platform::LoadBigEndian16(file, 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = 12 + 16 * i;
    if (std::equal(name.begin(), name.end(), file.begin() + static_cast<std::ptrdiff_t>(record),
                   [](char c, std::byte b) { return static_cast<std::byte>(c) == b; })) {
      return record;
    }
  }
  throw std::out_of_range("no table " + std::string(name));
}

}  // namespace quib::subsettest
