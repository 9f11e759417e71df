/*
 * Reads the recorded code stream back one operand at a time for a replay, and supplies the
 * defaults of a document held in memory. The readers share one read position and go through
 * ReadWith, which runs a short-lived TRecordReader from that position and stores where it stopped.
 * They must therefore be called in the order of the operands after each opcode. ReadObject also
 * looks the reference up among the objects the current replay has registered.
 */
#include "docengine/core/recording/QuibDocument.h"

#include <string>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordReader.h"

namespace quib {

TQuibDocument::TQuibDocument(TDocumentHost* aRecordingQuib) : TRecordWriter(aRecordingQuib) {}

TQuibDocument::~TQuibDocument() = default;

// ---- Virtual operations -------------------------------------------------------------

std::shared_ptr<TGraphic> TQuibDocument::GetImageGraphic(std::u16string_view /*aResID*/) {
  // Image resources join the component with its shared-resource list; until
  // then no identifier names one.
  return nullptr;
}

TQuibResource* TQuibDocument::GetInteractiveResource(std::u16string_view /*aResID*/, TResourceClassTest /*aClass*/) {
  // As for images: the component holds no resources yet.
  return nullptr;
}

std::optional<TStoredEmbeddedFile> TQuibDocument::GetStoredEmbeddedFile(std::u16string_view /*aResID*/) {
  return std::nullopt;
}

// The read position is left alone; starting again from the first record is a matter for Play's
// ResetPlayer.
void TQuibDocument::LoadFromStream(std::istream& /*aStream*/) {
  // The code is already here; the replay goes onto the component that recorded it.
  FPlayingQuib = RecordingQuib();
}

void TQuibDocument::SaveToStream(std::ostream& /*aStream*/) {
  RaiseQuibError(TQuibMessage::InternalError, "TQuibDocument.SaveToStream");
}

// ---- Objects made by a replay ------------------------------------------------------

void TQuibDocument::ForgetPlayingVisualObject(const TQuibVisualObject* aObject) {
  // Freed takes a reference, so a null pointer has to be stopped here.
  if (aObject != nullptr) FPlayingVisualObjects.Freed(*aObject);
}

// ---- Readers ------------------------------------------------------------------------

template <typename Read>
auto TQuibDocument::ReadWith(Read read) {
  // The return type is deduced, so this definition must stand before the readers that use it.
  TRecordReader reader(Code(), DocumentFormatVersion(), Position());
  auto value = read(reader);
  // Reached only when read returns; if it throws, the position stays at the start of the operand.
  // With the position at 10, a successful ReadOpCode leaves it at 11.
  SetPosition(reader.Position());
  return value;
}

// The result is the plain number: the opcode table defines 0 to 189, while a byte reaches 255.
std::uint8_t TQuibDocument::ReadOpCode() {
  return ReadWith([](TRecordReader& r) { return r.ReadOpCode(); });
}
bool TQuibDocument::ReadBoolean() {
  return ReadWith([](TRecordReader& r) { return r.ReadBoolean(); });
}
std::uint8_t TQuibDocument::ReadByte() {
  return ReadWith([](TRecordReader& r) { return r.ReadByte(); });
}
std::int32_t TQuibDocument::ReadInteger() {
  return ReadWith([](TRecordReader& r) { return r.ReadInteger(); });
}
double TQuibDocument::ReadFloat() {
  return ReadWith([](TRecordReader& r) { return r.ReadFloat(); });
}
double TQuibDocument::ReadDateTime() {
  return ReadWith([](TRecordReader& r) { return r.ReadDateTime(); });
}
TPoint TQuibDocument::ReadPoint() {
  return ReadWith([](TRecordReader& r) { return r.ReadPoint(); });
}
TRect TQuibDocument::ReadRect() {
  return ReadWith([](TRecordReader& r) { return r.ReadRect(); });
}
// The count comes from the opcode's layout, not the stream: SetLink, "int[4] string", needs
// ReadIntegers(4) and then ReadString. Another count would misplace the operands that follow.
std::vector<std::int32_t> TQuibDocument::ReadIntegers(std::size_t count) {
  return ReadWith([count](TRecordReader& r) { return r.ReadIntegers(count); });
}
std::vector<bool> TQuibDocument::ReadBooleans(std::size_t count) {
  return ReadWith([count](TRecordReader& r) { return r.ReadBooleans(count); });
}
std::vector<std::uint8_t> TQuibDocument::ReadBytes(std::size_t count) {
  return ReadWith([count](TRecordReader& r) { return r.ReadBytes(count); });
}
std::vector<TPoint> TQuibDocument::ReadPoints() {
  return ReadWith([](TRecordReader& r) { return r.ReadPoints(); });
}
std::u16string TQuibDocument::ReadString() {
  return ReadWith([](TRecordReader& r) { return r.ReadString(); });
}
std::vector<std::u16string> TQuibDocument::ReadStrings(std::size_t count) {
  return ReadWith([count](TRecordReader& r) { return r.ReadStrings(count); });
}
TQuibVariant TQuibDocument::ReadVariant() {
  return ReadWith([](TRecordReader& r) { return r.ReadVariant(); });
}

TReplayedObject TQuibDocument::ReadObject() {
  const std::size_t start = Position();
  const TRecordedObjectRef ref = ReadWith([](TRecordReader& r) { return r.ReadObject(); });
  // The canvas or no object has no index to look up.
  if (!ref.IsContent()) return {ref, nullptr};
  const auto index = static_cast<std::size_t>(ref.Index());
  TQuibVisualObject* object = FPlayingVisualObjects.Find(index);
  if (object == nullptr) {
    // ReadWith has already moved past the reference, so the position is put back before raising,
    // as after other failed reads.
    SetPosition(start);
    RaiseQuibError(TQuibMessage::FileCorrupted, "TQuibDocument.ReadObject",
                   "offset " + std::to_string(start) + ": no object " + std::to_string(index) + " in this replay");
  }
  return {ref, object};
}

}  // namespace quib
