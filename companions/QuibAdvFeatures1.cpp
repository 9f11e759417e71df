// QuibAdvFeatures1: the advanced-graphics companion library (masks,
// transparency, alpha shadows, the sRGB colour profile, barcodes). Its second
// file, QuibAdvFeatures2, lies in the same folder; when it is there at
// initialization it must load and report this library's version, otherwise
// the installation is mixed and initialization is refused. Its absence is
// left to the engine, which reports the missing file by name.
//
// The sRGB colour profile comes from Little CMS, written as an ICC version 2
// profile, which PDF/A-1 readers require.
//
// Masks, alpha from luminosity and alpha shadows work on the 32-bit
// working images. The entries whose engine features are not built yet
// answer with their failure result, which their callers report as an
// error; none of them pretends to succeed.

#include <dlfcn.h>
#include <lcms2.h>
#include <unistd.h>

#include <array>
#include <new>
#include <optional>
#include <utility>
#include <string>
#include <string_view>

#include "companions/AdvImages.h"
#include "companions/CompanionSupport.h"

// A working image: 32-bit pixels with alpha.
struct QuibAdvImage {
  platform::TBitmap Pixels;
};

namespace {

constexpr const char* kSecondFile = "QuibAdvFeatures2.so";

// dlopen handle of QuibAdvFeatures2 between LibInit and LibClose. The
// library's state is plain data: nothing of it is destroyed at process exit
// before the engine's LibClose.
void* secondFile = nullptr;

void CloseSecondFile() {
  if (secondFile != nullptr) ::dlclose(secondFile);
  secondFile = nullptr;
}

// False when the second file is present but unusable.
bool OpenSecondFile(const std::string& folder) {
  const std::string path = quib::companions::JoinFolder(folder, kSecondFile);
  if (::access(path.c_str(), F_OK) != 0) return true;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return false;
  using GetVersion = QuibBool (*)(char*, size_t);
  const auto getVersion = reinterpret_cast<GetVersion>(::dlsym(handle, "QuibAdvFeatures2_GetVersion"));
  std::array<char, QUIB_LIBINIT_TEXT_SIZE> version{};
  if (getVersion == nullptr || !getVersion(version.data(), version.size()) ||
      std::string_view(version.data()) != QUIB_REPORTED_VERSION) {
    ::dlclose(handle);
    return false;
  }
  secondFile = handle;
  return true;
}

// Where the profile header keeps its creation date and time: six 16-bit
// big-endian fields (year, month, day, hour, minute, second).
constexpr std::size_t kCreationDateOffset = 24;
// The profile is the same whenever it is made, so that documents that
// embed it are too: it is dated with the sRGB standard's own date.
constexpr std::array<std::uint16_t, 6> kProfileDate = {1999, 10, 18, 0, 0, 0};

void DateProfile(uint8_t* profile) {
  for (std::size_t i = 0; i < kProfileDate.size(); ++i) {
    profile[kCreationDateOffset + 2 * i] = static_cast<uint8_t>(kProfileDate[i] >> 8);
    profile[kCreationDateOffset + 2 * i + 1] = static_cast<uint8_t>(kProfileDate[i] & 0xFF);
  }
}

}  // namespace

