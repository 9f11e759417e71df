#include "docengine/core/text/SortedTexts.h"

#include <algorithm>

#include "docengine/core/text/TextCase.h"

namespace quib {

bool TTextLess::operator()(std::u16string_view a, std::u16string_view b) const {
  // Character by character, as the upper-case forms compare, without making them.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return UpperChar(x) < UpperChar(y); });
}

}  // namespace quib
