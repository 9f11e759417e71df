// TIFF pages written through the rendering object and the imaging
// companion library: the files open in tiffinfo and in libtiff with the
// pixels of the bitmaps they were made from; a page that cannot be written
// (a bad bitmap, a full disk, a folder that cannot be written, a writer
// killed half-way) leaves the file as it was; pages appended in place to a
// scratch file make the same file, and one that fails is cut off again.

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <tiffio.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "docengine/core/environment/QuibEnvironment.h"
#include "tests/docengine/core/styles/RenderingTestSupport.h"
#include "tests/docengine/core/environment/TiffPagesRead.h"
#include "tests/platform/support/KillLoop.h"
#include "tests/platform/support/ScratchDisk.h"

namespace quib::testing {
namespace {

namespace fs = std::filesystem;

// A BMP file made by the test: an info header, a palette for up to 8 bits,
// rows bottom-up unless asked otherwise. `pixel` gives a palette index, a
// 5-5-5 value for 16 bits, or 0xRRGGBB.
struct TestBitmap {
  const char* name;
  // 1, 4 and 8 bits go through the palette, 16 is written as two bytes, and 24 and 32 carry full
  // colours.
  int bitCount;
  std::vector<Rgb> palette;
  // y counts from the top of the picture whatever the row order in the file, so one function
  // serves both orders.
  std::function<std::uint32_t(int x, int y)> pixel;
  // Written to the file as a negative height.
  bool topDown = false;

  // An odd width, so that rows need padding at all the bit counts used except 32. At 24 bits, 37
  // pixels take 111 bytes in a row of 112.
  static constexpr int Width = 37;
  static constexpr int Height = 23;

  // The colour a reader should find at a position, worked out from the same pixel function that
  // File() writes from.
  Rgb Color(int x, int y) const {
    const std::uint32_t value = pixel(x, y);
    // at() throws for an index outside the palette, so a mistake in a test pattern shows up at
    // once.
    if (bitCount <= 8) return palette.at(value);
    if (bitCount == 16) {
      // Scales 0..31 to 0..255, rounded to the nearest: 7 gives (1785 + 15) / 31 = 58, and 31
      // gives 7920 / 31 = 255.
      const auto expand = [](std::uint32_t v) { return static_cast<int>((v * 255 + 15) / 31); };
      return {expand(value >> 10 & 31), expand(value >> 5 & 31), expand(value & 31)};
    }
    return {static_cast<int>(value >> 16 & 255), static_cast<int>(value >> 8 & 255), static_cast<int>(value & 255)};
  }

