#pragma once
// Writing direction of characters and texts, judged by character ranges:
// Hebrew, Arabic, Syriac and Thaana, and the Hebrew and Arabic presentation
// forms read right to left; digits, punctuation, blanks and controls are
// neutral; everything else reads left to right.

#include <cstdint>
#include <string_view>

namespace quib {

enum class TTextDirection : std::uint8_t { diLeftToRight = 0, diRightToLeft = 1, diAuto = 2 };

// The direction of one character.
enum class TCharDirection : std::uint8_t { cdLeftToRight = 0, cdRightToLeft = 1, cdNeutral = 2 };

TCharDirection CharDirection(char16_t c);
// True when the first character that is not neutral reads right to left.
bool HasRightToLeftText(std::u16string_view text);
constexpr bool IsRightToLeft(TTextDirection direction) { return direction == TTextDirection::diRightToLeft; }

}  // namespace quib
