/*
 * Turns the bytes of a recorded call stream into typed records and follows which content objects
 * those records create and destroy. Next reads an opcode byte, takes the operand layout from the
 * opcode table, reads the operands and then hands the record to the object tree. The tree feeds
 * back into decoding: a list of child rects carries no count in the stream, so its length comes
 * from the current object's child count. Records therefore have to be decoded in stream order, and
 * moving the position does not rewind the tree.
 */
#include "docengine/core/recording/RecordDecoder.h"

#include <algorithm>
#include <string>

#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// Operand positions within the records the object tree follows.
constexpr std::size_t CreatedIndexOperand = 1;   // CreateObject: class, index, parent, ...
constexpr std::size_t CreatedParentOperand = 2;
constexpr std::size_t CopySourceOperand = 0;     // CopyFrom: source, style, keep style

[[noreturn]] void RaiseDamaged(std::size_t offset, std::string_view detail) {
  RaiseQuibError(TQuibMessage::FileCorrupted, "TQuibDocument.ReadRecord",
                 "offset " + std::to_string(offset) + ": " + std::string(detail));
}

}  // namespace

// ---- Decoded records ----------------------------------------------------------

TQuibOpCode TDecodedRecord::OpCode() const {
  // A record without Info has no opcode to return, so callers test Known() first; asking anyway
  // counts as an internal error, not as a corrupted file.
  if (Info == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TDecodedRecord.OpCode");
  return Info->OpCode;
}

const TOperandLayout& TDecodedRecord::Layout() const {
  if (Info == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TDecodedRecord.Layout");
  return Info->LayoutFor(FormatVersion);
}

// An index past the end and an operand of another type both end as a null pointer and raise the
// same error, with the index as its detail. Nothing is converted: Integer on a byte operand
// raises. The reference points into Operands and is valid only as long as they are.
template <typename T>
const T& TDecodedRecord::Get(std::size_t index, const char* method) const {
  const T* value = index < Operands.size() ? std::get_if<T>(&Operands[index]) : nullptr;
  if (value == nullptr) RaiseQuibError(TQuibMessage::InternalError, method, std::to_string(index));
  return *value;
}

bool TDecodedRecord::Boolean(std::size_t index) const { return Get<bool>(index, "TDecodedRecord.Boolean"); }
std::uint8_t TDecodedRecord::Byte(std::size_t index) const { return Get<std::uint8_t>(index, "TDecodedRecord.Byte"); }
std::int32_t TDecodedRecord::Integer(std::size_t index) const {
  return Get<std::int32_t>(index, "TDecodedRecord.Integer");
}
double TDecodedRecord::Float(std::size_t index) const { return Get<double>(index, "TDecodedRecord.Float"); }
TPoint TDecodedRecord::Point(std::size_t index) const { return Get<TPoint>(index, "TDecodedRecord.Point"); }
TRect TDecodedRecord::Rect(std::size_t index) const { return Get<TRect>(index, "TDecodedRecord.Rect"); }
const std::u16string& TDecodedRecord::String(std::size_t index) const {
  return Get<std::u16string>(index, "TDecodedRecord.String");
}
const TQuibVariant& TDecodedRecord::Variant(std::size_t index) const {
  return Get<TQuibVariant>(index, "TDecodedRecord.Variant");
}
TRecordedObjectRef TDecodedRecord::Object(std::size_t index) const {
  return Get<TRecordedObjectRef>(index, "TDecodedRecord.Object");
}
const std::vector<TPoint>& TDecodedRecord::Points(std::size_t index) const {
  return Get<std::vector<TPoint>>(index, "TDecodedRecord.Points");
}
const std::vector<TRect>& TDecodedRecord::Rects(std::size_t index) const {
  return Get<std::vector<TRect>>(index, "TDecodedRecord.Rects");
}

// ---- The stream's objects -------------------------------------------------------

TRecordedObjectTree::Node* TRecordedObjectTree::Find(TRecordedObjectRef object) {
  // Only content references have nodes. Null also stands for an index that was not created or is
  // already destroyed, and callers then do nothing.
  if (!object.IsContent()) return nullptr;
  const auto found = FNodes.find(object.Index());
  return found == FNodes.end() ? nullptr : &found->second;
}

std::int32_t TRecordedObjectTree::ChildCount(TRecordedObjectRef object) const {
  if (!object.IsContent()) return 0;
  const auto found = FNodes.find(object.Index());
  return found == FNodes.end() ? 0 : found->second.ChildCount;
}

// The children's own nodes stay in the map; the new generation disowns them. Example: a parent of
// generation 1 has children A and B, both with ParentGeneration 1. Clearing it sets the count to 0
// and the generation to 4, and a new child C makes the count 1. Destroying A later compares 1 with
// 4 and leaves the count at 1.
void TRecordedObjectTree::DropChildren(Node& node) {
  node.ChildCount = 0;
  node.Generation = ++FGenerations;
}

void TRecordedObjectTree::ObjectCreated(std::int32_t index, TRecordedObjectRef parent) {
  // A second creation under the same index replaces the first object.
  if (FNodes.contains(index)) ObjectDestroyed(TRecordedObjectRef::Content(index));
  Node node;
  node.Parent = parent;
  // The counter is shared by all nodes and is not reset, so an object created again under an old
  // index never matches the children of its predecessor.
  node.Generation = ++FGenerations;
  // With the canvas or an unknown object as parent, ParentGeneration stays 0. Generations start at
  // 1, so it cannot match a node that takes the parent's index later.
  if (Node* parentNode = Find(parent)) {
    ++parentNode->ChildCount;
    node.ParentGeneration = parentNode->Generation;
  }
  FNodes[index] = node;
}

void TRecordedObjectTree::ObjectDestroyed(TRecordedObjectRef object) {
  Node* node = Find(object);
  if (node == nullptr) return;
  Node* parent = Find(node->Parent);
  // The parent may have been cleared or replaced since, so the count drops only if this child is
  // still part of it.
  if (parent != nullptr && parent->Generation == node->ParentGeneration && parent->ChildCount > 0) {
    --parent->ChildCount;
  }
  FNodes.erase(object.Index());
}

void TRecordedObjectTree::Apply(const TDecodedRecord& record) {
  if (!record.Known()) return;
  switch (record.OpCode()) {
    case TQuibOpCode::DocumentStart:
      // A new document numbers its objects from 0 again.
      FNodes.clear();
      FCurrent = TRecordedObjectRef::Canvas();
      break;
    case TQuibOpCode::OldNewPage:
    case TQuibOpCode::NewPage:
      // A page starts with the canvas as current object, without a record.
      FCurrent = TRecordedObjectRef::Canvas();
      break;
    case TQuibOpCode::CurrentObject:
      // Taken over unchecked: if the index names no known object, later lookups find no node and
      // change nothing.
      FCurrent = record.Object(0);
      break;
    case TQuibOpCode::CreateObject:
      ObjectCreated(record.Integer(CreatedIndexOperand), record.Object(CreatedParentOperand));
      break;
    case TQuibOpCode::DestroyObject:
      // The record applies to the current object. Going back to the canvas afterwards keeps
      // FCurrent from naming the erased node.
      ObjectDestroyed(FCurrent);
      FCurrent = TRecordedObjectRef::Canvas();
      break;
    case TQuibOpCode::Clear:
      if (Node* node = Find(FCurrent)) DropChildren(*node);
      break;
    case TQuibOpCode::CopyFrom:
      // The copy is cleared, then given one child per child of its source.
      if (Node* node = Find(FCurrent)) {
        // The source is counted before the target is cleared, because an object may be its own
        // source: with 3 children it keeps 3, while the other order would give 0.
        const std::int32_t sourceChildren = ChildCount(record.Object(CopySourceOperand));
        DropChildren(*node);
        node->ChildCount = sourceChildren;
      }
      break;
    default:
      break;
  }
}

// ---- The decoder ----------------------------------------------------------------

TRecordDecoder::TRecordDecoder(std::span<const std::byte> code, std::uint8_t formatVersion, std::size_t position)
    : FReader(code, formatVersion, position) {}

std::int32_t TRecordDecoder::ChildRectCount() {
  // This is the object that earlier records made current, as a record reaches the tree only after
  // its operands are read.
  const TRecordedObjectRef group = FObjects.CurrentObject();
  if (!group.IsContent()) RaiseDamaged(FReader.Position(), "button layout without a content object");
  const std::int32_t count = FChildCounter ? FChildCounter(group) : FObjects.ChildCount(group);
  // The caller casts the count to an unsigned size, where -1 would become a huge number of rects.
  if (count < 0) RaiseDamaged(FReader.Position(), "negative child count");
  return count;
}

// The type each reader call returns decides which alternative the value holds, and so which
// accessor of the record can fetch it later.
TOperandValue TRecordDecoder::ReadOperand(TOperandKind kind) {
  switch (kind) {
    case TOperandKind::okBoolean:
      return FReader.ReadBoolean();
    case TOperandKind::okByte:
      return FReader.ReadByte();
    case TOperandKind::okInteger:
      return FReader.ReadInteger();
    case TOperandKind::okFloat:
      return FReader.ReadFloat();
    case TOperandKind::okDateTime:
      return FReader.ReadDateTime();
    case TOperandKind::okPoint:
      return FReader.ReadPoint();
    case TOperandKind::okRect:
      return FReader.ReadRect();
    case TOperandKind::okString:
      return FReader.ReadString();
    case TOperandKind::okVariant:
      return FReader.ReadVariant();
    case TOperandKind::okObject:
      return FReader.ReadObject();
    case TOperandKind::okPoints:
      return FReader.ReadPoints();
    case TOperandKind::okChildRects:
      return FReader.ReadRects(static_cast<std::size_t>(ChildRectCount()));
  }
  RaiseQuibError(TQuibMessage::InternalError, "TRecordDecoder.ReadOperand");
}

TDecodedRecord TRecordDecoder::Next() {
  const std::size_t start = FReader.Position();
  try {
    TDecodedRecord record;
    record.Offset = start;
    record.FormatVersion = FReader.FormatVersion();
    record.OpCodeByte = FReader.ReadOpCode();
    record.Info = FindOpCodeInfo(record.OpCodeByte);
    // Without a layout there are no operands to read, so the position stays just behind the opcode
    // byte and the tree is not touched.
    if (!record.Known()) return record;
    const TOperandLayout& layout = record.Layout();
    // Repeated operands get one slot each: a layout "int[3] bool" reserves 4.
    record.Operands.reserve(layout.OperandCount());
    for (const TOperandGroup& group : layout.Groups()) {
      for (std::size_t i = 0; i < group.Count; ++i) record.Operands.push_back(ReadOperand(group.Kind));
    }
    if (record.OpCode() == TQuibOpCode::CreateObject && record.Integer(CreatedIndexOperand) < 0) {
      RaiseDamaged(start, "negative object index");
    }
    // Comes last, so that a record that fails to decode leaves the object tree as it was.
    FObjects.Apply(record);
    return record;
  } catch (...) {
    // Any exception puts the position back. Calling Next again would read the same bytes, so a
    // loop has to stop or move the position itself.
    FReader.SetPosition(start);
    throw;
  }
}

}  // namespace quib