  // Builds the whole BMP file in memory: file header, info header, palette, then the rows. The
  // numbers are written byte by byte, low byte first, so the result does not depend on the
  // machine's byte order.
  std::vector<std::uint8_t> File() const {
    // Rows are padded to a multiple of four bytes: one bit per pixel gives (37 + 31) / 32 * 4 = 8,
    // and 24 bits give 919 / 32 * 4 = 112.
    const int stride = (Width * bitCount + 31) / 32 * 4;
    const std::uint32_t paletteSize = static_cast<std::uint32_t>(palette.size()) * 4;
    // The pixels follow the 14-byte file header, the 40-byte info header and the palette: at 54
    // without a palette, at 62 with two colours.
    const std::uint32_t offset = 14 + 40 + paletteSize;
    std::vector<std::uint8_t> out;
    const auto u16 = [&](std::uint32_t v) {
      out.push_back(static_cast<std::uint8_t>(v));
      out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto u32 = [&](std::uint32_t v) {
      u16(v & 0xFFFF);
      u16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    u32(offset + static_cast<std::uint32_t>(stride * Height));
    u32(0);
    u32(offset);
    u32(40);
    u32(Width);
    // The cast keeps the two's complement bits, so a reader taking the field as signed sees -23
    // and reads the rows from the top down.
    u32(static_cast<std::uint32_t>(topDown ? -Height : Height));
    u16(1);
    u16(static_cast<std::uint32_t>(bitCount));
    // No compression; the image size after it may then be left at 0.
    u32(0);
    u32(0);
    u32(7874);  // 200 pixels per inch
    u32(7874);
    // The palette may be shorter than the bit count allows. The 16-colour bitmap has six entries,
    // and readers need this count to find where the palette ends.
    u32(static_cast<std::uint32_t>(palette.size()));
    u32(0);
    for (const Rgb& c : palette) {
      // Palette entries are stored blue, green, red, followed by a reserved zero.
      out.insert(out.end(), {static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.g),
                             static_cast<std::uint8_t>(c.r), 0});
    }
    for (int row = 0; row < Height; ++row) {
      // In a bottom-up file the first row written is the lowest one, y = 22.
      const int y = topDown ? row : Height - 1 - row;
      // Starts out as zeros, which the padding needs and on which the OR of the 1-bit and 4-bit
      // cases relies.
      std::vector<std::uint8_t> line(static_cast<std::size_t>(stride));
      for (int x = 0; x < Width; ++x) {
        const std::uint32_t v = pixel(x, y);
        const auto at = static_cast<std::size_t>(x);
        switch (bitCount) {
          // The leftmost pixel sits in the highest bit: x = 10 goes to byte 1, shifted left by 5.
          case 1: line[at / 8] |= static_cast<std::uint8_t>(v << (7 - at % 8)); break;
          // Two pixels share a byte, the even x in the high half.
          case 4: line[at / 2] |= static_cast<std::uint8_t>(v << (at % 2 == 0 ? 4 : 0)); break;
          case 8: line[at] = static_cast<std::uint8_t>(v); break;
          default:
            // Low byte first; the fourth byte of 32 bits stays 0.
            const std::size_t size = static_cast<std::size_t>(bitCount / 8);
            for (std::size_t i = 0; i < std::min<std::size_t>(size, 3); ++i) {
              line[at * size + i] = static_cast<std::uint8_t>(v >> (8 * i));
            }
        }
      }
      out.insert(out.end(), line.begin(), line.end());
    }
    return out;
  }
};

// Smooth colours, so that JPEG stays close; the edges of the checker
// boards and stripes test the bit order.
std::uint32_t Gradient(int x, int y) {
  // The largest values are 36 * 6 = 216 and 22 * 10 = 220, so neither channel spills into its
  // neighbour.
  return static_cast<std::uint32_t>(x * 6) << 16 | static_cast<std::uint32_t>(y * 10) << 8 | 0x40;
}

// Builds the list once and hands out a reference, so references to single bitmaps stay valid for
// the whole run. The order matters: the scheme test expects the two black and white palettes
// first.
const std::vector<TestBitmap>& Bitmaps() {
  static const std::vector<TestBitmap> bitmaps = {
      {"black and white", 1, {{0, 0, 0}, {255, 255, 255}}, [](int x, int y) { return (x / 3 + y / 2) % 2u; }},
      {"white and black", 1, {{255, 255, 255}, {0, 0, 0}}, [](int x, int y) { return (x + y) % 5 == 0 ? 1u : 0u; }},
      {"two colours", 1, {{200, 0, 0}, {0, 0, 120}}, [](int x, int) { return x % 2u; }},
      {"16 colours", 4, {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {10, 20, 30}},
       [](int x, int y) { return static_cast<std::uint32_t>((x + 2 * y) % 6); }},
      {"256 grays", 8, [] {
         std::vector<Rgb> grays;
         // All 256 levels are listed, while the pattern reaches at most 36 * 5 + 22 * 2 = 224 and
         // so stays inside the palette.
         for (int i = 0; i < 256; ++i) grays.push_back({i, i, i});
         return grays;
       }(),
       [](int x, int y) { return static_cast<std::uint32_t>(x * 5 + y * 2); }},
      {"16-bit", 16, {},
       [](int x, int y) { return static_cast<std::uint32_t>((x * 31 / 36) << 10 | (y * 31 / 22) << 5 | 7); }},
      {"24-bit top-down", 24, {}, Gradient, true},
      {"32-bit", 32, {}, Gradient},
  };
  return bitmaps;
}

const TestBitmap& BitmapNamed(std::string_view name) {
  for (const TestBitmap& bitmap : Bitmaps()) {
    if (bitmap.name == name) return bitmap;
  }
  // A misspelt name ends the test instead of letting it compare with the wrong bitmap.
  throw std::logic_error("no such bitmap");
}

// The weights add up to 1000 and the 500 rounds to the nearest, so white stays at 255 and a red of
// 200 gives 60300 / 1000 = 60.
int Luminance(const Rgb& c) { return (299 * c.r + 587 * c.g + 114 * c.b + 500) / 1000; }

// The largest difference of a channel between the page and the bitmap, or
// between the page and the bitmap reduced to black and white.
int LargestDifference(const TiffPage& page, const TestBitmap& bitmap, bool blackAndWhite) {
  if (page.width != TestBitmap::Width || page.height != TestBitmap::Height ||
      page.pixels.size() != static_cast<std::size_t>(page.width * page.height)) {
    // Larger than any tolerance in use, so a page of the wrong size fails the comparison. It also
    // keeps the loop below from reading outside the pixels.
    return 1000;
  }
  int largest = 0;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      Rgb expected = bitmap.Color(x, y);
      if (blackAndWhite) {
        // Both colours of the "two colours" bitmap are dark, with levels 60 and 14, so its page is
        // expected to be black all over.
        const int level = Luminance(expected) < 128 ? 0 : 255;
        expected = {level, level, level};
      }
      // The page's pixels are taken row by row from the top, matching the y of Color().
      const Rgb& got = page.pixels[static_cast<std::size_t>(y * page.width + x)];
      largest = std::max({largest, std::abs(got.r - expected.r), std::abs(got.g - expected.g),
                          std::abs(got.b - expected.b)});
    }
  }
  return largest;
}

// "<code> <first parameter>" of the engine error the action raises; empty
// when it raises none.
std::string Refusal(const std::function<void()>& action) {
  // The error becomes text, so that one comparison covers the number, the parameter and the case
  // that nothing was raised.
  const std::optional<EQuibError> error = RaisedError(action);
  return error ? std::to_string(error->ErrorNo()) + " " + error->Param1() : std::string();
}

// Runs the action with every file of the process limited to aBytes bytes,
// a write beyond them failing rather than ending the process.
void WithFilesLimitedTo(std::size_t aBytes, const std::function<void()>& aAction) {
  // A failed ASSERT leaves just this function, with the action not run. The callers then find an
  // empty error text and fail as well.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore {}, previous {};
  // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns an
  // error that the code under test has to handle.
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
  rlimit limited = saved;
  // Lowers the soft limit and keeps the hard one, so the process may raise it again afterwards
  // without special rights.
  limited.rlim_cur = aBytes;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The calls that restore the limit and the signal run after the action returns, so the callers
  // wrap their writes in Refusal() to keep engine errors inside.
  aAction();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);
}

