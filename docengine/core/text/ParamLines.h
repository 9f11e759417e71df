#pragma once
// A list of key=value lines, as styles keep the items of their definition
// and the form-field parameters. Keys are matched trimmed and without
// regard to letter case; the first line of a key holds its value.

#include <cstddef>
#include <memory>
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

// The lines are shared between copies and copied before a change, so that
// a list taken from a kept one (every object of a table loads the same few
// style texts) costs nothing until it is changed.
class TParamLines {
 public:
  using TLines = std::vector<std::u16string>;

  const TLines& Lines() const { return FLines ? *FLines : NoLines(); }
  std::size_t Count() const { return Lines().size(); }
  bool Empty() const { return Lines().empty(); }
  void Clear() { FLines.reset(); }
  void Add(std::u16string line) { Edit().push_back(std::move(line)); }
  void Assign(TLines lines) {
    FLines = std::make_shared<TLines>(std::move(lines));
    FMade = true;
  }
  // Takes lines that others hold too; they are never changed here.
  void Assign(std::shared_ptr<const TLines> lines) {
    FLines = std::move(lines);
    FMade = false;
  }
  // The lines, for holding beside the list: a later change of the list
  // copies them first.
  std::shared_ptr<const TLines> Shared() const;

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

  friend bool operator==(const TParamLines& a, const TParamLines& b) { return a.Lines() == b.Lines(); }

 private:
  static const TLines& NoLines();
  // The lines to change, copied first when others hold them too.
  TLines& Edit();

  std::shared_ptr<const TLines> FLines;
  // FLines was made by a list, as changeable lines.
  bool FMade = false;
};

}  // namespace quib
