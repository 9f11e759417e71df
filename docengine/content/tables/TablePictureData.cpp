// Finding a JPEG or BMP file in a field's bytes; every signature is looked
// for only where all its bytes are there.

#include "docengine/content/tables/TablePictureData.h"

#include <algorithm>
#include <array>

namespace quib {
namespace {

constexpr std::array<std::uint8_t, 4> JfifSignature{0xFF, 0xD8, 0xFF, 0xE0};
constexpr std::array<std::uint8_t, 4> ExifSignature{0xFF, 0xD8, 0xFF, 0xE1};
constexpr std::array<std::uint8_t, 2> BitmapSignature{'B', 'M'};

// The bytes from the first whole occurrence of aSignature on; empty when
// there is none.
std::span<const std::uint8_t> FromSignature(std::span<const std::uint8_t> aData,
                                            std::span<const std::uint8_t> aSignature) {
  const auto found = std::search(aData.begin(), aData.end(), aSignature.begin(), aSignature.end());
  if (found == aData.end()) return {};
  return aData.subspan(static_cast<std::size_t>(found - aData.begin()));
}

// The earlier of the JFIF and EXIF signatures.
std::span<const std::uint8_t> FromJpegSignature(std::span<const std::uint8_t> aData) {
  const std::span<const std::uint8_t> jfif = FromSignature(aData, JfifSignature);
  const std::span<const std::uint8_t> exif = FromSignature(aData, ExifSignature);
  return jfif.size() >= exif.size() ? jfif : exif;
}

template <class T>
std::unique_ptr<TGraphic> Loaded(std::span<const std::uint8_t> aBytes) {
  if (aBytes.empty()) return nullptr;
  auto graphic = std::make_unique<T>();
  if (!graphic->LoadFromBytes(aBytes) || graphic->Empty()) return nullptr;
  return graphic;
}

}  // namespace

std::unique_ptr<TGraphic> LoadGraphicFromData(std::span<const std::uint8_t> aData) {
  if (std::unique_ptr<TGraphic> jpeg = Loaded<TJPEGImage>(FromJpegSignature(aData))) return jpeg;
  return Loaded<TBitmap>(FromSignature(aData, BitmapSignature));
}

}  // namespace quib
