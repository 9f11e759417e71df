#pragma once
// The tables of slide transitions: how many directions each style offers
// (a direction is valid from 0 to that number less one; page ends draw
// random transitions from this table and TQuib::SlideShow checks
// directions against it) and how long a transition takes at each speed.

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

// Seconds, in TSlideTransitionSpeed order.
inline constexpr std::array<double, 5> SlideTransitionSeconds = {3, 2, 1, 0.7, 0.4};

// The very slow one for a value outside the enumeration.
constexpr double SlideTransitionSecondsAt(TSlideTransitionSpeed aSpeed) {
  const auto index = static_cast<std::size_t>(aSpeed);
  return index < SlideTransitionSeconds.size() ? SlideTransitionSeconds[index] : SlideTransitionSeconds[0];
}

static_assert(SlideTransitionSecondsAt(TSlideTransitionSpeed::spVeryFast) == 0.4);

}  // namespace quib
