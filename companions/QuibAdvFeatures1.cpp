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
// working images. Barcodes are encoded by zint and drawn as metafiles
// (BarcodeSymbols.h, BarcodeDrawing.h). The entries whose engine features are not built yet
// answer with their failure result, which their callers report as an
// error; none of them pretends to succeed.

#include <dlfcn.h>
#include <lcms2.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>
#include <new>
#include <optional>
#include <utility>
#include <string>
#include <string_view>

#include "companions/AdvImages.h"
#include "companions/BarcodeDrawing.h"
#include "companions/BarcodeSymbols.h"
#include "companions/CompanionSupport.h"

// A working image: 32-bit pixels with alpha.
struct QuibAdvImage {
  platform::TBitmap Pixels;
};

// A barcode handler: the font and parameters the engine set last, and the
// value. HasParams is false until parameters are accepted, and again after
// they are refused, so that a refusal never draws the earlier symbol.
struct QuibBarcode {
  quib::companions::TBarcodeFont Font;
  quib::companions::TBarcodeParams Params;
  std::string Value;
  bool HasParams = false;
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

void QuibAdvFeatures_BarcodeEnd(QuibBarcode* handler) {
  QUIB_ENTRY();
  delete handler;
}

QuibBarcode* QuibAdvFeatures_BarcodeInit(void) {
  QUIB_ENTRY();
  return new (std::nothrow) QuibBarcode{};
}

int32_t QuibAdvFeatures_BarcodeMakeMetafile(QuibBarcode* handler, QuibRect rect, QuibOutBytes* metafile) {
  QUIB_ENTRY();
  quib::companions::HandOutNothing(metafile);
  if (handler == nullptr || metafile == nullptr || !handler->HasParams) return QUIB_BARCODE_FAILED;
  const std::int64_t width = std::int64_t{rect.Right} - rect.Left;
  const std::int64_t height = std::int64_t{rect.Bottom} - rect.Top;
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return QUIB_BARCODE_FAILED;
  try {
    quib::companions::TBarcodeSymbol symbol;
    const int32_t result = quib::companions::EncodeBarcode(handler->Value, handler->Params, symbol);
    if (result != QUIB_BARCODE_OK) return result;
    const std::vector<uint8_t> bytes = quib::companions::DrawBarcode(
        symbol, handler->Font, static_cast<int32_t>(width), static_cast<int32_t>(height));
    return quib::companions::HandOut(bytes, metafile) ? QUIB_BARCODE_OK : QUIB_BARCODE_FAILED;
  } catch (...) {
    return QUIB_BARCODE_FAILED;
  }
}

QuibBool QuibAdvFeatures_BarcodeSetFont(QuibBarcode* handler, uint32_t fontColor, uint32_t backgroundColor,
                                        const char* fontName, int32_t fontSize, int32_t charset, int32_t angleDegrees,
                                        QuibBool bold, QuibBool italic, QuibBool strikeOut, QuibBool underline) {
  QUIB_ENTRY();
  if (handler == nullptr || fontName == nullptr) return 0;
  try {
    handler->Font = {fontColor, backgroundColor, fontName, fontSize, charset, angleDegrees,
                     bold != 0, italic != 0, strikeOut != 0, underline != 0};
  } catch (...) {
    return 0;
  }
  return 1;
}

QuibBool QuibAdvFeatures_BarcodeSetParams(QuibBarcode* handler, const char* value, int32_t barcodeType,
                                          int32_t* nominalHeight, int32_t* nominalWidth, QuibBool showMarginIndicator,
                                          QuibBool showCheckDigit, QuibBool autoCheck, QuibBool showText,
                                          int32_t barThickness) {
  QUIB_ENTRY();
  if (nominalHeight != nullptr) *nominalHeight = 0;
  if (nominalWidth != nullptr) *nominalWidth = 0;
  if (handler == nullptr) return 0;
  if (nominalHeight == nullptr || nominalWidth == nullptr || barcodeType < 0 ||
      barcodeType >= quib::companions::BarcodeTypeCount || barThickness < 0 ||
      barThickness >= quib::companions::BarThicknessCount) {
    // A refused call leaves nothing of the earlier symbol to be drawn.
    handler->HasParams = false;
    handler->Value.clear();
    return 0;
  }
  try {
    if (value != nullptr) handler->Value = value;
    handler->Params = {barcodeType, barThickness, showMarginIndicator != 0, showCheckDigit != 0, autoCheck != 0,
                       showText != 0};
    handler->HasParams = true;
    quib::companions::TBarcodeSymbol symbol;
    // A value that does not encode has no size yet; drawing it says why.
    if (quib::companions::EncodeBarcode(handler->Value, handler->Params, symbol) == QUIB_BARCODE_OK) {
      const quib::companions::TBarcodeSize size = quib::companions::NominalSize(symbol, barThickness);
      *nominalHeight = size.Height;
      *nominalWidth = size.Width;
    }
  } catch (...) {
    handler->HasParams = false;
    handler->Value.clear();
    return 0;
  }
  return 1;
}

}  // extern "C"
