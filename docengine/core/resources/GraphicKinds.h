#pragma once
// The kinds of platform graphic the image code tells apart. Stored as one
// byte in recorded documents and resource records, so the numbers never change.

#include <cstdint>
#include <string>

namespace quib {

enum class TQuibGraphicType : std::uint8_t { grUnknown = 0, grBitmap = 1, grIcon = 2, grMetafile = 3, grJpeg = 4 };

// Older recorded documents keep only pictures, named "Pic" and their number
// in file order counted from 1 ("Pic1"); their picture records refer to them
// by that number less one.
inline std::u16string OlderPictureResID(std::int64_t aNumber) {
  std::u16string id = u"Pic";
  for (const char digit : std::to_string(aNumber)) id.push_back(static_cast<char16_t>(digit));
  return id;
}

}  // namespace quib
