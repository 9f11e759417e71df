// Reading a number format code: its sections, each section's tokens, and
// the colours, conditions, currency symbols and elapsed times in brackets.

#include "platform/office/XlsFormatCode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace platform::xls {
namespace {

using enum TFormatTokenKind;

// A code holds four sections at most: positive, negative, zero, text.
constexpr std::size_t MaxSections = 4;
// A fixed denominator ("?/16") beyond this is taken as this.
constexpr int MaxFixedDenominator = 1000000;

// Folds only the ASCII letters, which lie 32 below their small forms; other characters pass
// unchanged.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Only aText is folded, so the prefix must be given in lower case or it can't match.
bool StartsWithNoCase(std::u16string_view aText, std::u16string_view aLowerPrefix) {
  if (aText.size() < aLowerPrefix.size()) return false;
  for (std::size_t i = 0; i < aLowerPrefix.size(); ++i) {
    if (Lower(aText[i]) != aLowerPrefix[i]) return false;
  }
  return true;
}

bool IsDigitChar(char16_t c) { return c >= u'0' && c <= u'9'; }

// The colours a section may name, as palette indexes.
struct TNamedColor {
  std::u16string_view Name;
  std::uint16_t Index;
};
// Names stand in lower case because ReadBracket folds the bracket's content before comparing.
constexpr std::array<TNamedColor, 8> NamedColors{{
    {u"black", 8},
    {u"white", 9},
    {u"red", 10},
    {u"green", 11},
    {u"blue", 12},
    {u"yellow", 13},
    {u"magenta", 14},
    {u"cyan", 15},
}};
// "[Color1]" to "[Color56]" name the palette from its index 8.
constexpr int PaletteColors = 56;
// Color1 gives 8 + 1 - 1 = 8 and Color56 gives 63.
constexpr std::uint16_t FirstPaletteIndex = 8;

// The comparisons of a condition, those of two characters first.
struct TComparison {
  std::u16string_view Text;
  TCompare Compare;
};
// Were ">" tried before ">=", "[>=5]" would leave "=5" as its bound, which is no number, and the
// condition would be lost.
constexpr std::array<TComparison, 6> Comparisons{{
    {u">=", TCompare::GreaterEqual},
    {u"<=", TCompare::LessEqual},
    {u"<>", TCompare::NotEqual},
    {u">", TCompare::Greater},
    {u"<", TCompare::Less},
    {u"=", TCompare::Equal},
}};

// Spaces are dropped wherever they stand, so "1 000" reads as 1000. Empty text, a leading "+",
// trailing characters, infinities and NaN all give nothing.
std::optional<double> NumberIn(std::u16string_view aText) {
  std::string text;
  for (const char16_t c : aText) {
    // Checked before the narrowing to char below, which could otherwise turn a wide character into
    // a digit.
    if (c > 0x7F) return std::nullopt;
    if (c != u' ') text += static_cast<char>(c);
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// What a bracket holds: a colour, a condition, a currency symbol (before
// the locale's number, "[$EUR-407]"), an elapsed time; anything else (a
// locale alone, a calendar) shows nothing.
void ReadBracket(std::u16string_view aContent, TFormatSection& aSection) {
  std::u16string lower;
  for (const char16_t c : aContent) lower += Lower(c);
  for (const TNamedColor& color : NamedColors) {
    if (lower == color.Name) {
      aSection.ColorIndex = color.Index;
      return;
    }
  }
  if (lower.starts_with(u"color")) {
    const std::optional<double> number = NumberIn(std::u16string_view(lower).substr(5));
    // The number must be whole and from 1 to 56; for "[Color0]" or "[Color2.5]" the section's
    // colour stays as it was.
    if (number && *number >= 1 && *number <= PaletteColors && *number == std::floor(*number)) {
      aSection.ColorIndex = static_cast<std::uint16_t>(FirstPaletteIndex + *number - 1);
    }
    return;
  }
  for (const TComparison& comparison : Comparisons) {
    if (!lower.starts_with(comparison.Text)) continue;
    // A bound that can't be read adds no condition, but the bracket is still used up and shows
    // nothing.
    if (const auto bound = NumberIn(std::u16string_view(lower).substr(comparison.Text.size()))) {
      aSection.Condition = TFormatCondition{comparison.Compare, *bound};
    }
    return;
  }
  if (aContent.starts_with(u'$')) {
    const std::size_t dash = aContent.find(u'-');
    // For "$EUR-407" the dash is at 4, so three characters from position 1 give "EUR". For "$-409"
    // the dash is at 1 and the symbol is empty, so no token is added.
    const std::u16string_view symbol =
        aContent.substr(1, dash == std::u16string_view::npos ? std::u16string_view::npos : dash - 1);
    if (!symbol.empty()) aSection.Tokens.push_back({Literal, std::u16string(symbol)});
    return;
  }
  // One letter repeated throughout makes an elapsed time: "[hh]" gives the letter h and the length
  // 2, while "[hm]" gives nothing.
  if (!lower.empty() && (lower[0] == u'h' || lower[0] == u'm' || lower[0] == u's') &&
      std::all_of(lower.begin(), lower.end(), [&](char16_t c) { return c == lower[0]; })) {
    aSection.Tokens.push_back({Elapsed, std::u16string(aContent), lower[0], 0, static_cast<int>(lower.size())});
  }
}

// Joins neighbouring text into one token, so a run of plain characters does not become a token for
// each.
void AddLiteral(std::vector<TFormatToken>& aTokens, std::u16string_view aText) {
  if (!aTokens.empty() && aTokens.back().Kind == Literal) {
    aTokens.back().Text += aText;
  } else {
    aTokens.push_back({Literal, std::u16string(aText)});
  }
}

// Elapsed counts too, so that "[ss].00" gets its fraction as "ss.00" does.
bool IsSeconds(const TFormatToken& aToken) {
  return (aToken.Kind == DatePart || aToken.Kind == Elapsed) && aToken.Letter == u's';
}

// In a date and time picture only the date letters, AM/PM and the
// fractions of a second stand for something; the rest is text.
void MakeDateTimeTokens(std::vector<TFormatToken>& aTokens) {
  std::vector<TFormatToken> tokens;
  for (std::size_t i = 0; i < aTokens.size(); ++i) {
    TFormatToken& token = aTokens[i];
    // Looks at the rewritten list, so the seconds must come directly before the point, with no
    // text between them.
    if (token.Kind == Point && !tokens.empty() && IsSeconds(tokens.back())) {
      int zeros = 0;
      // Takes in the zeros after the point, which would otherwise turn into literal text.
      while (i + 1 < aTokens.size() && aTokens[i + 1].Kind == Digit && aTokens[i + 1].Letter == u'0') {
        ++zeros;
        ++i;
      }
      if (zeros > 0) {
        // All the zeros are used up but at most three count: "ss.0000" gives a fraction of three
        // digits. A point with no zeros falls through and becomes text.
        tokens.push_back({SecondFraction, u".", 0, 0, std::min(zeros, 3)});
        continue;
      }
    }
    if (token.Kind == DatePart || token.Kind == Elapsed || token.Kind == AmPm || token.Kind == Literal) {
      if (token.Kind == Literal) {
        AddLiteral(tokens, token.Text);
      } else {
        tokens.push_back(std::move(token));
      }
    } else {
      // Here the "/" of "yyyy/mm/dd" becomes a literal, as do digit places, commas and percent
      // signs.
      AddLiteral(tokens, token.Text);
    }
  }
  aTokens = std::move(tokens);
}

// Reads from left to right, the longer forms tried before the single characters of the last
// branch. ParseFormatCode must step over quotes, brackets and escapes in the same way, or it would
// cut a section inside one.
TFormatSection ParseSection(std::u16string_view s) {
  TFormatSection section;
  std::vector<TFormatToken>& tokens = section.Tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    const char16_t c = s[i];
    const std::u16string_view rest = s.substr(i);
    if (c == u'"') {
      const std::size_t close = s.find(u'"', i + 1);
      // An unclosed quote runs to the end of the section; the position then passes the end and the
      // loop stops.
      const std::size_t end = close == std::u16string_view::npos ? s.size() : close;
      AddLiteral(tokens, s.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      // An escaped character; the width of one as a space; a fill, which
      // only a cell of known width can show.
      if (c == u'\\' && i + 1 < s.size()) AddLiteral(tokens, s.substr(i + 1, 1));
      if (c == u'_') AddLiteral(tokens, u" ");
      // May step past the end when the mark is the last character; the loop's test allows for
      // that.
      i += 2;
    } else if (c == u'[') {
      const std::size_t close = s.find(u']', i + 1);
      if (close == std::u16string_view::npos) {
        // A bracket that never closes is shown as text with all that follows it; leaving the loop
        // still reaches the date and time step below.
        AddLiteral(tokens, rest);
        break;
      }
      ReadBracket(s.substr(i + 1, close - i - 1), section);
      i = close + 1;
    } else if (StartsWithNoCase(rest, u"general")) {
      tokens.push_back({General, std::u16string(rest.substr(0, 7))});
      i += 7;
    } else if (StartsWithNoCase(rest, u"am/pm") || StartsWithNoCase(rest, u"a/p")) {
      // Must be caught before the single letters, or the "m" of "am/pm" would be read as a date
      // part. The token keeps the spelling of the code.
      const std::size_t length = StartsWithNoCase(rest, u"am/pm") ? 5 : 3;
      tokens.push_back({AmPm, std::u16string(rest.substr(0, length))});
      i += length;
    } else if ((c == u'E' || c == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
      // Only an E with a sign is an exponent, and the zeros after it become Digit tokens of their
      // own; a lone "E" is text.
      tokens.push_back({Exponent, std::u16string(rest.substr(0, 2)), c, s[i + 1]});
      i += 2;
    } else if (c == u'/' && i + 1 < s.size() && s[i + 1] >= u'1' && s[i + 1] <= u'9') {
      // A denominator starts with 1 to 9, so "?/16" gives 16, while the slash of "?/0" becomes a
      // Slash followed by a Digit.
      std::size_t end = i + 1;
      long long denominator = 0;
      for (; end < s.size() && IsDigitChar(s[end]); ++end) {
        // Capped at each digit rather than at the end, so that no run of digits, however long, can
        // overflow.
        denominator = std::min<long long>(denominator * 10 + (s[end] - u'0'), MaxFixedDenominator);
      }
      tokens.push_back({Denominator, std::u16string(s.substr(i, end - i)), 0, 0, static_cast<int>(denominator)});
      i = end;
    } else {
      const char16_t lower = Lower(c);
      std::size_t length = 1;
      switch (c) {
        case u'0':
        case u'#':
        case u'?': tokens.push_back({Digit, std::u16string(1, c), c}); break;
        case u'.': tokens.push_back({Point, u"."}); break;
        case u',': tokens.push_back({Comma, u","}); break;
        case u'%': tokens.push_back({Percent, u"%"}); break;
        case u'/': tokens.push_back({Slash, u"/"}); break;
        case u'@': tokens.push_back({Text, u"@"}); break;
        default:
          // A run of one letter, in either case, makes one token: "yyyy" gives y with the length
          // 4. An "m" may mean months or minutes, and that is not settled here.
          if (lower == u'y' || lower == u'm' || lower == u'd' || lower == u'h' || lower == u's') {
            while (i + length < s.size() && Lower(s[i + length]) == lower) ++length;
            tokens.push_back({DatePart, std::u16string(rest.substr(0, length)), lower, 0, static_cast<int>(length)});
          } else {
            AddLiteral(tokens, rest.substr(0, 1));
          }
          break;
      }
      i += length;
    }
  }
  // Left until all tokens are read, since a date letter at the very end makes the whole section a
  // date and time.
  if (section.Kind() == TSectionKind::DateTime) MakeDateTimeTokens(tokens);
  return section;
}

}  // namespace

// Equality is exact, with no tolerance for rounding.
bool TFormatCondition::Holds(double aValue) const {
  switch (Compare) {
    case TCompare::Less: return aValue < Bound;
    case TCompare::LessEqual: return aValue <= Bound;
    case TCompare::Greater: return aValue > Bound;
    case TCompare::GreaterEqual: return aValue >= Bound;
    case TCompare::Equal: return aValue == Bound;
    case TCompare::NotEqual: return aValue != Bound;
  }
  return false;
}

// Below 0 admits only negative values, so a bound of 0 will do for Less; LessEqual and Equal would
// admit zero itself and need a bound under it. The other comparisons admit positive values
// whatever their bound.
bool TFormatCondition::OnlyNegative() const {
  switch (Compare) {
    case TCompare::Less: return Bound <= 0;
    case TCompare::LessEqual:
    case TCompare::Equal: return Bound < 0;
    default: return false;
  }
}

bool TFormatSection::Has(TFormatTokenKind aKind) const {
  return std::any_of(Tokens.begin(), Tokens.end(), [aKind](const TFormatToken& t) { return t.Kind == aKind; });
}

TSectionKind TFormatSection::Kind() const {
  // Tested before fractions, so a slash in a date picture is not taken for a fraction bar.
  if (Has(DatePart) || Has(Elapsed) || Has(AmPm)) return TSectionKind::DateTime;
  for (std::size_t i = 0; i < Tokens.size(); ++i) {
    // A slash counts only with a digit place directly after it; a Denominator token already
    // carries its number.
    const bool slash = Tokens[i].Kind == Slash && i + 1 < Tokens.size() && Tokens[i + 1].Kind == Digit;
    if (!slash && Tokens[i].Kind != Denominator) continue;
    // A fraction also needs a digit place somewhere before the bar: "# ?/?" is one, "/16" alone is
    // not.
    const bool digitsBefore =
        std::any_of(Tokens.begin(), Tokens.begin() + static_cast<std::ptrdiff_t>(i),
                    [](const TFormatToken& t) { return t.Kind == Digit; });
    if (digitsBefore) return TSectionKind::Fraction;
  }
  // An "@" beside digit places or General does not make a text section; such a section counts as
  // Number, as does one with no tokens.
  if (Has(Text) && !Has(Digit) && !Has(General)) return TSectionKind::Text;
  return TSectionKind::Number;
}

// Cuts the code at its semicolons, except those inside quotes or brackets or after an escaping
// mark, and has ParseSection read each piece.
std::vector<TFormatSection> ParseFormatCode(std::u16string_view aCode) {
  std::vector<TFormatSection> sections;
  std::size_t start = 0;
  std::size_t i = 0;
  const auto take = [&](std::size_t aEnd) {
    // Sections beyond the fourth are passed over without being parsed.
    if (sections.size() < MaxSections) sections.push_back(ParseSection(aCode.substr(start, aEnd - start)));
  };
  while (i < aCode.size()) {
    const char16_t c = aCode[i];
    if (c == u'"' || c == u'[') {
      const std::size_t close = aCode.find(c == u'"' ? u'"' : u']', i + 1);
      // Without its closing mark, a quote or bracket takes in the rest of the code, semicolons
      // included.
      i = close == std::u16string_view::npos ? aCode.size() : close + 1;
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      i += 2;
    } else if (c == u';') {
      take(i);
      // Empty sections are kept, since their position matters: "0;;" gives three, the last two
      // without tokens.
      start = ++i;
    } else {
      ++i;
    }
  }
  // The last section has no semicolon after it. Taking it unconditionally means that even an empty
  // code gives one section.
  take(aCode.size());
  // An empty code, or one of a colour alone, is General.
  if (sections.size() == 1 && sections[0].Empty()) sections[0].Tokens.push_back({General, u"General"});
  return sections;
}

}  // namespace platform::xls
