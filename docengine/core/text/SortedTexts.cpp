#include "docengine/core/text/SortedTexts.h"

#include <algorithm>

#include "docengine/core/text/TextCase.h"

namespace quib {

bool TTextLess::operator()(std::u16string_view a, std::u16string_view b) const {
  // Character by character, as the upper-case forms compare, without making
  // them; equal characters need no case.
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] == b[i]) continue;
    const char16_t x = UpperChar(a[i]);
    const char16_t y = UpperChar(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace quib
