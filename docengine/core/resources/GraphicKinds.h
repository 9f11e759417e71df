#pragma once
// The kinds of platform graphic the image code tells apart. Stored as one
// byte in recorded documents and resource records, so the numbers never change.

#include <cstdint>

namespace quib {

enum class TQuibGraphicType : std::uint8_t { grUnknown = 0, grBitmap = 1, grIcon = 2, grMetafile = 3, grJpeg = 4 };

}  // namespace quib
