// JPEG 2000 encoding of a bitmap's colours as a JP2 file, through
// libopenjp2 writing into memory.

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "companions/ImageEncoders.h"
#include "companions/OpenJpegHandles.h"
#include "platform/images/BmpImage.h"

namespace quib::companions {
namespace {

using platform::TBmpImage;
using platform::TRgb;

constexpr std::int32_t MaxParameter = 1000;
constexpr int Components = 3;
// The most wavelet levels a side can have is one less than its bit count.
constexpr int DefaultResolutions = 6;

// A file in memory: Bytes holds everything written so far and Position is where the next write
// lands. Position can move back into written bytes, so the size of Bytes is the furthest point
// reached, not the current place.
struct TOutput {
  std::vector<std::uint8_t> Bytes;
  std::size_t Position = 0;
};

TOutput& OutputOf(void* data) { return *static_cast<TOutput*>(data); }

// Overwrites what lies at Position and grows Bytes only past its end, since the JP2 writer goes
// back to fill in box lengths it learns later. With 12 bytes held and Position 10, a write of 8
// makes it 18 bytes.
OPJ_SIZE_T WriteProc(void* buffer, OPJ_SIZE_T size, void* data) {
  TOutput& out = OutputOf(data);
  if (out.Position + size > out.Bytes.size()) out.Bytes.resize(out.Position + size);
  std::memcpy(out.Bytes.data() + out.Position, buffer, size);
  out.Position += size;
  return size;
}

// From Position 10 a count of -4 leads to 6, while -11 is refused with -1 and moves nothing. Going
// past the end fills the gap with zeros, so Position stays within Bytes.
OPJ_OFF_T SkipProc(OPJ_OFF_T count, void* data) {
  TOutput& out = OutputOf(data);
  if (count < 0 && static_cast<std::size_t>(-count) > out.Position) return -1;
  out.Position = static_cast<std::size_t>(static_cast<OPJ_OFF_T>(out.Position) + count);
  if (out.Position > out.Bytes.size()) out.Bytes.resize(out.Position);
  return count;
}

OPJ_BOOL SeekProc(OPJ_OFF_T position, void* data) {
  TOutput& out = OutputOf(data);
  if (position < 0) return OPJ_FALSE;
  out.Position = static_cast<std::size_t>(position);
  if (out.Position > out.Bytes.size()) out.Bytes.resize(out.Position);
  return OPJ_TRUE;
}

TOpenJpegImage ColourImage(const TBmpImage& bitmap) {
  std::array<opj_image_cmptparm_t, Components> parts{};
  for (opj_image_cmptparm_t& part : parts) {
    part.dx = 1;
    part.dy = 1;
    part.w = static_cast<OPJ_UINT32>(bitmap.Width());
    part.h = static_cast<OPJ_UINT32>(bitmap.Height());
    part.prec = 8;
    part.sgnd = 0;
  }
  TOpenJpegImage image(opj_image_create(Components, parts.data(), OPJ_CLRSPC_UNSPECIFIED));
  if (!image) return image;
  // The encoder takes the picture's extent from these corners, not from the component sizes, so
  // both must agree.
  image->x0 = 0;
  image->y0 = 0;
  image->x1 = parts[0].w;
  image->y1 = parts[0].h;
  std::vector<TRgb> colours(static_cast<std::size_t>(bitmap.Width()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    bitmap.RowColors(y, colours);
    // Each component is a plane of its own, row after row without padding: at width 100, pixel 5
    // of row 2 is sample 205 in all three.
    const std::size_t row = static_cast<std::size_t>(y) * colours.size();
    for (std::size_t x = 0; x < colours.size(); ++x) {
      image->comps[0].data[row + x] = colours[x].Red;
      image->comps[1].data[row + x] = colours[x].Green;
      image->comps[2].data[row + x] = colours[x].Blue;
    }
  }
  return image;
}

opj_cparameters_t Parameters(const TBmpImage& bitmap, std::int32_t parameter) {
  opj_cparameters_t parameters{};
  opj_set_default_encoder_parameters(&parameters);
  parameters.tcp_numlayers = 1;
  // Makes the encoder share out the data by tcp_rates, of which the single layer uses entry 0.
  parameters.cp_disto_alloc = 1;
  parameters.tcp_mct = 0;
  // A ratio of 1 or less keeps every pixel: the reversible wavelet, no rate.
  parameters.irreversible = parameter > 1 ? 1 : 0;
  parameters.tcp_rates[0] = parameter > 1 ? static_cast<float>(parameter) : 0.0F;
  // Each further resolution halves the shorter side, which must keep at least one pixel: a side of
  // 5 gives 3 resolutions, a side of 1 gives 1, and 32 or more reaches the limit of 6.
  int resolutions = 1;
  const int shortest = std::min(bitmap.Width(), bitmap.Height());
  while (resolutions < DefaultResolutions && (shortest >> resolutions) > 0) ++resolutions;
  parameters.numresolution = resolutions;
  return parameters;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodeJpeg2000(std::span<const std::uint8_t> bmpFile,
                                                        std::int32_t parameter) {
  if (parameter < 0 || parameter > MaxParameter) return std::nullopt;
  const std::optional<TBmpImage> bitmap = TBmpImage::Read(bmpFile);
  if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0) return std::nullopt;
  const TOpenJpegImage image = ColourImage(*bitmap);
  if (!image) return std::nullopt;
  opj_cparameters_t parameters = Parameters(*bitmap, parameter);
  const TOpenJpegCodec codec(opj_create_compress(OPJ_CODEC_JP2));
  if (!codec) return std::nullopt;
  QuietOpenJpeg(codec.get());
  if (opj_setup_encoder(codec.get(), &parameters, image.get()) == OPJ_FALSE) return std::nullopt;
  // Declared before the stream, which keeps its address, so that it is destroyed after it.
  TOutput output;
  const TOpenJpegStream stream(opj_stream_default_create(OPJ_FALSE));
  if (!stream) return std::nullopt;
  // No free function is given, because the output belongs to this function.
  opj_stream_set_user_data(stream.get(), &output, nullptr);
  opj_stream_set_write_function(stream.get(), WriteProc);
  opj_stream_set_skip_function(stream.get(), SkipProc);
  opj_stream_set_seek_function(stream.get(), SeekProc);
  // The three steps must run in this order, and the first failure stops the rest; bytes already
  // written are then dropped.
  const bool encoded = opj_start_compress(codec.get(), image.get(), stream.get()) == OPJ_TRUE &&
                       opj_encode(codec.get(), stream.get()) == OPJ_TRUE &&
                       opj_end_compress(codec.get(), stream.get()) == OPJ_TRUE;
  if (!encoded) return std::nullopt;
  // A member is not moved on return by itself; without the move the whole file would be copied.
  return std::move(output.Bytes);
}

}  // namespace quib::companions
