#pragma once
// The companion libraries the engine binds and, for each, its entries in the
// order they are resolved. One list per library generates the table of
// function pointers the rest of the engine calls through; the pointer types
// come from the libraries' C interface.

#include <array>
#include <string_view>

#include "companions/QuibCompanionApi.h"

// clang-format off
#define QUIB_LIB_ENTRIES(X) \
  X(QuibLib_AddBitmapToTiff) \
  X(QuibLib_Compress_CCITT_G4) \
  X(QuibLib_Compress_Jpeg2000) \
  X(QuibLib_Compress_LZW) \
  X(QuibLib_Compress_ZLib) \
  X(QuibLib_CompressEnd) \
  X(QuibLib_CompressInit) \
  X(QuibLib_LibClose) \
  X(QuibLib_LibInit) \
  X(QuibLib_LoadImage) \
  X(QuibLib_VideoClose) \
  X(QuibLib_VideoExtractFrame) \
  X(QuibLib_VideoOpen)

#define QUIB_ADV_FEATURES_ENTRIES(X) \
  X(QuibAdvFeatures_GetSrgbProfile) \
  X(QuibAdvFeatures_LibClose) \
  X(QuibAdvFeatures_LibInit) \
  X(QuibAdvFeatures_ApplyMask) \
  X(QuibAdvFeatures_Create) \
  X(QuibAdvFeatures_CreateAlphaShadow) \
  X(QuibAdvFeatures_CreateFromGraphic) \
  X(QuibAdvFeatures_DrawTo) \
  X(QuibAdvFeatures_DrawToCanvas) \
  X(QuibAdvFeatures_Free) \
  X(QuibAdvFeatures_GetBitmap) \
  X(QuibAdvFeatures_GetHeight) \
  X(QuibAdvFeatures_GetWidth) \
  X(QuibAdvFeatures_MakeAlphaFromLuminosity) \
  X(QuibAdvFeatures_MakeOpaqueExceptForColor) \
  X(QuibAdvFeatures_MakeTransparent) \
  X(QuibAdvFeatures_ResetAlpha) \
  X(QuibAdvFeatures_SaveToColorAndAlphaFiles) \
  X(QuibAdvFeatures_StretchDrawGraphic) \
  X(QuibAdvFeatures_BarcodeEnd) \
  X(QuibAdvFeatures_BarcodeInit) \
  X(QuibAdvFeatures_BarcodeMakeMetafile) \
  X(QuibAdvFeatures_BarcodeSetFont) \
  X(QuibAdvFeatures_BarcodeSetParams)

#define QUIB_ADV_SECURITY_ENTRIES(X) \
  X(QuibAdvSecurity_DocEnd) \
  X(QuibAdvSecurity_DocInit) \
  X(QuibAdvSecurity_LibClose) \
  X(QuibAdvSecurity_LibInit) \
  X(QuibAdvSecurity_LoadDefaultImage) \
  X(QuibAdvSecurity_LoadFileCertificate) \
  X(QuibAdvSecurity_LoadWinCertificate) \
  X(QuibAdvSecurity_LocalTimeToUtcTime) \
  X(QuibAdvSecurity_Process) \
  X(QuibAdvSecurity_SetEncryption) \
  X(QuibAdvSecurity_SetSignature)
// clang-format on

namespace quib {

#define QUIB_ENTRY_POINTER(name) decltype(&::name) name = nullptr;
#define QUIB_ENTRY_NAME(name) std::string_view(#name),

// The bound entries of each library, filled all at once when it is bound.
struct TQuibLibEntries {
  QUIB_LIB_ENTRIES(QUIB_ENTRY_POINTER)
};
struct TQuibAdvFeaturesEntries {
  QUIB_ADV_FEATURES_ENTRIES(QUIB_ENTRY_POINTER)
};
struct TQuibAdvSecurityEntries {
  QUIB_ADV_SECURITY_ENTRIES(QUIB_ENTRY_POINTER)
};

// The entry names in resolving order.
inline constexpr std::array QuibLibEntryNames = {QUIB_LIB_ENTRIES(QUIB_ENTRY_NAME)};
inline constexpr std::array QuibAdvFeaturesEntryNames = {QUIB_ADV_FEATURES_ENTRIES(QUIB_ENTRY_NAME)};
inline constexpr std::array QuibAdvSecurityEntryNames = {QUIB_ADV_SECURITY_ENTRIES(QUIB_ENTRY_NAME)};

#undef QUIB_ENTRY_NAME
#undef QUIB_ENTRY_POINTER

}  // namespace quib
