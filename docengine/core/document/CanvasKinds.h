#pragma once
// The page canvas's own enumerations. Their ordinals are stored as one byte
// in recorded documents, so values are only ever appended.

#include <cstdint>

namespace quib {

// The direction in which arcs, chords and pies are drawn.
enum class TArcDirection : std::uint8_t { diCounterClockWise, diClockWise };

// How a path that crosses itself is filled.
enum class TPathFillMode : std::uint8_t { pfWinding, pfAlternate };

// What EndPath does with the path it closes: paint it, make it the clipping
// path (dropping the previous one, or intersecting with it), or nothing.
enum class TPathEndMode : std::uint8_t { pePaint, peClip, peClipIntersect, peNone };

// How SetColorEx reads its components: a platform colour, or the
// components of an extended colour in that colour space.
enum class TColorSystem : std::uint8_t { coColor, coRGB, coHSL, coCMYK, coGrayScale };

}  // namespace quib
