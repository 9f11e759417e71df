/*
 * Exercises font lookup by family name and access to font files, using fonts installed on the
 * machine and a few fixture fonts. A name goes through ResolveFace to a face, whose parsed values,
 * raw bytes and glyph numbers are then compared with the file as read by separate helpers, or with
 * fixed numbers. Tests that ask for a "Dz" family call Register first, since lookup would
 * otherwise answer with some other face. Fontconfig's current configuration is shared by the whole
 * process, so the checks have to hold whichever tests ran before.
 */
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/fonts/FontFace.h"
#include "platform/fonts/FontMetrics.h"
#include "platform/fonts/FontResolver.h"
#include "tests/platform/support/TestFonts.h"

namespace platform {
namespace {

namespace tf = testfonts;

// Each style must come from a file of its own: the check on the simulation flags rejects a regular
// face that is thickened or slanted to look like the bold italic one. The lower-case "arial" shows
// that letter case does not matter to the lookup.
TEST(ResolveFace, MetricAliasesFindTheLiberationFaces) {
  struct Case {
    const char* family;
    bool bold, italic;
    const char* file;
  } cases[] = {
      {"Arial", false, false, "LiberationSans-Regular.ttf"},
      {"arial", true, false, "LiberationSans-Bold.ttf"},
      {"Arial", true, true, "LiberationSans-BoldItalic.ttf"},
      {"Times New Roman", false, true, "LiberationSerif-Italic.ttf"},
      {"Courier New", false, false, "LiberationMono-Regular.ttf"},
      {"DejaVu Sans", false, false, "DejaVuSans.ttf"},
  };
  for (const Case& c : cases) {
    const ResolvedFace resolved = ResolveFace(c.family, c.bold, c.italic);
    // Stops the test here, because the next line dereferences the face.
    ASSERT_TRUE(resolved.Face) << c.family;
    EXPECT_EQ(resolved.Face->File().filename(), c.file) << c.family;
    EXPECT_FALSE(resolved.SimulatedBold || resolved.SimulatedItalic) << c.family;
  }
  // Two names of one face share it.
  EXPECT_EQ(ResolveFace("Arial", false, false).Face, ResolveFace("Liberation Sans", false, false).Face);
  // Some face always answers, as the platform's font mapper always gives a font.
  EXPECT_TRUE(ResolveFace("No Such Family 4.02", false, false).Face);
}

TEST(InstalledFontFamilies, SortedOnceEach) {
  const std::vector<std::string>& families = *InstalledFontFamilies();
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  // Equal names are neighbours in a sorted list, so finding no equal pair rules out every
  // duplicate.
  EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
  for (const char* family : {"Liberation Sans", "Liberation Serif", "DejaVu Sans"}) {
    EXPECT_EQ(std::count(families.begin(), families.end(), family), 1) << family;
  }
}

TEST(InstalledFontFamilies, ReadOnceAndAgainWhenAFontFileIsAdded) {
  const auto before = InstalledFontFamilies();
  // Compares the pointers, not the names, so a second list with equal contents would fail: the
  // first one has to be handed out again.
  EXPECT_EQ(InstalledFontFamilies(), before);
  tf::Register();
  const auto after = InstalledFontFamilies();
  EXPECT_EQ(std::count(after->begin(), after->end(), "Dz NoEmbed Sans"), 1);
  // Needs both lists sorted, which SortedOnceEach checks. It also holds when an earlier test in
  // the process has registered the fonts, because the two lists then have the same names.
  EXPECT_TRUE(std::includes(after->begin(), after->end(), before->begin(), before->end()));
}

TEST(ResolveFace, MissingStylesAreSimulated) {
  tf::Register();
  const ResolvedFace resolved = ResolveFace("Dz NoEmbed Sans", true, true);
  EXPECT_EQ(resolved.Face->File(), tf::Made("DzNoEmbedSans.ttf"));
  EXPECT_TRUE(resolved.SimulatedBold);
  EXPECT_TRUE(resolved.SimulatedItalic);
}

TEST(FontFace, ReadsItsTablesFromTheFile) {
  const auto face = FontFace::Open(tf::LiberationSans, 0);
  const FaceInfo& info = face->Info();
  EXPECT_EQ(info.FamilyName, "Liberation Sans");
  EXPECT_EQ(info.PostScriptName, "LiberationSans");
  EXPECT_TRUE(info.Sfnt);
  EXPECT_TRUE(info.TrueTypeOutlines);
  EXPECT_FALSE(info.SymbolEncoded);
  // Values read from the file with fontTools.
  EXPECT_EQ(info.UnitsPerEm, 2048);
  EXPECT_EQ(info.WinAscent, 1854);
  // The two descents differ in sign: the Win value counts downwards as a positive number, while
  // the Typo value is a coordinate below the baseline and so negative.
  EXPECT_EQ(info.WinDescent, 434);
  EXPECT_EQ(info.TypoAscender, 1491);
  EXPECT_EQ(info.TypoDescender, -431);
  EXPECT_EQ(info.HheaLineGap, 67);
  EXPECT_EQ(info.AvgCharWidth, 1187);
  EXPECT_EQ(info.CapHeight, 1409);
  EXPECT_EQ(info.XHeight, 1082);
  EXPECT_EQ(info.UnderlinePosition, -67);
  EXPECT_EQ(info.UnderlineSize, 150);
  EXPECT_EQ(info.StrikeoutPosition, 530);
  EXPECT_EQ(info.FirstChar, 0x20);
  EXPECT_EQ(info.LastChar, 0xFFFC);
  EXPECT_EQ(info.CodePageRange1, 0x600001BFu);
  // A file that cannot be opened is reported by an exception, so callers of Open handle FontError.
  EXPECT_THROW(FontFace::Open("/nonexistent/font.ttf", 0), FontError);
}

TEST(FontFace, FontDataIsTheFileBytes) {
  const auto face = FontFace::Open(tf::LiberationSans, 0);
  const std::vector<std::byte> file = tf::FileBytes(tf::LiberationSans);
  // Without this an unreadable font would give an empty file, and the comparisons of bytes below
  // could pass on nothing.
  ASSERT_GT(file.size(), 1000u);
  EXPECT_EQ(face->FaceOffset(), 0u);

  // The whole file with tag 0, asked for its size first.
  ASSERT_EQ(face->FontDataSize(0, 0), file.size());
  std::vector<std::byte> whole(file.size());
  ASSERT_EQ(face->ReadFontData(0, 0, whole), file.size());
  EXPECT_EQ(whole, file);

  // One table by its tag, whole and from an offset.
  const tf::TableRecord head = tf::FindTable(file, 0, "head");
  constexpr std::uint32_t headTag = FontTableTag("head");
  // The first letter sits in the lowest byte: 'h' 0x68, 'e' 0x65, 'a' 0x61 and 'd' 0x64 make
  // 0x64616568.
  EXPECT_EQ(headTag, 0x64616568u);  // the name's bytes in file order
  ASSERT_EQ(face->FontDataSize(headTag, 0), head.Length);
  std::vector<std::byte> table(head.Length + 10);
  ASSERT_EQ(face->ReadFontData(headTag, 0, table), head.Length);  // a larger buffer takes what there is
  EXPECT_TRUE(std::equal(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(head.Length),
                         file.begin() + static_cast<std::ptrdiff_t>(head.Offset)));
  std::vector<std::byte> tail(4);
  // The offset counts from the start of the table, not of the file, so this reads bytes 50 to 53
  // of "head".
  ASSERT_EQ(face->ReadFontData(headTag, 50, tail), 4u);
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), file.begin() + static_cast<std::ptrdiff_t>(head.Offset + 50)));

  // Refused: a table the font does not have, an offset past the end.
  EXPECT_FALSE(face->FontDataSize(FontTableTag("CFF "), 0));
  EXPECT_FALSE(face->ReadFontData(FontTableTag("CFF "), 0, tail));
  EXPECT_FALSE(face->FontDataSize(headTag, head.Length + 1));
  // An offset equal to the length is still allowed and leaves 0 bytes to read; one more, as in the
  // line above, is refused.
  EXPECT_EQ(face->FontDataSize(headTag, head.Length), 0u);
  EXPECT_TRUE(face->FontDataSize(FontTableTag("cvt"), 0));  // the short name is padded with a blank
}