// A file that cannot be opened reads as empty, the same as an empty file; where absence matters,
// the tests ask for existence separately.
std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TiffPageTest : public RenderingTest {
 protected:
  TiffPageTest() {
    savedLibraryPath_ = QuibEnvironment().LibraryPath;
    // Set before a test writes its first page, as the imaging library is looked for under this
    // path.
    QuibEnvironment().LibraryPath = QUIB_TEST_INSTALLED_DIR;
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "quib-tiff-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
  }
  ~TiffPageTest() override {
    QuibEnvironment().LibraryPath = savedLibraryPath_;
    std::error_code ignored;
    // Removes whatever a test left behind; the error code keeps a failure from throwing out of the
    // destructor.
    fs::remove_all(folder_, ignored);
  }

  fs::path File(std::string_view name) const { return folder_ / name; }
  // The order of the entries is not specified, so the tests compare folders with at most one
  // entry, or just count them.
  std::vector<fs::path> FolderContents() const {
    return {fs::directory_iterator(folder_), fs::directory_iterator()};
  }
  // Makes the file if it does not exist and otherwise adds the bitmap as its last page, so
  // repeated calls build a document page by page.
  void Write(const TestBitmap& bitmap, const fs::path& file, TCompressionScheme scheme,
             TTiffPageWriting writing = TTiffPageWriting::tpWholeFile) {
    const std::vector<std::uint8_t> bytes = bitmap.File();
    canvas.WriteTiffPage(bytes, file.string(), scheme, writing);
  }

 private:
  std::string savedLibraryPath_;
  fs::path folder_;
};

