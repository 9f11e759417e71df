// The viewer's text search: folding accents, case and punctuation away
// from both texts, and finding the typed text in the printed one.

#include "docengine/viewer/TextSearch.h"

#include <algorithm>
#include <array>

namespace quib {
namespace {

struct TAccentFold {
  std::u16string_view Accented;
  char16_t Plain;
};

// Each accented letter and the plain letter a reader types for it.
constexpr std::array<TAccentFold, 19> AccentFolds = {{
    {u"\u00A2", u'c'},
    {u"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6", u'A'},
    {u"\u00C7", u'C'},
    {u"\u00C8\u00C9\u00CA\u00CB", u'E'},
    {u"\u00CC\u00CD\u00CE\u00CF", u'I'},
    {u"\u00D0", u'D'},
    {u"\u00D1", u'N'},
    {u"\u00D2\u00D3\u00D4\u00D5\u00D6\u00D8", u'O'},
    {u"\u00D9\u00DA\u00DB\u00DC", u'U'},
    {u"\u00DD", u'Y'},
    {u"\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6", u'a'},
    {u"\u00E7", u'c'},
    {u"\u00E8\u00E9\u00EA\u00EB", u'e'},
    {u"\u00EC\u00ED\u00EE\u00EF", u'i'},
    {u"\u00F0", u'o'},
    {u"\u00F1", u'n'},
    {u"\u00F2\u00F3\u00F4\u00F5\u00F6\u00F8", u'o'},
    {u"\u00F9\u00FA\u00FB\u00FC", u'u'},
    {u"\u00FD\u00FF", u'y'},
}};

char16_t FoldAccent(char16_t aChar) {
  for (const TAccentFold& fold : AccentFolds) {
    if (fold.Accented.find(aChar) != std::u16string_view::npos) return fold.Plain;
  }
  return aChar;
}

// The characters words are made of. The currency signs count as letters:
// the pound and yen signs, and the euro sign, at 128 in the Windows code
// page the documents' texts come from and at its own code point in Unicode.
bool IsWordChar(char16_t aChar) {
  return aChar == u'$' || aChar == u'@' || (aChar >= u'0' && aChar <= u'9') || (aChar >= u'A' && aChar <= u'Z') ||
         (aChar >= u'a' && aChar <= u'z') || aChar == 128 || aChar == 163 || aChar == 165 || aChar == u'\u20AC';
}

char16_t UpperAscii(char16_t aChar) {
  return aChar >= u'a' && aChar <= u'z' ? static_cast<char16_t>(aChar - 32) : aChar;
}

// Puts a space at either end where there is none, so that a match of the
// value stands between word boundaries; the number put in front.
int PadForWholeWords(std::u16string& aText) {
  int front = 0;
  if (aText.empty() || aText.front() != u' ') {
    aText.insert(aText.begin(), u' ');
    front = 1;
  }
  if (aText.back() != u' ') aText.push_back(u' ');
  return front;
}

}  // namespace

std::u16string FoldForSearch(std::u16string_view aText, bool CaseSensitive) {
  std::u16string folded(aText);
  for (char16_t& c : folded) {
    c = FoldAccent(c);
    if (!IsWordChar(c)) {
      c = u' ';
    } else if (!CaseSensitive) {
      c = UpperAscii(c);
    }
  }
  return folded;
}

int SearchPos(std::u16string_view aValue, std::u16string_view aText, int aStartPos, bool CaseSensitive,
              bool WholeWordsOnly) {
  const int start = std::max(aStartPos, 1);
  if (static_cast<std::size_t>(start) > aText.size()) return 0;
  std::u16string value = FoldForSearch(aValue, CaseSensitive);
  // A value without a word character would match any run of spaces and
  // punctuation: it finds nothing.
  if (std::none_of(value.begin(), value.end(), [](char16_t c) { return c != u' '; })) return 0;
  std::u16string text = FoldForSearch(aText.substr(static_cast<std::size_t>(start) - 1), CaseSensitive);
  int textShift = 0;
  int valueShift = 0;
  if (WholeWordsOnly) {
    textShift = PadForWholeWords(text);
    valueShift = PadForWholeWords(value);
  }
  const std::size_t found = text.find(value);
  if (found == std::u16string::npos) return 0;
  return static_cast<int>(found) + 1 - textShift + valueShift + start - 1;
}

}  // namespace quib
