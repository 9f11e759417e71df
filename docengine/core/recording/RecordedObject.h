#pragma once
// How a record names an object: a content object by its index (content
// objects are numbered from 0 in the order of their creation within the
// document), the page canvas, or no object. Stored as one int32: the index,
// -1 for the canvas, -2 for none.

#include <cstdint>

namespace quib {

class TRecordedObjectRef {
 public:
  static constexpr std::int32_t CanvasCode = -1;
  static constexpr std::int32_t NoneCode = -2;

  // No object.
  constexpr TRecordedObjectRef() = default;
  static constexpr TRecordedObjectRef None() { return TRecordedObjectRef(NoneCode); }
  static constexpr TRecordedObjectRef Canvas() { return TRecordedObjectRef(CanvasCode); }
  // A negative index is no content object; it names none.
  static constexpr TRecordedObjectRef Content(std::int32_t index) {
    return TRecordedObjectRef(index >= 0 ? index : NoneCode);
  }
  // The object a stored code names; false for a code that names none of them.
  static constexpr bool TryFromCode(std::int32_t code, TRecordedObjectRef& ref) {
    if (code < NoneCode) return false;
    ref = TRecordedObjectRef(code);
    return true;
  }

  constexpr std::int32_t Code() const { return FCode; }
  constexpr bool IsNone() const { return FCode == NoneCode; }
  constexpr bool IsCanvas() const { return FCode == CanvasCode; }
  constexpr bool IsContent() const { return FCode >= 0; }
  // The content object's index; meaningful only when IsContent.
  constexpr std::int32_t Index() const { return FCode; }

  friend constexpr bool operator==(TRecordedObjectRef, TRecordedObjectRef) = default;

 private:
  constexpr explicit TRecordedObjectRef(std::int32_t code) : FCode(code) {}

  std::int32_t FCode = NoneCode;
};

}  // namespace quib
