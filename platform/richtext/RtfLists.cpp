// The numbering of RTF list items.

#include "platform/richtext/RtfLists.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {
namespace {

// Word processors number from 0 to 32767.
constexpr std::int64_t MaxStart = 32767;

// The default is clamped like a given parameter. Clamping is done in 64 bits, before the
// narrowing, so a parameter of ten digits ends at the bound instead of wrapping: a start of 99999
// becomes 32767.
std::int32_t Clamp(std::optional<std::int64_t> aParam, std::int64_t aDefault, std::int64_t aLow, std::int64_t aHigh) {
  return static_cast<std::int32_t>(std::clamp(aParam.value_or(aDefault), aLow, aHigh));
}

std::u16string Digits(std::int64_t aNumber) {
  std::u16string text;
  for (const char c : std::to_string(aNumber)) text += static_cast<char16_t>(c);
  return text;
}

// Roman numerals; what they cannot show is shown in digits.
std::u16string Roman(std::int32_t aNumber, bool Upper) {
  // Zero gets here because a level may start at 0; 3999 (mmmcmxcix) is the last number shown as a
  // numeral.
  if (aNumber <= 0 || aNumber >= 4000) return Digits(aNumber);
  struct Numeral {
    std::int32_t Value;
    std::u16string_view Text;
  };
  static constexpr std::array<Numeral, 13> Numerals{{{1000, u"m"}, {900, u"cm"}, {500, u"d"}, {400, u"cd"},
                                                     {100, u"c"}, {90, u"xc"}, {50, u"l"}, {40, u"xl"},
                                                     {10, u"x"}, {9, u"ix"}, {5, u"v"}, {4, u"iv"}, {1, u"i"}}};
  std::u16string text;
  // Takes the largest value that still fits, which needs the table in descending order with the
  // subtractive pairs in it: 1994 gives m, cm, xc, iv, so "mcmxciv".
  for (const Numeral& numeral : Numerals) {
    for (; aNumber >= numeral.Value; aNumber -= numeral.Value) text += numeral.Text;
  }
  if (Upper) {
    for (char16_t& c : text) c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return text;
}

// Letters as word processors count: a to z, then aa to zz, aaa...
std::u16string Letters(std::int32_t aNumber, bool Upper) {
  // Beyond some hundred letters a label is no use: digits then.
  constexpr std::int32_t MaxRepeats = 32;
  // 832 is the last number in letters, as 32 times z; 833 is shown in digits.
  if (aNumber <= 0 || (aNumber - 1) / 26 >= MaxRepeats) return Digits(aNumber);
  // The remainder picks the letter and the quotient its repeats: 28 gives 27 % 26 = 1, a "b", and
  // 27 / 26 + 1 = 2 of them, "bb".
  const auto letter = static_cast<char16_t>((Upper ? u'A' : u'a') + (aNumber - 1) % 26);
  return std::u16string(static_cast<std::size_t>((aNumber - 1) / 26 + 1), letter);
}

}  // namespace

std::u16string FormatListNumber(std::int32_t aNumber, std::int32_t aNumberFormat) {
  switch (static_cast<RtfNumberFormat>(aNumberFormat)) {
    case RtfNumberFormat::UpperRoman: return Roman(aNumber, true);
    case RtfNumberFormat::LowerRoman: return Roman(aNumber, false);
    case RtfNumberFormat::UpperLetter: return Letters(aNumber, true);
    case RtfNumberFormat::LowerLetter: return Letters(aNumber, false);
    case RtfNumberFormat::DecimalZero: return (aNumber >= 0 && aNumber < 10 ? u"0" : u"") + Digits(aNumber);
    case RtfNumberFormat::Bullet:
    case RtfNumberFormat::None: return {};
    default: return Digits(aNumber);
  }
}

void RtfListNumbering::AddList(std::int32_t aListId, RtfList aList) {
  // A full table still lets a list it already holds be replaced.
  if (FLists.size() >= MaxLists && !FLists.contains(aListId)) return;
  // NextItem uses level indexes in the counters' fixed arrays, so no list may keep more levels
  // than those hold.
  if (aList.Levels.size() > RtfListLevels) aList.Levels.resize(RtfListLevels);
  FLists[aListId] = std::move(aList);
}

// The list is not looked up until NextItem, so overrides may be added before their lists. Adding
// an override again replaces it, with its restarts due once more.
void RtfListNumbering::AddOverride(std::int32_t aOverride, std::int32_t aListId, const Restarts& aRestarts) {
  if (FOverrides.size() >= MaxLists && !FOverrides.contains(aOverride)) return;
  FOverrides[aOverride] = Override{aListId, aRestarts};
}

// Each successful call advances the count, so call it once per list paragraph, in document order.
// The nullopt returns come before any counter is touched.
std::optional<RtfListLabel> RtfListNumbering::NextItem(std::int32_t aOverride, std::int32_t aLevel) {
  const auto over = FOverrides.find(aOverride);
  if (over == FOverrides.end()) return std::nullopt;
  const auto list = FLists.find(over->second.ListId);
  if (list == FLists.end() || aLevel < 0 || static_cast<std::size_t>(aLevel) >= list->second.Levels.size()) {
    return std::nullopt;
  }
  const std::vector<RtfListLevel>& levels = list->second.Levels;
  const auto item = static_cast<std::size_t>(aLevel);
  // Overrides of one list number its items together.
  Counters& counters = FCounters[over->second.ListId];
  // An item ends the counting of the levels below it, so outer 1 with inner a, b is followed by
  // outer 2 with inner a again. Clearing the flag is enough, as the old value is not read while it
  // is false.
  for (std::size_t deeper = item + 1; deeper < levels.size(); ++deeper) {
    if (!levels[deeper].NoRestart) counters.Started[deeper] = false;
  }
  // An override that restarts the level numbers its first item of the
  // level from its own start (a word processor's "restart numbering").
  std::optional<std::int32_t>& restart = over->second.Restart[item];
  // The restart is a reference into the stored override, so the reset makes it apply once; later
  // items count on from it.
  if (restart) {
    counters.Values[item] = *restart;
    restart.reset();
  } else {
    counters.Values[item] = counters.Started[item] ? counters.Values[item] + 1 : levels[item].StartAt;
  }
  counters.Started[item] = true;

  const RtfListLevel& level = levels[item];
  RtfListLabel label{{}, level.FontNumber, level.NumberFormat == static_cast<std::int32_t>(RtfNumberFormat::Bullet)};
  for (const char16_t c : level.Text) {
    // Codes 0 to 8 are placeholders for level numbers; other control characters are dropped.
    if (c >= RtfListLevels) {
      if (c >= u' ') label.Text += c;
      continue;
    }
    if (c >= levels.size()) continue;
    // A higher level that has had no item shows its start without being started: a first item on
    // level 1 can read "1.1".
    const std::int32_t number = counters.Started[c] ? counters.Values[c] : levels[c].StartAt;
    // With Legal set, a higher level in upper roman gives "2.1" rather than "II.1"; the item's own
    // number keeps its format.
    const bool inDigits = level.Legal && c != item;
    label.Text += FormatListNumber(number, inDigits ? 0 : levels[c].NumberFormat);
  }
  if (label.Text.size() > RtfMaxLabelLength) label.Text.resize(RtfMaxLabelLength);
  return label;
}

// ---- Reading the tables ---------------------------------------------------------------

void RtfListTables::BeginList() {
  FList = RtfList{};
  FListId = 0;
  FLevelKept = false;
}

void RtfListTables::BeginLevel() {
  // Levels beyond the nine a list has are read and dropped.
  FLevelKept = FList.Levels.size() < RtfListLevels;
  if (FLevelKept) FList.Levels.emplace_back();
  FLevelText.clear();
}

void RtfListTables::BeginLevelText() { FLevelText.clear(); }

// Level -1 means that no level of the override has opened yet, and OverrideWord ignores level
// words until one has.
void RtfListTables::BeginOverride() {
  FOverrideListId = 0;
  FOverride = 0;
  FOverrideLevel = -1;
  FOverrideStarts = {};
  FOverrideStartAt = {};
}

// The count stops at nine, an index OverrideWord refuses, so the words of a tenth level cannot
// overwrite those of the ninth.
void RtfListTables::BeginOverrideLevel() {
  if (FOverrideLevel < static_cast<std::int32_t>(RtfListLevels)) ++FOverrideLevel;
}

void RtfListTables::ListWord(std::string_view aWord, std::optional<std::int64_t> aParam) {
  if (aWord == "listid") FListId = Clamp(aParam, 0, INT32_MIN, INT32_MAX);
}

void RtfListTables::LevelWord(std::string_view aWord, std::optional<std::int64_t> aParam) {
  // FLevelKept also guarantees that back() has a level to return, since BeginList and EndList
  // clear it together with the levels.
  if (!FLevelKept) return;
  RtfListLevel& level = FList.Levels.back();
  if (aWord == "levelnfc" || aWord == "levelnfcn") level.NumberFormat = Clamp(aParam, 0, 0, 255);
  else if (aWord == "levelstartat") level.StartAt = Clamp(aParam, 1, 0, MaxStart);
  else if (aWord == "levelnorestart") level.NoRestart = aParam.value_or(1) != 0;
  else if (aWord == "levellegal") level.Legal = aParam.value_or(1) != 0;
  else if (aWord == "f") level.FontNumber = Clamp(aParam, 0, 0, INT32_MAX);
}

void RtfListTables::OverrideWord(std::string_view aWord, std::optional<std::int64_t> aParam) {
  // These two words belong to the whole override and are taken at any level; the range check below
  // must precede the array accesses.
  if (aWord == "listid") FOverrideListId = Clamp(aParam, 0, INT32_MIN, INT32_MAX);
  else if (aWord == "ls") FOverride = Clamp(aParam, 0, 0, INT32_MAX);
  else if (FOverrideLevel < 0 || FOverrideLevel >= static_cast<std::int32_t>(RtfListLevels)) return;
  // Words of the override's level: whether it restarts, and where.
  else if (aWord == "listoverridestartat") FOverrideStarts[static_cast<std::size_t>(FOverrideLevel)] = true;
  else if (aWord == "levelstartat") {
    // Kept apart from the restart flag, so the two words may come in either order; EndOverride
    // pairs them.
    FOverrideStartAt[static_cast<std::size_t>(FOverrideLevel)] = Clamp(aParam, 1, 0, MaxStart);
  }
}

// Holds one entry more than a label's limit, because the first is the count.
void RtfListTables::LevelTextCharacter(char16_t aCharacter, bool AsByte) {
  if (FLevelText.size() <= RtfMaxLabelLength) FLevelText.emplace_back(aCharacter, AsByte);
}

void RtfListTables::EndLevel(const Decoder& aDecode) {
  // A damaged file can close a level after a list table nested in it has
  // ended its list: that level has no list to belong to.
  if (!FLevelKept || FList.Levels.empty()) return;
  RtfListLevel& level = FList.Levels.back();
  level.Text.clear();
  if (FLevelText.empty()) return;
  // The first character counts the others.
  const std::size_t length = FLevelText.front().first;
  // Stops at the count or at the end of what was read, whichever is first. Entries 2, 0, ".", ";"
  // give the placeholder 0 and ".", leaving out the closing ";".
  for (std::size_t i = 1; i <= length && i < FLevelText.size(); ++i) {
    const auto [character, asByte] = FLevelText[i];
    // Bytes below 0x80 are kept as they are, which preserves the placeholders; only higher ones
    // depend on the font's code page.
    if (asByte && character >= 0x80) {
      level.Text += aDecode(std::string(1, static_cast<char>(character)), level.FontNumber);
    } else {
      level.Text += character;
    }
  }
}

void RtfListTables::EndList() {
  FNumbering.AddList(FListId, std::move(FList));
  // Starts afresh after the move, so nothing of the stored list carries over into the next.
  FList = RtfList{};
  FLevelKept = false;
}

void RtfListTables::EndOverride() {
  RtfListNumbering::Restarts restarts{};
  for (std::size_t level = 0; level < RtfListLevels; ++level) {
    // A start without the restart flag has no effect, and a flag without a start restarts at 1,
    // not at the list's own StartAt.
    if (FOverrideStarts[level]) restarts[level] = FOverrideStartAt[level].value_or(1);
  }
  FNumbering.AddOverride(FOverride, FOverrideListId, restarts);
}

}  // namespace platform
