#pragma once
// The page canvas's own enumerations. Their ordinals are stored as one byte
// in recorded documents, so values are only ever appended.

#include <cstdint>

namespace quib {

// The direction in which arcs, chords and pies are drawn.
enum class TArcDirection : std::uint8_t { diCounterClockWise, diClockWise };

// How a path that crosses itself is filled.
enum class TPathFillMode : std::uint8_t { pfWinding, pfAlternate };

}  // namespace quib