TEST_F(TiffPageTest, TwoPagesOpenInTiffinfoAndInLibtiff) {
  const fs::path file = File("pages.tif");
  // The first call makes the file and the second appends to it, with a different compression on
  // each page.
  Write(BitmapNamed("24-bit top-down"), file, TCompressionScheme::csLZW);
  Write(BitmapNamed("black and white"), file, TCompressionScheme::csCCITT);

  // Error output is joined to the normal output, so that the search for "Error" further down sees
  // it too.
  FILE* pipe = ::popen(("tiffinfo '" + file.string() + "' 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string info;
  // fgetc returns an int; kept as one, the end of the output stays distinct from a byte of value
  // 0xFF.
  for (int c; (c = std::fgetc(pipe)) != EOF;) info += static_cast<char>(c);
  EXPECT_EQ(::pclose(pipe), 0) << info;
  std::size_t directories = 0;
  // Searches on from one past the last match, counting one line per page.
  for (std::size_t at = info.find("TIFF Directory at offset"); at != std::string::npos;
       at = info.find("TIFF Directory at offset", at + 1)) {
    ++directories;
  }
  EXPECT_EQ(directories, 2u) << info;
  EXPECT_NE(info.find("Compression Scheme: LZW"), std::string::npos) << info;
  EXPECT_NE(info.find("Compression Scheme: CCITT Group 4"), std::string::npos) << info;
  EXPECT_EQ(info.find("Error"), std::string::npos) << info;

  const std::vector<TiffPage> pages = ReadPages(file);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].compression, COMPRESSION_LZW);
  EXPECT_EQ(LargestDifference(pages[0], BitmapNamed("24-bit top-down"), false), 0);
  // The BMP header says 7874 pixels per metre, which is 7874 * 0.0254 = 199.9996 per inch, hence
  // the small tolerance.
  EXPECT_NEAR(pages[0].xResolution, 200, 0.01);
  EXPECT_EQ(pages[1].compression, COMPRESSION_CCITTFAX4);
  EXPECT_EQ(LargestDifference(pages[1], BitmapNamed("black and white"), false), 0);
  // Nothing but the file is left in its folder.
  EXPECT_EQ(FolderContents(), std::vector<fs::path>{file});
}

