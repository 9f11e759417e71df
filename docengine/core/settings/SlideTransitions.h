#pragma once
// How many directions each slide transition offers; a direction is valid
// from 0 to that number less one. Page ends draw random transitions from
// this table and TQuib::SlideShow checks directions against it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "docengine/core/settings/SlideParams.h"

namespace quib {

// In TSlideTransitionStyle order, tnRandom first.
inline constexpr std::array<std::uint8_t, 16> SlideTransitionDirectionCounts = {1, 1, 2, 4, 1, 5, 4, 4,
                                                                                4, 1, 2, 2, 1, 1, 4, 4};

// 0 for a value outside the enumeration (a damaged stored byte).
constexpr int SlideTransitionDirectionCount(TSlideTransitionStyle aStyle) {
  const auto index = static_cast<std::size_t>(aStyle);
  return index < SlideTransitionDirectionCounts.size() ? SlideTransitionDirectionCounts[index] : 0;
}

static_assert(SlideTransitionDirectionCount(TSlideTransitionStyle::tnGlitter) == 5);
static_assert(SlideTransitionDirectionCount(TSlideTransitionStyle::tnFlyOut) == 4);

}  // namespace quib
