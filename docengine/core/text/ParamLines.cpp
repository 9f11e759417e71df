/*
 * Finds, replaces and removes key=value lines in a vector that several lists may hold at once.
 * Lookups go through IndexOfKey, which compares keys by SameText; SetValue builds on that index
 * and obtains the vector from Edit, which first makes sure that this list alone holds it. SetText
 * cuts a text into lines and Text joins them again.
 */
#include "docengine/core/text/ParamLines.h"

#include "docengine/core/text/TextCase.h"
#include "docengine/core/text/TextUtils.h"

namespace quib {

std::pair<std::u16string, std::u16string> SplitParamLine(std::u16string_view line) { return SplitAt(line, u'='); }

std::u16string_view ParamKey(std::u16string_view line) {
  const std::size_t at = line.find(u'=');
  return at == std::u16string_view::npos ? line : TrimmedView(line.substr(0, at));
}

bool SameText(std::u16string_view a, std::u16string_view b) {
  // UpperChar turns one code unit into exactly one, so texts of different lengths can't match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && UpperChar(a[i]) != UpperChar(b[i])) return false;
  }
  return true;
}

const TParamLines::TLines& TParamLines::NoLines() {
  static const TLines none;
  return none;
}

std::shared_ptr<const TParamLines::TLines> TParamLines::Shared() const {
  return FLines ? FLines : std::make_shared<const TLines>();
}

TParamLines::TLines& TParamLines::Edit() {
  // Lines that a list made and that it alone holds are changed in place;
  // any others are copied first.
  if (!FLines || !FMade || FLines.use_count() > 1) Assign(FLines ? *FLines : TLines());
  // Casting const away is defined only because Assign(TLines) created the vector non-const. FMade
  // marks such vectors; one taken over from elsewhere may really be const.
  return const_cast<TLines&>(*FLines);
}

int TParamLines::IndexOfKey(std::u16string_view key) const {
  const std::u16string_view wanted = ParamKey(key);
  const TLines& lines = Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // ParamKey would take a line without "=" as all key, so it is passed over: for "a", the lines
    // "a" and "A = 1" give index 1.
    if (lines[i].find(u'=') == std::u16string::npos) continue;
    if (SameText(ParamKey(lines[i]), wanted)) return static_cast<int>(i);
  }
  return -1;
}

std::u16string TParamLines::Value(std::u16string_view key) const {
  const int index = IndexOfKey(key);
  return index < 0 ? std::u16string() : SplitParamLine(Lines()[static_cast<std::size_t>(index)]).second;
}

void TParamLines::SetValue(std::u16string_view key, std::u16string_view value) {
  const int index = IndexOfKey(key);
  if (value.empty()) {
    if (index >= 0) {
      TLines& lines = Edit();
      lines.erase(lines.begin() + index);
    }
    return;
  }
  // Built before Edit and the replacement, so key and value may be views of a line in this very
  // list.
  std::u16string line(key);
  line.append(u"=").append(value);
  TLines& lines = Edit();
  if (index >= 0) {
    lines[static_cast<std::size_t>(index)] = std::move(line);
  } else {
    lines.push_back(std::move(line));
  }
}

std::u16string TParamLines::Text() const {
  std::u16string text;
  for (const std::u16string& line : Lines()) text.append(line).append(u"\r\n");
  return text;
}

void TParamLines::SetText(std::u16string_view text) {
  TLines lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  // A text that ends in a break leaves nothing here: "a\r\n\r\nb\r\n" gives "a", an empty line and
  // "b".
  if (start < text.size()) lines.emplace_back(text.substr(start));
  Assign(std::move(lines));
}

}  // namespace quib
