// Fuzz target over the TrueType subsetter: the input is a font file, opened
// through the platform's font layer as an installed font is, and a subset
// is made of the glyphs of the Latin characters, a few more and what their
// composite glyphs take in, as a PDF document embeds it. A font the layer
// refuses ends in its error and a font the subsetter cannot read in the
// engine's; a subset that is made must be a whole font file: its checksum
// right, every table inside it, every used character's glyph in it, and
// the font layer must open it as it opened the font.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/pdf/TrueTypeFontFile.h"
#include "fuzz/FaceFromBytes.h"
#include "fuzz/FuzzRequire.h"
#include "platform/text/ByteOrder.h"
#include "platform/fonts/FontDeviceContext.h"
#include "platform/fonts/FontFace.h"
#include "tests/docengine/pdf/SubsetTestFonts.h"

namespace {

using namespace quib;
using fuzz::Require;
using platform::LoadBigEndian16;
using platform::LoadBigEndian32;

// The characters a document uses: a row and a half of Latin letters and
// signs, the euro sign, and one beyond what most fonts hold.
std::u16string UsedText() {
  std::u16string text;
  for (char16_t c = 0x20; c < 0x180; ++c) text += c;
  text += u"\u20ac\u2030\uf020\uffff";
  return text;
}

void RequireWholeFont(std::span<const std::byte> subset, std::uint32_t glyphCount) {
  constexpr std::size_t OffsetTableSize = 12;
  constexpr std::size_t TableRecordSize = 16;
  Require(TTrueTypeTable::ComputeCheckSum(subset) == truetype::CheckSumMagic, "the subset's checksum");
  const std::size_t tables = LoadBigEndian16(subset, 4);
  Require(OffsetTableSize + TableRecordSize * tables <= subset.size(), "the table directory in the subset");
  for (std::size_t t = 0; t < tables; ++t) {
    const std::size_t record = OffsetTableSize + TableRecordSize * t;
    const std::size_t offset = LoadBigEndian32(subset, record + 8);
    const std::size_t length = LoadBigEndian32(subset, record + 12);
    Require(offset % 4 == 0 && offset <= subset.size() && length <= subset.size() - offset, "a table in the subset");
  }
  Require(glyphCount > 0, "the subset holds glyph 0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::shared_ptr<const platform::FontFace> face = fuzz::OpenFace(std::span(data, size));
  if (!face) return 0;
  // Only TrueType outlines are subset; other fonts are embedded whole.
  if (!face->Info().TrueTypeOutlines) return 0;

  subsettest::TestFontManager manager(*face, [&face](char16_t c) {
    const unsigned glyph = face->GlyphIndex(c);
    return glyph == 0 ? platform::MissingGlyph : static_cast<std::uint16_t>(glyph);
  });
  const std::u16string text = UsedText();
  manager.Use(text);
  TTrueTypeFontFile subsetter(manager);
  TQuibMemoryStream stream;
  try {
    subsetter.MakeSubset(stream, true);
  } catch (const EQuibError&) {
    return 0;
  }
  RequireWholeFont(stream.Memory(), subsetter.NumberOfGlyphsOut());
  for (const char16_t c : text) {
    Require(manager.SubsetGlyph(c) < subsetter.NumberOfGlyphsOut(), "a used character's glyph is in the subset");
  }
  const std::span<const std::byte> subset = stream.Memory();
  const auto subsetBytes = std::span(reinterpret_cast<const std::uint8_t*>(subset.data()), subset.size());
  Require(fuzz::OpenFace(subsetBytes, "subset.ttf") != nullptr, "the font layer opens the subset");
  return 0;
}
