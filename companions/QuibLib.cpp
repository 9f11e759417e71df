// QuibLib: the imaging and codec companion library (TIFF pages, CCITT G4,
// JPEG 2000 and LZW compression, image loading, video frames).

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "companions/CompanionSupport.h"
#include "companions/ImageEncoders.h"
#include "companions/ImageFiles.h"
#include "companions/MagickImage.h"
#include "companions/TiffPages.h"
#include "companions/VideoFrames.h"

namespace {

// Called before a file is opened, so that a failed open still leaves the caller a count of 0. A
// caller that does not want the count may pass NULL.
void ClearCount(int32_t* count) {
  if (count != nullptr) *count = 0;
}

}  // namespace

// The encoders keep nothing between calls: a context only marks a
// compression that was begun and must be ended.
struct QuibCompressContext {};

// An open video and the decoder's place in it.
struct QuibVideo {
  // Never null in a handle made by QuibLib_VideoOpen, which builds one only around a reader that
  // did open; QuibLib_VideoExtractFrame relies on this and dereferences it untested.
  std::unique_ptr<quib::companions::TVideoFrames> Frames;
};

extern "C" {

QuibBool QuibLib_LibInit(const char* folder, char* version, size_t versionSize, char* information,
                         size_t informationSize, uint8_t* flags) {
  QUIB_ENTRY();
  return quib::companions::AnswerLibInit("QuibLib", {}, folder, version, versionSize, information, informationSize,
                                         flags)
             ? 1
             : 0;
}

// What the raster readers hold is let go.
void QuibLib_LibClose(void) {
  QUIB_ENTRY();
  quib::companions::CloseMagick();
}

QuibBool QuibLib_AddBitmapToTiff(QuibBytes bitmap, const char* fileName, int32_t compressionScheme, int32_t options) {
  QUIB_ENTRY();
  if (bitmap.Data == nullptr && bitmap.Size != 0) return 0;
  // AddBitmapToTiff sets errno as its last act and the interface promises that value to the
  // caller, so nothing that may change errno belongs after this call.
  return quib::companions::AddBitmapToTiff({bitmap.Data, bitmap.Size}, fileName, compressionScheme, options) ? 1 : 0;
}

QuibBool QuibLib_Compress_CCITT_G4(QuibCompressContext* context, QuibBytes bitmap, QuibOutBytes* compressed) {
  QUIB_ENTRY();
  // Comes before the checks, so that the refusals below have been through it too.
  quib::companions::HandOutNothing(compressed);
  // The context is only tested for presence; the encoder gets nothing from it. A NULL bitmap is
  // refused even with size 0, unlike the plain data of the LZW and ZLib entries.
  if (context == nullptr || bitmap.Data == nullptr) return 0;
  const std::optional<std::vector<std::uint8_t>> encoded = quib::companions::EncodeCcittG4({bitmap.Data, bitmap.Size});
  // The order matters: an empty result must not be dereferenced. 1 needs both the encoding and the
  // handing out to succeed.
  return encoded && quib::companions::HandOut(*encoded, compressed) ? 1 : 0;
}

QuibBool QuibLib_Compress_Jpeg2000(QuibCompressContext* context, QuibBytes bitmap, int32_t parameter,
                                   QuibOutBytes* compressed) {
  QUIB_ENTRY();
  quib::companions::HandOutNothing(compressed);
  if (context == nullptr || bitmap.Data == nullptr) return 0;
  const std::optional<std::vector<std::uint8_t>> encoded =
      quib::companions::EncodeJpeg2000({bitmap.Data, bitmap.Size}, parameter);
  return encoded && quib::companions::HandOut(*encoded, compressed) ? 1 : 0;
}

QuibBool QuibLib_Compress_LZW(QuibCompressContext* context, QuibBytes data, QuibOutBytes* compressed) {
  QUIB_ENTRY();
  quib::companions::HandOutNothing(compressed);
  // Empty input is allowed here: NULL with size 0 goes on to the encoder, while NULL with size 5
  // is refused.
  if (context == nullptr || (data.Data == nullptr && data.Size != 0)) return 0;
  return quib::companions::HandOut(quib::companions::EncodeLzw({data.Data, data.Size}), compressed) ? 1 : 0;
}

QuibBool QuibLib_Compress_ZLib(QuibCompressContext* context, QuibBytes data, QuibOutBytes* compressed) {
  QUIB_ENTRY();
  quib::companions::HandOutNothing(compressed);
  if (context == nullptr || (data.Data == nullptr && data.Size != 0)) return 0;
  const std::optional<std::vector<std::uint8_t>> encoded = quib::companions::EncodeZlib({data.Data, data.Size});
  return encoded && quib::companions::HandOut(*encoded, compressed) ? 1 : 0;
}

void QuibLib_CompressEnd(QuibCompressContext* context) {
  QUIB_ENTRY();
  delete context;
}

QuibCompressContext* QuibLib_CompressInit(void) {
  QUIB_ENTRY();
  // Running out of memory gives NULL, not an exception, which may not cross the C interface. The
  // struct has no members, but its address is what the compress entries test for.
  return new (std::nothrow) QuibCompressContext{};
}

QuibBool QuibLib_LoadImage(const char* fileName, int32_t pageIndex, QuibBool wantAlpha, int32_t* itemCount,
                           QuibOutBytes* bitmap) {
  QUIB_ENTRY();
  ClearCount(itemCount);
  quib::companions::HandOutNothing(bitmap);
  // A local, because the reader needs a variable to write to even when the caller passed no
  // itemCount.
  std::int32_t pages = 0;
  const std::optional<std::vector<std::uint8_t>> loaded =
      quib::companions::ReadImageFile(fileName, pageIndex, wantAlpha != 0, pages);
  // Stored before the result is looked at, so a page that could not be loaded still reports
  // whatever count the reader reached.
  if (itemCount != nullptr) *itemCount = pages;
  return loaded && quib::companions::HandOut(*loaded, bitmap) ? 1 : 0;
}

void QuibLib_VideoClose(QuibVideo* video) {
  QUIB_ENTRY();
  delete video;
}

QuibBool QuibLib_VideoExtractFrame(QuibVideo* video, int32_t frameIndex, QuibBool wantAlpha, QuibOutBytes* bitmap) {
  QUIB_ENTRY();
  quib::companions::HandOutNothing(bitmap);
  if (video == nullptr) return 0;
  // The index is passed on unchecked; a frame that cannot be had comes back as an empty optional
  // and is answered with 0.
  const std::optional<std::vector<std::uint8_t>> frame = video->Frames->Frame(frameIndex, wantAlpha != 0);
  return frame && quib::companions::HandOut(*frame, bitmap) ? 1 : 0;
}

QuibVideo* QuibLib_VideoOpen(const char* fileName, int32_t* itemCount) {
  QUIB_ENTRY();
  ClearCount(itemCount);
  std::unique_ptr<quib::companions::TVideoFrames> frames = quib::companions::TVideoFrames::Open(fileName);
  if (!frames) return nullptr;
  if (itemCount != nullptr) *itemCount = frames->FrameCount();
  // When the allocation fails nothing is moved, so `frames` still owns the reader and destroys it
  // on return.
  return new (std::nothrow) QuibVideo{std::move(frames)};
}

}  // extern "C"
