#pragma once
// Splitting, quoting and naming helpers for engine texts. The splitting
// helpers take UTF-16 engine texts and UTF-8 texts (INI files, style
// sheets) alike. Trimming removes blanks and control characters.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quib {

// The text without the blanks and control characters at either end.
std::u16string_view TrimmedView(std::u16string_view text);

// At the first `separator`: {head, tail} = the trimmed parts before and
// after it. Without it: the text as it is, and an empty tail.
std::pair<std::u16string, std::u16string> SplitAt(std::u16string_view text, char16_t separator);
std::pair<std::string, std::string> SplitAt(std::string_view text, char separator);
// The head of SplitAt.
std::u16string HeadBefore(std::u16string_view text, char16_t separator);
std::string HeadBefore(std::string_view text, char separator);

// The trimmed pieces between separators that stand outside double quotes
// (a double quote toggles "inside"); the quotes stay in the pieces. An
// empty text gives one empty piece.
std::vector<std::u16string> SplitQuoted(std::u16string_view text, char16_t separator);
std::vector<std::string> SplitQuoted(std::string_view text, char separator);

// The lines of the text (CR LF, LF or CR ends a line; no line after a final
// break); a text of one line containing ";" is split at ";" outside quotes.
std::vector<std::u16string> StringToList(std::u16string_view text);
std::vector<std::string> StringToList(std::string_view text);

// The index of the first identifier equal to the text, exactly or without
// regard to letter case; `defaultIndex` when none is; with a default of
// RaiseOnUnknownIdentifier, "071" with the text instead.
inline constexpr int RaiseOnUnknownIdentifier = -2;
int IdentifierIndex(std::u16string_view text, std::span<const std::string_view> identifiers, bool caseSensitive,
                    int defaultIndex);
int IdentifierIndex(std::string_view text, std::span<const std::string_view> identifiers, bool caseSensitive,
                    int defaultIndex);

// "040" with the name when it holds one of " % ' ( ) , / : ; < = > [ ] \ { }.
void CheckName(std::u16string_view name);

// The last `count` characters (all of them when the text is shorter).
std::u16string RightChars(std::u16string_view text, std::ptrdiff_t count);
// True for a text beginning, in any letter case, with "http://", "https://" or "ftp://".
bool IsUrl(std::u16string_view text);

}  // namespace quib
