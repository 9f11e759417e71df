#pragma once
// Finding a typed text in a text printed on a page the way a reader
// expects, in every script: accents aside (a word typed without them finds
// it printed with them), punctuation counting as space, letter case aside
// unless asked, and optionally whole words only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

// A text as the search compares it, with the place in the original text
// (from 0) each of its UTF-16 units came from. An accent written as a
// combining mark of its own has no place in it.
struct TSearchFolding {
  std::u16string Text;
  std::vector<std::size_t> Source;
};

// The text folded for the search. An accented letter becomes its plain
// letter: the letters of the Latin-1 accent table as that table has them,
// any other letter whose canonical decomposition is a letter and accents
// alone (the combining diacritical marks, the Cyrillic titlo, the Hebrew
// and Arabic vowel points) becomes that letter, and such accents written
// apart are left out. A character that is not a word character becomes a
// space; the others are upper-cased (after Unicode case folding) unless
// CaseSensitive.
TSearchFolding FoldForSearch(std::u16string_view aText, bool CaseSensitive);

// Words are made of every letter and digit of Unicode, the marks written
// over and under them, "$", "@", the pound, yen and euro signs (the euro
// also at 128, its place in the Windows code page the older documents'
// texts come from).
bool IsSearchWordChar(char32_t aChar);

// A match: where it starts in the searched text (from 1; 0 when there is
// none) and how many UTF-16 units of that text it covers (the accents
// written apart within and right after it included).
struct TSearchMatch {
  int Pos = 0;
  int Length = 0;
};

// The first match of aValue in aText at or after aStartPos (from 1), both
// folded; WholeWordsOnly: the match stands between word boundaries, the
// text's ends and its characters before aStartPos counting as they are. A
// value without a word character finds nothing.
TSearchMatch SearchPos(std::u16string_view aValue, std::u16string_view aText, int aStartPos, bool CaseSensitive,
                       bool WholeWordsOnly);

}  // namespace quib
