// JPEG 2000 decoding through libopenjp2 from a file: the header is read
// and its size checked before any tile is decoded; the components are then
// scaled to 8 bits and turned into blue, green, red and alpha.

#include "companions/Jpeg2000Image.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "companions/OpenJpegHandles.h"
#include "platform/images/Bitmap.h"

namespace quib::companions {
namespace {

constexpr OPJ_UINT32 MostComponents = 4;

// A component's sample at a picture pixel, scaled to 0..255; a component
// of coarser grid (subsampled) gives each sample to dx by dy pixels.
class TSamples {
 public:
  explicit TSamples(const opj_image_comp_t& aComponent) : FComponent(aComponent) {
    const OPJ_UINT32 precision = std::clamp<OPJ_UINT32>(aComponent.prec, 1, 31);
    FMax = (std::int64_t{1} << precision) - 1;
    FOffset = aComponent.sgnd != 0 ? std::int64_t{1} << (precision - 1) : 0;
  }
  // Whether every pixel of the picture finds its sample: the component's
  // grid spans the picture, give or take a sample at the edges.
  bool Covers(OPJ_UINT32 aWidth, OPJ_UINT32 aHeight) const {
    const opj_image_comp_t& c = FComponent;
    if (c.data == nullptr || c.dx == 0 || c.dy == 0 || c.w == 0 || c.h == 0) return false;
    return std::uint64_t{c.w} + 1 >= aWidth / c.dx && std::uint64_t{c.h} + 1 >= aHeight / c.dy;
  }
  int At(OPJ_UINT32 aX, OPJ_UINT32 aY) const {
    const opj_image_comp_t& c = FComponent;
    const std::size_t x = std::min(aX / c.dx, c.w - 1);
    const std::size_t y = std::min(aY / c.dy, c.h - 1);
    const std::int64_t value = std::int64_t{c.data[y * c.w + x]} + FOffset;
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, FMax) * 255 / FMax);
  }

 private:
  const opj_image_comp_t& FComponent;
  std::int64_t FMax = 255;
  std::int64_t FOffset = 0;
};

std::uint8_t Byte(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

// The light of one pixel from its samples: grey, RGB, YCC or CMYK inks.
platform::TColor ColourOf(const std::vector<int>& s, OPJ_COLOR_SPACE space, std::size_t colourCount) {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  if (colourCount == 1) {
    r = g = b = static_cast<std::uint8_t>(s[0]);
  } else if (space == OPJ_CLRSPC_SYCC || space == OPJ_CLRSPC_EYCC) {
    const double y = s[0];
    const double cb = s[1] - 128.0;
    const double cr = s[2] - 128.0;
    r = Byte(y + 1.402 * cr);
    g = Byte(y - 0.344136 * cb - 0.714136 * cr);
    b = Byte(y + 1.772 * cb);
  } else if (colourCount == 4) {
    const int paper = 255 - s[3];
    r = static_cast<std::uint8_t>((255 - s[0]) * paper / 255);
    g = static_cast<std::uint8_t>((255 - s[1]) * paper / 255);
    b = static_cast<std::uint8_t>((255 - s[2]) * paper / 255);
  } else {
    r = static_cast<std::uint8_t>(s[0]);
    g = static_cast<std::uint8_t>(s[1]);
    b = static_cast<std::uint8_t>(s[2]);
  }
  return r | static_cast<platform::TColor>(g) << 8 | static_cast<platform::TColor>(b) << 16;
}

std::optional<platform::TBitmap> Decode(const char* fileName, TJpeg2000Kind kind) {
  const TOpenJpegStream stream(opj_stream_create_default_file_stream(fileName, OPJ_TRUE));
  if (!stream) return std::nullopt;
  const TOpenJpegCodec codec(
      opj_create_decompress(kind == TJpeg2000Kind::Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
  if (!codec) return std::nullopt;
  QuietOpenJpeg(codec.get());
  opj_dparameters_t parameters{};
  opj_set_default_decoder_parameters(&parameters);
  if (opj_setup_decoder(codec.get(), &parameters) == OPJ_FALSE) return std::nullopt;
  opj_image_t* header = nullptr;
  if (opj_read_header(stream.get(), codec.get(), &header) == OPJ_FALSE) {
    opj_image_destroy(header);
    return std::nullopt;
  }
  const TOpenJpegImage image(header);
  if (image->x1 <= image->x0 || image->y1 <= image->y0 || image->numcomps < 1 || image->numcomps > MostComponents ||
      !platform::TBitmap::SizeAllowed(std::int64_t{image->x1} - image->x0, std::int64_t{image->y1} - image->y0)) {
    return std::nullopt;
  }
  // The decoder holds a 32-bit sample of every component of every pixel:
  // no more samples than a bitmap has pixels.
  if (std::int64_t{image->numcomps} * (std::int64_t{image->x1} - image->x0) * (std::int64_t{image->y1} - image->y0) >
      platform::TBitmap::MaxPixels) {
    return std::nullopt;
  }
  if (opj_decode(codec.get(), stream.get(), image.get()) == OPJ_FALSE ||
      opj_end_decompress(codec.get(), stream.get()) == OPJ_FALSE) {
    return std::nullopt;
  }
  const OPJ_UINT32 width = image->x1 - image->x0;
  const OPJ_UINT32 height = image->y1 - image->y0;
  std::vector<TSamples> samples;
  for (OPJ_UINT32 i = 0; i < image->numcomps; ++i) {
    samples.emplace_back(image->comps[i]);
    if (!samples.back().Covers(width, height)) return std::nullopt;
  }
  // Grey, grey and alpha, colour, colour and alpha; four components of a
  // CMYK picture are all inks.
  const bool cmyk = image->color_space == OPJ_CLRSPC_CMYK && samples.size() == 4;
  const std::size_t colourCount = samples.size() >= 3 ? (cmyk ? 4 : 3) : 1;
  const bool alpha = samples.size() > colourCount;
  platform::TBitmap bitmap(static_cast<int>(width), static_cast<int>(height), platform::TPixelFormat::pf32bit);
  std::vector<int> s(samples.size());
  for (OPJ_UINT32 y = 0; y < height; ++y) {
    for (OPJ_UINT32 x = 0; x < width; ++x) {
      for (std::size_t i = 0; i < samples.size(); ++i) s[i] = samples[i].At(x, y);
      bitmap.SetPixel(static_cast<int>(x), static_cast<int>(y), ColourOf(s, image->color_space, colourCount),
                      alpha ? static_cast<std::uint8_t>(s.back()) : 255);
    }
  }
  return bitmap;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadJpeg2000Image(const char* fileName, TJpeg2000Kind kind, bool wantAlpha) {
  if (fileName == nullptr) return std::nullopt;
  std::optional<platform::TBitmap> bitmap = Decode(fileName, kind);
  if (!bitmap) return std::nullopt;
  if (!wantAlpha) return bitmap->Converted(platform::TPixelFormat::pf24bit).ToBmp();
  return bitmap->ToBmp();
}

}  // namespace quib::companions
