#pragma once
// Frames of a video file, decoded through ffmpeg's libavformat, libavcodec
// and libswscale, as the bitmaps the engine takes.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quib::companions {

class TVideoFrames {
 public:
  // The video stream of the file, opened; nullptr for a file that is no
  // video of a container and codec read here, or whose frames have more
  // pixels than a frame may have (8192 by 8192, and no more than the
  // file's size could stand for). The name is UTF-8 and is only ever a
  // local file's name.
  static std::unique_ptr<TVideoFrames> Open(const char* fileName);
  ~TVideoFrames();
  TVideoFrames(const TVideoFrames&) = delete;
  TVideoFrames& operator=(const TVideoFrames&) = delete;

  // The number of frames of the video stream.
  std::int32_t FrameCount() const { return FFrameCount; }
  // Frame frameIndex (from 0) as the bytes of a BMP file: 32-bit with its
  // alpha when wantAlpha, else 24-bit. nullopt for an index outside the
  // video, a frame that cannot be decoded, or one of a size not taken.
  std::optional<std::vector<std::uint8_t>> Frame(std::int32_t frameIndex, bool wantAlpha);

 private:
  struct TState;
  explicit TVideoFrames(std::unique_ptr<TState> aState);
  // Decodes the next frame of the stream into the state's frame.
  bool DecodeNext();
  bool Rewind();

  std::unique_ptr<TState> FState;
  std::int32_t FFrameCount = 0;
  // The index the next decoded frame has.
  std::int32_t FNextIndex = 0;
};

}  // namespace quib::companions
