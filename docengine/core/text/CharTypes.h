#pragma once
// The classes of characters the line breaker breaks text by: where a line
// may end (after a blank, a hyphen or punctuation), tabs and paragraph ends.

#include <cstdint>
#include <string_view>
#include <vector>

namespace quib {

enum class TCharType : std::uint8_t { chStandard, chSpace, chHyphen, chPunctuation, chTab, chEOP, chNeutral };

// The class of every UTF-16 code unit of the text. A carriage return ends a
// paragraph, and so does a line feed unless it follows a carriage return,
// whose paragraph end it belongs to.
std::vector<TCharType> ClassifyCharacters(std::u16string_view aText);

}  // namespace quib
