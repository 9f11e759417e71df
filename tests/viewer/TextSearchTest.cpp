// The viewer's text search on its own: accents, letter case, punctuation,
// whole words in every script, the start position and where a match is
// reported.

#include "docengine/viewer/TextSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quib {
namespace {

// Checks the search without a viewer, through SearchPos and FoldForSearch. Two tables of cases go
// row by row through one checker, which compares the reported position and length with the
// expected ones; a last test looks directly at the folded text and at its map back to the source.
// Positions count UTF-16 units of the searched text from 1, and an expected position of 0 means no
// match. The rows share no state, so their order is free, and each carries its own explanation to
// print when it fails.
struct TSearchCase {
  const char* Why;
  std::u16string Value;
  std::u16string Text;
  int StartPos;
  bool CaseSensitive;
  bool WholeWords;
  int Expected;
  int Length = -1;  // the value's length unless given
};

// Uses EXPECT rather than ASSERT, so one failing row does not stop the rows after it.
void Check(const TSearchCase& aCase) {
  const TSearchMatch match = SearchPos(aCase.Value, aCase.Text, aCase.StartPos, aCase.CaseSensitive, aCase.WholeWords);
  EXPECT_EQ(match.Pos, aCase.Expected) << aCase.Why;
  // A row that expects 0 has no match to measure, so whatever length comes back with it is left
  // unchecked.
  if (aCase.Expected > 0) {
    // The length is measured in the searched text, not in the value, so a row whose text has
    // separate accents must give it. Without one, the value's size in UTF-16 units is expected:
    // two letters beyond the basic plane count as 4.
    EXPECT_EQ(match.Length, aCase.Length >= 0 ? aCase.Length : static_cast<int>(aCase.Value.size())) << aCase.Why;
  }
}

TEST(TextSearchTest, FindsWhatAReaderExpects) {
  // The start position is the first place a match may begin, yet the text before it still decides
  // word boundaries. In "ab b" from 2, the b at 2 is refused as a whole word because of the a at
  // 1, and the one at 4 is found.
  const TSearchCase cases[] = {
      {"plain match", u"caf\u00E9", u"Le caf\u00E9 noir", 1, false, false, 4},
      {"typed without accents", u"cafe", u"Le caf\u00E9 noir", 1, false, false, 4},
      {"typed without accents, case-sensitive", u"cafe", u"Le caf\u00E9 noir", 1, true, false, 4},
      {"capitals with accents", u"ECOLE", u"Une \u00C9COLE", 1, true, false, 5},
      {"lower case finds capitals when not case-sensitive", u"noir", u"LE CAFE NOIR", 1, false, false, 9},
      {"lower case misses capitals when case-sensitive", u"noir", u"LE CAFE NOIR", 1, true, false, 0},
      {"every folded letter of the table", u"AAAAAAACEEEEIIIIDNOOOOOOUUUUY",
       u"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6\u00C7\u00C8\u00C9\u00CA\u00CB\u00CC\u00CD\u00CE\u00CF\u00D0\u00D1"
       u"\u00D2\u00D3\u00D4\u00D5\u00D6\u00D8\u00D9\u00DA\u00DB\u00DC\u00DD",
       1, true, false, 1},
      {"lower-case folds", u"aaaaaaaceeeeiiiionoooooouuuuyyc",
       u"\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6\u00E7\u00E8\u00E9\u00EA\u00EB\u00EC\u00ED\u00EE\u00EF\u00F0\u00F1"
       u"\u00F2\u00F3\u00F4\u00F5\u00F6\u00F8\u00F9\u00FA\u00FB\u00FC\u00FD\u00FF\u00A2",
       1, true, false, 1},
      {"punctuation counts as space", u"end start", u"the end,start", 1, false, false, 5},
      {"part of a word without whole words", u"ran", u"Orange", 1, false, false, 2},
      {"part of a word with whole words", u"ran", u"Orange", 1, false, true, 0},
      {"whole word at the text's start", u"orange", u"Orange juice", 1, false, true, 1},
      {"whole word at the text's end", u"juice", u"Orange juice", 1, false, true, 8},
      {"whole word between punctuation", u"juice", u"(juice)", 1, false, true, 2},
      {"a value with a leading space keeps its place", u" juice", u"Orange juice", 1, false, true, 7},
      {"from a start position", u"ab", u"ab ab ab", 2, false, false, 4},
      {"start position past the match", u"ab", u"ab xx", 2, false, false, 0},
      {"start position past the text", u"ab", u"ab", 5, false, false, 0},
      {"the letter before the start position still joins the word", u"b", u"ab b", 2, false, true, 4},
      {"currency signs are letters", u"\u00A3" u"5", u"costs \u00A3" u"5 now", 1, false, true, 7},
      {"the euro sign is a letter", u"\u20AC" u"5", u"costs \u20AC" u"5", 1, false, true, 7},
      {"a value of punctuation alone finds nothing", u"--", u"a -- b", 1, false, false, 0},
      {"empty value", u"", u"text", 1, false, false, 0},
  };
  for (const TSearchCase& test : cases) Check(test);
}

// Letters and digits of every script make words, with the accent and case
// rules of Latin.
TEST(TextSearchTest, EveryScriptIsSearchedAsLatinIs) {
  // Marks written apart count towards the length, even after the last letter: the Arabic row has 3
  // letters and 3 marks, so 6. Devanagari vowel signs are not dropped like this: the value lacking
  // one must find nothing, even without whole words.
  const TSearchCase cases[] = {
      {"a Cyrillic word", u"\u0413\u043B\u0430\u0432\u0430", u"\u0413\u043B\u0430\u0432\u0430 1", 1, true, true, 1},
      {"a Cyrillic letter alone", u"\u0416", u"\u0416 \u0438 \u0428", 1, true, true, 1},
      {"a Cyrillic letter within a word is no whole word", u"\u0416", u"\u0416\u0416", 1, false, true, 0},
      {"Cyrillic in lower case, not case-sensitive", u"\u0433\u043B\u0430\u0432\u0430",
       u"\u0413\u041B\u0410\u0412\u0410 \u0433\u043B\u0430\u0432\u0430", 1, false, true, 1},
      {"Cyrillic in lower case, case-sensitive", u"\u0433\u043B\u0430\u0432\u0430", u"\u0413\u043B\u0430\u0432\u0430",
       1, true, false, 0},
      {"a digit runs on a Cyrillic word", u"\u0433\u043B\u0430\u0432\u0430", u"\u0433\u043B\u0430\u0432\u04301", 1,
       false, true, 0},
      {"Cyrillic yo typed as ye", u"\u0435\u0436", u"\u0451\u0436", 1, true, true, 1},
      {"Greek tonos typed without it", u"\u03B1\u03BB\u03C6\u03B1", u"\u03AC\u03BB\u03C6\u03B1", 1, true, true, 1},
      {"Greek capitals with tonos, not case-sensitive", u"\u03B1\u03BB\u03C6\u03B1", u"\u0386\u039B\u03A6\u0391", 1,
       false, true, 1},
      {"Greek capitals, case-sensitive", u"\u03B1\u03BB\u03C6\u03B1", u"\u0386\u039B\u03A6\u0391", 1, true, false, 0},
      {"Greek final sigma against the capital", u"\u03BB\u03CC\u03B3\u03BF\u03C2", u"\u039B\u039F\u0393\u039F\u03A3",
       1, false, true, 1},
      {"an accent written apart is covered", u"cafe", u"le cafe\u0301 noir", 1, false, true, 4, 5},
      {"an accent written apart is typed precomposed", u"caf\u00E9", u"cafe\u0301", 1, true, true, 1, 5},
      {"Hebrew points aside", u"\u05E9\u05DC\u05D5\u05DD", u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", 1, true,
       true, 1, 7},
      {"Arabic vowel points aside", u"\u0643\u062A\u0628", u"\u0643\u064E\u062A\u064E\u0628\u064E", 1, true, true, 1,
       6},
      {"the sharp s is a letter", u"stra\u00DFe", u"Die Stra\u00DFe.", 1, false, true, 5},
      {"the sharp s ends no word", u"stra", u"Stra\u00DFe", 1, false, true, 0},
      {"a Devanagari vowel sign is part of its word", u"\u0915\u0924\u093E\u092C",
       u"\u090F\u0915 \u0915\u093F\u0924\u093E\u092C", 1, false, false, 0},
      {"a Devanagari word with its vowel signs", u"\u0915\u093F\u0924\u093E\u092C",
       u"\u090F\u0915 \u0915\u093F\u0924\u093E\u092C \u0939\u0948", 1, false, true, 4},
      {"ideographs", u"\u6F22\u5B57", u"\u3053\u308C\u306F\u6F22\u5B57\u3067\u3059", 1, false, false, 4},
      {"letters beyond the basic plane, either case", u"\U00010428\U00010429", u"x \U00010400\U00010401", 1, false,
       true, 3},
  };
  for (const TSearchCase& test : cases) Check(test);
}

TEST(TextSearchTest, FoldingMapsEachCharacterBack) {
  // Has 15 units and no accent written apart, so folding must give 15 characters. The comma and
  // the space after it stay two spaces, and the sharp s stays one letter; merging or expanding
  // either would shift the places after it.
  const std::u16string text = u"\u00C9t\u00E9, d\u00E9j\u00E0 vu! \u00DF";
  const TSearchFolding folded = FoldForSearch(text, false);
  EXPECT_EQ(folded.Text, u"ETE  DEJA VU  \u00DF");
  // Asserted, because the loop below indexes Source by the text's length.
  ASSERT_EQ(folded.Source.size(), text.size());
  for (std::size_t i = 0; i < text.size(); ++i) EXPECT_EQ(folded.Source[i], i);
  // Case-sensitive folding still removes accents but leaves the letter case alone.
  EXPECT_EQ(FoldForSearch(u"D\u00E9j\u00E0", true).Text, u"Deja");

  // An accent written apart leaves no trace; the letters keep their places.
  const TSearchFolding apart = FoldForSearch(u"e\u0301te\u0301", false);
  EXPECT_EQ(apart.Text, u"ETE");
  // Source counts from 0, unlike SearchPos. The letters stand at 0, 2 and 3, the accents at 1 and
  // 4; the last accent has no entry, so the final index alone does not show where the source text
  // ends.
  EXPECT_EQ(apart.Source, (std::vector<std::size_t>{0, 2, 3}));
}

}  // namespace
}  // namespace quib
