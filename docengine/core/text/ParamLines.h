#pragma once
// A list of key=value lines, as styles keep the items of their definition
// and the form-field parameters. Keys are matched trimmed and without
// regard to letter case; the first line of a key holds its value.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quib {

// {key, value} of a line, split at its first "=" and trimmed; a line
// without "=" is all key.
std::pair<std::u16string, std::u16string> SplitParamLine(std::u16string_view line);
// The key SplitParamLine gives, without copying it.
std::u16string_view ParamKey(std::u16string_view line);

// Equal texts without regard to letter case.
bool SameText(std::u16string_view a, std::u16string_view b);

class TParamLines {
 public:
  const std::vector<std::u16string>& Lines() const { return FLines; }
  std::size_t Count() const { return FLines.size(); }
  bool Empty() const { return FLines.empty(); }
  void Clear() { FLines.clear(); }
  void Add(std::u16string line) { FLines.push_back(std::move(line)); }
  void Assign(std::vector<std::u16string> lines) { FLines = std::move(lines); }

  // The index of the first line of the key, or -1.
  int IndexOfKey(std::u16string_view key) const;
  bool HasKey(std::u16string_view key) const { return IndexOfKey(key) >= 0; }
  // The value of the key's first line; empty when no line has the key.
  std::u16string Value(std::u16string_view key) const;
  // Replaces the key's first line by key=value, or appends one; an empty
  // value removes the key's first line instead, as the platform's lists do.
  void SetValue(std::u16string_view key, std::u16string_view value);

  // Every line followed by CR LF, and back (CR LF, LF or CR end a line).
  std::u16string Text() const;
  void SetText(std::u16string_view text);

  friend bool operator==(const TParamLines&, const TParamLines&) = default;

 private:
  std::vector<std::u16string> FLines;
};

}  // namespace quib
