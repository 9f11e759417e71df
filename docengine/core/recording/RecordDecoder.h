#pragma once
// Walking a recorded call stream record by record: each record's opcode and
// its operands, decoded by the layout the opcode table gives for the
// stream's format. The player, the recorded-document files and the debugging
// dump all read streams through it. A byte above the highest opcode is a
// record of its own without operands, which readers skip.
//
// The decoder checks the stream's structure, not its meaning: a damaged or
// truncated record raises "108:File corrupted" and leaves the position at
// the record's start; whether an object index names an object that exists is
// for whoever resolves it (the player).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/core/values/QuibVariant.h"
#include "docengine/core/recording/RecordReader.h"
#include "docengine/core/recording/RecordedObject.h"

namespace quib {

// One decoded operand. Float and date-time operands are both doubles; the
// layout tells them apart.
using TOperandValue = std::variant<bool, std::uint8_t, std::int32_t, double, TPoint, TRect, std::u16string,
                                   TQuibVariant, TRecordedObjectRef, std::vector<TPoint>, std::vector<TRect>>;

struct TDecodedRecord {
  std::size_t Offset = 0;  // of the opcode byte
  std::uint8_t OpCodeByte = 0;
  std::uint8_t FormatVersion = CurrentFormatVersion;
  const TOpCodeInfo* Info = nullptr;  // nullptr for a byte above the highest opcode
  // One value per operand, in stream order: "int[3]" gives three.
  std::vector<TOperandValue> Operands;

  bool Known() const { return Info != nullptr; }
  // The opcode of a known record.
  TQuibOpCode OpCode() const;
  // The layout the operands were read by.
  const TOperandLayout& Layout() const;

  // The operand at `index` as the kind the layout gives it; "000" for an
  // index or a kind the record does not have.
  bool Boolean(std::size_t index) const;
  std::uint8_t Byte(std::size_t index) const;
  std::int32_t Integer(std::size_t index) const;
  double Float(std::size_t index) const;
  TPoint Point(std::size_t index) const;
  TRect Rect(std::size_t index) const;
  const std::u16string& String(std::size_t index) const;
  const TQuibVariant& Variant(std::size_t index) const;
  TRecordedObjectRef Object(std::size_t index) const;
  const std::vector<TPoint>& Points(std::size_t index) const;
  const std::vector<TRect>& Rects(std::size_t index) const;

 private:
  template <typename T>
  const T& Get(std::size_t index, const char* method) const;
};

// The content objects a stream makes, as far as its records tell: their
// parents, the number of children each has and the current object. Enough
// to know how many button rectangles a radio-group layout record holds when
// no replayed object can say.
class TRecordedObjectTree {
 public:
  // Follows a decoded record: a document start, a new page, a current-object
  // record, and the creation, destruction, clearing and copying of objects.
  void Apply(const TDecodedRecord& record);
  TRecordedObjectRef CurrentObject() const { return FCurrent; }
  // The children the stream has given a content object; 0 for other objects.
  std::int32_t ChildCount(TRecordedObjectRef object) const;

 private:
  struct Node {
    TRecordedObjectRef Parent;
    std::uint64_t ParentGeneration = 0;  // the parent's children when this one was made
    std::uint64_t Generation = 0;        // this object's current children
    std::int32_t ChildCount = 0;
  };

  // The object's children are freed (destroyed, cleared or replaced): they no
  // longer count, and their later destruction does not count against it.
  void DropChildren(Node& node);
  void ObjectCreated(std::int32_t index, TRecordedObjectRef parent);
  void ObjectDestroyed(TRecordedObjectRef object);
  Node* Find(TRecordedObjectRef object);

  std::map<std::int32_t, Node> FNodes;  // one node per creation record, bounded by the stream
  TRecordedObjectRef FCurrent = TRecordedObjectRef::Canvas();
  std::uint64_t FGenerations = 0;
};

class TRecordDecoder {
 public:
  // The number of children of the object a radio-group layout record applies
  // to, as a replay knows it. Without one, the stream's own account is used.
  using TChildCounter = std::function<std::int32_t(TRecordedObjectRef object)>;

  // Decodes `code`, which must outlive the decoder, from `position`.
  TRecordDecoder(std::span<const std::byte> code, std::uint8_t formatVersion, std::size_t position = 0);

  bool AtEnd() const { return FReader.AtEnd(); }
  std::size_t Position() const { return FReader.Position(); }
  void SetPosition(std::size_t position) { FReader.SetPosition(position); }
  std::uint8_t FormatVersion() const { return FReader.FormatVersion(); }

  // The record at the position; the position moves past it.
  TDecodedRecord Next();

  void SetChildCounter(TChildCounter counter) { FChildCounter = std::move(counter); }
  const TRecordedObjectTree& Objects() const { return FObjects; }

 private:
  TOperandValue ReadOperand(TOperandKind kind);
  std::int32_t ChildRectCount();

  TRecordReader FReader;
  TRecordedObjectTree FObjects;
  TChildCounter FChildCounter;
};

}  // namespace quib
