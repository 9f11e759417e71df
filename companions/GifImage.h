#pragma once
// GIF files read through giflib as the bitmaps the engine takes.

#include <cstdint>
#include <optional>
#include <vector>

namespace quib::companions {

// Frame frameIndex of a GIF file as the bytes of a BMP file, as an
// animation shows it: the frame put at its place on the file's screen over
// the frames before it, each of which left the screen as its disposal
// method says (kept, cleared, or restored to what it was before the
// frame); the frame alone when the screen is far larger than the file's
// data could fill. 32-bit with the transparent
// colour as alpha 0 when wantAlpha, else 24-bit with transparent pixels
// white. frameCount gets the number of frames of a file giflib can open,
// else 0. nullopt for a frame that is not there, a file cut short or
// damaged, or a frame with more pixels than the file's data or a bitmap
// can hold.
std::optional<std::vector<std::uint8_t>> ReadGifFrame(const char* fileName, std::int32_t frameIndex, bool wantAlpha,
                                                      std::int32_t& frameCount);

}  // namespace quib::companions
