// The companion libraries' C interface, called directly on the installed
// files: the initialization handshake, the security contexts, the local-time
// conversion, and the entries whose features come later, which must answer
// with failure until then.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "docengine/core/environment/CompanionEntries.h"
#include "platform/images/Bitmap.h"
#include "platform/metafile/EmfMetafile.h"
#include "platform/metafile/EmfRecordTypes.h"
#include "platform/images/JpegCodec.h"
#include "tests/docengine/core/environment/CompanionTestSupport.h"

namespace quib {
namespace {

// One installed library, loaded for the test and unloaded after it.
class InstalledLibrary {
 public:
  explicit InstalledLibrary(std::string_view baseName)
      : path_((testing::kInstalledDir / (std::string(baseName) + ".so")).string()),
        handle_(::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) ADD_FAILURE() << "cannot load " << path_ << ": " << ::dlerror();
  }
  ~InstalledLibrary() {
    if (handle_ != nullptr) ::dlclose(handle_);
  }
  InstalledLibrary(const InstalledLibrary&) = delete;
  InstalledLibrary& operator=(const InstalledLibrary&) = delete;

  void* Entry(const char* name) const { return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr; }

 private:
  std::string path_;
  void* handle_;
};

#define QUIB_TEST_RESOLVE(name)                                                    \
  entries.name = reinterpret_cast<decltype(entries.name)>(library.Entry(#name)); \
  EXPECT_NE(entries.name, nullptr) << #name;

TQuibLibEntries Resolve(const InstalledLibrary& library, TQuibLibEntries entries) {
  QUIB_LIB_ENTRIES(QUIB_TEST_RESOLVE)
  return entries;
}
TQuibAdvFeaturesEntries Resolve(const InstalledLibrary& library, TQuibAdvFeaturesEntries entries) {
  QUIB_ADV_FEATURES_ENTRIES(QUIB_TEST_RESOLVE)
  return entries;
}
TQuibAdvSecurityEntries Resolve(const InstalledLibrary& library, TQuibAdvSecurityEntries entries) {
  QUIB_ADV_SECURITY_ENTRIES(QUIB_TEST_RESOLVE)
  return entries;
}

#undef QUIB_TEST_RESOLVE

using LibInit = QuibBool (*)(const char*, char*, size_t, char*, size_t, uint8_t*);

struct InitAnswer {
  bool accepted = false;
  std::string version;
  std::string information;
  int flags = -1;
};

InitAnswer Init(LibInit libInit, const char* folder, size_t versionSize = QUIB_LIBINIT_TEXT_SIZE,
                size_t informationSize = QUIB_LIBINIT_TEXT_SIZE) {
  std::array<char, QUIB_LIBINIT_TEXT_SIZE> version;
  std::array<char, QUIB_LIBINIT_TEXT_SIZE> information;
  version.fill('#');
  information.fill('#');
  uint8_t flags = 0xAA;
  InitAnswer answer;
  answer.accepted = libInit(folder, version.data(), versionSize, information.data(), informationSize, &flags) != 0;
  answer.version.assign(version.data(), ::strnlen(version.data(), versionSize));
  answer.information.assign(information.data(), ::strnlen(information.data(), informationSize));
  answer.flags = flags;
  return answer;
}

TEST(CompanionInterface, LibInitReportsTheVersionWithinTheGivenBuffers) {
  InstalledLibrary quibLib("QuibLib");
  InstalledLibrary advFeatures("QuibAdvFeatures1");
  InstalledLibrary advSecurity("QuibAdvSecurity");
  const auto lib = Resolve(quibLib, TQuibLibEntries{});
  const auto adv = Resolve(advFeatures, TQuibAdvFeaturesEntries{});
  const auto sec = Resolve(advSecurity, TQuibAdvSecurityEntries{});
  const std::string folder = testing::kInstalledDir.string();

  struct Case {
    const char* name;
    LibInit libInit;
    void (*libClose)();
  } cases[] = {
      {"QuibLib", lib.QuibLib_LibInit, lib.QuibLib_LibClose},
      {"QuibAdvFeatures", adv.QuibAdvFeatures_LibInit, adv.QuibAdvFeatures_LibClose},
      {"QuibAdvSecurity", sec.QuibAdvSecurity_LibInit, sec.QuibAdvSecurity_LibClose},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InitAnswer answer = Init(c.libInit, folder.c_str());
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.version, "4.02");
    EXPECT_TRUE(answer.information.starts_with(std::string(c.name) + " 4.02")) << answer.information;
    EXPECT_EQ(answer.flags, 0);
    // A description longer than its buffer is cut, never overrun.
    EXPECT_EQ(Init(c.libInit, folder.c_str(), QUIB_LIBINIT_TEXT_SIZE, 5).information, "Quib");
    c.libClose();
    // A version buffer too small for the version, or no folder: declined.
    EXPECT_FALSE(Init(c.libInit, folder.c_str(), 4).accepted);
    EXPECT_FALSE(Init(c.libInit, nullptr).accepted);
    c.libClose();
  }
}

TEST(CompanionInterface, SecurityContextsAreOpenedOnlyWhileTheLibraryWorks) {
  InstalledLibrary library("QuibAdvSecurity");
  const auto sec = Resolve(library, TQuibAdvSecurityEntries{});
  EXPECT_EQ(sec.QuibAdvSecurity_DocInit(), 0u);  // not initialized yet

  ASSERT_TRUE(Init(sec.QuibAdvSecurity_LibInit, "/nowhere").accepted);
  const QuibSecurityContext first = sec.QuibAdvSecurity_DocInit();
  const QuibSecurityContext second = sec.QuibAdvSecurity_DocInit();
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_NE(first, second);
  sec.QuibAdvSecurity_DocEnd(first);
  sec.QuibAdvSecurity_DocEnd(first);  // ended twice, or never opened: ignored
  sec.QuibAdvSecurity_DocEnd(0);
  sec.QuibAdvSecurity_LibClose();
  EXPECT_EQ(sec.QuibAdvSecurity_DocInit(), 0u);

  // Handles are not given out twice while the library stays loaded.
  ASSERT_TRUE(Init(sec.QuibAdvSecurity_LibInit, "/nowhere").accepted);
  const QuibSecurityContext third = sec.QuibAdvSecurity_DocInit();
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  sec.QuibAdvSecurity_LibClose();
}

TEST(CompanionInterface, LocalTimeToUtcTimeFollowsTheLocalZone) {
  InstalledLibrary library("QuibAdvSecurity");
  const auto sec = Resolve(library, TQuibAdvSecurityEntries{});
  const char* saved = std::getenv("TZ");
  const std::string savedZone = saved ? saved : "";
  const auto inZone = [&](const char* zone, double localTime) {
    ::setenv("TZ", zone, 1);
    ::tzset();
    return sec.QuibAdvSecurity_LocalTimeToUtcTime(localTime);
  };
  constexpr double kHour = 1.0 / 24;
  const double noon = 45000.5;  // 15 March 2023, 12:00
  EXPECT_NEAR(inZone("UTC0", noon), noon, 1e-9);
  EXPECT_NEAR(inZone("EST5", noon), noon + 5 * kHour, 1e-9);
  EXPECT_NEAR(inZone("JST-9", noon + 0.25 / 86400), noon - 9 * kHour + 0.25 / 86400, 1e-9);  // fractions of a second stay
  EXPECT_NEAR(inZone("UTC0", -693593.0), -693593.0, 1e-9);                                  // 1 January 0001
  EXPECT_TRUE(std::isnan(inZone("UTC0", std::nan(""))));
  EXPECT_TRUE(std::isnan(inZone("UTC0", 1e300)));
  if (saved) {
    ::setenv("TZ", savedZone.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

// The library's own signature picture: a JPEG file the engine's buffer
// holds, the same each time, refused into a buffer too small for it.
TEST(CompanionInterface, TheDefaultSignaturePictureIsAJpegFileThatFitsItsBuffer) {
  InstalledLibrary library("QuibAdvSecurity");
  const auto sec = Resolve(library, TQuibAdvSecurityEntries{});
  std::vector<uint8_t> buffer(65536, 0xEE);
  const size_t length = sec.QuibAdvSecurity_LoadDefaultImage(buffer.data(), buffer.size());
  ASSERT_GT(length, 0u);
  ASSERT_LE(length, buffer.size());
  buffer.resize(length);
  const std::optional<platform::TBitmap> picture = platform::DecodeJpeg(buffer);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->Width(), 160);
  EXPECT_EQ(picture->Height(), 160);
  // White paper round an ink-blue seal.
  const auto near = [](platform::TColor a, platform::TColor b) {
    for (int shift : {0, 8, 16}) {
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24) return false;
    }
    return true;
  };
  EXPECT_TRUE(near(picture->Pixel(2, 2), 0xFFFFFF));
  EXPECT_TRUE(near(picture->Pixel(80, 8), 0x933A1F));   // the outer ring
  EXPECT_TRUE(near(picture->Pixel(80, 40), 0xFFFFFF));  // inside it

  std::vector<uint8_t> again(65536);
  ASSERT_EQ(sec.QuibAdvSecurity_LoadDefaultImage(again.data(), again.size()), length);
  again.resize(length);
  EXPECT_EQ(again, buffer);
  std::vector<uint8_t> small(length - 1, 0xEE);
  EXPECT_EQ(sec.QuibAdvSecurity_LoadDefaultImage(small.data(), small.size()), 0u);
  EXPECT_EQ(sec.QuibAdvSecurity_LoadDefaultImage(nullptr, 65536), 0u);
}

// The engine always passes a name, bytes and -1; anything else is refused
// before a file is touched. (The pages themselves: TiffPageTest.cpp.)
TEST(CompanionInterface, AddBitmapToTiffRefusesArgumentsOutsideItsInterface) {
  InstalledLibrary library("QuibLib");
  const auto lib = Resolve(library, TQuibLibEntries{});
  const std::string tiff = (std::filesystem::temp_directory_path() / "quib-refused-page.tif").string();
  // A whole 1 × 1 black-and-white bitmap.
  constexpr uint8_t kPage[] = {
      'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,  // file header: size, pixel offset
      40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0,  // info header: width, height, planes, bits
      0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0,  // black, white
      0x80, 0, 0, 0,                    // one white pixel
  };
  static_assert(sizeof kPage == 66);
  const QuibBytes page{kPage, sizeof kPage};
  EXPECT_FALSE(lib.QuibLib_AddBitmapToTiff(page, tiff.c_str(), QUIB_COMPRESSION_CCITT, 0));
  EXPECT_FALSE(lib.QuibLib_AddBitmapToTiff(page, nullptr, QUIB_COMPRESSION_CCITT, -1));
  EXPECT_FALSE(lib.QuibLib_AddBitmapToTiff(page, "", QUIB_COMPRESSION_CCITT, -1));
  EXPECT_FALSE(lib.QuibLib_AddBitmapToTiff(QuibBytes{nullptr, 70}, tiff.c_str(), QUIB_COMPRESSION_CCITT, -1));
  EXPECT_FALSE(lib.QuibLib_AddBitmapToTiff(page, tiff.c_str(), 7, -1));
  EXPECT_FALSE(std::filesystem::exists(tiff));
  // The same call within the interface writes the page.
  EXPECT_TRUE(lib.QuibLib_AddBitmapToTiff(page, tiff.c_str(), QUIB_COMPRESSION_CCITT, -1));
  EXPECT_TRUE(std::filesystem::remove(tiff));
}

// The profile PDF/A documents embed: an ICC version 2.1 RGB display profile
// made the same every time, so that the documents are too.
TEST(CompanionInterface, TheSrgbProfileIsAnIccVersion2DisplayProfile) {
  InstalledLibrary library("QuibAdvFeatures1");
  const auto adv = Resolve(library, TQuibAdvFeaturesEntries{});
  ASSERT_TRUE(Init(adv.QuibAdvFeatures_LibInit, testing::kInstalledDir.string().c_str()).accepted);
  std::array<uint8_t, 65536> profile{};
  const size_t size = adv.QuibAdvFeatures_GetSrgbProfile(profile.data(), profile.size());
  ASSERT_GT(size, 128u);
  const auto at = [&](size_t offset, size_t count) {
    return std::string(profile.begin() + offset, profile.begin() + offset + count);
  };
  const uint32_t declaredSize =
      uint32_t{profile[0]} << 24 | uint32_t{profile[1]} << 16 | uint32_t{profile[2]} << 8 | profile[3];
  EXPECT_EQ(declaredSize, size);
  EXPECT_EQ(at(8, 4), std::string("\x02\x10\x00\x00", 4));  // version 2.1
  EXPECT_EQ(at(12, 12), "mntrRGB XYZ ");
  EXPECT_EQ(at(36, 4), "acsp");
  std::array<uint8_t, 65536> again{};
  ASSERT_EQ(adv.QuibAdvFeatures_GetSrgbProfile(again.data(), again.size()), size);
  EXPECT_TRUE(std::equal(profile.begin(), profile.begin() + static_cast<std::ptrdiff_t>(size), again.begin()));
  // A buffer too small, or none, gets nothing.
  std::array<uint8_t, 256> small{};
  EXPECT_EQ(adv.QuibAdvFeatures_GetSrgbProfile(small.data(), small.size()), 0u);
  EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(adv.QuibAdvFeatures_GetSrgbProfile(nullptr, 65536), 0u);
  adv.QuibAdvFeatures_LibClose();
}

// A small file as the engine's writer makes them: one empty page, the file
// identifier, and an encryption dictionary when asked for.
std::string EnginePdf(bool aEncrypted) {
  std::string file = "%PDF-1.4\n%\xFF\xFF\xFF\xFF quib\n";
  std::vector<std::size_t> offsets;
  const auto object = [&](std::string_view body) {
    offsets.push_back(file.size());
    file += std::to_string(offsets.size()) + " 0 obj\n" + std::string(body) + "\nendobj\n";
  };
  object("<<\n/Type/Catalog\n/Pages 2 0 R\n>>");
  object("<<\n/Type/Pages\n/Kids[\n3 0 R\n]\n/Count 1\n>>");
  object("<<\n/Type/Page\n/Parent 2 0 R\n/MediaBox[0 0 600 800]\n/Title(A \\(page\\))\n>>");
  if (aEncrypted) object("<<\n/Filter/Standard\n/V 1\n/R 2\n/O <00>\n/U <00>\n/P 4294967292\n>>");
  const std::size_t xref = file.size();
  file += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f\r\n";
  for (const std::size_t offset : offsets) {
    char entry[21];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", offset);
    file += entry;
  }
  file += "trailer\n<<\n/Size " + std::to_string(offsets.size() + 1) + "\n/Root 1 0 R\n/ID[(0123456789)(0123456789)]\n";
  if (aEncrypted) file += "/Encrypt 4 0 R\n";
  file += ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return file;
}

// The bytes as a block handed over as the engine hands its file: malloc'd.
QuibOutBytes Block(std::string_view aBytes) {
  auto* data = static_cast<uint8_t*>(std::malloc(aBytes.size()));
  std::memcpy(data, aBytes.data(), aBytes.size());
  return QuibOutBytes{data, aBytes.size()};
}

// What the library is asked to do it checks first, and what it cannot do
// it refuses, leaving the file as it was. (Files it processes: the engine's
// own, PdfAdvSecurityTest.cpp.)
TEST(CompanionInterface, SecurityProcessingRefusesWhatItCannotDo) {
  InstalledLibrary library("QuibAdvSecurity");
  const auto sec = Resolve(library, TQuibAdvSecurityEntries{});
  ASSERT_TRUE(Init(sec.QuibAdvSecurity_LibInit, testing::kInstalledDir.string().c_str()).accepted);
  const QuibSecurityContext context = sec.QuibAdvSecurity_DocInit();
  const std::string_view aes = "Algorithm=3\r\nOwnerPassword=owner\r\nUserPassword=user\r\nPermissions=127\r\n";

  const struct {
    const char* Why;
    const char* Parameters;
  } refusedEncryptions[] = {
      {"no parameters", nullptr},
      // RC4 is the canvas's own: the library takes only the key of a file
      // the canvas encrypted, 5 bytes for 40 bits, 16 for 128.
      {"RC4 passwords", "Algorithm=1\r\nOwnerPassword=o\r\nUserPassword=u\r\nPermissions=1\r\n"},
      {"RC4 passwords", "Algorithm=2\r\nOwnerPassword=o\r\nUserPassword=u\r\nPermissions=1\r\n"},
      {"a 40-bit key for 128 bits", "Algorithm=2\r\nFileKey=0102030405\r\n"},
      {"a 128-bit key for 40 bits", "Algorithm=1\r\nFileKey=0102030405060708090A0B0C0D0E0F10\r\n"},
      {"a key that is no hexadecimal number", "Algorithm=1\r\nFileKey=01020304zz\r\n"},
      {"a key of an odd count of digits", "Algorithm=1\r\nFileKey=010203040\r\n"},
      {"a password PDFDocEncoding cannot hold",
       "Algorithm=3\r\nOwnerPassword=o\r\nUserPassword=\xE5\xAF\x86\r\nPermissions=1\r\n"},
      {"permissions beyond the seven", "Algorithm=3\r\nOwnerPassword=o\r\nUserPassword=u\r\nPermissions=128\r\n"},
      {"no user password", "Algorithm=3\r\nOwnerPassword=o\r\nPermissions=1\r\n"},
      {"a certificate not loaded here", "Algorithm=4\r\nCertCount=1\r\nCertID0=FILE|\"x.p12\"|\"\"\r\nPermissions0=1\r\n"},
      {"no recipients", "Algorithm=4\r\nCertCount=0\r\n"},
  };
  for (const auto& refused : refusedEncryptions) {
    EXPECT_FALSE(sec.QuibAdvSecurity_SetEncryption(context, refused.Parameters)) << refused.Why;
  }
  EXPECT_FALSE(sec.QuibAdvSecurity_SetEncryption(context + 1000, std::string(aes).c_str()));
  // The key of the canvas's RC4 encryption is taken, in either letter case;
  // alone it asks nothing of a file (below).
  EXPECT_TRUE(sec.QuibAdvSecurity_SetEncryption(context, "Algorithm=1\r\nFileKey=0102030405\r\n"));
  EXPECT_TRUE(
      sec.QuibAdvSecurity_SetEncryption(context, "Algorithm=2\r\nFileKey=0102030405060708090a0b0c0d0e0F10\r\n"));
  EXPECT_FALSE(sec.QuibAdvSecurity_SetSignature(context, "CertID=FILE|\"x.p12\"|\"\"\r\nLocalTime=45000\r\n"
                                                "SignatureType=1\r\n", ""));
  EXPECT_FALSE(sec.QuibAdvSecurity_SetSignature(context, "CertID=x\r\n", "TsaServer=http://tsa.example.org\r\n"));

  // Nothing asked for: nothing done.
  QuibOutBytes file = Block(EnginePdf(false));
  const QuibOutBytes before = file;
  EXPECT_FALSE(sec.QuibAdvSecurity_Process(context, &file));
  EXPECT_EQ(file.Data, before.Data);
  EXPECT_EQ(file.Size, before.Size);

  // Never encrypted twice; bytes that are no such file are refused.
  for (const std::string& bytes : {EnginePdf(true), std::string("%PDF-1.4\nnot a file"), EnginePdf(false).substr(0, 200)}) {
    QuibOutBytes other = Block(bytes);
    ASSERT_TRUE(sec.QuibAdvSecurity_SetEncryption(context, std::string(aes).c_str()));
    const QuibOutBytes unchanged = other;
    EXPECT_FALSE(sec.QuibAdvSecurity_Process(context, &other));
    EXPECT_EQ(other.Data, unchanged.Data);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(other.Data), other.Size), bytes);
    std::free(other.Data);
  }

  // Asked once, done once: the next file is not encrypted unless asked again.
  ASSERT_TRUE(sec.QuibAdvSecurity_SetEncryption(context, std::string(aes).c_str()));
  ASSERT_TRUE(sec.QuibAdvSecurity_Process(context, &file));
  const std::string encrypted(reinterpret_cast<const char*>(file.Data), file.Size);
  EXPECT_TRUE(encrypted.starts_with("%PDF-1.6\n"));
  EXPECT_NE(encrypted.find("/Encrypt 4 0 R"), std::string::npos);
  EXPECT_NE(encrypted.find("/CFM /AESV2"), std::string::npos) << encrypted;
  EXPECT_EQ(encrypted.find("(page)"), std::string::npos);
  QuibOutBytes again = Block(EnginePdf(false));
  EXPECT_FALSE(sec.QuibAdvSecurity_Process(context, &again));
  std::free(again.Data);
  std::free(file.Data);
  sec.QuibAdvSecurity_DocEnd(context);
  sec.QuibAdvSecurity_LibClose();
}

// An entry whose feature is built later, and the check that it fails now.
struct WaitingEntry {
  std::string_view Name;
  std::string_view Feature;
  std::function<bool()> AnswersFailure;
};

constexpr uint8_t kSomeData[] = {'B', 'M', 0, 0};
constexpr QuibBytes kSomeBytes{kSomeData, sizeof kSomeData};
constexpr QuibRect kSomeRect{0, 0, 10, 10};
constexpr QuibGraphic kSomeGraphic{kSomeBytes, QUIB_GRAPHIC_BITMAP};

bool NothingHandedOut(const QuibOutBytes& out) { return out.Data == nullptr && out.Size == 0; }

void ExpectAccountedFor(std::span<const std::string_view> entryNames, std::span<const std::string_view> complete,
                        std::span<const WaitingEntry> waiting) {
  std::multiset<std::string_view> listed(complete.begin(), complete.end());
  for (const WaitingEntry& entry : waiting) listed.insert(entry.Name);
  EXPECT_EQ(listed, std::multiset<std::string_view>(entryNames.begin(), entryNames.end()));
  for (const WaitingEntry& entry : waiting) {
    EXPECT_TRUE(entry.AnswersFailure()) << entry.Name << " (" << entry.Feature << ") answers success";
  }
}

// The working images' masks, alpha and shadows, on pixels made here and
// read back as the library hands them out.
TEST(CompanionInterface, MasksAlphaAndShadowsWorkOnTheWorkingImages) {
  InstalledLibrary advFeatures("QuibAdvFeatures1");
  const auto adv = Resolve(advFeatures, TQuibAdvFeaturesEntries{});
  ASSERT_TRUE(Init(adv.QuibAdvFeatures_LibInit, testing::kInstalledDir.string().c_str()).accepted);
  // Four columns of the colours given, two rows, as BMP bytes.
  const auto bmp = [](std::initializer_list<platform::TColor> aColumns) {
    platform::TBitmap pixels(static_cast<int>(aColumns.size()), 2, platform::TPixelFormat::pf24bit);
    int x = 0;
    for (const platform::TColor colour : aColumns) {
      pixels.SetPixel(x, 0, colour);
      pixels.SetPixel(x++, 1, colour);
    }
    return pixels.ToBmp();
  };
  const auto graphic = [](const std::vector<std::uint8_t>& aBytes) {
    return QuibGraphic{QuibBytes{aBytes.data(), aBytes.size()}, QUIB_GRAPHIC_BITMAP};
  };
  // The first row's alpha values of a working image.
  const auto alphas = [&](const QuibAdvImage* aImage) {
    QuibOutBytes out{};
    std::vector<int> values;
    if (!adv.QuibAdvFeatures_GetBitmap(aImage, &out)) return values;
    const std::optional<platform::TBitmap> pixels = platform::TBitmap::FromBmp({out.Data, out.Size});
    std::free(out.Data);
    for (int x = 0; pixels && x < pixels->Width(); ++x) values.push_back(pixels->Alpha(x, 0));
    return values;
  };
  constexpr platform::TColor White = 0xFFFFFF, Black = 0, Red = 0x0000FF, Blue = 0xFF0000;
  const std::vector<std::uint8_t> red = bmp({Red, Red, Red, Red});
  const std::vector<std::uint8_t> halves = bmp({White, Black});

  QuibAdvImage* image = adv.QuibAdvFeatures_CreateFromGraphic(graphic(red));
  ASSERT_NE(image, nullptr);
  // Stretched over the whole image; at its own size from the third column;
  // inverted at half opacity; refused for a mode or opacity out of range,
  // leaving the image as it was.
  struct TCase {
    const char* Name;
    QuibRect Place;
    int32_t Opacity;
    int32_t Mode;
    bool Applied;
    std::vector<int> Alphas;
  };
  const TCase cases[] = {
      {"stretched", {0, 0, 4, 2}, 100, 0, true, {255, 255, 0, 0}},
      {"at a point", {2, 0, 0, 0}, 100, 0, true, {255, 255, 255, 0}},
      {"inverted at half", {0, 0, 4, 2}, 50, 1, true, {0, 0, 128, 128}},
      {"opacity mode", {0, 0, 4, 2}, 100, 2, true, {255, 255, 255, 255}},
      {"mode out of range", {0, 0, 4, 2}, 100, 4, false, {255, 255, 255, 255}},
      {"opacity out of range", {0, 0, 4, 2}, 101, 0, false, {255, 255, 255, 255}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(adv.QuibAdvFeatures_ResetAlpha(image, 255));
    EXPECT_EQ(adv.QuibAdvFeatures_ApplyMask(image, graphic(halves), c.Opacity, c.Place, c.Mode) != 0, c.Applied);
    EXPECT_EQ(alphas(image), c.Alphas);
  }
  // The shadow of a half transparent image: black, half as opaque again.
  ASSERT_TRUE(adv.QuibAdvFeatures_ApplyMask(image, graphic(halves), 100, {0, 0, 4, 2}, 0));
  QuibAdvImage* shadow = adv.QuibAdvFeatures_CreateAlphaShadow(image, 50);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(alphas(shadow), (std::vector<int>{128, 128, 0, 0}));
  adv.QuibAdvFeatures_Free(shadow);
  adv.QuibAdvFeatures_Free(image);

  const std::vector<std::uint8_t> mixed = bmp({White, Black, Red, Blue});
  image = adv.QuibAdvFeatures_CreateFromGraphic(graphic(mixed));
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(adv.QuibAdvFeatures_MakeAlphaFromLuminosity(image));
  EXPECT_EQ(alphas(image), (std::vector<int>{255, 0, 77, 28}));
  ASSERT_TRUE(adv.QuibAdvFeatures_MakeOpaqueExceptForColor(image, Red));
  EXPECT_EQ(alphas(image), (std::vector<int>{255, 255, 0, 255}));
  adv.QuibAdvFeatures_Free(image);
  adv.QuibAdvFeatures_LibClose();
}

// Every entry is either complete or listed here with the feature that will
// implement it; until then it answers with the failure its caller reports.
// When a feature is built, its entries move to the complete list.
TEST(CompanionInterface, EntriesStillWaitingForTheirFeatureAnswerWithFailure) {
  const std::string folder = testing::kInstalledDir.string();

  InstalledLibrary quibLib("QuibLib");
  const auto lib = Resolve(quibLib, TQuibLibEntries{});
  ASSERT_TRUE(Init(lib.QuibLib_LibInit, folder.c_str()).accepted);
  const std::string_view libComplete[] = {"QuibLib_LibInit",         "QuibLib_LibClose",
                                          "QuibLib_AddBitmapToTiff", "QuibLib_CompressInit",
                                          "QuibLib_CompressEnd",     "QuibLib_Compress_LZW",
                                          "QuibLib_Compress_Jpeg2000", "QuibLib_Compress_CCITT_G4",
                                          "QuibLib_Compress_ZLib"};
  const WaitingEntry libWaiting[] = {
      {"QuibLib_LoadImage", "external image files",
       [&] {
         QuibOutBytes out{};
         int32_t count = 7;
         return !lib.QuibLib_LoadImage("picture.tif", 0, 0, &count, &out) && count == 0 && NothingHandedOut(out);
       }},
      {"QuibLib_VideoOpen", "video frames",
       [&] {
         int32_t count = 7;
         return lib.QuibLib_VideoOpen("clip.avi", &count) == nullptr && count == 0;
       }},
      {"QuibLib_VideoExtractFrame", "video frames",
       [&] {
         QuibOutBytes out{};
         return !lib.QuibLib_VideoExtractFrame(nullptr, 0, 0, &out) && NothingHandedOut(out);
       }},
      {"QuibLib_VideoClose", "video frames", [&] { return lib.QuibLib_VideoClose(nullptr), true; }},
  };
  {
    SCOPED_TRACE("QuibLib");
    ExpectAccountedFor(QuibLibEntryNames, libComplete, libWaiting);
  }
  lib.QuibLib_LibClose();

  InstalledLibrary advFeatures("QuibAdvFeatures1");
  const auto adv = Resolve(advFeatures, TQuibAdvFeaturesEntries{});
  ASSERT_TRUE(Init(adv.QuibAdvFeatures_LibInit, folder.c_str()).accepted);
  const std::string_view advComplete[] = {"QuibAdvFeatures_LibInit",          "QuibAdvFeatures_LibClose",
                                          "QuibAdvFeatures_GetSrgbProfile",   "QuibAdvFeatures_ApplyMask",
                                          "QuibAdvFeatures_CreateAlphaShadow", "QuibAdvFeatures_MakeAlphaFromLuminosity",
                                          "QuibAdvFeatures_MakeOpaqueExceptForColor",
                                          "QuibAdvFeatures_BarcodeInit",      "QuibAdvFeatures_BarcodeEnd",
                                          "QuibAdvFeatures_BarcodeSetFont",   "QuibAdvFeatures_BarcodeSetParams",
                                          "QuibAdvFeatures_BarcodeMakeMetafile"};
  QuibPixels pixels{};
  const auto failsOnImage = [](std::string_view name, auto call) {
    return WaitingEntry{name, "layers, masks and transparency", call};
  };
  const WaitingEntry advWaiting[] = {
      failsOnImage("QuibAdvFeatures_Create", [&] { return adv.QuibAdvFeatures_Create(10, 10, 0xFFFFFF) == nullptr; }),
      failsOnImage("QuibAdvFeatures_CreateFromGraphic",
                   [&] { return adv.QuibAdvFeatures_CreateFromGraphic(kSomeGraphic) == nullptr; }),
      failsOnImage("QuibAdvFeatures_Free", [&] { return adv.QuibAdvFeatures_Free(nullptr), true; }),
      failsOnImage("QuibAdvFeatures_DrawTo",
                   [&] { return !adv.QuibAdvFeatures_DrawTo(nullptr, nullptr, kSomeRect, 255, 1); }),
      failsOnImage("QuibAdvFeatures_DrawToCanvas",
                   [&] { return !adv.QuibAdvFeatures_DrawToCanvas(nullptr, &pixels, kSomeRect, kSomeRect); }),
      failsOnImage("QuibAdvFeatures_GetBitmap",
                   [&] {
                     QuibOutBytes out{};
                     return !adv.QuibAdvFeatures_GetBitmap(nullptr, &out) && NothingHandedOut(out);
                   }),
      failsOnImage("QuibAdvFeatures_GetHeight", [&] { return adv.QuibAdvFeatures_GetHeight(nullptr) == 0; }),
      failsOnImage("QuibAdvFeatures_GetWidth", [&] { return adv.QuibAdvFeatures_GetWidth(nullptr) == 0; }),
      failsOnImage("QuibAdvFeatures_MakeTransparent",
                   [&] { return !adv.QuibAdvFeatures_MakeTransparent(nullptr, 1, 0, 10); }),
      failsOnImage("QuibAdvFeatures_ResetAlpha", [&] { return !adv.QuibAdvFeatures_ResetAlpha(nullptr, 255); }),
      // No engine feature calls it; it comes with the other image entries.
      failsOnImage("QuibAdvFeatures_SaveToColorAndAlphaFiles",
                   [&] { return !adv.QuibAdvFeatures_SaveToColorAndAlphaFiles(nullptr, "c.bmp", "a.bmp"); }),
      failsOnImage("QuibAdvFeatures_StretchDrawGraphic",
                   [&] { return !adv.QuibAdvFeatures_StretchDrawGraphic(kSomeGraphic, nullptr, kSomeRect); }),
  };
  {
    SCOPED_TRACE("QuibAdvFeatures1");
    ExpectAccountedFor(QuibAdvFeaturesEntryNames, advComplete, advWaiting);
  }
  adv.QuibAdvFeatures_LibClose();

  InstalledLibrary advSecurity("QuibAdvSecurity");
  const auto sec = Resolve(advSecurity, TQuibAdvSecurityEntries{});
  ASSERT_TRUE(Init(sec.QuibAdvSecurity_LibInit, folder.c_str()).accepted);
  const QuibSecurityContext context = sec.QuibAdvSecurity_DocInit();
  const std::string_view secComplete[] = {"QuibAdvSecurity_LibInit", "QuibAdvSecurity_LibClose",
                                          "QuibAdvSecurity_DocInit", "QuibAdvSecurity_DocEnd",
                                          "QuibAdvSecurity_LocalTimeToUtcTime",
                                          "QuibAdvSecurity_LoadFileCertificate",
                                          "QuibAdvSecurity_LoadWinCertificate",
                                          "QuibAdvSecurity_SetEncryption",
                                          "QuibAdvSecurity_SetSignature",
                                          "QuibAdvSecurity_Process",
                                          "QuibAdvSecurity_LoadDefaultImage"};
  {
    SCOPED_TRACE("QuibAdvSecurity");
    ExpectAccountedFor(QuibAdvSecurityEntryNames, secComplete, {});
  }
  sec.QuibAdvSecurity_DocEnd(context);
  sec.QuibAdvSecurity_LibClose();

  // The second advanced-features file has one entry, complete.
  InstalledLibrary second("QuibAdvFeatures2");
  const auto getVersion = reinterpret_cast<QuibBool (*)(char*, size_t)>(second.Entry("QuibAdvFeatures2_GetVersion"));
  ASSERT_NE(getVersion, nullptr);
  std::array<char, 8> version{};
  EXPECT_TRUE(getVersion(version.data(), version.size()));
  EXPECT_STREQ(version.data(), "4.02");
  EXPECT_FALSE(getVersion(version.data(), 4));
}

// Barcode handlers: the nominal size of a value, the symbol as an EMF file of
// the rectangle asked for, the refusals as their codes, and a refused set of
// parameters that leaves nothing of the earlier symbol to be drawn.
TEST(CompanionInterface, BarcodeHandlersSizeAndDrawSymbolsAndRefuseWhatTheyCannot) {
  InstalledLibrary advFeatures("QuibAdvFeatures1");
  const auto adv = Resolve(advFeatures, TQuibAdvFeaturesEntries{});
  ASSERT_TRUE(Init(adv.QuibAdvFeatures_LibInit, testing::kInstalledDir.string().c_str()).accepted);
  constexpr int32_t kCode39 = 14;
  constexpr int32_t kEan8 = 0;
  QuibBarcode* handler = adv.QuibAdvFeatures_BarcodeInit();
  ASSERT_NE(handler, nullptr);
  ASSERT_TRUE(adv.QuibAdvFeatures_BarcodeSetFont(handler, 0x000000, 0xFFFFFF, "Arial", 10, 0, 0, 0, 0, 0, 0));
  const auto params = [&](const char* value, int32_t type, int32_t thickness, int32_t& height, int32_t& width) {
    return adv.QuibAdvFeatures_BarcodeSetParams(handler, value, type, &height, &width, 1, 1, 0, 1, thickness) != 0;
  };
  const auto make = [&](QuibRect rect, std::vector<uint8_t>* bytes = nullptr) {
    QuibOutBytes out{};
    const int32_t result = adv.QuibAdvFeatures_BarcodeMakeMetafile(handler, rect, &out);
    if (result != QUIB_BARCODE_OK) {
      EXPECT_TRUE(NothingHandedOut(out));
    }
    if (bytes != nullptr && out.Data != nullptr) bytes->assign(out.Data, out.Data + out.Size);
    std::free(out.Data);
    return result;
  };

  // Code 39 "12345" without check: start, five characters and stop are 90
  // modules of 0.33 mm; thicker bars make a wider symbol.
  int32_t height = 0;
  int32_t width = 0;
  ASSERT_TRUE(params("12345", kCode39, 2, height, width));
  EXPECT_EQ(width, 2970);
  EXPECT_GT(height, 1500);
  int32_t thickHeight = 0;
  int32_t thickWidth = 0;
  ASSERT_TRUE(params(nullptr, kCode39, 4, thickHeight, thickWidth));
  EXPECT_EQ(thickWidth, 4500);

  std::vector<uint8_t> bytes;
  ASSERT_EQ(make({0, 0, 4000, 2000}, &bytes), QUIB_BARCODE_OK);
  const platform::TEmfMetafile emf = platform::TEmfMetafile::Read(bytes);
  EXPECT_EQ(emf.Header().Frame.Right, 4000);
  EXPECT_EQ(emf.Header().Frame.Bottom, 2000);
  const auto count = [&emf](platform::TEmfRecordType type) {
    return std::count_if(emf.Records().begin(), emf.Records().end(),
                         [type](const platform::TEmfRecord& record) { return record.Is(type); });
  };
  EXPECT_EQ(count(platform::TEmfRecordType::PolyPolygon16) + count(platform::TEmfRecordType::PolyPolygon), 1);
  EXPECT_EQ(count(platform::TEmfRecordType::ExtTextOutW), 1);
  EXPECT_EQ(count(platform::TEmfRecordType::StretchDIBits) + count(platform::TEmfRecordType::BitBlt), 0);

  // Refusals of the value, by code.
  ASSERT_TRUE(params("12A4567", kEan8, 2, height, width));
  EXPECT_EQ(width, 0);
  EXPECT_EQ(make({0, 0, 4000, 2000}), QUIB_BARCODE_BAD_CHARACTER);
  ASSERT_TRUE(params("123", kEan8, 2, height, width));
  EXPECT_EQ(make({0, 0, 4000, 2000}), QUIB_BARCODE_BAD_LENGTH);
  // Without automatic checking the value holds its check digit.
  ASSERT_TRUE(params("1234567", kEan8, 2, height, width));
  EXPECT_EQ(make({0, 0, 4000, 2000}), QUIB_BARCODE_BAD_LENGTH);
  ASSERT_TRUE(params("12345670", kEan8, 2, height, width));
  EXPECT_GT(width, 0);
  EXPECT_EQ(make({0, 0, 0, 2000}), QUIB_BARCODE_FAILED);
  EXPECT_EQ(make({0, 0, 4000, 2000}), QUIB_BARCODE_OK);
  // A refused type or thickness: no size, and no symbol of the value before.
  for (const auto& [type, thickness] : {std::pair{40, 2}, std::pair{-1, 2}, std::pair{kEan8, 5}}) {
    height = width = 7;
    EXPECT_FALSE(params("12345670", type, thickness, height, width));
    EXPECT_EQ(height, 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(make({0, 0, 4000, 2000}), QUIB_BARCODE_FAILED);
  }
  adv.QuibAdvFeatures_BarcodeEnd(handler);

  // No handler: every entry fails.
  EXPECT_FALSE(adv.QuibAdvFeatures_BarcodeSetFont(nullptr, 0, 0xFFFFFF, "Arial", 10, 0, 0, 0, 0, 0, 0));
  height = width = 7;
  EXPECT_FALSE(adv.QuibAdvFeatures_BarcodeSetParams(nullptr, "123", 1, &height, &width, 0, 1, 1, 1, 1));
  EXPECT_EQ(height, 0);
  EXPECT_EQ(width, 0);
  QuibOutBytes out{};
  EXPECT_EQ(adv.QuibAdvFeatures_BarcodeMakeMetafile(nullptr, kSomeRect, &out), QUIB_BARCODE_FAILED);
  EXPECT_TRUE(NothingHandedOut(out));
  adv.QuibAdvFeatures_BarcodeEnd(nullptr);
  adv.QuibAdvFeatures_LibClose();
}

}  // namespace
}  // namespace quib