TEST(FontFace, TableBytesAreReadOnceAndShared) {
  const auto face = FontFace::Open(tf::LiberationSans, 0);
  const std::vector<std::byte> file = tf::FileBytes(tf::LiberationSans);
  for (const char* name : {"glyf", "head", "cvt "}) {
    const tf::TableRecord record = tf::FindTable(file, 0, name);
    const auto bytes = face->TableBytes(FontTableTag(name));
    ASSERT_TRUE(bytes) << name;
    // The form with four iterators also fails when the lengths differ, so it cannot run past the
    // end of the shorter range.
    EXPECT_TRUE(std::equal(bytes->begin(), bytes->end(), file.begin() + static_cast<std::ptrdiff_t>(record.Offset),
                           file.begin() + static_cast<std::ptrdiff_t>(record.Offset + record.Length)))
        << name;
    EXPECT_EQ(bytes->size(), record.Length) << name;
    // Asked again, from any thread, the face gives the copy it keeps.
    std::vector<std::shared_ptr<const std::vector<std::byte>>> again(4);
    std::vector<std::thread> threads;
    // Each thread writes only its own element, and the vector is not resized while they run, so
    // the slots need no lock. The name is captured by value, the face by reference, and the joins
    // below end all use of both before the results are read.
    for (auto& copy : again) threads.emplace_back([&face, &copy, name] { copy = face->TableBytes(FontTableTag(name)); });
    for (std::thread& thread : threads) thread.join();
    // Shared pointers compare by address, so a fresh copy with the same bytes would fail.
    for (const auto& copy : again) EXPECT_EQ(copy, bytes) << name;
  }
  // Nothing for a table the face lacks, nor for the whole file.
  EXPECT_FALSE(face->TableBytes(FontTableTag("CFF ")));
  EXPECT_FALSE(face->TableBytes(0));
}

