#pragma once
// The recorded call stream's opcodes as the code uses them: the TQuibOpCode
// enumeration, each opcode's description (name, target, use, what a replay
// does with it on a skipped page, the range of its value and operand
// layouts in both stream formats) and the flattened operand kinds through
// which record writers are checked at compile time and records decoded. All
// of it is made from the list in QuibOpcodeTable.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

#include "docengine/core/recording/QuibOpcodeTable.h"

namespace quib {

enum class TQuibOpCode : std::uint8_t {
#define QUIB_OPCODE_ENUM(number, name, target, use, page, range, layout, layout1) name = number,
  QUIB_OPCODES(QUIB_OPCODE_ENUM)
#undef QUIB_OPCODE_ENUM
};

// The object a record applies to.
enum class TOpTarget : std::uint8_t {
  tgComponent,
  tgCanvas,
  tgCurrent,  // the current object: the canvas or a content object
  tgContent,  // the current object, a content object of any class
  tgText,
  tgImage,
  tgBarcode,
  tgSignature,
  tgLayer,
  tgBand,
  tgCell,
  tgGrid,
  tgTable,
  tgInteractive,
  tgNote,
  tgAttachment,
  tgMediaClip,
  tgControl,
  tgCombo,
  tgEditControl,
  tgEdit,
  tgListBox,
  tgListControl,
  tgRadioGroup,
};

enum class TOpCodeUse : std::uint8_t {
  Recorded,
  ReadOnly,  // never written by this engine; replayed from older streams
};

// What a replay does with a record on a page before its start page.
enum class TSkippedPage : std::uint8_t {
  Replayed,  // keeps the state up to date
  Dropped,   // draws on its page: read and dropped
};

// What a style value's integer operand may hold beyond its type.
enum class TValueRange : std::uint8_t {
  Any,
  NonNegative,  // extended colours: the colour space lies in the top byte
  UpTo65535,    // a font size, measured in 16 bits
};

// One operand as it lies in the stream.
enum class TOperandKind : std::uint8_t {
  okBoolean,
  okByte,
  okInteger,
  okFloat,
  okDateTime,
  okPoint,
  okRect,
  okString,
  okVariant,
  okObject,
  okPoints,      // an int32 count, then the points
  okChildRects,  // one rect per child of the current object, no count
};

// The stream formats: 2 for everything this engine writes, 1 for the older
// streams read from files.
inline constexpr std::uint8_t CurrentFormatVersion = 2;
inline constexpr std::uint8_t OlderFormatVersion = 1;

// The byte that opens a recorded variant of format 2 is its value kind, or
// one of these codes, added for the 64-bit integers beyond the 32-bit
// range, which follow as two int32, the low half first. Codes are never
// renumbered.
inline constexpr std::uint8_t RecordedInt64Code = 9;
inline constexpr std::uint8_t RecordedUInt64Code = 10;

namespace opcode_detail {
// The layout words of the operand kinds, in TOperandKind order.
struct KindName {
  std::string_view Name;
  TOperandKind Kind;
  bool Repeatable;  // may take a count: "int[4]"
};
inline constexpr std::array<KindName, 12> KindNames = {{
    {"bool", TOperandKind::okBoolean, true},
    {"byte", TOperandKind::okByte, true},
    {"int", TOperandKind::okInteger, true},
    {"float", TOperandKind::okFloat, true},
    {"datetime", TOperandKind::okDateTime, true},
    {"point", TOperandKind::okPoint, true},
    {"rect", TOperandKind::okRect, true},
    {"string", TOperandKind::okString, true},
    {"variant", TOperandKind::okVariant, true},
    {"object", TOperandKind::okObject, true},
    {"points", TOperandKind::okPoints, false},
    {"rects", TOperandKind::okChildRects, false},
}};
constexpr bool KindNamesInOrder() {
  for (std::size_t i = 0; i < KindNames.size(); ++i) {
    if (static_cast<std::size_t>(KindNames[i].Kind) != i) return false;
  }
  return true;
}
static_assert(KindNamesInOrder(), "one layout word per operand kind, in the order of TOperandKind");
}  // namespace opcode_detail

// The layout word of an operand kind ("int", "points").
constexpr std::string_view OperandKindName(TOperandKind kind) {
  return opcode_detail::KindNames[static_cast<std::size_t>(kind)].Name;
}

// `Count` operands of one kind in a row.
struct TOperandGroup {
  TOperandKind Kind = TOperandKind::okBoolean;
  std::uint8_t Count = 0;
  friend constexpr bool operator==(const TOperandGroup&, const TOperandGroup&) = default;
};

// The operands of one record, parsed from the table's layout text at compile
// time: a malformed layout does not compile.
class TOperandLayout {
 public:
  static constexpr std::size_t MaxGroups = 8;

  constexpr TOperandLayout() = default;
  constexpr explicit TOperandLayout(std::string_view text) {
    while (!text.empty()) {
      const std::size_t space = text.find(' ');
      Add(ParseGroup(text.substr(0, space)));
      text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
    }
  }

