// Subsets of small fonts made here: composite records of every size,
// tables that must grow, and fonts damaged in every field the subsetter
// reads. Damage must end in an engine error, never in a read past the data
// (the sanitizers watch).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/pdf/TrueTypeFontFile.h"
#include "platform/text/ByteOrder.h"
#include "platform/fonts/FontDeviceContext.h"
#include "platform/fonts/FontFace.h"
#include "tests/docengine/pdf/SubsetTestFonts.h"
#include "tests/docengine/pdf/TrueTypeTestFiles.h"

namespace quib {
namespace {

using subsettest::CompositeGlyph;
using subsettest::DirectoryRecord;
using subsettest::FontBytes;
using subsettest::FontFileView;
using subsettest::PutLong;
using subsettest::PutWord;
using subsettest::TestFont;
using subsettest::TestFontManager;
using subsettest::TriangleGlyph;

constexpr std::uint16_t ArgsAreWords = 0x0001;
constexpr std::uint16_t HaveScale = 0x0008;
constexpr std::uint16_t HaveXYScale = 0x0040;
constexpr std::uint16_t HaveTwoByTwo = 0x0080;

// Glyphs: 0 .notdef, 1 and 2 triangles, 3 composite of 2 and 1, 4 composite
// of 3 (a nested composite). Characters A to D name glyphs 1 to 4, "a" also
// glyph 1; "Y" a glyph past the font's, "Z" none.
TestFont BaseFont() {
  TestFont font;
  font.Glyphs = {TriangleGlyph(100), TriangleGlyph(200), TriangleGlyph(300),
                 CompositeGlyph({{2}, {1}}), CompositeGlyph({{3}})};
  return font;
}

std::uint16_t BaseGlyph(char16_t c) {
  static const std::map<char16_t, std::uint16_t> glyphs{{u'A', 1}, {u'B', 2}, {u'C', 3}, {u'D', 4},
                                                        {u'a', 1}, {u'Y', 77}};
  const auto at = glyphs.find(c);
  return at == glyphs.end() ? 0xFFFF : at->second;
}

struct SubsetResult {
  std::vector<std::byte> Bytes;
  std::vector<std::uint32_t> GlyphsIn;
  std::unique_ptr<TestFontManager> Manager;
};

SubsetResult SubsetOf(std::vector<std::byte> font, std::u16string_view text,
                      subsettest::GlyphLookup lookup = BaseGlyph) {
  SubsetResult result;
  result.Manager = std::make_unique<TestFontManager>(FontBytes(std::move(font)), std::move(lookup));
  result.Manager->Use(text);
  TTrueTypeFontFile file(*result.Manager);
  TQuibMemoryStream stream;
  file.MakeSubset(stream, true);
  const TDWordList& glyphs = file.Table_Glyf().GlyphIndexesIn();
  result.Bytes.assign(stream.Memory().begin(), stream.Memory().end());
  result.GlyphsIn.assign(glyphs.begin(), glyphs.end());
  return result;
}

TEST(TrueTypeSubsetGlyphs, ComponentsAreCopiedFirstAndRenumberedForEveryRecordSize) {
  const struct {
    const char* name;
    std::uint16_t flags;
  } cases[] = {{"byte offsets", 0},
               {"word offsets", ArgsAreWords},
               {"scale", HaveScale},
               {"x and y scale", HaveXYScale},
               {"two by two", HaveTwoByTwo},
               {"words and two by two", ArgsAreWords | HaveTwoByTwo}};
  for (const auto& c : cases) {
    TestFont font = BaseFont();
    // The first record's size decides where the second one is found.
    font.Glyphs[3] = CompositeGlyph({{2, c.flags}, {1}});
    const SubsetResult result = SubsetOf(font.Build(), u"C");
    const FontFileView subset(result.Bytes);
    EXPECT_EQ(result.GlyphsIn, (std::vector<std::uint32_t>{0, 2, 1, 3})) << c.name;
    EXPECT_EQ(subset.Components(3), (std::vector<std::uint16_t>{1, 2})) << c.name;
    EXPECT_EQ(result.Manager->SubsetGlyph(u'C'), 3) << c.name;
  }
}

TEST(TrueTypeSubsetGlyphs, NestedCompositesSharedComponentsAndDuplicates) {
  // D nests C, which uses B and A; "a" copies glyph 1 once more although it
  // came along as a component.
  const SubsetResult result = SubsetOf(BaseFont().Build(), u"Da");
  EXPECT_EQ(result.GlyphsIn, (std::vector<std::uint32_t>{0, 2, 1, 3, 4, 1}));
  const FontFileView subset(result.Bytes);
  EXPECT_EQ(subset.Components(4), (std::vector<std::uint16_t>{3}));
  EXPECT_EQ(subset.Components(3), (std::vector<std::uint16_t>{1, 2}));
  EXPECT_EQ(result.Manager->SubsetGlyph(u'D'), 4);
  EXPECT_EQ(result.Manager->SubsetGlyph(u'a'), 5);
  EXPECT_EQ(subset.NumGlyphs(), 6);
}

TEST(TrueTypeSubsetGlyphs, MissingCharactersShowGlyphZeroAndCopyNothing) {
  const SubsetResult result = SubsetOf(BaseFont().Build(), u"ZBY");
  EXPECT_EQ(result.GlyphsIn, (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(result.Manager->SubsetGlyph(u'Z'), 0);
  EXPECT_EQ(result.Manager->SubsetGlyph(u'Y'), 0);
  EXPECT_EQ(result.Manager->SubsetGlyph(u'B'), 1);
}

TEST(TrueTypeSubsetTables, HintingTablesOnlyWhenTheFontHasThem) {
  for (const bool hinting : {false, true}) {
    TestFont font = BaseFont();
    font.Hinting = hinting;
    const SubsetResult result = SubsetOf(font.Build(), u"A");
    const FontFileView subset(result.Bytes);
    std::vector<std::string> names;
    for (const auto& entry : subset.Tables()) names.push_back(entry.Name);
    const std::vector<std::string> expected =
        hinting ? std::vector<std::string>{"cmap", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}
                : std::vector<std::string>{"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(TTrueTypeTable::ComputeCheckSum(result.Bytes), 0xB1B0AFBAu);
  }
}

// hmtx of a font with one long metric, glyf with many copies and cmap with
// many codes all outgrow the font's tables.
TEST(TrueTypeSubsetTables, RebuiltTablesGrowBeyondTheFontsTables) {
  TestFont font = BaseFont();
  font.NumberOfHMetrics = 1;
  const std::vector<std::byte> bytes = font.Build();
  const FontFileView original(bytes);
  std::u16string text = u"DCB";
  for (char16_t c = 0x100; c < 0x100 + 60; ++c) text += c;  // unknown: glyph 0, no copy
  text += u"aaaaA";
  const SubsetResult result = SubsetOf(bytes, text);
  const FontFileView subset(result.Bytes);
  // A, B, C (its components B and A are there already), D (its component C
  // too), then "a" copies glyph 1 again; the second row maps to glyph 0.
  ASSERT_EQ(result.GlyphsIn, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 1}));
  EXPECT_EQ(subset.NumGlyphs(), 6);
  EXPECT_EQ(subset.Word("hhea", 34), 6);
  ASSERT_EQ(subset.Table("hmtx").size(), 24u);
  EXPECT_GT(subset.Table("hmtx").size(), original.Table("hmtx").size());
  for (std::size_t g = 0; g < 6; ++g) {
    // One long metric: every glyph has its advance and its own bearing.
    EXPECT_EQ(subset.Word("hmtx", 4 * g), subsettest::AdvanceOfTestGlyph(0)) << g;
    EXPECT_EQ(subset.Word("hmtx", 4 * g + 2), result.GlyphsIn[g]) << g;
  }
  EXPECT_GT(subset.Table("glyf").size(), original.Table("glyf").size());
  EXPECT_GT(subset.Table("cmap").size(), original.Table("cmap").size());
}

TEST(TrueTypeSubsetTables, ShortOffsetsBecomeLongWhenTheCopiesOutgrowThem) {
  for (const int copies : {2, 4}) {
    TestFont font = BaseFont();
    font.IndexToLocFormat = 0;
    font.Glyphs[1].resize(40000);  // the triangle, then bytes the glyph claims
    std::u16string text = u"A";
    for (int i = 1; i < copies; ++i) text += static_cast<char16_t>(u'a' + i);
    const SubsetResult result =
        SubsetOf(font.Build(), text, [](char16_t c) -> std::uint16_t { return c == u'A' || c >= u'b' ? 1 : 0xFFFF; });
    const FontFileView subset(result.Bytes);
    const bool longOffsets = copies * 40000 > 2 * 0xFFFF;
    EXPECT_EQ(subset.Word("head", 50), longOffsets ? 1 : 0) << copies;
    EXPECT_EQ(subset.Table("loca").size(), (copies + 2u) * (longOffsets ? 4 : 2)) << copies;
    const std::vector<std::uint32_t> offsets = subset.LocaOffsets();
    EXPECT_EQ(offsets.back(), subset.Entry("glyf").Length) << copies;
    EXPECT_EQ(offsets[2] - offsets[1], 40000u) << copies;
    EXPECT_EQ(TTrueTypeTable::ComputeCheckSum(result.Bytes), 0xB1B0AFBAu);
  }
}

TEST(TrueTypeSubsetTables, ChecksumNeedsWholeWords) {
  const std::vector<std::byte> six(6);
  try {
    TTrueTypeTable::ComputeCheckSum(six);
    FAIL();
  } catch (const EQuibError& e) {
    EXPECT_EQ(e.StdMsg(), "000:Internal error");
    EXPECT_EQ(e.Param1(), "TTrueTypeTable.ComputeCheckSum");
  }
}

// ---- damaged fonts

struct Damage {
  const char* name;
  std::function<void(std::vector<std::byte>&)> apply;
  int errorNo;        // 62, or 0 for "000:Internal error"
  const char* param;  // the first parameter
};

std::size_t TableOffset(const std::vector<std::byte>& font, const char* name) {
  return platform::LoadBigEndian32(font, DirectoryRecord(font, name) + 8);
}

void SetTableLength(std::vector<std::byte>& font, const char* name, std::uint32_t length) {
  PutLong(font, DirectoryRecord(font, name) + 12, length);
}

void SetLocaEntry(std::vector<std::byte>& font, std::size_t glyph, std::uint32_t offset) {
  PutLong(font, TableOffset(font, "loca") + 4 * glyph, offset);
}

std::uint32_t LocaEntry(const std::vector<std::byte>& font, std::size_t glyph) {
  return platform::LoadBigEndian32(font, TableOffset(font, "loca") + 4 * glyph);
}

// The glyph number of the first component record of composite glyph g.
std::size_t FirstComponentAt(const std::vector<std::byte>& font, std::size_t glyph) {
  return TableOffset(font, "glyf") + LocaEntry(font, glyph) + 10 + 2;
}

TEST(TrueTypeSubsetDamage, EveryDamageEndsInAnEngineError) {
  const Damage damages[] = {
      {"empty file", [](auto& f) { f.clear(); }, 62, "table directory damaged"},
      {"offset table only", [](auto& f) { f.resize(12); }, 62, "table directory damaged"},
      {"directory past the end", [](auto& f) { PutWord(f, 4, 0xFFFF); }, 62, "table directory damaged"},
      {"no glyf table", [](auto& f) { f[DirectoryRecord(f, "glyf") + 3] = std::byte{'x'}; }, 0, "TTrueTypeTable.Load"},
      {"table of length 0", [](auto& f) { SetTableLength(f, "loca", 0); }, 62, "loca table missing"},
      {"length beyond the file", [](auto& f) { SetTableLength(f, "glyf", 0x7FFFFFFF); }, 62, "glyf table damaged"},
      {"table beyond the file", [](auto& f) { PutLong(f, DirectoryRecord(f, "hmtx") + 8, static_cast<std::uint32_t>(f.size())); },
       62, "hmtx table damaged"},
      {"short head", [](auto& f) { SetTableLength(f, "head", 40); }, 62, "head table damaged"},
      {"short hhea", [](auto& f) { SetTableLength(f, "hhea", 30); }, 62, "hhea table damaged"},
      {"short maxp", [](auto& f) { SetTableLength(f, "maxp", 4); }, 62, "maxp table damaged"},
      {"loca format 2", [](auto& f) { PutWord(f, TableOffset(f, "head") + 50, 2); }, 0, "TTrueTypeTable_Glyf.MakeData"},
      {"no glyph", [](auto& f) { PutWord(f, TableOffset(f, "maxp") + 4, 0); }, 62, "glyf table damaged"},
      {"loca short of its glyphs", [](auto& f) { SetTableLength(f, "loca", 8); }, 62, "loca table damaged"},
      {"glyph past glyf", [](auto& f) { SetLocaEntry(f, 2, 0x10000); }, 62, "glyf table damaged"},
      {"glyph ends before it starts", [](auto& f) { SetLocaEntry(f, 2, LocaEntry(f, 1) - 4); }, 62, "glyf table damaged"},
      {"glyph shorter than its header", [](auto& f) { SetLocaEntry(f, 2, LocaEntry(f, 1) + 4); }, 62, "glyf table damaged"},
      {"component record cut", [](auto& f) { SetLocaEntry(f, 4, LocaEntry(f, 3) + 16); }, 62, "glyf table damaged"},
      {"component past the glyphs", [](auto& f) { PutWord(f, FirstComponentAt(f, 3), 99); }, 62, "glyf table damaged"},
      {"self-referencing composite", [](auto& f) { PutWord(f, FirstComponentAt(f, 3), 3); }, 62, "glyf table damaged"},
      {"composites in a cycle", [](auto& f) { PutWord(f, FirstComponentAt(f, 3), 4); }, 62, "glyf table damaged"},
      {"no long metric", [](auto& f) { PutWord(f, TableOffset(f, "hhea") + 34, 0); }, 62, "hmtx table damaged"},
      {"hmtx short of its glyphs", [](auto& f) { SetTableLength(f, "hmtx", 6); }, 62, "hmtx table damaged"},
      {"long metrics past hmtx", [](auto& f) { PutWord(f, TableOffset(f, "hhea") + 34, 900); SetTableLength(f, "hmtx", 8); },
       62, "hmtx table damaged"},
  };
  for (const Damage& damage : damages) {
    std::vector<std::byte> font = BaseFont().Build();
    damage.apply(font);
    try {
      SubsetOf(font, u"CDAB");
      ADD_FAILURE() << damage.name << ": no error";
    } catch (const EQuibError& e) {
      EXPECT_EQ(e.ErrorNo(), damage.errorNo) << damage.name << ": " << e.what();
      EXPECT_EQ(e.Param1(), damage.param) << damage.name << ": " << e.what();
    }
  }
}

TEST(TrueTypeSubsetDamage, GlyphsWithoutOutlinesGiveAnEmptyGlyphTable) {
  // Blanks in a font whose .notdef is blank too: no glyph of the subset has
  // an outline. The subset is made all the same (it failed the document
  // with an internal error), its glyph table empty, every glyph located at
  // its start.
  TestFont font = BaseFont();
  font.Glyphs = {{}, {}, TriangleGlyph(100)};
  const SubsetResult result = SubsetOf(font.Build(), u"A");
  const FontFileView subset(result.Bytes);
  EXPECT_EQ(subset.Table("glyf").size(), 0u);
  const auto loca = subset.Table("loca");
  ASSERT_FALSE(loca.empty());
  EXPECT_TRUE(std::all_of(loca.begin(), loca.end(), [](std::byte b) { return b == std::byte{0}; }));
  // The font reader takes the subset with all its glyphs.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("blank-subset-" + std::to_string(::getpid()) + ".ttf");
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(result.Bytes.data()), static_cast<std::streamsize>(result.Bytes.size()));
  const std::shared_ptr<const platform::FontFace> face = platform::FontFace::Open(file, 0);
  std::filesystem::remove(file);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->GlyphCount(), static_cast<unsigned>(subset.NumGlyphs()));
}

// Every cut of the font fails cleanly once it reaches into a table's data.
TEST(TrueTypeSubsetDamage, EveryTruncationFails) {
  const std::vector<std::byte> whole = BaseFont().Build();
  std::size_t dataEnd = 0;
  const FontFileView view(whole);
  for (const auto& entry : view.Tables()) dataEnd = std::max<std::size_t>(dataEnd, entry.Offset + entry.Length);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const std::vector<std::byte> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    if (size < dataEnd) {
      EXPECT_THROW(SubsetOf(cut, u"DAB"), EQuibError) << size;
    } else {
      EXPECT_NO_THROW(SubsetOf(cut, u"DAB")) << size;
    }
  }
}

