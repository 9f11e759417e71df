// The parser of the composite-text Format language.

#include "docengine/content/text/TextFormat.h"

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/AnsiText.h"

namespace quib {

// Reads the format in one pass, collecting characters into a part until a special one ends it.
// "A&[Bold]B" gives part "A", a tab, then part "B" with style "Bold".
std::vector<TTextFormatStep> ParseTextFormat(std::u16string_view aFormat) {
  using TKind = TTextFormatStep::TKind;
  std::vector<TTextFormatStep> steps;
  std::u16string part;
  std::u16string style;
  std::u16string bracket;
  bool inBracket = false;
  const auto flush = [&] {
    // Returning here keeps the style for a later part: in "[Bold]&x" it passes over the tab to
    // "x".
    if (part.empty()) return;
    steps.push_back({TKind::Part, std::move(part), std::move(style)});
    part.clear();
    style.clear();
  };
  const auto isSpecial = [](char16_t c) { return c == u'&' || c == u'[' || c == u'\\'; };

  for (std::size_t i = 0; i < aFormat.size(); ++i) {
    const char16_t c = aFormat[i];
    if (inBracket) {
      if (c == u']') {
        inBracket = false;
        style = std::move(bracket);
        bracket.clear();
      } else if (isSpecial(c)) {
        RaiseQuibError(TQuibMessage::TextFormatNotSupported, UnicodeToUtf8(aFormat));
      } else {
        bracket.push_back(c);
      }
      continue;
    }
    // Pairs are tested before the single characters, from left to right, so "&&&" is a literal "&"
    // followed by a tab.
    if (isSpecial(c) && i + 1 < aFormat.size() && aFormat[i + 1] == c) {
      part.push_back(c);
      ++i;
      continue;
    }
    switch (c) {
      case u'&':
        flush();
        steps.push_back({TKind::Tab, {}, {}});
        break;
      case u'\\':
        flush();
        steps.push_back({TKind::Para, {}, {}});
        break;
      case u'[':
        flush();
        inBracket = true;
        break;
      default:
        part.push_back(c);
        break;
    }
  }
  // The last part has no special character after it to end it.
  flush();
  return steps;
}

}  // namespace quib