TEST_F(TiffPageTest, EveryKindOfBitmapUnderEveryScheme) {
  const struct {
    TCompressionScheme scheme;
    const char* name;
    int tolerance;  // the largest channel difference allowed
  } schemes[] = {
      {TCompressionScheme::csAuto, "auto", 0},      {TCompressionScheme::csNone, "none", 0},
      {TCompressionScheme::csZlib, "zlib", 0},      {TCompressionScheme::csLZW, "LZW", 0},
      {TCompressionScheme::csJpeg, "JPEG", 24},     {TCompressionScheme::csCCITT, "CCITT", 0},
  };
  for (const auto& s : schemes) {
    const fs::path file = File(std::string("scheme-") + s.name + ".tif");
    // All the bitmaps go into one file, so page i of the result belongs to Bitmaps()[i] below.
    for (const TestBitmap& bitmap : Bitmaps()) Write(bitmap, file, s.scheme);
    const std::vector<TiffPage> pages = ReadPages(file);
    // Stops here on a wrong count, as the loop uses the page number as an index into the bitmaps.
    ASSERT_EQ(pages.size(), Bitmaps().size()) << s.name;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const TestBitmap& bitmap = Bitmaps()[i];
      SCOPED_TRACE(std::string(s.name) + ", " + bitmap.name);
      // This scheme stores one bit per pixel, so coloured bitmaps are compared with their black
      // and white reduction.
      const bool blackAndWhite = s.scheme == TCompressionScheme::csCCITT;
      // The photographic scheme cannot keep single-pixel stripes.
      if (s.scheme != TCompressionScheme::csJpeg || bitmap.bitCount >= 8) {
        // Under JPEG the bitmaps below 8 bits skip just this comparison; their compression tag is
        // still checked.
        EXPECT_LE(LargestDifference(pages[i], bitmap, blackAndWhite), s.tolerance);
      }
      std::uint16_t expected = 0;
      switch (s.scheme) {
        case TCompressionScheme::csAuto:
          // The choice goes by colours and not by bit count: the third bitmap also has one bit per
          // pixel, but its red and blue need a scheme that keeps them.
          expected = i < 2 ? COMPRESSION_CCITTFAX4 : COMPRESSION_LZW;
          break;
        case TCompressionScheme::csNone: expected = COMPRESSION_NONE; break;
        case TCompressionScheme::csZlib: expected = COMPRESSION_ADOBE_DEFLATE; break;
        case TCompressionScheme::csLZW: expected = COMPRESSION_LZW; break;
        case TCompressionScheme::csJpeg: expected = COMPRESSION_JPEG; break;
        default: expected = COMPRESSION_CCITTFAX4;
      }
      EXPECT_EQ(pages[i].compression, expected);
    }
  }
}

TEST_F(TiffPageTest, AFileNameOutsideLatin1IsTakenAsUtf8) {
  // The name mixes a letter that Latin-1 has with a character that it lacks, and has spaces as
  // well.
  const fs::path file = File("Seite \xC3\xBC \xE9\xA1\xB5.tif");
  Write(BitmapNamed("16 colours"), file, TCompressionScheme::csLZW);
  const std::vector<TiffPage> pages = ReadPages(file);
  ASSERT_EQ(pages.size(), 1u);
  // The page keeps its palette instead of being widened to full colour.
  EXPECT_EQ(pages[0].photometric, PHOTOMETRIC_PALETTE);
  EXPECT_EQ(LargestDifference(pages[0], BitmapNamed("16 colours"), false), 0);
}

TEST_F(TiffPageTest, APageThatCannotBeWrittenRaisesAndChangesNothing) {
  // At 24 bits the file ends with a padding byte, 111 of 112 bytes being pixels. The "cut short"
  // case drops just that byte and must still be refused.
  const std::vector<std::uint8_t> good = BitmapNamed("24-bit top-down").File();
  // Changes one byte of a valid file, so each damaged case has a single cause. Offset 13 is the
  // high byte of the pixel offset, 18 the low byte of the width (37 fits in it, so 0 makes the
  // width zero), 28 the bit count and 30 the compression.
  const auto damaged = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    TCompressionScheme scheme;
  } cases[] = {
      {"no bytes", {}, TCompressionScheme::csLZW},
      {"pixels cut short", {good.begin(), good.end() - 1}, TCompressionScheme::csLZW},
      {"not a BMP file", damaged(0, 'X'), TCompressionScheme::csLZW},
      {"pixel offset past the end", damaged(13, 0x7F), TCompressionScheme::csLZW},
      {"run-length compressed", damaged(30, 1), TCompressionScheme::csLZW},
      {"zero width", damaged(18, 0), TCompressionScheme::csLZW},
      {"unknown bit count", damaged(28, 7), TCompressionScheme::csLZW},
      {"JPEG 2000 pages", good, TCompressionScheme::csJpeg2000},
  };
  const fs::path file = File("never.tif");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Refusal([&] { canvas.WriteTiffPage(c.bytes, file.string(), c.scheme); }), "12 " + file.string());
    // Covers the target and any working file beside it.
    EXPECT_TRUE(FolderContents().empty());
  }

  // An existing file that is no TIFF file, or a folder, is not written to.
  const fs::path text = File("notes.tif");
  std::ofstream(text, std::ios::binary) << "not a TIFF file";
  const fs::path folder = File("folder.tif");
  fs::create_directory(folder);
  // The folder stands for a target that exists but cannot be opened for writing as a file.
  for (const fs::path& target : {text, folder}) {
    EXPECT_EQ(Refusal([&] { canvas.WriteTiffPage(good, target.string(), TCompressionScheme::csLZW); }),
              "12 " + target.string());
  }
  EXPECT_EQ(FileBytes(text), "not a TIFF file");
  // A name with a zero inside would name another file.
  const std::string cut = File("cut").string() + std::string(1, '\0') + ".tif";
  // The parameter keeps the zero and the text behind it, as std::string compares the full length.
  EXPECT_EQ(Refusal([&] { canvas.WriteTiffPage(good, cut, TCompressionScheme::csLZW); }), "12 " + cut);
  EXPECT_FALSE(fs::exists(File("cut")));
}