// Random bytes changed anywhere: either a sound subset or an engine error.
TEST(TrueTypeSubsetDamage, RandomCorruptionGivesASubsetOrAnError) {
  const std::vector<std::byte> whole = BaseFont().Build();
  std::mt19937 random(20240601);
  std::uniform_int_distribution<std::size_t> position(0, whole.size() - 1);
  std::uniform_int_distribution<int> value(0, 255);
  int errors = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::byte> font = whole;
    for (int n = 1 + round % 4; n > 0; --n) font[position(random)] = static_cast<std::byte>(value(random));
    try {
      const SubsetResult result = SubsetOf(font, u"DAB");
      EXPECT_EQ(TTrueTypeTable::ComputeCheckSum(result.Bytes), 0xB1B0AFBAu) << round;
    } catch (const EQuibError&) {
      ++errors;
    }
  }
  EXPECT_GT(errors, 100);
}

// The same with an installed font whose used glyphs, composites among
// them, and their offsets are hit.
TEST(TrueTypeSubsetDamage, RandomCorruptionOfAnInstalledFont) {
  const std::vector<std::byte> whole =
      subsettest::FileBytes("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
  platform::FontDeviceContext dc;
  platform::TFont selected;
  selected.SetName("Liberation Sans");
  dc.SelectFont(selected);
  const subsettest::GlyphLookup lookup = [&dc](char16_t c) { return dc.GlyphIndices(std::u16string(1, c)).front(); };
  std::u16string text;
  for (char16_t c = 0x20; c < 0x180; ++c) text += c;
  const FontFileView view(whole);
  const subsettest::TableEntry& loca = view.Entry("loca");
  // The used glyphs lie in the first part of glyf.
  const subsettest::TableEntry& glyf = view.Entry("glyf");
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> inLoca(loca.Offset, loca.Offset + 4 * 0x300);
  std::uniform_int_distribution<std::size_t> inGlyf(glyf.Offset, glyf.Offset + glyf.Length / 4);
  std::uniform_int_distribution<int> value(0, 255);
  int errors = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<std::byte> font = whole;
    for (int n = 0; n < 4; ++n) {
      font[round % 2 == 0 ? inLoca(random) : inGlyf(random)] = static_cast<std::byte>(value(random));
    }
    try {
      const SubsetResult result = SubsetOf(std::move(font), text, lookup);
      EXPECT_EQ(TTrueTypeTable::ComputeCheckSum(result.Bytes), 0xB1B0AFBAu) << round;
    } catch (const EQuibError&) {
      ++errors;
    }
  }
  EXPECT_GT(errors, 20);
}

}  // namespace
}  // namespace quib