  constexpr std::span<const TOperandGroup> Groups() const { return {FGroups.data(), FSize}; }
  // The operands one by one: "int[3]" counts as three.
  constexpr std::size_t OperandCount() const {
    std::size_t count = 0;
    for (const TOperandGroup& group : Groups()) count += group.Count;
    return count;
  }
  constexpr TOperandKind OperandKind(std::size_t index) const {
    for (const TOperandGroup& group : Groups()) {
      if (index < group.Count) return group.Kind;
      index -= group.Count;
    }
    throw std::out_of_range("TOperandLayout.OperandKind");
  }

  friend constexpr bool operator==(const TOperandLayout& a, const TOperandLayout& b) {
    if (a.FSize != b.FSize) return false;
    for (std::size_t i = 0; i < a.FSize; ++i) {
      if (!(a.FGroups[i] == b.FGroups[i])) return false;
    }
    return true;
  }

 private:
  static constexpr TOperandGroup ParseGroup(std::string_view token) {
    std::string_view name = token;
    unsigned count = 1;
    if (const std::size_t bracket = token.find('['); bracket != std::string_view::npos) {
      if (token.back() != ']' || bracket + 2 >= token.size()) throw std::invalid_argument("operand layout: bad count");
      name = token.substr(0, bracket);
      count = 0;
      for (const char c : token.substr(bracket + 1, token.size() - bracket - 2)) {
        if (c < '0' || c > '9') throw std::invalid_argument("operand layout: bad count");
        count = count * 10 + static_cast<unsigned>(c - '0');
        if (count > 255) throw std::invalid_argument("operand layout: count too large");
      }
      if (count < 1) throw std::invalid_argument("operand layout: bad count");
    }
    for (const opcode_detail::KindName& entry : opcode_detail::KindNames) {
      if (entry.Name != name) continue;
      if (count != 1 && !entry.Repeatable) throw std::invalid_argument("operand layout: counted list repeated");
      return {entry.Kind, static_cast<std::uint8_t>(count)};
    }
    throw std::invalid_argument("operand layout: unknown operand");
  }

  constexpr void Add(TOperandGroup group) {
    if (FSize == MaxGroups) throw std::length_error("operand layout: too many groups");
    FGroups[FSize++] = group;
  }

  std::array<TOperandGroup, MaxGroups> FGroups{};
  std::size_t FSize = 0;
};

struct TOpCodeInfo {
  TQuibOpCode OpCode;
  std::string_view Name;
  TOpTarget Target;
  TOpCodeUse Use;
  TSkippedPage SkippedPage;
  TValueRange Range;
  TOperandLayout Layout;   // format 2
  TOperandLayout Layout1;  // format 1

  constexpr std::uint8_t Number() const { return static_cast<std::uint8_t>(OpCode); }
  constexpr bool ReadOnly() const { return Use == TOpCodeUse::ReadOnly; }
  // The record draws on its page, so that a replay drops it on a page
  // before its start page.
  constexpr bool DropsOnSkippedPage() const { return SkippedPage == TSkippedPage::Dropped; }
  constexpr const TOperandLayout& LayoutFor(std::uint8_t formatVersion) const {
    return formatVersion == OlderFormatVersion ? Layout1 : Layout;
  }
};

inline constexpr std::size_t QuibOpCodeCount = 0
#define QUIB_OPCODE_ONE(number, name, target, use, page, range, layout, layout1) +1
    QUIB_OPCODES(QUIB_OPCODE_ONE)
#undef QUIB_OPCODE_ONE
    ;

namespace opcode_detail {
constexpr std::string_view Format1Layout(std::string_view layout, std::string_view layout1) {
  return layout1 == "=" ? layout : layout1;
}
}  // namespace opcode_detail

inline constexpr std::array<TOpCodeInfo, QuibOpCodeCount> QuibOpCodeTable = {{
#define QUIB_OPCODE_INFO(number, name, target, use, page, range, layout, layout1)                        \
  {TQuibOpCode::name, #name, TOpTarget::tg##target, TOpCodeUse::use, TSkippedPage::page, TValueRange::range, \
   TOperandLayout(layout), TOperandLayout(opcode_detail::Format1Layout(layout, layout1))},
    QUIB_OPCODES(QUIB_OPCODE_INFO)
#undef QUIB_OPCODE_INFO
}};

namespace opcode_detail {
constexpr bool NumberedInOrder() {
  for (std::size_t i = 0; i < QuibOpCodeTable.size(); ++i) {
    if (QuibOpCodeTable[i].Number() != i) return false;
  }
  return true;
}
}  // namespace opcode_detail
static_assert(opcode_detail::NumberedInOrder(), "the opcodes are numbered 0, 1, 2, ... in table order");

// The highest opcode; a byte above it is not an opcode and a reader skips it.
inline constexpr std::uint8_t HighestOpCode = QuibOpCodeTable.back().Number();

constexpr const TOpCodeInfo& OpCodeInfo(TQuibOpCode opCode) {
  return QuibOpCodeTable[static_cast<std::size_t>(opCode)];
}

// The description of an opcode byte; nullptr for a byte above HighestOpCode.
constexpr const TOpCodeInfo* FindOpCodeInfo(std::uint8_t opCode) {
  return opCode <= HighestOpCode ? &QuibOpCodeTable[opCode] : nullptr;
}

}  // namespace quib
