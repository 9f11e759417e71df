/*
 * Looks a character up in a short table of code ranges and judges a whole text by its first
 * character that isn't neutral. The table lists only neutral and right-to-left ranges; what falls
 * between them reads left to right.
 */
#include "docengine/core/text/TextDirection.h"

#include <algorithm>

namespace quib {
namespace {

struct DirectionRange {
  char16_t First;
  char16_t Last;
  TCharDirection Direction;
};

constexpr DirectionRange DirectionRanges[] = {
    {0, 64, TCharDirection::cdNeutral},        // controls, blank, digits, punctuation
    {91, 96, TCharDirection::cdNeutral},       // [ \ ] ^ _ `
    {123, 160, TCharDirection::cdNeutral},     // { | } ~, C1 controls, no-break space
    {1424, 1919, TCharDirection::cdRightToLeft},    // Hebrew, Arabic, Syriac, Thaana
    {64336, 65023, TCharDirection::cdRightToLeft},  // Arabic presentation forms A
    {65136, 65279, TCharDirection::cdRightToLeft},  // Arabic presentation forms B
};

}  // namespace

TCharDirection CharDirection(char16_t c) {
  // The ranges don't overlap, so their order doesn't affect the result. The letters A to Z (65 to
  // 90) fall into a gap and find no entry.
  const auto it = std::find_if(std::begin(DirectionRanges), std::end(DirectionRanges),
                               [c](const DirectionRange& r) { return c >= r.First && c <= r.Last; });
  return it == std::end(DirectionRanges) ? TCharDirection::cdLeftToRight : it->Direction;
}

bool HasRightToLeftText(std::u16string_view text) {
  for (const char16_t c : text) {
    const TCharDirection direction = CharDirection(c);
    // Digits and punctuation are passed over: "(12) " before a Hebrew letter gives true, but a
    // Latin letter in front of it settles the answer as false.
    if (direction != TCharDirection::cdNeutral) return direction == TCharDirection::cdRightToLeft;
  }
  return false;
}

}  // namespace quib
