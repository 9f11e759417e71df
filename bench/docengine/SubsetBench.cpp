// Times a TrueType subset of DejaVu Sans and of Liberation Sans holding the
// first 10, 100 and 1,000 characters each font maps (from U+0020 on, in
// code order), as the PDF writer embeds it, and reports the subset's size
// and glyph count. Every round is a new subset of the same face, as every
// document is: a short text shows what a document pays besides its glyphs. The same characters can be given to another
// subsetter: the first N codes of the font's best character map that are
// at least U+0020 and below U+10000.

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/pdf/TrueTypeFontFile.h"
#include "platform/fonts/FontDeviceContext.h"
#include "tests/docengine/pdf/SubsetTestFonts.h"

namespace {

struct BenchFont {
  const char* Family;
  const char* File;
};

const BenchFont Fonts[] = {
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
};

// The first `count` characters of the font's Unicode map from U+0020 on.
std::u16string MappedCharacters(const char* file, int count) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::u16string text;
  if (FT_Init_FreeType(&library) != 0) return text;
  if (FT_New_Face(library, file, 0, &face) == 0) {
    FT_UInt glyph = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0 && code < 0x10000 &&
                                                          static_cast<int>(text.size()) < count;
         code = FT_Get_Next_Char(face, code, &glyph)) {
      if (code >= 0x20) text += static_cast<char16_t>(code);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return text;
}

void BM_Subset(benchmark::State& bench) {
  const BenchFont& font = Fonts[bench.range(0)];
  const auto count = static_cast<int>(bench.range(1));
  platform::FontDeviceContext dc;
  platform::TFont selected;
  selected.SetName(font.Family);
  dc.SelectFont(selected);
  const std::u16string text = MappedCharacters(font.File, count);
  if (static_cast<int>(text.size()) != count) {
    bench.SkipWithError("the font maps fewer characters");
    return;
  }
  quib::subsettest::TestFontManager manager(dc);
  manager.Use(text);
  std::size_t size = 0;
  std::uint32_t glyphs = 0;
  for (auto _ : bench) {
    quib::TTrueTypeFontFile file(manager);
    quib::TQuibMemoryStream stream;
    file.MakeSubset(stream, true);
    size = stream.Size();
    glyphs = file.NumberOfGlyphsOut();
    benchmark::DoNotOptimize(stream.Memory().data());
  }
  bench.SetLabel(std::string(font.Family) + ", " + std::to_string(count) + " characters");
  bench.counters["subset_bytes"] = static_cast<double>(size);
  bench.counters["glyphs"] = glyphs;
}

BENCHMARK(BM_Subset)
    ->ArgNames({"font", "chars"})
    ->ArgsProduct({{0, 1}, {10, 100, 1000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