TEST_F(TiffPageTest, AnAppendThatFailsHalfWayLeavesTheEarlierPages) {
  const fs::path file = File("two.tif");
  Write(BitmapNamed("black and white"), file, TCompressionScheme::csNone);
  const std::string before = FileBytes(file);

  // The file may not grow far enough for the second page.
  std::string error;
  // The uncompressed colours need 37 * 23 * 3 = 2553 bytes, so 600 more than the present size
  // stops the write part of the way through the page.
  WithFilesLimitedTo(before.size() + 600,
                     [&] { error = Refusal([&] { Write(BitmapNamed("32-bit"), file, TCompressionScheme::csNone); }); });

  EXPECT_EQ(error, "12 " + file.string());
  // Comparing all the bytes also shows that the first page does not link to a page that was not
  // finished.
  EXPECT_EQ(FileBytes(file), before);
  // The file takes the next page as if nothing had happened.
  Write(BitmapNamed("32-bit"), file, TCompressionScheme::csLZW);
  const std::vector<TiffPage> pages = ReadPages(file);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(LargestDifference(pages[1], BitmapNamed("32-bit"), false), 0);
}

// ---- Pages appended in place, to a scratch file ---------------------------------------

TEST_F(TiffPageTest, PagesAppendedInPlaceMakeTheSameFileWithoutWritingTheEarlierPagesAgain) {
  const fs::path whole = File("whole.tif");
  const fs::path scratch = File("scratch.tif");
  // Empty in the first round, so the comparison of old bytes starts with the second page.
  std::string before;
  for (std::size_t i = 0; i < Bitmaps().size(); ++i) {
    SCOPED_TRACE(Bitmaps()[i].name);
    // Alternates the schemes, so that the files hold pages of different compressions.
    const TCompressionScheme scheme = i % 2 == 0 ? TCompressionScheme::csLZW : TCompressionScheme::csAuto;
    Write(Bitmaps()[i], whole, scheme);
    Write(Bitmaps()[i], scratch, scheme, TTiffPageWriting::tpInPlace);
    const std::string after = FileBytes(scratch);
    // The two ways of writing have to agree after each page, not just at the end.
    EXPECT_EQ(after, FileBytes(whole));
    // Only the last page's link to the new one changed in what was there.
    ASSERT_GT(after.size(), before.size());
    std::size_t changed = 0;
    for (std::size_t at = 0; at < before.size(); ++at) changed += before[at] != after[at] ? 1 : 0;
    // A classic TIFF directory ends with a four-byte offset of the next one, 0 on the last page.
    // Appending fills in that offset and leaves the other old bytes alone.
    EXPECT_LE(changed, 4u);
    before = after;
  }
  const std::vector<TiffPage> pages = ReadPages(scratch);
  ASSERT_EQ(pages.size(), Bitmaps().size());
  EXPECT_EQ(LargestDifference(pages.back(), Bitmaps().back(), false), 0);
  // Just the two documents: neither way of writing leaves a working file behind.
  EXPECT_EQ(FolderContents().size(), 2u);
}

