// The viewer's text search on its own: accents, letter case, punctuation,
// whole words, the start position and where a match is reported.

#include "docengine/viewer/TextSearch.h"

#include <gtest/gtest.h>

#include <string>

namespace quib {
namespace {

struct TSearchCase {
  const char* Why;
  std::u16string Value;
  std::u16string Text;
  int StartPos;
  bool CaseSensitive;
  bool WholeWords;
  int Expected;
};

TEST(TextSearchTest, FindsWhatAReaderExpects) {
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
      {"currency signs are letters", u"\u00A3" u"5", u"costs \u00A3" u"5 now", 1, false, true, 7},
      {"the euro sign is a letter", u"\u20AC" u"5", u"costs \u20AC" u"5", 1, false, true, 7},
      {"a value of punctuation alone finds nothing", u"--", u"a -- b", 1, false, false, 0},
      {"empty value", u"", u"text", 1, false, false, 0},
  };
  for (const TSearchCase& test : cases) {
    EXPECT_EQ(SearchPos(test.Value, test.Text, test.StartPos, test.CaseSensitive, test.WholeWords), test.Expected)
        << test.Why;
  }
}

TEST(TextSearchTest, FoldingKeepsTheLength) {
  const std::u16string text = u"\u00C9t\u00E9, d\u00E9j\u00E0 vu! \u00DF";
  const std::u16string folded = FoldForSearch(text, false);
  EXPECT_EQ(folded, u"ETE  DEJA VU   ");
  EXPECT_EQ(folded.size(), text.size());
  EXPECT_EQ(FoldForSearch(u"D\u00E9j\u00E0", true), u"Deja");
}

}  // namespace
}  // namespace quib
