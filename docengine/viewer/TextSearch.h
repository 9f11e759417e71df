#pragma once
// Finding a typed text in a text printed on a page the way a reader
// expects: accents aside (a word typed without them finds it printed with
// them), punctuation counting as space, letter case aside unless asked, and
// optionally whole words only.

#include <string>
#include <string_view>

namespace quib {

// The text folded for the search: each accented letter of the accent
// table becomes its plain letter; each character outside the word set ("$",
// the digits, "@", "A" to "Z", "a" to "z" and the code points 128, 163 and
// 165) becomes a space, and the others are upper-cased unless
// CaseSensitive. Same length as aText.
std::u16string FoldForSearch(std::u16string_view aText, bool CaseSensitive);

// The position (from 1) in aText of the first match of aValue at or after
// aStartPos (from 1), both folded; WholeWordsOnly: a match stands between
// word boundaries. 0 or less when there is none.
int SearchPos(std::u16string_view aValue, std::u16string_view aText, int aStartPos, bool CaseSensitive,
              bool WholeWordsOnly);

}  // namespace quib
