#pragma once
// The little language a text's Format describes a composite text in:
// parts of text, "&" for a tab before the next part, "\" for a new
// paragraph, and "[style]" for the style of the next part.

#include <string>
#include <string_view>
#include <vector>

namespace quib {

struct TTextFormatStep {
  enum class TKind { Part, Tab, Para };
  TKind Kind = TKind::Part;
  // For a part: its text and the style the brackets before it gave.
  std::u16string Text;
  std::u16string Style;
};

// The steps in order. A doubled "&&", "[[" or "\\" outside brackets is the
// character itself; "]" outside brackets is text; "&", "[" or "\" inside
// brackets raise "028" with the format. Empty parts make no step.
std::vector<TTextFormatStep> ParseTextFormat(std::u16string_view aFormat);

}  // namespace quib
