#include "platform/fonts/BidiPlacement.h"

#include <fribidi.h>

#include <climits>
#include <numeric>
#include <stdexcept>
#include <string>

#include "platform/text/Utf16.h"

namespace platform {
namespace {

// The class of each character from its bidirectional type. A European digit
// whose nearest strong neighbour before it is an Arabic letter counts as an
// Arabic number (rule W2 of the algorithm), so it is a local number.
std::vector<std::uint8_t> Classes(const std::vector<FriBidiCharType>& types) {
  std::vector<std::uint8_t> classes(types.size());
  FriBidiCharType lastStrong = FRIBIDI_TYPE_ON;
  for (std::size_t i = 0; i < types.size(); ++i) {
    const FriBidiCharType type = types[i];
    if (type == FRIBIDI_TYPE_LTR || type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL) lastStrong = type;
    std::uint8_t value = GCPCLASS_NEUTRAL;
    if (type == FRIBIDI_TYPE_LTR) {
      value = GCPCLASS_LATIN;
    } else if (type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL) {
      value = GCPCLASS_HEBREW;
    } else if (type == FRIBIDI_TYPE_AN) {
      value = GCPCLASS_LOCALNUMBER;
    } else if (type == FRIBIDI_TYPE_EN) {
      value = lastStrong == FRIBIDI_TYPE_AL ? GCPCLASS_LOCALNUMBER : GCPCLASS_LATINNUMBER;
    } else if (type == FRIBIDI_TYPE_ET) {
      value = GCPCLASS_LATINNUMERICTERMINATOR;
    } else if (type == FRIBIDI_TYPE_ES) {
      value = GCPCLASS_LATINNUMERICSEPARATOR;
    } else if (type == FRIBIDI_TYPE_CS) {
      value = GCPCLASS_NUMERICSEPARATOR;
    }
    classes[i] = value;
  }
  return classes;
}

}  // namespace

CharacterPlacement PlaceCharacters(std::u32string_view text, ReadingOrder order) {
  CharacterPlacement placement;
  if (text.empty()) return placement;
  if (text.size() > static_cast<std::size_t>(INT_MAX)) throw std::runtime_error("text too long to reorder");
  const auto length = static_cast<FriBidiStrIndex>(text.size());

  const std::vector<FriBidiChar> characters(text.begin(), text.end());
  std::vector<FriBidiCharType> types(text.size());
  fribidi_get_bidi_types(characters.data(), length, types.data());
  std::vector<FriBidiBracketType> brackets(text.size());
  fribidi_get_bracket_types(characters.data(), length, types.data(), brackets.data());

  FriBidiParType direction = order == ReadingOrder::RightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  std::vector<FriBidiLevel> levels(text.size());
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0) {
    throw std::runtime_error("bidirectional levels cannot be resolved");
  }
  placement.Levels.assign(levels.begin(), levels.end());
  // visualToLogical[v]: the logical character shown at visual position v.
  std::vector<FriBidiStrIndex> visualToLogical(text.size());
  std::iota(visualToLogical.begin(), visualToLogical.end(), 0);
  if (fribidi_reorder_line(0, types.data(), length, 0, direction, levels.data(), nullptr,
                           visualToLogical.data()) == 0) {
    throw std::runtime_error("text cannot be reordered");
  }

  placement.Order.resize(text.size());
  for (std::size_t visual = 0; visual < text.size(); ++visual) {
    placement.Order[static_cast<std::size_t>(visualToLogical[visual])] = static_cast<unsigned>(visual);
  }
  placement.Classes = Classes(types);
  return placement;
}

CharacterPlacement PlaceCharacters(std::u16string_view text, ReadingOrder order) {
  // Code points, and the first unit and unit count of each.
  std::u32string characters;
  std::vector<std::size_t> firstUnit;
  for (std::size_t at = 0; at < text.size();) {
    const Utf16Character character = Utf16CharacterAt(text, at);
    firstUnit.push_back(at);
    characters += character.Code;
    at += character.Units;
  }
  firstUnit.push_back(text.size());

  const CharacterPlacement byCharacter = PlaceCharacters(characters, order);
  std::vector<std::size_t> characterAt(characters.size());
  for (std::size_t c = 0; c < characters.size(); ++c) characterAt[byCharacter.Order[c]] = c;

  CharacterPlacement placement;
  placement.Order.resize(text.size());
  placement.Classes.resize(text.size());
  placement.Levels.resize(text.size());
  unsigned position = 0;
  for (const std::size_t c : characterAt) {
    for (std::size_t unit = firstUnit[c]; unit < firstUnit[c + 1]; ++unit) {
      placement.Order[unit] = position++;
      placement.Classes[unit] = byCharacter.Classes[c];
      placement.Levels[unit] = byCharacter.Levels[c];
    }
  }
  return placement;
}

}  // namespace platform
