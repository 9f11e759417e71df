#pragma once
// A font manager for the subsetter's tests, benchmark and fuzz target: the
// used characters of a UTF-16 text in rows of 256 codes, glyph numbers from
// a lookup, and font data either from the platform's face (as the
// document's font managers read it through their device context) or from
// bytes in memory (so that tests can damage them), read with the same
// semantics.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "docengine/core/fonts/SubsetFontManager.h"
#include "platform/fonts/FontDeviceContext.h"

namespace quib::subsettest {

std::vector<std::byte> FileBytes(const std::filesystem::path& path);

// A font file's bytes read like the platform's font-data call: tag 0 from
// the face's offset table on, a table by the face's directory. A table whose
// data do not lie within the file is refused; its size is still the
// directory's.
class FontBytes {
 public:
  explicit FontBytes(std::vector<std::byte> file, std::size_t faceOffset = 0)
      : file_(std::move(file)), faceOffset_(faceOffset) {}

  std::optional<std::size_t> Size(std::uint32_t tag) const;
  std::optional<std::size_t> Read(std::uint32_t tag, std::size_t offset, std::span<std::byte> buffer) const;
  const std::vector<std::byte>& File() const { return file_; }

 private:
  struct Table {
    std::size_t Offset;
    std::size_t Length;
  };
  std::optional<Table> Find(std::uint32_t tag) const;

  std::vector<std::byte> file_;
  std::size_t faceOffset_;
};

using GlyphLookup = std::function<std::uint16_t(char16_t)>;

class TestCodeRow : public TSubsetCodeRow {
 public:
  TestCodeRow(std::uint8_t id, const GlyphLookup& lookup) : id_(id), lookup_(lookup) {}

  std::uint8_t Id() const { return id_; }
  void Select(std::uint8_t index) { selected_[index] = true; }
  void ComputeSelection();
  int LoadCount() const { return loadCount_; }

  void LoadGlyphIndexes() override;
  std::uint32_t StartCharNo() const override { return std::uint32_t{id_} * 256; }
  char32_t CmapCode(std::uint8_t index) const override { return StartCharNo() + index; }
  std::uint8_t FirstSelectedCharIndex() const override { return first_; }
  std::uint8_t LastSelectedCharIndex() const override { return last_; }
  bool CharSelected(std::uint8_t index) const override { return selected_[index]; }
  std::uint16_t GlyphIndexInFont(std::uint8_t index) const override { return inFont_[index]; }
  std::uint16_t GlyphIndexInSubset(std::uint8_t index) const override { return inSubset_[index]; }
  void SetGlyphIndexInSubset(std::uint8_t index, std::uint16_t glyph) override { inSubset_[index] = glyph; }

 private:
  std::uint8_t id_;
  const GlyphLookup& lookup_;
  std::array<bool, 256> selected_{};
  std::array<std::uint16_t, 256> inFont_{};
  std::array<std::uint16_t, 256> inSubset_{};
  std::uint8_t first_ = 255;
  std::uint8_t last_ = 0;
  int loadCount_ = 0;
};

class TestFontManager : public TSubsetFontManager {
 public:
  // Data and glyphs of the face the device context has selected.
  explicit TestFontManager(const platform::FontDeviceContext& dc);
  // Data of the face; glyphs from the lookup.
  TestFontManager(const platform::FontFace& face, GlyphLookup lookup);
  // Data from bytes; glyphs from the lookup (0xFFFF for a missing character).
  TestFontManager(FontBytes bytes, GlyphLookup lookup);
  // The rows keep a reference to the lookup.
  TestFontManager(const TestFontManager&) = delete;
  TestFontManager& operator=(const TestFontManager&) = delete;

  // Marks every character of the text used; rows appear in identifier order.
  void Use(std::u16string_view text);
  // Adds a row with no used character, as measuring alone leaves one.
  void AddMeasuredRow(std::uint8_t id);
  // The subset glyph of a used character.
  std::uint16_t SubsetGlyph(char16_t character) const;
  TestCodeRow& Row(std::uint8_t id);

  std::optional<std::size_t> FontDataSize(std::uint32_t tag) const override;
  std::optional<std::size_t> ReadFontData(std::uint32_t tag, std::size_t offset,
                                          std::span<std::byte> buffer) const override;
  // The face's shared copy, as the document's font managers take it; bytes
  // in memory are read through ReadFontData.
  std::shared_ptr<const std::vector<std::byte>> FontTableBytes(std::uint32_t tag) const override {
    return face_ != nullptr ? face_->TableBytes(tag) : nullptr;
  }
  int CodeRowCount() const override { return static_cast<int>(rows_.size()); }
  TSubsetCodeRow& CodeRows(int index) override { return *rows_.at(static_cast<std::size_t>(index)); }

 private:
  const platform::FontFace* face_ = nullptr;
  std::optional<FontBytes> bytes_;
  GlyphLookup lookup_;
  std::vector<std::unique_ptr<TestCodeRow>> rows_;
};

}  // namespace quib::subsettest
