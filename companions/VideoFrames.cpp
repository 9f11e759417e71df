// Video frames through libavformat, libavcodec and libswscale. Only local
// files of the usual video containers are opened (no other protocol, no
// demuxer that reads further files or addresses); frames are counted by
// the container or, when it does not say, by reading the stream's packets
// once. A frame is reached by decoding from the start, or on from the last
// frame decoded when it lies ahead.

#include "companions/VideoFrames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/images/Bitmap.h"

namespace quib::companions {
namespace {

// The largest frame taken: 8192 by 8192 pixels, beyond any video format
// in use; and, as for JPEG files, no more pixels than a file's bytes could
// stand for with a wide margin, so that a made-up size in a small file is
// not given the memory it asks for.
constexpr std::int64_t MostFramePixels = std::int64_t{1} << 26;
constexpr std::int64_t MostPixelsPerByte = 1024;

// The demuxers of the video containers taken, by their short names.
constexpr const char* Containers = "avi,mov,mp4,m4a,3gp,3g2,mj2,mpeg,mpegts,mpegvideo,asf,matroska,webm,m4v,mjpeg";

struct TFormatCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct TCodecCloser {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct TFrameCloser {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct TPacketCloser {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct TScaleCloser {
  void operator()(SwsContext* context) const { sws_freeContext(context); }
};

// The streams' parameters, found by decoding their first packets with the
// same bound on a frame's pixels as the frames themselves, so that a size
// a damaged file declares is refused before its planes are allocated.
bool FindStreamInfo(AVFormatContext& format, std::int64_t mostPixels) {
  std::vector<AVDictionary*> options(format.nb_streams, nullptr);
  for (AVDictionary*& streamOptions : options) av_dict_set_int(&streamOptions, "max_pixels", mostPixels, 0);
  const bool found = avformat_find_stream_info(&format, options.empty() ? nullptr : options.data()) >= 0;
  for (AVDictionary*& streamOptions : options) av_dict_free(&streamOptions);
  return found;
}

void QuietLibraries() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace

bool FrameSizeAllowed(std::int64_t aWidth, std::int64_t aHeight, std::int64_t aMostPixels) {
  return platform::TBitmap::SizeAllowed(aWidth, aHeight) && aWidth * aHeight <= aMostPixels;
}

struct TVideoFrames::TState {
  std::unique_ptr<AVFormatContext, TFormatCloser> Format;
  std::unique_ptr<AVCodecContext, TCodecCloser> Codec;
  std::unique_ptr<AVFrame, TFrameCloser> Decoded{av_frame_alloc()};
  std::unique_ptr<AVPacket, TPacketCloser> Packet{av_packet_alloc()};
  int Stream = -1;
  bool Drained = false;
  std::int64_t MostPixels = 0;
};

TVideoFrames::TVideoFrames(std::unique_ptr<TState> aState) : FState(std::move(aState)) {}

TVideoFrames::~TVideoFrames() = default;

std::unique_ptr<TVideoFrames> TVideoFrames::Open(const char* fileName) {
  if (fileName == nullptr || *fileName == '\0') return nullptr;
  QuietLibraries();
  std::error_code sizeError;
  const std::uintmax_t fileSize = std::filesystem::file_size(fileName, sizeError);
  if (sizeError) return nullptr;
  auto state = std::make_unique<TState>();
  if (!state->Decoded || !state->Packet) return nullptr;
  state->MostPixels = std::min<std::int64_t>(
      MostFramePixels, static_cast<std::int64_t>(std::min<std::uintmax_t>(fileSize, MostFramePixels)) * MostPixelsPerByte);
  AVFormatContext* format = avformat_alloc_context();
  if (format == nullptr) return nullptr;
  format->format_whitelist = av_strdup(Containers);
  format->protocol_whitelist = av_strdup("file");
  // The "file:" protocol named: nothing in the name is taken as another.
  const std::string url = std::string("file:") + fileName;
  // On failure the context is freed by the library.
  if (avformat_open_input(&format, url.c_str(), nullptr, nullptr) < 0) return nullptr;
  state->Format.reset(format);
  if (!FindStreamInfo(*format, state->MostPixels)) return nullptr;
  const AVCodec* decoder = nullptr;
  state->Stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (state->Stream < 0 || decoder == nullptr) return nullptr;
  const AVStream* stream = format->streams[state->Stream];
  if (!FrameSizeAllowed(stream->codecpar->width, stream->codecpar->height, state->MostPixels)) return nullptr;
  state->Codec.reset(avcodec_alloc_context3(decoder));
  if (!state->Codec || avcodec_parameters_to_context(state->Codec.get(), stream->codecpar) < 0) return nullptr;
  state->Codec->thread_count = 1;
  // A frame that says another size than its stream is checked by the
  // decoder before it allocates the frame's planes.
  state->Codec->max_pixels = state->MostPixels;
  if (avcodec_open2(state->Codec.get(), decoder, nullptr) < 0) return nullptr;

  std::int64_t frames = stream->nb_frames;
  if (frames <= 0) {
    // The container does not say: the stream's packets, one frame each.
    frames = 0;
    while (av_read_frame(format, state->Packet.get()) >= 0) {
      if (state->Packet->stream_index == state->Stream) ++frames;
      av_packet_unref(state->Packet.get());
    }
  }
  if (frames <= 0 || frames > std::numeric_limits<std::int32_t>::max()) return nullptr;
  std::unique_ptr<TVideoFrames> video(new TVideoFrames(std::move(state)));
  video->FFrameCount = static_cast<std::int32_t>(frames);
  if (!video->Rewind()) return nullptr;
  return video;
}

bool TVideoFrames::Rewind() {
  TState& s = *FState;
  if (av_seek_frame(s.Format.get(), s.Stream, std::numeric_limits<std::int64_t>::min(), AVSEEK_FLAG_BACKWARD) < 0 &&
      avformat_seek_file(s.Format.get(), -1, std::numeric_limits<std::int64_t>::min(), 0, 0, 0) < 0) {
    return false;
  }
  avcodec_flush_buffers(s.Codec.get());
  s.Drained = false;
  FNextIndex = 0;
  return true;
}

bool TVideoFrames::DecodeNext() {
  TState& s = *FState;
  for (;;) {
    const int received = avcodec_receive_frame(s.Codec.get(), s.Decoded.get());
    if (received == 0) {
      ++FNextIndex;
      return true;
    }
    if (received != AVERROR(EAGAIN) || s.Drained) return false;
    // The decoder wants more: the next packet of the stream, or the end.
    bool sent = false;
    while (!sent) {
      const int read = av_read_frame(s.Format.get(), s.Packet.get());
      if (read < 0) {
        avcodec_send_packet(s.Codec.get(), nullptr);
        s.Drained = true;
        sent = true;
      } else {
        if (s.Packet->stream_index == s.Stream) {
          const int given = avcodec_send_packet(s.Codec.get(), s.Packet.get());
          sent = given == 0 || given == AVERROR(EAGAIN);
          if (given < 0 && given != AVERROR(EAGAIN) && given != AVERROR_INVALIDDATA) {
            av_packet_unref(s.Packet.get());
            return false;
          }
        }
        av_packet_unref(s.Packet.get());
      }
    }
  }
}

std::optional<std::vector<std::uint8_t>> TVideoFrames::Frame(std::int32_t frameIndex, bool wantAlpha) {
  if (frameIndex < 0 || frameIndex >= FFrameCount) return std::nullopt;
  if (frameIndex < FNextIndex && !Rewind()) return std::nullopt;
  while (FNextIndex <= frameIndex) {
    if (!DecodeNext()) return std::nullopt;
  }
  const AVFrame& frame = *FState->Decoded;
  // A frame may say another size than the stream did.
  if (!FrameSizeAllowed(frame.width, frame.height, FState->MostPixels)) return std::nullopt;
  const AVPixelFormat target = wantAlpha ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24;
  const std::unique_ptr<SwsContext, TScaleCloser> scale(sws_getContext(frame.width, frame.height,
                                                                       static_cast<AVPixelFormat>(frame.format),
                                                                       frame.width, frame.height, target, SWS_POINT,
                                                                       nullptr, nullptr, nullptr));
  if (!scale) return std::nullopt;
  // The scaler writes its rows in whole machine words and vectors, past
  // the last pixel of a row and of the last row: it gets a frame of the
  // library's own, whose rows are aligned and padded as it needs, and the
  // pixels are copied out of it.
  const std::unique_ptr<AVFrame, TFrameCloser> converted(av_frame_alloc());
  if (!converted) return std::nullopt;
  converted->format = target;
  converted->width = frame.width;
  converted->height = frame.height;
  if (av_frame_get_buffer(converted.get(), 0) < 0) return std::nullopt;
  if (sws_scale(scale.get(), frame.data, frame.linesize, 0, frame.height, converted->data, converted->linesize) !=
      frame.height) {
    return std::nullopt;
  }
  platform::TBitmap bitmap(frame.width, frame.height,
                           wantAlpha ? platform::TPixelFormat::pf32bit : platform::TPixelFormat::pf24bit);
  const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * (wantAlpha ? 4 : 3);
  for (int y = 0; y < frame.height; ++y) {
    const std::uint8_t* row = converted->data[0] + static_cast<std::ptrdiff_t>(y) * converted->linesize[0];
    std::copy_n(row, rowBytes, bitmap.ScanLine(y).data());
  }
  return bitmap.ToBmp();
}

}  // namespace quib::companions