extern "C" {

QuibBool QuibAdvFeatures_LibInit(const char* folder, char* version, size_t versionSize, char* information,
                                 size_t informationSize, uint8_t* flags) {
  QUIB_ENTRY();
  if (!quib::companions::AnswerLibInit("QuibAdvFeatures", {}, folder, version, versionSize, information,
                                       informationSize, flags)) {
    return 0;
  }
  CloseSecondFile();
  return OpenSecondFile(folder) ? 1 : 0;
}

void QuibAdvFeatures_LibClose(void) {
  QUIB_ENTRY();
  CloseSecondFile();
}

size_t QuibAdvFeatures_GetSrgbProfile(uint8_t* buffer, size_t bufferSize) {
  QUIB_ENTRY();
  if (buffer == nullptr) return 0;
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  if (profile == nullptr) return 0;
  cmsSetProfileVersion(profile, 2.1);
  cmsUInt32Number size = 0;
  // Measured first, so that a buffer too small is never written past.
  const bool saved = cmsSaveProfileToMem(profile, nullptr, &size) && size > kCreationDateOffset + 12 &&
                     size <= bufferSize && cmsSaveProfileToMem(profile, buffer, &size);
  cmsCloseProfile(profile);
  if (!saved) return 0;
  DateProfile(buffer);
  return size;
}

QuibBool QuibAdvFeatures_ApplyMask(QuibAdvImage* image, QuibGraphic mask, int32_t masterOpacity, QuibRect rect,
                                   int32_t mode) {
  QUIB_ENTRY();
  if (image == nullptr || mask.Bytes.Data == nullptr || mode < 0 || mode >= quib::companions::MaskModeCount) {
    return 0;
  }
  const std::optional<platform::TBitmap> maskPixels =
      quib::companions::WorkingImageOf({mask.Bytes.Data, mask.Bytes.Size}, mask.Kind);
  if (!maskPixels) return 0;
  const quib::companions::TMaskPlace place{rect.Left, rect.Top, rect.Right, rect.Bottom};
  return quib::companions::ApplyMask(image->Pixels, *maskPixels, masterOpacity, place,
                                     static_cast<quib::companions::TMaskMode>(mode))
             ? 1
             : 0;
}

QuibAdvImage* QuibAdvFeatures_Create(int32_t, int32_t, uint32_t) {
  QUIB_ENTRY();
  return nullptr;
}

QuibAdvImage* QuibAdvFeatures_CreateAlphaShadow(const QuibAdvImage* image, int32_t darkness) {
  QUIB_ENTRY();
  if (image == nullptr) return nullptr;
  return new (std::nothrow) QuibAdvImage{quib::companions::AlphaShadow(image->Pixels, darkness)};
}

QuibAdvImage* QuibAdvFeatures_CreateFromGraphic(QuibGraphic graphic) {
  QUIB_ENTRY();
  if (graphic.Bytes.Data == nullptr) return nullptr;
  std::optional<platform::TBitmap> pixels =
      quib::companions::WorkingImageOf({graphic.Bytes.Data, graphic.Bytes.Size}, graphic.Kind);
  if (!pixels) return nullptr;
  return new (std::nothrow) QuibAdvImage{std::move(*pixels)};
}

QuibBool QuibAdvFeatures_DrawTo(const QuibAdvImage*, QuibAdvImage*, QuibRect, int32_t, int32_t) {
  QUIB_ENTRY();
  return 0;
}

QuibBool QuibAdvFeatures_DrawToCanvas(const QuibAdvImage*, QuibPixels*, QuibRect, QuibRect) {
  QUIB_ENTRY();
  return 0;
}

void QuibAdvFeatures_Free(QuibAdvImage* image) {
  QUIB_ENTRY();
  delete image;
}

QuibBool QuibAdvFeatures_GetBitmap(const QuibAdvImage* image, QuibOutBytes* bitmap) {
  QUIB_ENTRY();
  quib::companions::HandOutNothing(bitmap);
  if (image == nullptr) return 0;
  return quib::companions::HandOut(image->Pixels.ToBmp(), bitmap) ? 1 : 0;
}

int32_t QuibAdvFeatures_GetHeight(const QuibAdvImage* image) {
  QUIB_ENTRY();
  return image != nullptr ? image->Pixels.Height() : 0;
}

int32_t QuibAdvFeatures_GetWidth(const QuibAdvImage* image) {
  QUIB_ENTRY();
  return image != nullptr ? image->Pixels.Width() : 0;
}

QuibBool QuibAdvFeatures_MakeAlphaFromLuminosity(QuibAdvImage* image) {
  QUIB_ENTRY();
  if (image == nullptr) return 0;
  quib::companions::MakeAlphaFromLuminosity(image->Pixels);
  return 1;
}

QuibBool QuibAdvFeatures_MakeOpaqueExceptForColor(QuibAdvImage* image, uint32_t color) {
  QUIB_ENTRY();
  if (image == nullptr) return 0;
  quib::companions::MakeOpaqueExceptForColor(image->Pixels, color);
  return 1;
}

QuibBool QuibAdvFeatures_MakeTransparent(QuibAdvImage* image, QuibBool automaticColor, uint32_t color,
                                         int32_t range) {
  QUIB_ENTRY();
  if (image == nullptr || range < 0 || range > 255) return 0;
  quib::companions::MakeTransparent(image->Pixels, automaticColor != 0, color, range);
  return 1;
}

QuibBool QuibAdvFeatures_ResetAlpha(QuibAdvImage* image, uint8_t alpha) {
  QUIB_ENTRY();
  if (image == nullptr) return 0;
  quib::companions::ResetAlpha(image->Pixels, alpha);
  return 1;
}

QuibBool QuibAdvFeatures_SaveToColorAndAlphaFiles(const QuibAdvImage*, const char*, const char*) {
  QUIB_ENTRY();
  return 0;
}

QuibBool QuibAdvFeatures_StretchDrawGraphic(QuibGraphic, QuibAdvImage*, QuibRect) {
  QUIB_ENTRY();
  return 0;
}

void QuibAdvFeatures_BarcodeEnd(QuibBarcode*) { QUIB_ENTRY(); }

QuibBarcode* QuibAdvFeatures_BarcodeInit(void) {
  QUIB_ENTRY();
  return nullptr;
}

int32_t QuibAdvFeatures_BarcodeMakeMetafile(QuibBarcode*, QuibRect, QuibOutBytes* metafile) {
  QUIB_ENTRY();
  quib::companions::HandOutNothing(metafile);
  return QUIB_BARCODE_FAILED;
}

QuibBool QuibAdvFeatures_BarcodeSetFont(QuibBarcode*, uint32_t, uint32_t, const char*, int32_t, int32_t, int32_t,
                                        QuibBool, QuibBool, QuibBool, QuibBool) {
  QUIB_ENTRY();
  return 0;
}

QuibBool QuibAdvFeatures_BarcodeSetParams(QuibBarcode*, const char*, int32_t, int32_t* nominalHeight,
                                          int32_t* nominalWidth, QuibBool, QuibBool, QuibBool, QuibBool, int32_t) {
  QUIB_ENTRY();
  if (nominalHeight != nullptr) *nominalHeight = 0;
  if (nominalWidth != nullptr) *nominalWidth = 0;
  return 0;
}

}  // extern "C"
