// Fuzz target over video files as the imaging library opens them for
// video frames: the first byte picks the file's extension (the containers
// are told apart by content, the name only hints) and whether the frames
// are asked with alpha; the rest is the file. An opened video has frames;
// its first and last frames, then the first again (back from the end),
// are decoded, and every frame given is a bitmap of the engine.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "companions/VideoFrames.h"
#include "fuzz/FuzzRequire.h"
#include "fuzz/ScratchFile.h"
#include "platform/images/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const std::array<fuzz::TScratchFile, 3> files{fuzz::TScratchFile("clip.avi"), fuzz::TScratchFile("clip.mov"),
                                                       fuzz::TScratchFile("clip.mpg")};
  const fuzz::TScratchFile& file = files[data[0] % files.size()];
  const bool alpha = (data[0] & 0x80) != 0;
  file.Write(std::span(data + 1, size - 1));
  const std::unique_ptr<quib::companions::TVideoFrames> video =
      quib::companions::TVideoFrames::Open(file.Path().c_str());
  if (!video) return 0;
  fuzz::Require(video->FrameCount() >= 1, "an opened video has frames");
  for (const std::int32_t index : {0, video->FrameCount() - 1, 0}) {
    const std::optional<std::vector<std::uint8_t>> frame = video->Frame(index, alpha);
    if (frame) {
      const std::optional<platform::TBitmap> bitmap = platform::TBitmap::FromBmp(*frame);
      fuzz::Require(bitmap.has_value() && !bitmap->Empty(), "a frame given is a bitmap");
    }
  }
  fuzz::Require(!video->Frame(video->FrameCount(), alpha).has_value(), "no frame past the last");
  return 0;
}
