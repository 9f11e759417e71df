// The graphics an image shows, read from and saved as the bytes of their
// files.

#include "docengine/core/objects/QuibGraphics.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/images/IconImage.h"

namespace quib {

// Loads, copies and creates the graphics, with the bytes of a file as the common form: Assign and
// LoadFromFile both end in the kind's own LoadFromBytes, and AssignBitmap encodes first and then
// takes the same path. Each LoadFromBytes parses into a local and changes the members only on
// success, so a refused source leaves the old picture in place. Icons and JPEG pictures keep the
// file's bytes beside what was parsed from them, and the two must be replaced together.
bool TGraphic::Assign(const TGraphic& aSource) {
  if (aSource.GraphicType() != GraphicType()) return false;
  if (&aSource == this) return true;
  if (aSource.Empty()) return false;
  return LoadFromBytes(aSource.SaveToBytes());
}

bool TGraphic::LoadFromFile(const std::filesystem::path& aFileName) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(aFileName, error);
  // A file of exactly MaxFileSize still passes. The check comes before the buffer is allocated, so
  // the limit also bounds the memory taken.
  if (error || size > MaxFileSize) return false;
  std::ifstream in(aFileName, std::ios::binary);
  if (!in) return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Catches a file that became shorter after its size was taken.
  if (static_cast<std::size_t>(in.gcount()) != bytes.size()) return false;
  return LoadFromBytes(bytes);
}

bool TBitmap::LoadFromBytes(std::span<const std::uint8_t> aBytes) {
  std::optional<platform::TBitmap> bitmap = platform::TBitmap::FromBmp(aBytes);
  if (!bitmap) return false;
  FBitmap = std::move(*bitmap);
  return true;
}

bool TIcon::LoadFromBytes(std::span<const std::uint8_t> aBytes) {
  std::optional<platform::TBitmap> image = platform::ReadIconImage(aBytes);
  if (!image) return false;
  FImage = std::move(*image);
  FFile.assign(aBytes.begin(), aBytes.end());
  return true;
}

std::unique_ptr<TGraphic> TIcon::Clone() const {
  auto copy = std::make_unique<TIcon>();
  copy->FFile = FFile;
  copy->FImage = FImage;
  return copy;
}

bool TJPEGImage::LoadFromBytes(std::span<const std::uint8_t> aBytes) {
  const std::optional<platform::TJpegInfo> info = platform::ReadJpegInfo(aBytes);
  // Only the picture's information is read here, so a file accepted now can still fail to decode
  // in Pixels, which then gives an empty bitmap.
  if (!info || info->Width <= 0 || info->Height <= 0) return false;
  FInfo = *info;
  FFile.assign(aBytes.begin(), aBytes.end());
  return true;
}

platform::TBitmap TJPEGImage::Pixels() const {
  std::optional<platform::TBitmap> bitmap = platform::DecodeJpeg(FFile);
  return bitmap ? std::move(*bitmap) : platform::TBitmap();
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
  auto copy = std::make_unique<TJPEGImage>();
  copy->FFile = FFile;
  copy->FInfo = FInfo;
  // Copied separately because the quality is not derived from the file's bytes; LoadFromBytes
  // leaves it alone.
  copy->FCompressionQuality = FCompressionQuality;
  return copy;
}

bool TJPEGImage::AssignBitmap(const platform::TBitmap& aBitmap, int aQuality, bool Grey) {
  std::vector<std::uint8_t> file = platform::EncodeJpeg(aBitmap, aQuality, Grey);
  if (file.empty() || !LoadFromBytes(file)) return false;
  // Set last, so a failed encoding or load keeps the old quality along with the old picture.
  FCompressionQuality = aQuality;
  return true;
}

std::unique_ptr<TGraphic> NewGraphic(TQuibGraphicType aType) {
  switch (aType) {
    case TQuibGraphicType::grBitmap:
      return std::make_unique<TBitmap>();
    case TQuibGraphicType::grIcon:
      return std::make_unique<TIcon>();
    case TQuibGraphicType::grJpeg:
      return std::make_unique<TJPEGImage>();
    default:
      return nullptr;
  }
}

}  // namespace quib
