#pragma once
// How image data and embedded files are compressed, and how pages go into a
// TIFF file. Stored as one byte in recorded documents and resource records,
// and passed by ordinal to the imaging companion library, so values are only
// ever appended.

#include <cstdint>

namespace quib {

enum class TCompressionScheme : std::uint8_t { csAuto, csNone, csZlib, csLZW, csJpeg, csJpeg2000, csCCITT };

}  // namespace quib
