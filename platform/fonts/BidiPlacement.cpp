#include "platform/fonts/BidiPlacement.h"

#include <fribidi.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <stdexcept>
#include <string>

#include "platform/text/Utf16.h"

namespace platform {
namespace {

// The class of a character from its bidirectional type. A European digit
// whose nearest strong neighbour before it is an Arabic letter counts as an
// Arabic number (rule W2 of the algorithm), so it is a local number.
std::uint8_t ClassOf(FriBidiCharType type, FriBidiCharType lastStrong) {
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
  return value;
}

// The class of each character, with the strong type before it.
std::vector<std::uint8_t> Classes(const std::vector<FriBidiCharType>& types) {
  std::vector<std::uint8_t> classes(types.size());
  FriBidiCharType lastStrong = FRIBIDI_TYPE_ON;
  for (std::size_t i = 0; i < types.size(); ++i) {
    const FriBidiCharType type = types[i];
    if (type == FRIBIDI_TYPE_LTR || type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL) lastStrong = type;
    classes[i] = ClassOf(type, lastStrong);
  }
  return classes;
}

// A left-to-right line none of whose characters runs right to left, is an
// Arabic number, or opens or closes an embedding, override or isolate: the
// algorithm resolves every character of it to level 0 (numbers after the
// start of the line take its direction, neutrals the direction around
// them), so the line keeps its logical order. Most lines are like that, and
// they are placed without the algorithm's buffers.
bool StaysInLogicalOrder(FriBidiCharType type) {
  return !FRIBIDI_IS_RTL(type) && type != FRIBIDI_TYPE_AN && !FRIBIDI_IS_EXPLICIT(type) && !FRIBIDI_IS_ISOLATE(type);
}

// The placement of such a line of `aCount` entries, the class of each from
// `aClassAt`.
template <typename ClassAt>
CharacterPlacement InLogicalOrder(std::size_t aCount, ClassAt aClassAt) {
  CharacterPlacement placement;
  placement.Order.resize(aCount);
  std::iota(placement.Order.begin(), placement.Order.end(), 0u);
  placement.Levels.assign(aCount, 0);
  placement.Classes.resize(aCount);
  for (std::size_t i = 0; i < aCount; ++i) placement.Classes[i] = aClassAt(i);
  return placement;
}

}  // namespace

CharacterPlacement PlaceCharacters(std::u32string_view text, ReadingOrder order) {
  CharacterPlacement placement;
  if (text.empty()) return placement;
  if (order == ReadingOrder::LeftToRight &&
      std::all_of(text.begin(), text.end(), [](char32_t c) { return StaysInLogicalOrder(fribidi_get_bidi_type(c)); })) {
    return InLogicalOrder(text.size(),
                          [&](std::size_t i) { return ClassOf(fribidi_get_bidi_type(text[i]), FRIBIDI_TYPE_LTR); });
  }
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
  const auto typeAt = [&](std::size_t at) { return fribidi_get_bidi_type(Utf16CharacterAt(text, at).Code); };
  if (order == ReadingOrder::LeftToRight) {
    bool logical = true;
    for (std::size_t at = 0; at < text.size() && logical; at += Utf16CharacterAt(text, at).Units) {
      logical = StaysInLogicalOrder(typeAt(at));
    }
    if (logical) {
      // The second unit of a pair takes the class of the character it ends.
      return InLogicalOrder(text.size(), [&](std::size_t unit) {
        const std::size_t first = unit > 0 && Utf16CharacterAt(text, unit - 1).Units == 2 ? unit - 1 : unit;
        return ClassOf(typeAt(first), FRIBIDI_TYPE_LTR);
      });
    }
  }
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
