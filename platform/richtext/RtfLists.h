#pragma once
// The lists of an RTF document as a word processor writes them: the list
// table (each list's levels: how a level numbers its items, where it starts
// and the text of its label), the list overrides through which paragraphs
// name their list (\lsN), and the numbering of the items in document order,
// which gives each list paragraph its label ("1.", "b)", "iv", a bullet).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A list has at most nine levels.
inline constexpr std::size_t RtfListLevels = 9;
// A label's characters beyond this many are not kept.
inline constexpr std::size_t RtfMaxLabelLength = 255;

// How a level shows its number (\levelnfc); other values show it in digits.
enum class RtfNumberFormat : std::int32_t {
  Decimal = 0,
  UpperRoman = 1,
  LowerRoman = 2,
  UpperLetter = 3,
  LowerLetter = 4,
  DecimalZero = 22,  // two digits at least: 01, 02...
  Bullet = 23,
  None = 255,
};

struct RtfListLevel {
  std::int32_t NumberFormat = 0;
  std::int32_t StartAt = 1;
  // Items of this level go on counting after an item of a higher level.
  bool NoRestart = false;
  // The numbers of the higher levels in the label are in digits.
  bool Legal = false;
  // The label: its characters, with the characters 0 to 8 standing for the
  // current numbers of the levels 0 to 8.
  std::u16string Text;
  // The font of the label (\fN), when the level names one.
  std::optional<std::int32_t> FontNumber;
};

struct RtfList {
  std::vector<RtfListLevel> Levels;
};

// A list item's label: characters that show, no control characters.
struct RtfListLabel {
  std::u16string Text;
  std::optional<std::int32_t> FontNumber;
  bool Bullet = false;
};

// A number as a level shows it.
std::u16string FormatListNumber(std::int32_t aNumber, std::int32_t aNumberFormat);

class RtfListNumbering {
 public:
  // Fewer lists or overrides than this many are kept; more make no labels.
  static constexpr std::size_t MaxLists = 4096;

  void AddList(std::int32_t aListId, RtfList aList);
  // An override may restart levels of its list: their numbers start again
  // at its first item of that level.
  using Restarts = std::array<std::optional<std::int32_t>, RtfListLevels>;
  void AddOverride(std::int32_t aOverride, std::int32_t aListId, const Restarts& aRestarts = {});
  // The label of the next item of the list that override aOverride names,
  // at aLevel; nullopt when it names no list or the list lacks the level.
  std::optional<RtfListLabel> NextItem(std::int32_t aOverride, std::int32_t aLevel);

 private:
  // The numbers of a list's levels; a level not started shows its start.
  struct Counters {
    std::array<std::int32_t, RtfListLevels> Values{};
    std::array<bool, RtfListLevels> Started{};
  };

  std::map<std::int32_t, RtfList> FLists;
  struct Override {
    std::int32_t ListId = 0;
    Restarts Restart{};  // cleared once applied
  };
  std::map<std::int32_t, Override> FOverrides;
  std::map<std::int32_t, Counters> FCounters;
};

// The list tables as an RTF reader finds them: a list and its levels, or an
// override, are begun when their group opens, take the control words and
// label characters inside it, and are kept when it closes.
class RtfListTables {
 public:
  // A level's characters given as 8-bit bytes, read in the level's font.
  using Decoder = std::function<std::u16string(std::string_view aBytes, std::optional<std::int32_t> aFontNumber)>;

  void BeginList();
  void BeginLevel();
  void BeginLevelText();
  void BeginOverride();
  // A level of the override (\lfolevel): the first, second... of its list.
  void BeginOverrideLevel();
  // A control word in a list, outside its levels.
  void ListWord(std::string_view aWord, std::optional<std::int64_t> aParam);
  void LevelWord(std::string_view aWord, std::optional<std::int64_t> aParam);
  void OverrideWord(std::string_view aWord, std::optional<std::int64_t> aParam);
  void LevelTextCharacter(char16_t aCharacter, bool AsByte);
  void EndLevel(const Decoder& aDecode);
  void EndList();
  void EndOverride();

  RtfListNumbering& Numbering() { return FNumbering; }

 private:
  RtfListNumbering FNumbering;
  RtfList FList;
  std::int32_t FListId = 0;
  // The level being read is one of the list's.
  bool FLevelKept = false;
  // The level's label text as read: each character, and whether it came as
  // a byte.
  std::vector<std::pair<char16_t, bool>> FLevelText;
  std::int32_t FOverrideListId = 0;
  std::int32_t FOverride = 0;
  // The override's levels read so far, and what they say of restarting.
  std::int32_t FOverrideLevel = -1;
  std::array<bool, RtfListLevels> FOverrideStarts{};
  std::array<std::optional<std::int32_t>, RtfListLevels> FOverrideStartAt{};
};

}  // namespace platform
