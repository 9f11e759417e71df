#pragma once
// libopenjp2 objects the imaging library holds while it encodes or decodes
// JPEG 2000, each destroyed by its own function when the holder goes, and
// the handler that keeps the library's messages out of the process's
// error output.

#include <openjpeg.h>

#include <memory>

namespace quib::companions {

struct TOpenJpegImageDeleter {
  void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
struct TOpenJpegCodecDeleter {
  void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct TOpenJpegStreamDeleter {
  void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
using TOpenJpegImage = std::unique_ptr<opj_image_t, TOpenJpegImageDeleter>;
using TOpenJpegCodec = std::unique_ptr<opj_codec_t, TOpenJpegCodecDeleter>;
using TOpenJpegStream = std::unique_ptr<opj_stream_t, TOpenJpegStreamDeleter>;

inline void IgnoreOpenJpegMessage(const char* /*message*/, void* /*data*/) {}

// Sends the codec's information, warnings and errors nowhere.
inline void QuietOpenJpeg(opj_codec_t* codec) {
  opj_set_info_handler(codec, IgnoreOpenJpegMessage, nullptr);
  opj_set_warning_handler(codec, IgnoreOpenJpegMessage, nullptr);
  opj_set_error_handler(codec, IgnoreOpenJpegMessage, nullptr);
}

}  // namespace quib::companions
