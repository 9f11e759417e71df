/*
 * Exercises independent low-level helpers: byte and text conversion, byte order mark detection,
 * rectangle arithmetic, clearing of owning lists, stream size and defaults taken from the system
 * locale. The tests share no state. Most inputs are built in memory, but the byte order mark test
 * writes real files into its own temporary folder and removes it at the end. Conditions in
 * static_assert are checked while compiling, so breaking one stops the build.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/docengine/support/ConvTestSupport.h"
#include "docengine/core/resources/GraphicKinds.h"
#include "docengine/core/values/ObjectLists.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/core/streams/StreamUtils.h"
#include "docengine/core/environment/SystemLocale.h"
#include "docengine/core/text/TextEncoding.h"

namespace quib {
namespace {

namespace fs = std::filesystem;

TEST(TextEncoding, ByteLevelHelpers) {
  // Bytes from 0x80 up become two UTF-8 bytes: E9 gives C3 A9. The byte 80 maps to U+0080, as in
  // Latin-1, and not to the euro sign of Windows-1252.
  EXPECT_EQ(Latin1ToUtf8("a\xE9\xFF\x80"), "a\xC3\xA9\xC3\xBF\xC2\x80");
  EXPECT_EQ(Latin1ToUtf8(""), "");
  EXPECT_EQ(SwapWideBytes(u"\u0102\uFEFF"), u"\u0201\uFFFE");
  // The explicit length is needed because the data starts with a zero byte, which would otherwise
  // end the string at once.
  EXPECT_EQ(StrToHex(std::string("\x00\x7F\xAB\xFF", 4)), "007FABFF");
  static_assert(SwapLongBytes(0x00010203u) == 0x03020100u);
  static_assert(SwapLongBytes(0xFF000000u) == 0x000000FFu);
  // The bits are kept and read as two's complement, so values above 0x7FFFFFFF turn negative.
  static_assert(DWordToInt(0xFFFFFFFEu) == -2);
  static_assert(DWordToInt(0x7FFFFFFFu) == 0x7FFFFFFF);
}

TEST(TextEncoding, ByteOrderMarksOfWrittenFiles) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("bom-test-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  struct Case {
    std::string bytes;
    TTextFileBom bom;
  } cases[] = {
      {"\xEF\xBB\xBFtext", TTextFileBom::bomUtf8},    {"\xEF\xBB\xBF", TTextFileBom::bomUtf8},
      {"\xFF\xFEt\0", TTextFileBom::bomUtf16LE},      {"\xFF\xFE", TTextFileBom::bomUtf16LE},
      {"\xFE\xFF\0t", TTextFileBom::bomUtf16BE},      {"\xEF\xBB", TTextFileBom::bomNone},
      {"\xFF", TTextFileBom::bomNone},                {"plain", TTextFileBom::bomNone},
      {"", TTextFileBom::bomNone},
  };
  int index = 0;
  for (const Case& c : cases) {
    const fs::path file = folder / ("f" + std::to_string(index++) + ".txt");
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // detection opens it.
    std::ofstream(file, std::ios::binary) << c.bytes;
    EXPECT_EQ(DetectTextFileBom(file), c.bom) << file;
  }
  // A missing file and a folder count as having no mark; neither is an error.
  EXPECT_EQ(DetectTextFileBom(folder / "missing.txt"), TTextFileBom::bomNone);
  EXPECT_EQ(DetectTextFileBom(folder), TTextFileBom::bomNone);
  fs::remove_all(folder);
}

TEST(QuibRect, ComparisonsAndNormalisation) {
  const TRect a{0, 0, 10, 10};
  EXPECT_TRUE(RectsIntersect(a, TRect{10, 0, 20, 10}));   // shared edge
  EXPECT_TRUE(RectsIntersect(a, TRect{10, 10, 20, 20}));  // shared corner
  EXPECT_TRUE(RectsIntersect(a, TRect{2, 2, 3, 3}));      // inside
  // Edges belong to the rectangle, so touching at 10 counts as intersecting and a gap of one unit,
  // 10 to 11, does not.
  EXPECT_FALSE(RectsIntersect(a, TRect{11, 0, 20, 10}));
  EXPECT_FALSE(RectsIntersect(a, TRect{0, -5, 10, -1}));

  TRect r{10, 20, 0, 5};
  // The result tells whether anything was swapped. Both axes are ordered separately: 10,0 becomes
  // 0,10 and 20,5 becomes 5,20. Equal edges, as in flat below, are already in order and give
  // false.
  EXPECT_TRUE(NormalizeRect(r));
  EXPECT_EQ(r, (TRect{0, 5, 10, 20}));
  TRect flat{5, 1, 5, 9};
  EXPECT_FALSE(NormalizeRect(flat));
  std::int32_t left = 3, top = 9, right = 1, bottom = 2;
  EXPECT_TRUE(NormalizeBounds(left, top, right, bottom));
  EXPECT_EQ((TRect{left, top, right, bottom}), (TRect{1, 2, 3, 9}));

  EXPECT_EQ(RectWidth(TRect{10, 0, -5, 0}), 15);
  EXPECT_EQ(RectHeight(TRect{0, 7, 0, 2}), 5);
  // The full 32-bit span does not fit in 32 bits, so the width has to be computed in a wider type.
  EXPECT_EQ(RectWidth(TRect{INT32_MIN, 0, INT32_MAX, 0}), 4294967295LL);
  EXPECT_TRUE(SameRect(a, TRect{0, 0, 10, 10}));
  EXPECT_FALSE(SameRect(a, TRect{0, 0, 10, 11}));
  EXPECT_TRUE(SamePoint(TPoint{1, 2}, TPoint{1, 2}));
  EXPECT_FALSE(SamePoint(TPoint{1, 2}, TPoint{2, 1}));
  EXPECT_EQ(IntMin(-3, 2), -3);
  EXPECT_EQ(IntMax(-3, 2), 2);
}

TEST(ObjectLists, FreedFromLastToFirst) {
  std::vector<int> order;
  struct Tracked {
    // Tracked keeps a reference, so order must be declared before the list and outlive it.
    std::vector<int>& order;
    int id;
    ~Tracked() { order.push_back(id); }
  };
  std::vector<std::unique_ptr<Tracked>> list;
  for (int i = 1; i <= 3; ++i) list.push_back(std::make_unique<Tracked>(Tracked{order, i}));
  order.clear();  // the temporaries above
  ClearAndFreeObjects(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));

  order.clear();
  // This form takes the list itself through an owning pointer: the elements go from last to first,
  // then the pointer becomes null.
  auto named = std::make_unique<std::vector<std::pair<std::string, std::unique_ptr<Tracked>>>>();
  named->emplace_back("a", std::make_unique<Tracked>(Tracked{order, 1}));
  named->emplace_back("b", std::make_unique<Tracked>(Tracked{order, 2}));
  order.clear();
  ClearAndFreeObjects(named);
  EXPECT_EQ(named, nullptr);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(StreamUtils, SizeKeepsThePosition) {
  std::istringstream stream("0123456789");
  stream.seekg(4);
  EXPECT_EQ(StreamSize(stream), 10u);
  EXPECT_EQ(stream.tellg(), 4);
  // Reading on from offset 4 shows that measuring the size left the stream usable.
  EXPECT_EQ(stream.get(), '4');
}

TEST(SystemLocale, PaperAndTemporaryFolder) {
  // A paper size other than 0 wins over the country. With 0 the country decides: 1 and 2 give 1,
  // the other countries here give 9.
  struct Case {
    int paper;
    int country;
    int result;
  } cases[] = {{9, 1, 9}, {1, 49, 1}, {0, 1, 1}, {0, 2, 1}, {0, 49, 9}, {0, 0, 9}, {0, 44, 9}};
  for (const Case& c : cases) {
    platform::LocaleInfo info;
    info.PaperSize = c.paper;
    info.CountryCode = c.country;
    info.TempDirectory = "/var/tmp";
    platform::ScopedLocale scope(info);
    EXPECT_EQ(GetLocalePaperSize(), c.result) << c.paper << " " << c.country;
    // The folder comes back with a closing slash, so a file name can be appended directly.
    EXPECT_EQ(GetTempDirectory(), "/var/tmp/");
  }
  static_assert(static_cast<int>(TQuibGraphicType::grJpeg) == 4);
}

}  // namespace
}  // namespace quib
