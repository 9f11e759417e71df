// QuibLib: the imaging and codec companion library (TIFF pages, CCITT G4,
// JPEG 2000 and LZW compression, image loading, video frames).
//
// The entries whose engine features are not built yet answer with their
// failure result, which their callers report as an error; none of them
// pretends to succeed.

#include <cstdint>
#include <optional>
#include <vector>

#include "companions/CompanionSupport.h"
#include "companions/ImageFiles.h"
#include "companions/TiffPages.h"

namespace {

void ClearCount(int32_t* count) {
  if (count != nullptr) *count = 0;
}

}  // namespace

extern "C" {

QuibBool QuibLib_LibInit(const char* folder, char* version, size_t versionSize, char* information,
                         size_t informationSize, uint8_t* flags) {
  QUIB_ENTRY();
  return quib::companions::AnswerLibInit("QuibLib", {}, folder, version, versionSize, information, informationSize,
                                         flags)
             ? 1
             : 0;
}

// Nothing is held between LibInit and LibClose yet.
void QuibLib_LibClose(void) { QUIB_ENTRY(); }

QuibBool QuibLib_AddBitmapToTiff(QuibBytes bitmap, const char* fileName, int32_t compressionScheme, int32_t options) {
  QUIB_ENTRY();
  if (bitmap.Data == nullptr && bitmap.Size != 0) return 0;
  return quib::companions::AddBitmapToTiff({bitmap.Data, bitmap.Size}, fileName, compressionScheme, options) ? 1 : 0;
}

QuibBool QuibLib_Compress_CCITT_G4(QuibCompressContext*, QuibBytes, QuibOutBytes* compressed) {
  QUIB_ENTRY();
  quib::companions::HandOutNothing(compressed);
  return 0;
}

QuibBool QuibLib_Compress_Jpeg2000(QuibCompressContext*, QuibBytes, int32_t, QuibOutBytes* compressed) {
  QUIB_ENTRY();
  quib::companions::HandOutNothing(compressed);
  return 0;
}

QuibBool QuibLib_Compress_LZW(QuibCompressContext*, QuibBytes, QuibOutBytes* compressed) {
  QUIB_ENTRY();
  quib::companions::HandOutNothing(compressed);
  return 0;
}

QuibBool QuibLib_Compress_ZLib(QuibCompressContext*, QuibBytes, QuibOutBytes* compressed) {
  QUIB_ENTRY();
  quib::companions::HandOutNothing(compressed);
  return 0;
}

void QuibLib_CompressEnd(QuibCompressContext*) { QUIB_ENTRY(); }

QuibCompressContext* QuibLib_CompressInit(void) {
  QUIB_ENTRY();
  return nullptr;
}

QuibBool QuibLib_LoadImage(const char* fileName, int32_t pageIndex, QuibBool wantAlpha, int32_t* itemCount,
                           QuibOutBytes* bitmap) {
  QUIB_ENTRY();
  ClearCount(itemCount);
  quib::companions::HandOutNothing(bitmap);
  std::int32_t pages = 0;
  const std::optional<std::vector<std::uint8_t>> loaded =
      quib::companions::ReadImageFile(fileName, pageIndex, wantAlpha != 0, pages);
  if (itemCount != nullptr) *itemCount = pages;
  return loaded && quib::companions::HandOut(*loaded, bitmap) ? 1 : 0;
}

void QuibLib_VideoClose(QuibVideo*) { QUIB_ENTRY(); }

QuibBool QuibLib_VideoExtractFrame(QuibVideo*, int32_t, QuibBool, QuibOutBytes* bitmap) {
  QUIB_ENTRY();
  quib::companions::HandOutNothing(bitmap);
  return 0;
}

QuibVideo* QuibLib_VideoOpen(const char*, int32_t* itemCount) {
  QUIB_ENTRY();
  ClearCount(itemCount);
  return nullptr;
}

}  // extern "C"
