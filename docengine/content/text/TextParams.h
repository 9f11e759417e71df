#pragma once
// The text parameters of a block: "{Name}" and "{Name:format}" fields
// replaced by their values when the block is laid out, with a map from the
// replaced text back to the block as written, so that a text continued on
// another page finds its place even when a value changed its width.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

struct TSubstitutedText {
  std::u16string Text;
  // SourcePos[i]: the position in the block as written of character i of
  // Text; a value's characters all stand at the start of their field. One
  // more entry, for the end of Text, holds the block's length.
  std::vector<std::int32_t> SourcePos;
};

// The value of a parameter by name (letter case is the caller's business)
// and format; nullopt for a name the text does not know, which stays as
// written.
using TTextParamLookup = std::function<std::optional<std::u16string>(std::u16string_view aName,
                                                                     std::u16string_view aFormat)>;

// A "{" not followed by "{" opens a field up to the next "}" that is not
// followed by "}"; its text is the name, or the name, ":" and a format. A
// "{{" is passed over, both characters kept; a "{" with no closing "}" is
// text. Values are not scanned again.
TSubstitutedText SubstituteTextParams(std::u16string_view aBlock, const TTextParamLookup& aLookup);

}  // namespace quib
