#pragma once
// Small video files the image tests encode themselves: frames given pixel
// by pixel, in a container, codec and pixel format of the test's choice,
// through libavformat, libavcodec and libswscale. The pictures handed to
// the scaler are the library's own frames, aligned and padded as it needs.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

#include "platform/graphics/GraphicObjects.h"

namespace quib::testing {

struct TVideoFormat {
  const char* Container;  // the muxer's short name: "avi", "mov", "matroska"
  AVCodecID Codec;
  AVPixelFormat Pixels;
};

// The colour (0xBBGGRR) of each pixel of one frame.
using TFramePixels = std::function<platform::TColor(int x, int y)>;

namespace video_writing {

struct TCodecFree {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct TFrameFree {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct TPacketFree {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct TScaleFree {
  void operator()(SwsContext* scale) const { sws_freeContext(scale); }
};
struct TOutputFree {
  void operator()(AVFormatContext* format) const {
    if (format->pb != nullptr) avio_closep(&format->pb);
    avformat_free_context(format);
  }
};

inline std::unique_ptr<AVFrame, TFrameFree> Picture(AVPixelFormat aPixels, int aWidth, int aHeight) {
  std::unique_ptr<AVFrame, TFrameFree> frame(av_frame_alloc());
  if (!frame) return frame;
  frame->format = aPixels;
  frame->width = aWidth;
  frame->height = aHeight;
  if (av_frame_get_buffer(frame.get(), 0) < 0) frame.reset();
  return frame;
}

}  // namespace video_writing

// False when anything fails; a frame rate of 5 a second, every other frame
// a key frame.
inline bool WriteVideo(const std::filesystem::path& aPath, const TVideoFormat& aFormat, int aWidth, int aHeight,
                       std::span<const TFramePixels> aFrames) {
  using namespace video_writing;
  AVFormatContext* made = nullptr;
  if (avformat_alloc_output_context2(&made, nullptr, aFormat.Container, aPath.c_str()) < 0) return false;
  const std::unique_ptr<AVFormatContext, TOutputFree> format(made);
  const AVCodec* encoder = avcodec_find_encoder(aFormat.Codec);
  if (encoder == nullptr) return false;
  const std::unique_ptr<AVCodecContext, TCodecFree> codec(avcodec_alloc_context3(encoder));
  AVStream* stream = avformat_new_stream(format.get(), nullptr);
  const std::unique_ptr<AVPacket, TPacketFree> packet(av_packet_alloc());
  const auto source = Picture(AV_PIX_FMT_BGRA, aWidth, aHeight);
  const auto picture = Picture(aFormat.Pixels, aWidth, aHeight);
  const std::unique_ptr<SwsContext, TScaleFree> scale(sws_getContext(aWidth, aHeight, AV_PIX_FMT_BGRA, aWidth, aHeight,
                                                                     aFormat.Pixels, SWS_POINT, nullptr, nullptr,
                                                                     nullptr));
  if (!codec || stream == nullptr || !packet || !source || !picture || !scale) return false;
  codec->width = aWidth;
  codec->height = aHeight;
  codec->time_base = AVRational{1, 5};
  codec->framerate = AVRational{5, 1};
  codec->pix_fmt = aFormat.Pixels;
  codec->gop_size = 2;
  codec->max_b_frames = 0;
  codec->qmin = codec->qmax = 2;
  // Full-range JPEG pixels are what the JPEG codec takes without a word.
  codec->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
  if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(codec.get(), encoder, nullptr) < 0 ||
      avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0) {
    return false;
  }
  stream->time_base = codec->time_base;
  if (avio_open(&format->pb, aPath.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(format.get(), nullptr) < 0) {
    return false;
  }
  bool written = true;
  const auto drain = [&] {
    while (avcodec_receive_packet(codec.get(), packet.get()) == 0) {
      // Each frame lasts one tick, so that a container's edit list keeps the last.
      if (packet->duration == 0) packet->duration = 1;
      av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(format.get(), packet.get()) < 0) written = false;
    }
  };
  for (std::size_t i = 0; written && i < aFrames.size(); ++i) {
    if (av_frame_make_writable(source.get()) < 0 || av_frame_make_writable(picture.get()) < 0) return false;
    // The padding of each row repeats its last pixel: the scaler samples
    // past an odd width for the colour it shares between two pixels.
    const int rowPixels = source->linesize[0] / 4;
    for (int y = 0; y < aHeight; ++y) {
      std::uint8_t* row = source->data[0] + static_cast<std::ptrdiff_t>(y) * source->linesize[0];
      for (int x = 0; x < rowPixels; ++x) {
        const platform::TColor colour = aFrames[i](std::min(x, aWidth - 1), y);
        row[4 * x] = static_cast<std::uint8_t>(colour >> 16);
        row[4 * x + 1] = static_cast<std::uint8_t>(colour >> 8);
        row[4 * x + 2] = static_cast<std::uint8_t>(colour);
        row[4 * x + 3] = 255;
      }
    }
    if (sws_scale(scale.get(), source->data, source->linesize, 0, aHeight, picture->data, picture->linesize) !=
        aHeight) {
      return false;
    }
    picture->pts = static_cast<std::int64_t>(i);
    if (avcodec_send_frame(codec.get(), picture.get()) < 0) return false;
    drain();
  }
  if (!written) return false;
  avcodec_send_frame(codec.get(), nullptr);
  drain();
  return written && av_write_trailer(format.get()) >= 0;
}

}  // namespace quib::testing