TEST_F(TiffPageTest, APageAppendedInPlaceThatFailsIsCutOffAgain) {
  const fs::path file = File("scratch.tif");
  Write(BitmapNamed("black and white"), file, TCompressionScheme::csNone, TTiffPageWriting::tpInPlace);
  const std::string before = FileBytes(file);

  // The file may not grow far enough for the second page, nor a new one
  // for its first, which then goes.
  const fs::path first = File("first.tif");
  std::string error;
  std::string firstError;
  // One limit serves both cases. The black and white page has 23 rows of 5 bytes, so the limit
  // stays well below the 2553 bytes of pixels that either new page needs.
  WithFilesLimitedTo(before.size() + 600, [&] {
    error = Refusal(
        [&] { Write(BitmapNamed("32-bit"), file, TCompressionScheme::csNone, TTiffPageWriting::tpInPlace); });
    firstError = Refusal(
        [&] { Write(BitmapNamed("32-bit"), first, TCompressionScheme::csNone, TTiffPageWriting::tpInPlace); });
  });
  EXPECT_EQ(error, "12 " + file.string());
  // Cutting the file to its old length is not enough to pass: the earlier page's link must also be
  // as it was.
  EXPECT_EQ(FileBytes(file), before);
  EXPECT_EQ(firstError, "12 " + first.string());
  EXPECT_FALSE(fs::exists(first));

  // A file that is no TIFF file is not written to, nor made for a page the
  // library cannot write.
  const fs::path text = File("notes.tif");
  std::ofstream(text, std::ios::binary) << "not a TIFF file";
  EXPECT_EQ(Refusal([&] {
              Write(BitmapNamed("32-bit"), text, TCompressionScheme::csNone, TTiffPageWriting::tpInPlace);
            }),
            "12 " + text.string());
  EXPECT_EQ(FileBytes(text), "not a TIFF file");
  const fs::path never = File("never.tif");
  // The target does not exist beforehand, so a refused scheme must not leave even an empty file.
  EXPECT_EQ(Refusal([&] {
              Write(BitmapNamed("32-bit"), never, TCompressionScheme::csJpeg2000, TTiffPageWriting::tpInPlace);
            }),
            "12 " + never.string());
  EXPECT_FALSE(fs::exists(never));

  // Appending to the file that failed before shows that it was left in a state that takes further
  // pages.
  Write(BitmapNamed("32-bit"), file, TCompressionScheme::csLZW, TTiffPageWriting::tpInPlace);
  const std::vector<TiffPage> pages = ReadPages(file);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(LargestDifference(pages[1], BitmapNamed("32-bit"), false), 0);
}

// ---- A disk that is full, read-only, or a writer killed --------------------------------

TEST_F(TiffPageTest, AFullDiskKeepsTheEarlierPagesAndSaysWhy) {
  file_testing::ScratchDisk disk("tiff-full");
  // Filling a disk needs a mounted one of the test's own; where mounting is not possible the test
  // is skipped with the reason.
  if (!disk.Mounted()) GTEST_SKIP() << disk.Unavailable();
  const fs::path file = disk.Path() / "pages.tif";
  Write(BitmapNamed("32-bit"), file, TCompressionScheme::csNone);
  const std::string before = FileBytes(file);

  // Nothing fits; then the earlier page does, the new one not.
  constexpr std::size_t pageSize = 4096;
  // Rounds the earlier file up to whole disk pages. One page of 2553 pixel bytes and its tags fits
  // into 4096, but two need at least 5106.
  for (const std::size_t leave : {std::size_t{0}, (before.size() + pageSize - 1) / pageSize * pageSize}) {
    SCOPED_TRACE(leave);
    disk.Fill(leave);
    const auto error = RaisedError([&] { Write(BitmapNamed("32-bit"), file, TCompressionScheme::csNone); });
    // Ends the test if nothing was raised, as the lines below read through the optional.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorNo(), 12);
    EXPECT_EQ(error->Param1(), file.string());
    // The second parameter passes on the system's own reason, which tells a full disk from other
    // causes of error 12.
    EXPECT_EQ(error->Param2(), "No space left on device");
    EXPECT_EQ(FileBytes(file), before);
    // A working file left behind would show here, and would also go on taking up space on the full
    // disk.
    EXPECT_EQ(disk.FileNames(), std::vector<std::string>{"pages.tif"});
    // Gives the space back before the next round fills the disk again, and for the append after
    // the loop.
    disk.Free();
  }
  Write(BitmapNamed("32-bit"), file, TCompressionScheme::csNone);
  const std::vector<TiffPage> pages = ReadPages(file);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(LargestDifference(pages[1], BitmapNamed("32-bit"), false), 0);
}

