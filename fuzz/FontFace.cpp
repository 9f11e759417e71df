// Fuzz target over the platform's font faces: the input is a font file (or
// a collection, whose first face is taken), opened as an installed font is.
// A file FreeType refuses ends in the layer's own error. A face that opens
// is asked for everything the device contexts ask: its values, its metrics
// at several sizes and styles, the glyphs of characters and their
// advances, and its raw data, whole and table by table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "fuzz/FaceFromBytes.h"
#include "fuzz/FuzzRequire.h"
#include "platform/text/FontCharsets.h"
#include "platform/fonts/FontFace.h"
#include "platform/fonts/FontMetrics.h"

namespace {

using fuzz::Require;

// Heights in pixels as a font's platform height gives them: negative for
// the em, positive for the character cell, 0 for the default.
constexpr std::array<int, 5> Heights = {-1, -16, -1000, 12, 0};
constexpr int PixelsPerInch = 96;

void MeasureAt(const platform::FaceInfo& info, int height, bool styled) {
  platform::FontSelection selection;
  selection.EmPixels = platform::EmPixelsForHeight(info, height, PixelsPerInch);
  selection.Bold = styled;
  selection.Italic = styled;
  selection.Underline = styled;
  selection.StrikeOut = styled;
  selection.SimulatedBold = styled && !info.Bold;
  const platform::TTextMetric tm = platform::MakeTextMetric(info, selection);
  platform::MakeOutlineTextMetric(info, selection, tm);
  platform::ScaleToPixels(info, selection.EmPixels, info.AdvanceWidthMax);
}

void ReadData(const platform::FontFace& face) {
  const std::optional<std::size_t> whole = face.FontDataSize(0, 0);
  if (!whole) return;
  std::vector<std::byte> file(*whole);
  Require(face.ReadFontData(0, 0, file) == *whole, "the whole font reads as long as it is");
  // The tables the directory at the face's offset table names.
  if (file.size() < 12) return;
  const std::size_t count = std::to_integer<std::size_t>(file[4]) << 8 | std::to_integer<std::size_t>(file[5]);
  for (std::size_t t = 0; t < count && 12 + 16 * (t + 1) <= file.size(); ++t) {
    std::uint32_t tag = 0;
    for (std::size_t i = 0; i < 4; ++i) tag |= std::to_integer<std::uint32_t>(file[12 + 16 * t + i]) << (8 * i);
    const std::optional<std::size_t> size = face.FontDataSize(tag, 0);
    if (!size) continue;
    std::vector<std::byte> table(*size);
    Require(face.ReadFontData(tag, 0, table) == *size, "a table reads as long as it is");
    std::array<std::byte, 8> tail{};
    face.ReadFontData(tag, *size / 2, tail);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::shared_ptr<const platform::FontFace> face = fuzz::OpenFace(std::span(data, size));
  if (!face) return 0;
  const platform::FaceInfo& info = face->Info();
  Require(info.UnitsPerEm > 0, "a face has an em");
  for (const int height : Heights) {
    MeasureAt(info, height, false);
    MeasureAt(info, height, true);
  }
  platform::PitchAndFamily(info);
  platform::EmbeddingFlags(info.FsType);
  for (const platform::TFontCharset charset : platform::CharsetPreference) {
    platform::CodePageRangeCovers(info.CodePageRange1, info.CodePageRange2, charset);
  }
  for (char32_t c = 0; c < 0x300; ++c) face->GlyphIndex(c);
  for (const char32_t c : {U'\u20ac', U'\uf041', U'\U0001f600', U'\U0010ffff'}) face->GlyphIndex(c);
  const unsigned glyphs = face->GlyphCount();
  for (unsigned glyph = 0; glyph < glyphs && glyph < 0x400; ++glyph) face->AdvanceInFontUnits(glyph);
  face->AdvanceInFontUnits(glyphs);
  ReadData(*face);
  return 0;
}
