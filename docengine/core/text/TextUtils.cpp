/*
 * Cuts texts into pairs, pieces and lines, and looks up or checks names. Each way of splitting is
 * written once as a template over the character type, and the UTF-16 and UTF-8 overloads forward
 * to it. ParamLines builds on SplitAt and TrimmedView, while IdentifierIndex uses SameText from
 * there, so the two sources depend on each other.
 */
#include "docengine/core/text/TextUtils.h"

#include <algorithm>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/text/TextCase.h"

namespace quib {
namespace {

template <typename Char>
std::basic_string_view<Char> Trim(std::basic_string_view<Char> text) {
  const auto isSpace = [](Char c) { return c <= Char(' '); };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

template <typename Char>
std::pair<std::basic_string<Char>, std::basic_string<Char>> SplitAtImpl(std::basic_string_view<Char> text,
                                                                        Char separator) {
  const std::size_t at = text.find(separator);
  // A text without the separator is handed back untrimmed, unlike the two parts below: with "=", "
  // a " stays " a ", while " a = b=c " gives "a" and "b=c".
  if (at == std::basic_string_view<Char>::npos) return {std::basic_string<Char>(text), {}};
  return {std::basic_string<Char>(Trim(text.substr(0, at))), std::basic_string<Char>(Trim(text.substr(at + 1)))};
}

template <typename Char>
std::vector<std::basic_string<Char>> SplitQuotedImpl(std::basic_string_view<Char> text, Char separator) {
  std::vector<std::basic_string<Char>> pieces;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Separators count only while quoted is false: a;"b;c";d gives three pieces, the second being
    // "b;c" with its quotes. After a quote that is never closed, the rest of the text is one
    // piece.
    if (text[i] == Char('"')) {
      quoted = !quoted;
    } else if (text[i] == separator && !quoted) {
      pieces.emplace_back(Trim(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  // Added even when nothing is left, so the result has at least one piece and "a;" gives "a" and
  // an empty one.
  pieces.emplace_back(Trim(text.substr(start)));
  return pieces;
}

template <typename Char>
std::vector<std::basic_string<Char>> StringToListImpl(std::basic_string_view<Char> text) {
  std::vector<std::basic_string<Char>> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != Char('\r') && text[end] != Char('\n')) ++end;
    lines.emplace_back(text.substr(start, end - start));
    // CR LF is one line break.
    if (end < text.size() && text[end++] == Char('\r') && end < text.size() && text[end] == Char('\n')) ++end;
    start = end;
  }
  // The whole text is split again, not the line found above, and trimming drops its final break:
  // "a;b\r\n" gives "a" and "b". With two or more lines each ";" stays as it is, and an empty text
  // gives an empty list.
  if (lines.size() == 1 && text.find(Char(';')) != std::basic_string_view<Char>::npos) {
    return SplitQuotedImpl(text, Char(';'));
  }
  return lines;
}

bool IsUnsafeNameCharacter(char16_t c) {
  constexpr std::u16string_view Unsafe = u"\"%'(),/:;<=>[]\\{}";
  return Unsafe.find(c) != std::u16string_view::npos;
}

}  // namespace

// The result points into the caller's text and must not outlive it.
std::u16string_view TrimmedView(std::u16string_view text) { return Trim(text); }

std::pair<std::u16string, std::u16string> SplitAt(std::u16string_view text, char16_t separator) {
  return SplitAtImpl(text, separator);
}
std::pair<std::string, std::string> SplitAt(std::string_view text, char separator) {
  return SplitAtImpl(text, separator);
}

std::u16string HeadBefore(std::u16string_view text, char16_t separator) { return SplitAt(text, separator).first; }
std::string HeadBefore(std::string_view text, char separator) { return SplitAt(text, separator).first; }

std::vector<std::u16string> SplitQuoted(std::u16string_view text, char16_t separator) {
  return SplitQuotedImpl(text, separator);
}
std::vector<std::string> SplitQuoted(std::string_view text, char separator) {
  return SplitQuotedImpl(text, separator);
}

std::vector<std::u16string> StringToList(std::u16string_view text) { return StringToListImpl(text); }
std::vector<std::string> StringToList(std::string_view text) { return StringToListImpl(text); }

int IdentifierIndex(std::u16string_view text, std::span<const std::string_view> identifiers, bool caseSensitive,
                    int defaultIndex) {
  for (std::size_t i = 0; i < identifiers.size(); ++i) {
    const std::string_view identifier = identifiers[i];
    bool equal = false;
    // The tables are of ASCII names, compared as they stand, without a copy.
    if (std::all_of(identifier.begin(), identifier.end(), [](char c) { return (c & 0x80) == 0; })) {
      // Given both ends of both ranges, std::equal also compares the lengths, so an identifier
      // that merely begins the text doesn't match.
      equal = std::equal(identifier.begin(), identifier.end(), text.begin(), text.end(), [&](char a, char16_t b) {
        const auto wide = static_cast<char16_t>(a);
        return wide == b || (!caseSensitive && UpperChar(wide) == UpperChar(b));
      });
    } else {
      // Identifiers are UTF-8, so one with other characters has to become UTF-16 before its
      // characters can be compared with those of the text.
      const std::u16string wide = Utf8ToUnicode(identifier);
      equal = caseSensitive ? text == wide : SameText(text, wide);
    }
    if (equal) return static_cast<int>(i);
  }
  // Reached only when no identifier matched. The value -2 is thereby reserved: a caller can't have
  // it returned as an ordinary default, whereas -1 comes back as it is.
  if (defaultIndex == RaiseOnUnknownIdentifier) RaiseQuibError(TQuibMessage::BadIdentifier, UnicodeToUtf8(text));
  return defaultIndex;
}

int IdentifierIndex(std::string_view text, std::span<const std::string_view> identifiers, bool caseSensitive,
                    int defaultIndex) {
  return IdentifierIndex(Utf8ToUnicode(text), identifiers, caseSensitive, defaultIndex);
}

void CheckName(std::u16string_view name) {
  // An empty name passes, and so does one with blanks, as neither holds a listed character.
  if (std::any_of(name.begin(), name.end(), IsUnsafeNameCharacter)) {
    RaiseQuibError(TQuibMessage::InvalidName, UnicodeToUtf8(name));
  }
}

std::u16string RightChars(std::u16string_view text, std::ptrdiff_t count) {
  // Must come before the cast below, which would turn a negative count into a huge one and so
  // return the whole text.
  if (count <= 0) return {};
  const auto n = std::min(static_cast<std::size_t>(count), text.size());
  return std::u16string(text.substr(text.size() - n));
}

bool IsUrl(std::u16string_view text) {
  constexpr std::u16string_view Schemes[] = {u"HTTP://", u"HTTPS://", u"FTP://"};
  const std::u16string head = UpperCase(text.substr(0, 8));
  return std::any_of(std::begin(Schemes), std::end(Schemes),
                     [&head](std::u16string_view scheme) { return std::u16string_view(head).starts_with(scheme); });
}

}  // namespace quib
