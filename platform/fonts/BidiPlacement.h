#pragma once
// The visual order of a line of text and the classes of its characters, as
// the platform's character placement with reordering gives them, from the
// Unicode bidirectional algorithm (FriBidi). Only the order: no shaping, no
// mirroring of brackets (the callers mirror what they draw).

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// Character classes of the placement.
inline constexpr std::uint8_t GCPCLASS_LATIN = 1;
inline constexpr std::uint8_t GCPCLASS_HEBREW = 2;
inline constexpr std::uint8_t GCPCLASS_ARABIC = 2;
inline constexpr std::uint8_t GCPCLASS_NEUTRAL = 3;
inline constexpr std::uint8_t GCPCLASS_LOCALNUMBER = 4;
inline constexpr std::uint8_t GCPCLASS_LATINNUMBER = 5;
inline constexpr std::uint8_t GCPCLASS_LATINNUMERICTERMINATOR = 6;
inline constexpr std::uint8_t GCPCLASS_LATINNUMERICSEPARATOR = 7;
inline constexpr std::uint8_t GCPCLASS_NUMERICSEPARATOR = 8;

// The direction of the paragraph the text belongs to.
enum class ReadingOrder { LeftToRight, RightToLeft };

struct CharacterPlacement {
  // Order[i]: the visual position (0 the leftmost) of logical character i.
  std::vector<unsigned> Order;
  // Classes[i]: the class of logical character i. Right-to-left letters are
  // GCPCLASS_HEBREW (= GCPCLASS_ARABIC); Arabic-Indic digits, and European
  // digits after Arabic letters, are local numbers.
  std::vector<std::uint8_t> Classes;
  // Levels[i]: the embedding level of logical character i; characters at
  // odd levels run right to left (where brackets show their partners).
  std::vector<std::uint8_t> Levels;
};

// One entry per character. std::runtime_error when the order cannot be
// made (a text too long for the algorithm, memory).
CharacterPlacement PlaceCharacters(std::u32string_view text, ReadingOrder order);

// One entry per UTF-16 code unit; the two units of a surrogate pair share
// a class and stay side by side in their logical order.
CharacterPlacement PlaceCharacters(std::u16string_view text, ReadingOrder order);

}  // namespace platform
