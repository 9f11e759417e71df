#pragma once
// Which C++ values a record's operands take, so that the typed record writer
// can check a call against the opcode table's layout at compile time: a call
// with an operand too many, too few or of another kind does not compile.
//
//   bool              bool
//   byte              std::uint8_t or a one-byte enumeration (its ordinal)
//   int               std::int32_t
//   float, datetime   double
//   point, rect       TPoint, TRect
//   string            UTF-16 text, or TAnsiOperand for a byte string
//   variant           TQuibVariant
//   object            TRecordedObjectRef
//   points, rects     a contiguous range of TPoint or TRect

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/core/values/QuibVariant.h"
#include "docengine/core/recording/RecordedObject.h"

namespace quib {

// A string operand holding 8-bit text in the Ansi code page, written as a
// kind-0 string whatever the recording component's text encoding.
struct TAnsiOperand {
  std::string_view Bytes;
};

namespace record_detail {

template <typename T>
constexpr bool IsByteOperand() {
  if constexpr (std::is_enum_v<T>) {
    return sizeof(T) == 1;
  } else {
    return std::is_same_v<T, std::uint8_t>;
  }
}

template <typename T>
constexpr bool AcceptsOperand(TOperandKind kind) {
  using U = std::remove_cvref_t<T>;
  switch (kind) {
    case TOperandKind::okBoolean:
      return std::is_same_v<U, bool>;
    case TOperandKind::okByte:
      return IsByteOperand<U>();
    case TOperandKind::okInteger:
      return std::is_same_v<U, std::int32_t>;
    case TOperandKind::okFloat:
    case TOperandKind::okDateTime:
      return std::is_same_v<U, double>;
    case TOperandKind::okPoint:
      return std::is_same_v<U, TPoint>;
    case TOperandKind::okRect:
      return std::is_same_v<U, TRect>;
    case TOperandKind::okString:
      return std::is_convertible_v<const U&, std::u16string_view> || std::is_same_v<U, TAnsiOperand>;
    case TOperandKind::okVariant:
      return std::is_same_v<U, TQuibVariant>;
    case TOperandKind::okObject:
      return std::is_same_v<U, TRecordedObjectRef>;
    case TOperandKind::okPoints:
      return std::is_convertible_v<const U&, std::span<const TPoint>>;
    case TOperandKind::okChildRects:
      return std::is_convertible_v<const U&, std::span<const TRect>>;
  }
  return false;
}

// True when the values fit the opcode's format-2 layout, one by one.
template <TQuibOpCode Op, typename... Operands>
constexpr bool OperandsMatch() {
  constexpr const TOperandLayout& layout = OpCodeInfo(Op).Layout;
  if (layout.OperandCount() != sizeof...(Operands)) return false;
  std::size_t index = 0;
  bool match = true;
  ((match = match && AcceptsOperand<Operands>(layout.OperandKind(index++))), ...);
  return match;
}

}  // namespace record_detail
}  // namespace quib
