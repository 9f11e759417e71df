#pragma once
// The kinds of note the canvas's Annotation call puts on a page, each shown
// as its icon. The ordinals are stored as one byte in recorded documents,
// so values are only ever appended.

#include <cstdint>

namespace quib {

enum class TAnnotationType : std::uint8_t {
  anComment,
  anHelp,
  anInsert,
  anKey,
  anNewParagraph,
  anNote,
  anParagraph,
};

}  // namespace quib
