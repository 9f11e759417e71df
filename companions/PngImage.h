#pragma once
// PNG files read through libpng as the bitmaps the engine takes.

#include <cstdint>
#include <optional>
#include <vector>

namespace quib::companions {

// The picture of a PNG file as the bytes of a BMP file: 32-bit with its
// alpha when wantAlpha, else 24-bit on its own colours. nullopt for a file
// that is no PNG file, cannot be read whole, or has more pixels than a
// bitmap takes.
std::optional<std::vector<std::uint8_t>> ReadPngImage(const char* fileName, bool wantAlpha);

}  // namespace quib::companions
