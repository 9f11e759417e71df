// The viewer's text search: folding accents, case and punctuation away
// from both texts, and finding the typed text in the printed one.

#include "docengine/viewer/TextSearch.h"

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>
#include <array>

namespace quib {
namespace {

struct TAccentFold {
  std::u16string_view Accented;
  char16_t Plain;
};

// Each accented letter of Latin-1 and the plain letter a reader types for
// it (Æ, Ø and ð among them, which no decomposition would give).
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

// The Latin-1 letter's plain letter; 0 for a character the table lacks.
char32_t TableFold(char32_t aChar) {
  if (aChar > 0xFF) return 0;
  for (const TAccentFold& fold : AccentFolds) {
    if (fold.Accented.find(static_cast<char16_t>(aChar)) != std::u16string_view::npos) return fold.Plain;
  }
  return 0;
}

struct TCodeRange {
  char32_t First;
  char32_t Last;
};

// The blocks of the marks a search takes for accents; only their
// non-spacing and enclosing marks count (the Hebrew and Arabic blocks hold
// punctuation and letters too).
constexpr std::array<TCodeRange, 11> AccentBlocks = {{
    {0x0300, 0x036F},  // combining diacritical marks (Latin, Greek, Cyrillic)
    {0x0483, 0x0489},  // Cyrillic titlo and its kin
    {0x0591, 0x05C7},  // Hebrew points and cantillation marks
    {0x0610, 0x061A},  // Arabic honorifics
    {0x064B, 0x065F},  // Arabic vowel points (harakat)
    {0x0670, 0x0670},  // Arabic superscript alef
    {0x06D6, 0x06ED},  // Arabic Quranic marks
    {0x1AB0, 0x1AFF},  // combining diacritical marks extended
    {0x1DC0, 0x1DFF},  // combining diacritical marks supplement
    {0x20D0, 0x20FF},  // combining diacritical marks for symbols
    {0xFE20, 0xFE2F},  // combining half marks
}};

bool IsMark(char32_t aChar) {
  const QChar::Category category = QChar::category(aChar);
  return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
         category == QChar::Mark_Enclosing;
}

bool IsAccentMark(char32_t aChar) {
  const QChar::Category category = QChar::category(aChar);
  if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing) return false;
  return std::any_of(AccentBlocks.begin(), AccentBlocks.end(),
                     [aChar](const TCodeRange& block) { return aChar >= block.First && aChar <= block.Last; });
}

// The letter without its accents when its canonical decomposition is a
// letter followed by accents alone (ά: α; ё: е; Ǻ: A); the character itself
// otherwise (a Hangul syllable, a letter with a nukta).
char32_t Unaccented(char32_t aChar) {
  while (aChar >= 0xC0 && QChar::decompositionTag(aChar) == QChar::Canonical) {
    const QString parts = QChar::decomposition(aChar);
    const QList<uint> codes = parts.toUcs4();
    if (codes.isEmpty()) break;
    const bool accentsAlone = std::all_of(codes.begin() + 1, codes.end(),
                                          [](uint code) { return IsAccentMark(static_cast<char32_t>(code)); });
    if (!accentsAlone) break;
    aChar = static_cast<char32_t>(codes.front());
  }
  return aChar;
}

char32_t UpperCase(char32_t aChar) {
  return static_cast<char32_t>(QChar::toUpper(QChar::toCaseFolded(static_cast<uint>(aChar))));
}

void Append(TSearchFolding& aFolding, char32_t aChar, std::size_t aSource) {
  if (aChar > 0xFFFF) {
    aFolding.Text.push_back(static_cast<char16_t>(QChar::highSurrogate(aChar)));
    aFolding.Text.push_back(static_cast<char16_t>(QChar::lowSurrogate(aChar)));
    aFolding.Source.insert(aFolding.Source.end(), {aSource, aSource + 1});
  } else {
    aFolding.Text.push_back(static_cast<char16_t>(aChar));
    aFolding.Source.push_back(aSource);
  }
}

// The code point at aIndex and the units it takes (a lone surrogate
// stands for itself).
std::pair<char32_t, std::size_t> CodePointAt(std::u16string_view aText, std::size_t aIndex) {
  const char16_t unit = aText[aIndex];
  if (QChar::isHighSurrogate(unit) && aIndex + 1 < aText.size() && QChar::isLowSurrogate(aText[aIndex + 1])) {
    return {QChar::surrogateToUcs4(unit, aText[aIndex + 1]), 2};
  }
  return {unit, 1};
}

// With whole words, the match at aPos stands between boundaries: a space
// of the folded text (or the value's own space) or an end of the text.
bool StandsAlone(const std::u16string& aText, const std::u16string& aValue, std::size_t aPos) {
  const bool before = aValue.front() == u' ' || aPos == 0 || aText[aPos - 1] == u' ';
  const std::size_t end = aPos + aValue.size();
  const bool after = aValue.back() == u' ' || end == aText.size() || aText[end] == u' ';
  return before && after;
}

}  // namespace

bool IsSearchWordChar(char32_t aChar) {
  return aChar == U'$' || aChar == U'@' || aChar == 128 || aChar == 163 || aChar == 165 || aChar == U'\u20AC' ||
         QChar::isLetterOrNumber(aChar) || IsMark(aChar);
}

TSearchFolding FoldForSearch(std::u16string_view aText, bool CaseSensitive) {
  TSearchFolding folded;
  folded.Text.reserve(aText.size());
  folded.Source.reserve(aText.size());
  for (std::size_t i = 0; i < aText.size();) {
    const auto [code, units] = CodePointAt(aText, i);
    char32_t plain = TableFold(code);
    if (plain == 0) {
      if (IsAccentMark(code)) {
        i += units;
        continue;
      }
      plain = Unaccented(code);
      if (const char32_t fromTable = TableFold(plain); fromTable != 0) plain = fromTable;
    }
    if (!IsSearchWordChar(plain)) {
      Append(folded, U' ', i);
    } else {
      Append(folded, CaseSensitive ? plain : UpperCase(plain), i);
    }
    i += units;
  }
  return folded;
}

TSearchMatch SearchPos(std::u16string_view aValue, std::u16string_view aText, int aStartPos, bool CaseSensitive,
                       bool WholeWordsOnly) {
  const auto start = static_cast<std::size_t>(std::max(aStartPos, 1) - 1);
  if (start >= aText.size()) return {};
  const std::u16string value = FoldForSearch(aValue, CaseSensitive).Text;
  // A value without a word character would match any run of spaces and
  // punctuation: it finds nothing.
  if (std::none_of(value.begin(), value.end(), [](char16_t c) { return c != u' '; })) return {};
  const TSearchFolding text = FoldForSearch(aText, CaseSensitive);
  const auto from = static_cast<std::size_t>(
      std::lower_bound(text.Source.begin(), text.Source.end(), start) - text.Source.begin());
  for (std::size_t pos = text.Text.find(value, from); pos != std::u16string::npos;
       pos = text.Text.find(value, pos + 1)) {
    if (WholeWordsOnly && !StandsAlone(text.Text, value, pos)) continue;
    const std::size_t end = pos + value.size();
    const std::size_t sourceEnd = end < text.Source.size() ? text.Source[end] : aText.size();
    return {static_cast<int>(text.Source[pos]) + 1, static_cast<int>(sourceEnd - text.Source[pos])};
  }
  return {};
}

}  // namespace quib