TEST(FontFace, CollectionFaceReadsFromItsOwnOffsetTable) {
  tf::Register();
  const ResolvedFace resolved = ResolveFace("Dz Collection Two", false, false);
  const FontFace& face = *resolved.Face;
  ASSERT_EQ(face.File(), tf::Made("DzCollection.ttc"));
  ASSERT_EQ(face.Index(), 1);
  const std::vector<std::byte> file = tf::FileBytes(face.File());
  // A collection header has 12 bytes of tag, version and face count, then 4 bytes of offset for
  // each face, so the entry of face 1 is at 12 + 4 = 16.
  const std::size_t offset = tf::BigEndian32(file, 16);  // the second face's entry in the header
  ASSERT_GT(offset, 12u);
  EXPECT_EQ(face.FaceOffset(), offset);
  // 1954 is 100 more than the ascent of Liberation Sans, which marks the values as this fixture
  // face's own.
  EXPECT_EQ(face.Info().WinAscent, 1854 + 100);

  // With tag 0 the data runs from the face's own offset table to the end of the collection,
  // leaving out what lies before it.
  ASSERT_EQ(face.FontDataSize(0, 0), file.size() - offset);
  std::vector<std::byte> start(12);
  ASSERT_EQ(face.ReadFontData(0, 0, start), 12u);
  EXPECT_TRUE(std::equal(start.begin(), start.end(), file.begin() + static_cast<std::ptrdiff_t>(offset)));

  const tf::TableRecord os2 = tf::FindTable(file, offset, "OS/2");
  std::vector<std::byte> table(os2.Length);
  ASSERT_EQ(face.ReadFontData(FontTableTag("OS/2"), 0, table), os2.Length);
  // Table records in a collection count from the start of the file, so the face's offset is not
  // added here.
  EXPECT_TRUE(std::equal(table.begin(), table.end(), file.begin() + static_cast<std::ptrdiff_t>(os2.Offset)));
}

