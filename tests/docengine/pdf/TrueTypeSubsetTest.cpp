// Subsets of the installed Liberation Sans and DejaVu Sans, read back with
// our own table reader, with FreeType (outlines, hinted renderings,
// character map) and with fontTools.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/pdf/TrueTypeFontFile.h"
#include "platform/text/ByteOrder.h"
#include "platform/fonts/FontDeviceContext.h"
#include "tests/docengine/pdf/SubsetTestFonts.h"
#include "tests/docengine/pdf/TrueTypeTestFiles.h"

// POSIX leaves it to the program to declare this; the Python child below is spawned with it and so
// inherits the test's environment.
extern char** environ;

namespace quib {
namespace {

using subsettest::FontFileView;
using subsettest::TestFontManager;

// Family selects the font through the device context and File opens it directly in FreeType, so
// both must name the same font: the tests compare glyphs reached by one route with glyphs reached
// by the other.
struct InstalledFont {
  const char* Family;
  const char* File;
};

// GoogleTest finds this by argument-dependent lookup and prints the family in its messages instead
// of the raw bytes of the struct.
void PrintTo(const InstalledFont& font, std::ostream* out) { *out << font.Family; }

const InstalledFont LiberationSans{"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"};
const InstalledFont DejaVuSans{"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// Accented letters are composites in both fonts; U+01D5 nests a composite
// in a composite in DejaVu Sans; Greek and Cyrillic make further rows.
const std::u16string RichText = u"Hello, Wörld! ÀÉÎõüåç ÅéǕǺ Ωλ Жд AAB";

// The characters must have been marked with Use on the manager beforehand. The bytes are copied
// out because Memory() is only a view and the stream ends with this function.
std::vector<std::byte> Subset(TSubsetFontManager& manager, bool includeCmap = true) {
  TTrueTypeFontFile file(manager);
  TQuibMemoryStream stream;
  file.MakeSubset(stream, includeCmap);
  const std::span<const std::byte> bytes = stream.Memory();
  return {bytes.begin(), bytes.end()};
}

platform::FontDeviceContext DeviceFor(const InstalledFont& font) {
  platform::FontDeviceContext dc;
  platform::TFont selected;
  selected.SetName(font.Family);
  dc.SelectFont(selected);
  return dc;
}

// Must outlive the faces opened from it, since FT_Done_FreeType also destroys the library's
// remaining faces. The tests therefore declare it before any Face, and destruction runs in reverse
// order.
class FreeTypeLibrary {
 public:
  FreeTypeLibrary() { EXPECT_EQ(FT_Init_FreeType(&library_), 0); }
  ~FreeTypeLibrary() { FT_Done_FreeType(library_); }
  FT_Library get() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

// unique_ptr skips the deleter for a null pointer, so a face that failed to open is simply an
// empty Face that a test can check.
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Face = std::unique_ptr<FT_FaceRec_, FaceCloser>;

// The index picks a face within a collection; a plain font file has only index 0. A failure is
// recorded as a test failure and an empty Face comes back.
Face OpenFace(const FreeTypeLibrary& ft, const char* file, long index = 0) {
  FT_Face face = nullptr;
  EXPECT_EQ(FT_New_Face(ft.get(), file, index, &face), 0) << file;
  return Face(face);
}

// FreeType reads from this memory for as long as the face lives and makes no copy, so the vector
// must outlive the returned Face. Don't pass a temporary.
Face OpenFace(const FreeTypeLibrary& ft, const std::vector<std::byte>& bytes) {
  FT_Face face = nullptr;
  EXPECT_EQ(FT_New_Memory_Face(ft.get(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), 0, &face), 0);
  return Face(face);
}

// Outline points, tags and contour ends in font units, and the advance.
struct Outline {
  std::vector<FT_Vector> Points;
  std::vector<char> Tags;
  std::vector<short> Contours;
  FT_Pos Advance = 0;
};

// FT_Vector has no comparison of its own, hence the lambda. Giving both ends of both ranges makes
// outlines with different point counts unequal instead of reading past the shorter one.
bool operator==(const Outline& a, const Outline& b) {
  return a.Advance == b.Advance && a.Tags == b.Tags && a.Contours == b.Contours &&
         std::equal(a.Points.begin(), a.Points.end(), b.Points.begin(), b.Points.end(),
                    [](FT_Vector p, FT_Vector q) { return p.x == q.x && p.y == q.y; });
}

// Without scaling no pixel size has to be set first. Composites arrive already assembled from
// their components, so the renumbering of components in a subset doesn't show here, only a wrong
// shape would. The data are copied because the face has one glyph slot, which the next load
// overwrites.
Outline LoadOutline(FT_Face face, unsigned glyph) {
  Outline result;
  EXPECT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0) << glyph;
  const FT_Outline& o = face->glyph->outline;
  result.Points.assign(o.points, o.points + o.n_points);
  result.Tags.assign(o.tags, o.tags + o.n_points);
  result.Contours.assign(o.contours, o.contours + o.n_contours);
  result.Advance = face->glyph->metrics.horiAdvance;
  return result;
}

// A hinted rendering at 23 pixels: runs the font's programs with its
// control values, so the hinting tables must have come along intact.
std::vector<unsigned char> Render(FT_Face face, unsigned glyph) {
  // A width of 0 means the same as the height.
  EXPECT_EQ(FT_Set_Pixel_Sizes(face, 0, 23), 0);
  // The mono target selects both the hinting for and the rendering to one bit per pixel, so a
  // pixel is on or off and differences in hinting aren't blurred by grey levels.
  EXPECT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0) << glyph;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  std::vector<unsigned char> pixels;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    // The pitch is the distance between rows in bytes and may be more than a row uses, so only the
    // bytes holding pixels are taken: a width of 9 gives (9 + 7) / 8 = 2 bytes.
    const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    pixels.insert(pixels.end(), line, line + (bitmap.width + 7) / 8);
  }
  // Widths 9 and 10 both take 2 bytes a row, so equal pixel bytes alone would not prove equal
  // bitmaps; the width and the left position are compared along with them.
  pixels.push_back(static_cast<unsigned char>(bitmap.width));
  pixels.push_back(static_cast<unsigned char>(face->glyph->bitmap_left));
  return pixels;
}

// Each TEST_P below runs once for every font listed in the instantiation.
class InstalledFontSubset : public ::testing::TestWithParam<InstalledFont> {};

TEST_P(InstalledFontSubset, AABGivesThreeGlyphsAndFourOffsets) {
  const platform::FontDeviceContext dc = DeviceFor(GetParam());
  TestFontManager manager(dc);
  manager.Use(u"AAB");
  TTrueTypeFontFile file(manager);
  TQuibMemoryStream stream;
  file.MakeSubset(stream, true);
  const FontFileView subset(stream.Memory());

  // Glyph 0, which is in the subset without being asked for, plus A and B; the second A adds
  // nothing.
  EXPECT_EQ(file.NumberOfGlyphsOut(), 3u);
  EXPECT_EQ(subset.NumGlyphs(), 3);
  EXPECT_EQ(subset.Word("hhea", 34), 3);
  // loca holds one offset more than there are glyphs, the last marking the end of the last glyph.
  EXPECT_EQ(subset.LocaOffsets().size(), 4u);
  // Three long metrics of 4 bytes each, an advance and a left side bearing, which agrees with the
  // count of 3 in hhea.
  EXPECT_EQ(subset.Table("hmtx").size(), 12u);
  EXPECT_EQ(manager.SubsetGlyph(u'A'), 1);
  EXPECT_EQ(manager.SubsetGlyph(u'B'), 2);
  const std::vector<std::uint16_t> inFont = dc.GlyphIndices(std::u16string_view(u"AB"));
  // Lists, by subset glyph number, the glyph number in the installed font that each was copied
  // from.
  const TDWordList& copied = file.Table_Glyf().GlyphIndexesIn();
  EXPECT_EQ(std::vector<std::uint32_t>(copied.begin(), copied.end()),
            (std::vector<std::uint32_t>{0, inFont[0], inFont[1]}));
  // A and B lie in the same row, which is to be loaded once however many of its characters are
  // used.
  EXPECT_EQ(manager.Row(0).LoadCount(), 1);
}

// Walks the tables in the order their data should have, predicting each offset from the lengths
// before it, so a gap, an overlap or a swapped table shows at the first entry it affects.
TEST_P(InstalledFontSubset, DirectoryInTagOrderDataInCreationOrderWithChecksums) {
  const platform::FontDeviceContext dc = DeviceFor(GetParam());
  TestFontManager manager(dc);
  manager.Use(RichText);
  const std::vector<std::byte> bytes = Subset(manager);
  const FontFileView subset(bytes);

  std::vector<std::string> directory;
  for (const auto& entry : subset.Tables()) directory.push_back(entry.Name);
  EXPECT_EQ(directory, (std::vector<std::string>{"cmap", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca",
                                                 "maxp", "prep"}));
  const std::vector<std::string> dataOrder{"head", "hhea", "maxp", "hmtx", "cmap",
                                           "fpgm", "prep", "cvt ", "loca", "glyf"};
  // The 12-byte header and ten directory records of 16 bytes put the first table at 172.
  std::uint32_t expectedOffset = 12 + 16 * 10;
  for (const std::string& name : dataOrder) {
    const subsettest::TableEntry& entry = subset.Entry(name);
    EXPECT_EQ(entry.Offset, expectedOffset) << name;
    // Each table is padded to a multiple of 4, while its recorded length leaves the padding out:
    // 54 bytes of head move the next table on by 56.
    expectedOffset += (entry.Length + 3) & ~3u;
    std::uint32_t sum = 0;
    for (std::uint32_t at = 0; at < entry.Length; at += 4) {
      std::array<std::byte, 4> word{};
      // The last word may be partial. With a length of 54, only 2 bytes are copied at 52 and the
      // zeros already in the word stand for the padding.
      std::copy_n(bytes.begin() + entry.Offset + at, std::min<std::uint32_t>(4, entry.Length - at), word.begin());
      sum += platform::LoadBigEndian32(word, 0);
    }
    if (name == "head") sum -= subset.Long("head", 8);  // its checksum was taken with the adjustment at 0
    EXPECT_EQ(entry.CheckSum, sum) << name;
  }
  // Nothing may follow the last table except its own padding.
  EXPECT_EQ(bytes.size(), expectedOffset);
  // TrueType chooses the adjustment in head so that the whole file, adjustment included, sums to
  // this constant.
  EXPECT_EQ(TTrueTypeTable::ComputeCheckSum(bytes), 0xB1B0AFBAu);
  // Binary-search fields for 10 tables.
  EXPECT_EQ(platform::LoadBigEndian16(bytes, 6), 128);
  // The largest power of two within 10 is 8, so the three fields are 16 * 8 = 128, log2(8) = 3 and
  // 16 * (10 - 8) = 32.
  EXPECT_EQ(platform::LoadBigEndian16(bytes, 8), 3);
  EXPECT_EQ(platform::LoadBigEndian16(bytes, 10), 32);
}

// Each character is looked up in the installed font by FreeType and in the subset by the manager.
// The two glyphs must then agree in outline and in hinted pixels, and the subset's own cmap must
// lead to the manager's number.
TEST_P(InstalledFontSubset, GlyphsOutlinesMetricsAndCharacterMapMatchTheFont) {
  const platform::FontDeviceContext dc = DeviceFor(GetParam());
  TestFontManager manager(dc);
  manager.Use(RichText);
  const std::vector<std::byte> bytes = Subset(manager);
  const FontFileView subset(bytes);

  FreeTypeLibrary ft;
  const Face original = OpenFace(ft, GetParam().File);
  const Face copy = OpenFace(ft, bytes);
  // Both faces are dereferenced below, so the test has to stop here if either did not open.
  ASSERT_TRUE(original && copy);
  int composites = 0;
  for (const char16_t c : RichText) {
    const unsigned glyphIn = FT_Get_Char_Index(original.get(), c);
    const std::uint16_t glyphOut = manager.SubsetGlyph(c);
    // Glyph 0 would mean the font lacks the character, and comparing it with the subset's glyph 0
    // would prove nothing.
    ASSERT_NE(glyphIn, 0u) << static_cast<int>(c);
    EXPECT_TRUE(LoadOutline(original.get(), glyphIn) == LoadOutline(copy.get(), glyphOut)) << static_cast<int>(c);
    EXPECT_EQ(Render(original.get(), glyphIn), Render(copy.get(), glyphOut)) << static_cast<int>(c);
    EXPECT_EQ(FT_Get_Char_Index(copy.get(), c), glyphOut) << static_cast<int>(c);
    // Components come first, so a composite refers only to lower numbers.
    for (const std::uint16_t component : subset.Components(glyphOut)) {
      ++composites;
      EXPECT_LT(component, glyphOut);
    }
  }
  // Makes sure the check on component numbers really ran; with no composites found its loop would
  // pass unnoticed.
  EXPECT_GT(composites, 10);
}

// Test names may not contain spaces, as the family names do, so the generator supplies its own
// spelling.
INSTANTIATE_TEST_SUITE_P(LiberationAndDejaVu, InstalledFontSubset, ::testing::Values(LiberationSans, DejaVuSans),
                         [](const auto& info) { return std::string(info.param.Family).substr(0, 3) == "Lib"
                                                                   ? std::string("LiberationSans")
                                                                   : std::string("DejaVuSans"); });

TEST(TrueTypeSubset, WithoutCmapTheSubsetHasNineTables) {
  const platform::FontDeviceContext dc = DeviceFor(LiberationSans);
  TestFontManager manager(dc);
  manager.Use(u"xyz");
  const std::vector<std::byte> bytes = Subset(manager, false);
  const FontFileView subset(bytes);
  EXPECT_EQ(subset.Tables().size(), 9u);
  EXPECT_FALSE(subset.Has("cmap"));
  EXPECT_EQ(TTrueTypeTable::ComputeCheckSum(bytes), 0xB1B0AFBAu);
}

// The cmap maps the used codes of each row; unused codes between them and
// rows without a used character map to nothing.
TEST(TrueTypeSubset, CmapSegmentsFollowTheRows) {
  const platform::FontDeviceContext dc = DeviceFor(DejaVuSans);
  TestFontManager manager(dc);
  manager.Use(u"ACЖ");
  // Adds a row in which no character is used. The segment count at the end shows that it gets no
  // segment.
  manager.AddMeasuredRow(0x20);
  const std::vector<std::byte> bytes = Subset(manager);
  FreeTypeLibrary ft;
  const Face copy = OpenFace(ft, bytes);
  EXPECT_EQ(FT_Get_Char_Index(copy.get(), u'A'), 1u);
  // A and C share their row's segment, so B lies inside it and must be mapped to glyph 0 there.
  EXPECT_EQ(FT_Get_Char_Index(copy.get(), u'B'), 0u);
  EXPECT_EQ(FT_Get_Char_Index(copy.get(), u'C'), 2u);
  EXPECT_EQ(FT_Get_Char_Index(copy.get(), u'Ж'), 3u);
  const FontFileView subset(bytes);
  // The cmap header takes 4 bytes and its single encoding record 8, so the subtable starts at 12.
  // Its word at 6 holds twice the segment count, here 6.
  EXPECT_EQ(subset.Word("cmap", 12 + 6), 2 * 3);  // two rows with used codes and the closing segment
}

// The subset lands at the stream's position; a failed subset leaves the
// stream as it was.
TEST(TrueTypeSubset, WritesAtTheStreamPositionWholeOrNotAtAll) {
  const platform::FontDeviceContext dc = DeviceFor(LiberationSans);
  TestFontManager manager(dc);
  manager.Use(u"Quib");
  TQuibMemoryStream stream;
  // These 11 bytes stand before the font. The comparison with a subset written to an empty stream
  // shows that they are kept out of the font's offsets and checksums.
  stream.WriteRawByteString("stream 1234");
  TTrueTypeFontFile file(manager);
  file.MakeSubset(stream, true);
  const std::vector<std::byte> alone = Subset(manager);
  ASSERT_EQ(stream.Size(), 11 + alone.size());
  EXPECT_TRUE(std::equal(alone.begin(), alone.end(), stream.Memory().begin() + 11));

  subsettest::FontBytes damaged(subsettest::FileBytes(LiberationSans.File));
  std::vector<std::byte> truncated = damaged.File();
  truncated.resize(truncated.size() / 2);
  // Glyph numbers still come from the intact device context, so the characters can be marked as
  // usual and only the font data are cut short.
  TestFontManager broken(subsettest::FontBytes(truncated),
                         [&dc](char16_t c) { return dc.GlyphIndices(std::u16string(1, c)).front(); });
  broken.Use(u"Quib");
  TTrueTypeFontFile brokenFile(broken);
  TQuibMemoryStream untouched;
  untouched.WriteRawByteString("kept");
  EXPECT_THROW(brokenFile.MakeSubset(untouched, true), EQuibError);
  // Just the 4 bytes of "kept" remain, so nothing was appended before the exception.
  EXPECT_EQ(untouched.Size(), 4u);
}

// Documents share the face's copy of its tables: a subset made from it is
// the subset made from the font's bytes read through, document after
// document, and changing the subset's head, hhea and maxp leaves the
// shared copy as the font has it.
TEST(TrueTypeSubset, SharedTablesGiveTheSameSubsetEveryTime) {
  // Makes every subset by two routes, from the device context's shared tables and from a fresh
  // manager over the file's bytes, and expects identical results. One device context serves all
  // three texts, so a change left behind by one subset would show in a later one.
  for (const InstalledFont& font : {LiberationSans, DejaVuSans}) {
    const platform::FontDeviceContext dc = DeviceFor(font);
    const auto glyphOf = [&dc](char16_t c) { return dc.GlyphIndices(std::u16string(1, c)).front(); };
    const std::vector<std::byte> file = subsettest::FileBytes(font.File);
    std::vector<std::vector<std::byte>> before;
    // The dereference copies the bytes. Keeping the pointer instead would compare the shared table
    // with itself.
    for (const char* name : {"head", "hhea", "maxp"}) before.push_back(*dc.FontTableBytes(platform::FontTableTag(name)));
    for (const std::u16string_view text : {u"AAB", u"Absorption \u03b1 = 0.85", u"xyz"}) {
      TestFontManager shared(dc);
      shared.Use(text);
      TestFontManager readThrough(subsettest::FontBytes(file), glyphOf);
      readThrough.Use(text);
      EXPECT_EQ(Subset(shared), Subset(readThrough)) << font.Family;
    }
    // Steps through the saved tables in parallel with the names, so both loops must list them in
    // the same order.
    std::size_t at = 0;
    for (const char* name : {"head", "hhea", "maxp"}) {
      EXPECT_EQ(*dc.FontTableBytes(platform::FontTableTag(name)), before[at++]) << font.Family << " " << name;
    }
  }
}

// In a collection the font data start at the face's own offset table.
TEST(TrueTypeSubset, FaceOfACollection) {
  const std::filesystem::path collection = std::filesystem::path(DZ_TEST_FONTS_DIR) / "DzCollection.ttc";
  FreeTypeLibrary ft;
  const Face second = OpenFace(ft, collection.c_str(), 1);
  ASSERT_TRUE(second);
  const std::shared_ptr<const platform::FontFace> face = platform::FontFace::Open(collection, 1);
  // A face at offset 0 would look like a plain font file and leave the use of the offset untested.
  ASSERT_GT(face->FaceOffset(), 0u);
  subsettest::FontBytes bytes(subsettest::FileBytes(collection), face->FaceOffset());
  // The face reports an absent character as glyph 0, whereas the manager is given MissingGlyph for
  // it. The lambda holds face by reference, so face has to outlive the manager.
  TestFontManager manager(std::move(bytes), [&face](char16_t c) {
    const unsigned glyph = face->GlyphIndex(c);
    return glyph == 0 ? platform::MissingGlyph : static_cast<std::uint16_t>(glyph);
  });
  // The same reads through the platform's face, as the device context does them.
  for (const std::uint32_t tag : {0u, platform::FontTableTag("glyf"), platform::FontTableTag("head")}) {
    EXPECT_EQ(manager.FontDataSize(tag), face->FontDataSize(tag, 0)) << tag;
  }
  const std::u16string text = u"Two faces";
  manager.Use(text);
  const std::vector<std::byte> subset = Subset(manager);
  const Face copy = OpenFace(ft, subset);
  for (const char16_t c : text) {
    // The subset is a font of its own with a single face, yet its outlines must be those of the
    // collection's second face.
    EXPECT_TRUE(LoadOutline(second.get(), FT_Get_Char_Index(second.get(), c)) ==
                LoadOutline(copy.get(), manager.SubsetGlyph(c)));
  }
}

// fontTools reads the subset back: ttx lists the tables in directory order,
// and every table decompiles with its checksum verified.
TEST(TrueTypeSubset, FontToolsReadsTheSubset) {
  const char* python = "/usr/bin/python3";
  if (access(python, X_OK) != 0) GTEST_SKIP() << "no python3";
  const platform::FontDeviceContext dc = DeviceFor(DejaVuSans);
  TestFontManager manager(dc);
  manager.Use(RichText);
  const std::vector<std::byte> bytes = Subset(manager);
  // The process number keeps test processes that run at the same time from sharing a file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("dz_subset_" + std::to_string(getpid()) + ".ttf");
  {
    // The enclosing block closes the stream, and so flushes it, before Python opens the file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // ttx -l prints the directory; the tables then decompile with their
  // checksums checked.
  std::string script =
      "import sys\n"
      "from fontTools import ttx\n"
      "from fontTools.ttLib import TTFont\n"
      "ttx.main(['-l', sys.argv[1]])\n"
      "f = TTFont(sys.argv[1], checkChecksums=2)\n"
      "for t in f.reader.keys(): f[t]\n"
      "print('glyphs', len(f.getGlyphOrder()), f['hhea'].numberOfHMetrics, f.getGlyphID(f.getBestCmap()[0x41]))\n";
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output goes into the pipe. Its standard error is not redirected, so a
  // Python traceback appears in the test's own output.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string pathText = path.string();
  // With -c the path becomes sys.argv[1] in the script. The list must end in a null pointer, and
  // the strings have to stay alive until the spawn returns.
  std::vector<char*> argv{const_cast<char*>(python), const_cast<char*>("-c"), script.data(), pathText.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, python, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end, or the read loop below would never see the end of the
  // output and would hang.
  close(out[1]);
  std::string output;
  std::array<char, 512> chunk{};
  // The pipe is drained before waitpid because a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(out[0], chunk.data(), chunk.size())) > 0;) output.append(chunk.data(), static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // Removed ahead of the assertions, which return from the test when they fail and would leave the
  // file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  const FontFileView subset(bytes);
  std::vector<std::string> listed;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // ttx -l: "    tag  checksum    length    offset"
    std::istringstream fields(line);
    std::string tag, checksum, length, offset;
    // Keeps the table rows only: they are indented by four spaces and have four fields, while the
    // dashed rule and the heading that begins with "tag" are turned away.
    if (line.size() > 4 && line.rfind("    ", 0) == 0 && line[4] != '-' && fields >> tag >> checksum >> length >> offset && tag != "tag") {
      // Reading by fields drops the trailing space that belongs to this tag, and Entry needs the
      // full four characters.
      if (tag == "cvt") tag = "cvt ";
      listed.push_back(tag);
      EXPECT_EQ(std::stoul(checksum, nullptr, 16), subset.Entry(tag).CheckSum) << tag;
      EXPECT_EQ(std::stoul(length), subset.Entry(tag).Length) << tag;
      EXPECT_EQ(std::stoul(offset), subset.Entry(tag).Offset) << tag;
    }
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"cmap", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca",
                                              "maxp", "prep"}));
  const std::string glyphs = std::to_string(subset.NumGlyphs());
  // The script's last line gives the glyph count, the number of long metrics and the glyph for
  // 0x41. The first two are equal because the subset has a long metric for every glyph.
  EXPECT_NE(output.find("glyphs " + glyphs + " " + glyphs + " " + std::to_string(manager.SubsetGlyph(u'A')) + "\n"),
            std::string::npos)
      << output;
}

}  // namespace
}  // namespace quib
