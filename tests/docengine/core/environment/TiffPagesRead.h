#pragma once
// The pages of a TIFF file as libtiff reads them, for tests: each page's
// compression, photometric interpretation, size, resolution and pixels
// (top row first).

#include <tiffio.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace quib::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One page of a TIFF file as libtiff reads it.
struct TiffPage {
  std::uint16_t compression = 0;
  std::uint16_t photometric = 0;
  int width = 0, height = 0;
  float xResolution = 0;
  std::vector<Rgb> pixels;
};

inline std::vector<TiffPage> ReadPages(const std::filesystem::path& file) {
  std::vector<TiffPage> pages;
  TIFF* tif = TIFFOpen(file.c_str(), "r");
  if (tif == nullptr) return pages;
  do {
    TiffPage page;
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &page.compression);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &page.photometric);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &page.xResolution);
    page.width = static_cast<int>(width);
    page.height = static_cast<int>(height);
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    if (TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0) == 1) {
      for (const std::uint32_t p : raster) {
        page.pixels.push_back({static_cast<int>(TIFFGetR(p)), static_cast<int>(TIFFGetG(p)),
                               static_cast<int>(TIFFGetB(p))});
      }
    }
    pages.push_back(std::move(page));
  } while (TIFFReadDirectory(tif) == 1);
  TIFFClose(tif);
  return pages;
}

}  // namespace quib::testing