TEST(FontFace, OutlineKindAndEmbeddingPermissions) {
  tf::Register();
  struct Case {
    const char* family;
    bool trueType;
    std::uint16_t fsType;
    std::uint32_t embedding;
  } cases[] = {
      {"Arial", true, 0, 0},
      {"Dz NoEmbed Sans", true, 0x0002, EMBED_NOT_ALLOWED},
      {"Dz Cff Sans", false, 0x0004, EMBED_READ_ONLY},
  };
  for (const Case& c : cases) {
    const FaceInfo& info = ResolveFace(c.family, false, false).Face->Info();
    // "Arial" is only an alias, so the face gives its own name. The std::string makes this a
    // comparison of text instead of pointers.
    EXPECT_EQ(info.FamilyName, c.family == std::string("Arial") ? "Liberation Sans" : c.family);
    EXPECT_EQ(info.TrueTypeOutlines, c.trueType) << c.family;
    EXPECT_EQ(info.FsType, c.fsType) << c.family;
    EXPECT_EQ(EmbeddingFlags(info.FsType), c.embedding) << c.family;
    EXPECT_EQ((PitchAndFamily(info) & TMPF_TRUETYPE) != 0, c.trueType) << c.family;
    // The vector bit is set for both kinds of outline; only the TrueType bit tells them apart.
    EXPECT_NE(PitchAndFamily(info) & TMPF_VECTOR, 0) << c.family;
  }
  const auto cff = ResolveFace("Dz Cff Sans", false, false).Face;
  // The raw tables bear out the flag: the outlines are in "CFF " and there is no "glyf".
  EXPECT_TRUE(cff->FontDataSize(FontTableTag("CFF "), 0));
  EXPECT_FALSE(cff->FontDataSize(FontTableTag("glyf"), 0));
}

// A family the machine lacks, which the configuration stands in for by a
// face of PostScript outlines (as "Symbol" is on many machines), resolves to
// a TrueType face the documents can use; the PostScript family asked for by
// its own name stays itself.
TEST(ResolveFace, AStandInForAMissingFamilyIsTrueType) {
  // Has to come before the lookup: the alias prefers a fixture family, and without that family the
  // test would never meet the PostScript face it is about.
  testfonts::Register();
  // The binding "same" lets the preferred family match as strongly as the name asked for, so
  // fontconfig by itself would choose the PostScript face.
  constexpr const char* alias = R"(<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>
    <alias binding="same"><family>Dz Missing Symbol</family><prefer><family>Dz Cff Sans</family></prefer></alias>
    </fontconfig>)";
  // The alias is added to the current configuration and remains there for later tests, so its
  // family name must be one that they do not use.
  ASSERT_TRUE(FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(alias), FcTrue));
  const FaceInfo& standIn = ResolveFace("Dz Missing Symbol", false, false).Face->Info();
  EXPECT_TRUE(standIn.TrueTypeOutlines) << standIn.FamilyName;
  EXPECT_NE(standIn.FamilyName, "Dz Cff Sans");
  EXPECT_FALSE(ResolveFace("Dz Cff Sans", false, false).Face->Info().TrueTypeOutlines);
}

// When several permission bits are set the mildest counts: 0x0006 holds 0x0002 and 0x0004 and
// gives read-only, and 0x000A holds 0x0002 and 0x0008 and gives 0. The bits 0x0100 and 0x0200 do
// not affect the result, so 0x0102 is judged as 0x0002.
TEST(EmbeddingFlags, LeastRestrictivePermissionHolds) {
  struct Case {
    std::uint16_t fsType;
    std::uint32_t expected;
  } cases[] = {
      {0x0000, 0},                  {0x0002, EMBED_NOT_ALLOWED}, {0x0004, EMBED_READ_ONLY},
      {0x0008, 0},                  {0x0006, EMBED_READ_ONLY},   {0x000A, 0},
      {0x0102, EMBED_NOT_ALLOWED},  {0x0200, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(EmbeddingFlags(c.fsType), c.expected) << c.fsType;
}

TEST(FontFace, SymbolFaceTakesLowCodesForItsOwn) {
  tf::Register();
  const auto face = ResolveFace("Dz Symbol", false, false).Face;
  const auto plain = FontFace::Open(tf::Made("DzNoEmbedSans.ttf"), 0);  // the same glyphs, mapped by Unicode
  EXPECT_TRUE(face->Info().SymbolEncoded);
  // The symbol face keeps its glyphs at 0xF000 plus the code, so 'A', 0x41, is found at 0xF041.
  EXPECT_EQ(face->GlyphIndex(0xF041), plain->GlyphIndex(U'A'));
  EXPECT_EQ(face->GlyphIndex(U'A'), plain->GlyphIndex(U'A'));
  // Glyph 0 means a missing glyph; if both faces lacked 'A', the two equalities above would pass
  // without showing anything.
  EXPECT_NE(face->GlyphIndex(U'A'), 0u);
  // The low byte of 0x141 is that of 'A', so a lookup that cut the code down to one byte would
  // wrongly find a glyph.
  EXPECT_EQ(face->GlyphIndex(0x141), 0u);  // only the codes below 256
}

}  // namespace
}  // namespace platform
