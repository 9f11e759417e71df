#pragma once
// A sorted list of texts in which texts that differ only in letter case
// count as one, as the canvas keeps its symbolic font names and the link
// destinations it waits for: adding a text already there changes nothing.

#include <set>
#include <string>
#include <string_view>

namespace quib {

// Orders texts by their upper-case forms.
struct TTextLess {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const;
};

using TSortedTexts = std::set<std::u16string, TTextLess>;

}  // namespace quib
