// The module's built-in bitmaps, decoded from their PNG bytes with cairo.
#include "docengine/devices/ModuleBitmaps.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/values/ColorEx.h"

namespace quib {

namespace {

// The read position in PNG bytes that belong to the caller; Offset never passes the end of Bytes.
struct TPngReader {
  std::span<const std::uint8_t> Bytes;
  std::size_t Offset = 0;
};

// Gives cairo exactly the bytes it asks for or an error, never a short read. With 10 bytes and
// Offset at 8, a request for 4 exceeds the 2 left and fails. Subtracting on the right keeps the
// test free of overflow.
cairo_status_t ReadPng(void* aClosure, unsigned char* aData, unsigned int aLength) {
  auto& reader = *static_cast<TPngReader*>(aClosure);
  if (aLength > reader.Bytes.size() - reader.Offset) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(aData, reader.Bytes.data() + reader.Offset, aLength);
  reader.Offset += aLength;
  return CAIRO_STATUS_SUCCESS;
}

struct TSurfaceRelease {
  void operator()(cairo_surface_t* aSurface) const { cairo_surface_destroy(aSurface); }
};

std::optional<platform::TBitmap> DecodePng(std::span<const std::uint8_t> aPng) {
  TPngReader reader{aPng};
  const std::unique_ptr<cairo_surface_t, TSurfaceRelease> surface(
      cairo_image_surface_create_from_png_stream(ReadPng, &reader));
  // Cairo reports a failed decode through the surface's status, not through a null pointer; the
  // error surface is released like any other.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  const cairo_format_t format = cairo_image_surface_get_format(surface.get());
  // The loop below takes each pixel as a 32-bit word with eight bits per channel, which these two
  // formats provide.
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return std::nullopt;
  const int width = cairo_image_surface_get_width(surface.get());
  const int height = cairo_image_surface_get_height(surface.get());
  if (!platform::TBitmap::SizeAllowed(width, height)) return std::nullopt;
  // Cairo requires a flush before its pixels are read directly.
  cairo_surface_flush(surface.get());
  const bool alpha = format == CAIRO_FORMAT_ARGB32;
  platform::TBitmap bitmap(width, height, alpha ? platform::TPixelFormat::pf32bit : platform::TPixelFormat::pf24bit);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    // Rows are found by the stride, as cairo may pad them beyond the picture's width.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = row[x];
      // The top byte of an RGB24 pixel is undefined, so it must not be taken for alpha.
      const unsigned a = alpha ? pixel >> 24 : 255;
      // Cairo keeps colours multiplied by alpha; the bitmap keeps them straight.
      const auto straight = [a](unsigned c) {
        // Divides the alpha out, rounding to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 =
        // 128. Zero alpha would divide by zero and becomes black.
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255U, (c * 255 + a / 2) / a));
      };
      bitmap.SetPixel(x, y,
                      RGBToColor(straight((pixel >> 16) & 0xFF), straight((pixel >> 8) & 0xFF), straight(pixel & 0xFF)),
                      static_cast<std::uint8_t>(a));
    }
  }
  return bitmap;
}

}  // namespace

std::optional<platform::TBitmap> FindModuleBitmap(std::string_view aName) {
  const std::span<const TEmbeddedBitmap> bitmaps = EmbeddedModuleBitmaps();
  // The binary search relies on the table being sorted by name. It stops at the first name not
  // less than the one sought, hence the equality test after it.
  const auto found = std::lower_bound(bitmaps.begin(), bitmaps.end(), aName,
                                      [](const TEmbeddedBitmap& entry, std::string_view name) { return entry.Name < name; });
  if (found == bitmaps.end() || found->Name != aName) return std::nullopt;
  // The bitmaps are fixed when the module is built, so each is decoded once
  // for the process: every component made decodes all of its tools'
  // pictures otherwise. Callers get copies of their own.
  static std::mutex mutex;
  // Keys view the table's names, not aName, whose text may be gone after the call. A failed decode
  // is stored as nullopt and is not tried again.
  static std::map<std::string_view, std::optional<platform::TBitmap>> decoded;
  // Held while decoding and while the result is copied out, so threads asking for one picture
  // decode it once.
  const std::lock_guard lock(mutex);
  auto it = decoded.find(found->Name);
  if (it == decoded.end()) it = decoded.emplace(found->Name, DecodePng(found->Png)).first;
  return it->second;
}

platform::TBitmap LoadModuleBitmap(std::string_view aName) {
  if (std::optional<platform::TBitmap> bitmap = FindModuleBitmap(aName)) return std::move(*bitmap);
  ShowWarning(TQuibMessage::FileNotFound, ModuleBitmapFile);
  return {};
}

}  // namespace quib
