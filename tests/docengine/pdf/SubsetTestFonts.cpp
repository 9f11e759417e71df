/*
 * Supplies the font side of the subsetter tests: a text's characters become sorted rows of 256
 * codes, and table data comes from a platform face or from a byte buffer. Characters must be
 * marked as used before the subsetter runs, since it walks the rows' selections; it then stores
 * its new glyph numbers in the same rows, where tests read them back.
 */
#include "tests/docengine/pdf/SubsetTestFonts.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/text/ByteOrder.h"

namespace quib::subsettest {

std::vector<std::byte> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  const std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::byte> bytes(chars.size());
  std::transform(chars.begin(), chars.end(), bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
  return bytes;
}

// The first record with the tag wins. A directory that runs past the end of the file gives the
// same empty result as an absent tag, and the returned offset and length are not yet checked
// against the file.
std::optional<FontBytes::Table> FontBytes::Find(std::uint32_t tag) const {
  const std::span<const std::byte> file(file_);
  if (faceOffset_ + 12 > file.size()) return std::nullopt;
  const std::size_t count = platform::LoadBigEndian16(file, faceOffset_ + 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = faceOffset_ + 12 + 16 * i;
    if (record + 16 > file.size()) return std::nullopt;
    std::uint32_t recordTag = 0;
    // The tag's first character lands in the lowest byte, so "glyf" is matched as 0x66796C67,
    // although the numbers in the record are big-endian.
    for (std::size_t k = 0; k < 4; ++k) recordTag |= std::to_integer<std::uint32_t>(file[record + k]) << (8 * k);
    if (recordTag == tag) {
      return Table{platform::LoadBigEndian32(file, record + 8), platform::LoadBigEndian32(file, record + 12)};
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> FontBytes::Size(std::uint32_t tag) const {
  if (tag == 0) return file_.size() >= faceOffset_ ? std::optional(file_.size() - faceOffset_) : std::nullopt;
  const std::optional<Table> table = Find(tag);
  return table ? std::optional(table->Length) : std::nullopt;
}

std::optional<std::size_t> FontBytes::Read(std::uint32_t tag, std::size_t offset, std::span<std::byte> buffer) const {
  std::size_t from = 0;
  std::size_t length = 0;
  if (tag == 0) {
    if (faceOffset_ > file_.size()) return std::nullopt;
    from = faceOffset_;
    length = file_.size() - faceOffset_;
  } else {
    const std::optional<Table> table = Find(tag);
    // Testing the offset first keeps the subtraction from wrapping. Table offsets count from the
    // start of the file, not from the face.
    if (!table || table->Offset > file_.size() || table->Length > file_.size() - table->Offset) return std::nullopt;
    from = table->Offset;
    length = table->Length;
  }
  if (offset > length) return std::nullopt;
  // A read near the end is cut short: 10 bytes of data, offset 6 and a buffer of 8 give 4. An
  // offset equal to the length gives 0 bytes, not a failure.
  const std::size_t count = std::min(buffer.size(), length - offset);
  std::copy_n(file_.begin() + static_cast<std::ptrdiff_t>(from + offset), count, buffer.begin());
  return count;
}

void TestCodeRow::ComputeSelection() {
  // With nothing selected these values stay, leaving first above last, which marks an empty row.
  first_ = 255;
  last_ = 0;
  for (int i = 0; i < 256; ++i) {
    if (!selected_[static_cast<std::size_t>(i)]) continue;
    first_ = std::min(first_, static_cast<std::uint8_t>(i));
    last_ = static_cast<std::uint8_t>(i);
  }
}

void TestCodeRow::LoadGlyphIndexes() {
  ++loadCount_;
  for (int i = 0; i < 256; ++i) {
    if (selected_[static_cast<std::size_t>(i)]) {
      inFont_[static_cast<std::size_t>(i)] = lookup_(static_cast<char16_t>(StartCharNo() + i));
    }
  }
}

// The lookup holds the device context by reference and the face is a plain pointer, so both must
// outlive the manager.
TestFontManager::TestFontManager(const platform::FontDeviceContext& dc)
    : face_(&dc.Face()), lookup_([&dc](char16_t c) { return dc.GlyphIndices(std::u16string(1, c)).front(); }) {}

TestFontManager::TestFontManager(const platform::FontFace& face, GlyphLookup lookup)
    : face_(&face), lookup_(std::move(lookup)) {}

TestFontManager::TestFontManager(FontBytes bytes, GlyphLookup lookup)
    : bytes_(std::move(bytes)), lookup_(std::move(lookup)) {}

TestCodeRow& TestFontManager::Row(std::uint8_t id) {
  const auto at = std::lower_bound(rows_.begin(), rows_.end(), id,
                                   [](const std::unique_ptr<TestCodeRow>& row, std::uint8_t key) { return row->Id() < key; });
  if (at != rows_.end() && (*at)->Id() == id) return **at;
  // Rows are held by pointer, so a reference returned earlier stays valid when an insertion moves
  // the vector's elements.
  return **rows_.insert(at, std::make_unique<TestCodeRow>(id, lookup_));
}

void TestFontManager::Use(std::u16string_view text) {
  // The high byte picks the row and the low byte the place in it: 0x0141 selects 0x41 in row 1.
  for (const char16_t c : text) Row(static_cast<std::uint8_t>(c >> 8)).Select(static_cast<std::uint8_t>(c & 0xFF));
  for (const auto& row : rows_) row->ComputeSelection();
}

void TestFontManager::AddMeasuredRow(std::uint8_t id) { Row(id).ComputeSelection(); }

std::uint16_t TestFontManager::SubsetGlyph(char16_t character) const {
  for (const auto& row : rows_) {
    // An unselected character in an existing row does not throw; it returns the stored entry,
    // initially 0.
    if (row->Id() == character >> 8) return row->GlyphIndexInSubset(static_cast<std::uint8_t>(character & 0xFF));
  }
  throw std::out_of_range("character not used");
}

std::optional<std::size_t> TestFontManager::FontDataSize(std::uint32_t tag) const {
  // The constructor that leaves the face null is the one that fills the bytes, so one source is
  // present.
  return face_ != nullptr ? face_->FontDataSize(tag, 0) : bytes_->Size(tag);
}

std::optional<std::size_t> TestFontManager::ReadFontData(std::uint32_t tag, std::size_t offset,
                                                         std::span<std::byte> buffer) const {
  return face_ != nullptr ? face_->ReadFontData(tag, offset, buffer) : bytes_->Read(tag, offset, buffer);
}

}  // namespace quib::subsettest