TEST_F(TiffPageTest, AFolderThatCannotBeWrittenSaysWhy) {
  // Runs without a mounted disk as well; then the expected reason differs, as chosen below.
  file_testing::ScratchDisk disk("tiff-readonly");
  const fs::path file = disk.Path() / "pages.tif";
  // The file has to exist before writing is barred, so that appending and making a new file can
  // both be tried.
  Write(BitmapNamed("16 colours"), file, TCompressionScheme::csLZW);
  const std::string before = FileBytes(file);
  disk.MakeReadOnly(true);
  const std::string reason = disk.Mounted() ? "Read-only file system" : "Permission denied";
  // One target is an existing document and the other a new name; both must give the same reason
  // and leave nothing behind.
  for (const fs::path& target : {file, disk.Path() / "new.tif"}) {
    const auto error = RaisedError([&] { Write(BitmapNamed("16 colours"), target, TCompressionScheme::csLZW); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorNo(), 12);
    EXPECT_EQ(error->Param1(), target.string());
    EXPECT_EQ(error->Param2(), reason);
  }
  disk.MakeReadOnly(false);
  EXPECT_EQ(FileBytes(file), before);
  EXPECT_EQ(disk.FileNames(), std::vector<std::string>{"pages.tif"});
}

TEST_F(TiffPageTest, AKilledWriterLeavesTheEarlierOrTheNewFileWholeAndTheNextPageClearsUp) {
  // A folder on the disk the tests run on, where a sync takes its time.
  const fs::path file = File("pages.tif");
  // The file before each round, and the same file with the round's page.
  Write(BitmapNamed("24-bit top-down"), file, TCompressionScheme::csLZW);
  // This copy and the next are the two states a killed writer may leave: one page, or both pages
  // complete.
  const std::string earlier = FileBytes(file);
  Write(BitmapNamed("32-bit"), file, TCompressionScheme::csZlib);
  const std::string later = FileBytes(file);
  ASSERT_EQ(ReadPages(file).size(), 2u);
  // The file has two pages by now, so it is set back to one before the first round.
  file_testing::ScratchDisk::WriteBytes(file, earlier);

  // The first callback writes the page in the process to be killed, the second gives the complete
  // file to expect, and the last puts the one-page file back.
  file_testing::RunKillLoopOverVersions(
      file_testing::KillLoopKills(15), file,
      [&](int) { Write(BitmapNamed("32-bit"), file, TCompressionScheme::csZlib); }, [&](int) { return later; },
      [&] { file_testing::ScratchDisk::WriteBytes(file, earlier); });

  Write(BitmapNamed("32-bit"), file, TCompressionScheme::csZlib);
  // Holds because the same page appended to the same bytes gives the same file, so nothing of the
  // killed rounds has found its way in.
  EXPECT_EQ(FileBytes(file), later);
  // Leftovers of killed writers must be gone after this one undisturbed write.
  EXPECT_EQ(FolderContents(), std::vector<fs::path>{file});
}

}  // namespace
}  // namespace quib::testing
