/*
 * Decodes the operands of a recorded call stream from a borrowed span of bytes. The fixed-size
 * readers compare the bytes they need with what is left through Require, then take them from
 * FStream; a failed check goes to RaiseDamaged, which adds the current offset. The stream position
 * is the only state that moves, so operands must be read in the order they were written. Text and
 * variants are laid out differently in the two formats, and ReadText and ReadVariant choose by
 * FFormatVersion.
 */
#include "docengine/core/recording/RecordReader.h"

#include <algorithm>
#include <limits>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibOpcodes.h"

namespace quib {
namespace {

// The kind byte of a format-2 string.
constexpr std::uint8_t AnsiStringKind = 0;
constexpr std::uint8_t HighestStringKind = 2;  // 1 and 2 both hold UTF-16

// These sizes are bytes in the stream: a point takes 8, a rectangle 16, and a format-2 string
// header 5 (the kind byte and an int32 length).
constexpr std::size_t IntegerSize = 4;
constexpr std::size_t FloatSize = 8;
constexpr std::size_t PointSize = 2 * IntegerSize;
constexpr std::size_t RectSize = 4 * IntegerSize;
constexpr std::size_t StringHeaderSize = 1 + IntegerSize;

// The highest value kind a variant operand holds (vkBoolean).
constexpr auto HighestVariantKind = TValueKind::vkBoolean;

std::u16string Decode(bool ansi, const std::string& bytes) {
  return ansi ? AnsiToUnicode(bytes) : Utf16FromLEBytes(bytes);
}

}  // namespace

// The version is stored as given. The readers compare it only with OlderFormatVersion, so another
// value is read by the format-2 rules.
TRecordReader::TRecordReader(std::span<const std::byte> code, std::uint8_t formatVersion, std::size_t position)
    : FFormatVersion(formatVersion) {
  FStream.AssignBuffer(code, position);
}

// The offset is where the stream stands when the check fails: at the start of the value when bytes
// are missing, but just past a field that was read and then refused.
void TRecordReader::RaiseDamaged(const char* method, std::string_view detail) const {
  RaiseQuibError(TQuibMessage::FileCorrupted, method,
                 "offset " + std::to_string(Position()) + ": " + std::string(detail));
}

// Divides what is left instead of multiplying the count, so a huge count cannot overflow and pass.
// With 20 bytes left and 8-byte items, 20 / 8 gives 2, so a count of 3 raises. Nothing is
// consumed, and itemSize must not be zero.
void TRecordReader::Require(std::size_t count, std::size_t itemSize, const char* method) {
  if (count > Remaining() / itemSize) {
    RaiseDamaged(method, std::to_string(count * itemSize) + " bytes needed, " + std::to_string(Remaining()) + " left");
  }
}

std::uint8_t TRecordReader::ReadOpCode() {
  Require(1, 1, "TQuibDocument.ReadOpCode");
  return FStream.ReadByte();
}

bool TRecordReader::ReadBoolean() {
  Require(1, 1, "TQuibDocument.ReadBoolean");
  return FStream.ReadBoolean();
}

std::uint8_t TRecordReader::ReadByte() {
  Require(1, 1, "TQuibDocument.ReadByte");
  return FStream.ReadByte();
}

std::int32_t TRecordReader::ReadInteger() {
  Require(1, IntegerSize, "TQuibDocument.ReadInteger");
  return FStream.ReadInteger();
}

double TRecordReader::ReadFloat() {
  Require(1, FloatSize, "TQuibDocument.ReadFloat");
  return FStream.ReadFloat();
}

double TRecordReader::ReadDateTime() {
  Require(1, FloatSize, "TQuibDocument.ReadDateTime");
  return FStream.ReadDateTime();
}

TPoint TRecordReader::ReadPoint() {
  // Checks both coordinates together, so a cut-off point is reported at its start and not after
  // its X.
  Require(1, PointSize, "TQuibDocument.ReadPoint");
  TPoint point;
  point.X = FStream.ReadInteger();
  point.Y = FStream.ReadInteger();
  return point;
}

TRect TRecordReader::ReadRect() {
  Require(1, RectSize, "TQuibDocument.ReadRect");
  TRect rect;
  rect.Left = FStream.ReadInteger();
  rect.Top = FStream.ReadInteger();
  rect.Right = FStream.ReadInteger();
  rect.Bottom = FStream.ReadInteger();
  return rect;
}

std::vector<std::int32_t> TRecordReader::ReadIntegers(std::size_t count) {
  Require(count, IntegerSize, "TQuibDocument.ReadIntegers");
  std::vector<std::int32_t> values(count);
  // The check above covered all the values, so the loop needs none of its own.
  for (auto& value : values) value = FStream.ReadInteger();
  return values;
}

std::vector<bool> TRecordReader::ReadBooleans(std::size_t count) {
  Require(count, 1, "TQuibDocument.ReadBooleans");
  std::vector<bool> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = FStream.ReadBoolean();
  return values;
}

std::vector<std::uint8_t> TRecordReader::ReadBytes(std::size_t count) {
  Require(count, 1, "TQuibDocument.ReadBytes");
  std::vector<std::uint8_t> values(count);
  for (auto& value : values) value = FStream.ReadByte();
  return values;
}

std::vector<TRect> TRecordReader::ReadRects(std::size_t count) {
  Require(count, RectSize, "TQuibDocument.ReadRects");
  std::vector<TRect> rects(count);
  for (auto& rect : rects) rect = ReadRect();
  return rects;
}

std::vector<TPoint> TRecordReader::ReadPoints() {
  const std::int32_t count = ReadInteger();
  // Refused before the cast to an unsigned size, where -1 would turn into an enormous count and be
  // reported as missing bytes.
  if (count < 0) RaiseDamaged("TQuibDocument.ReadPoints", "negative point count " + std::to_string(count));
  Require(static_cast<std::size_t>(count), PointSize, "TQuibDocument.ReadPoints");
  std::vector<TPoint> points(static_cast<std::size_t>(count));
  for (auto& point : points) point = ReadPoint();
  return points;
}

// Shared by ReadString and ReadVariant; `method` names the caller in the error. The bytes come
// back undecoded with a flag, so that ReadVariant can keep 8-bit text as it is.
TRecordReader::Text TRecordReader::ReadText(const char* method) {
  if (FFormatVersion == OlderFormatVersion) {
    // Size() - Remaining() equals the position while that lies inside the code, and stops at the
    // end when it lies beyond: at size 10 and position 12 it gives 10, an empty rest, where the
    // bare position would be out of range for subspan.
    const std::span<const std::byte> rest = FStream.Memory().subspan(Size() - Remaining());
    if (std::find(rest.begin(), rest.end(), std::byte{0}) == rest.end()) RaiseDamaged(method, "string without its end");
    return {true, FStream.ReadNullTerminatedString()};
  }
  Require(1, StringHeaderSize, method);
  const std::uint8_t kind = FStream.ReadByte();
  const std::int32_t length = FStream.ReadInteger();
  // Both header fields are read before either is judged, so these errors name the offset after the
  // whole header.
  if (kind > HighestStringKind) RaiseDamaged(method, "unknown string kind " + std::to_string(kind));
  if (length < 0) RaiseDamaged(method, "negative string length " + std::to_string(length));
  const bool ansi = kind == AnsiStringKind;
  // The length counts characters, not bytes: a length of 3 means 3 bytes of 8-bit text or 6 of
  // UTF-16.
  const std::size_t unitSize = ansi ? 1 : 2;
  Require(static_cast<std::size_t>(length), unitSize, method);
  // Multiplied in 64 bits, since twice the largest int32 length does not fit in an int32.
  return {ansi, FStream.ReadRawByteString(std::int64_t{length} * static_cast<std::int64_t>(unitSize))};
}

std::u16string TRecordReader::ReadString() {
  Text text = ReadText("TQuibDocument.ReadString");
  return Decode(text.Ansi, text.Bytes);
}

// Format 1 sets the one-byte minimum: its empty string is a lone zero byte, whereas format 2 needs
// a full header.
std::vector<std::u16string> TRecordReader::ReadStrings(std::size_t count) {
  // Each string takes at least one byte, so the count is checked before the
  // list is made.
  Require(count, 1, "TQuibDocument.ReadStrings");
  std::vector<std::u16string> strings;
  strings.reserve(count);
  for (std::size_t i = 0; i < count; ++i) strings.push_back(ReadString());
  return strings;
}

TQuibVariant TRecordReader::ReadVariant() {
  TValueKind kind = TValueKind::vkUnknown;
  if (FFormatVersion == OlderFormatVersion) {
    const std::int32_t varType = ReadInteger();
    // A code outside the range of TVarType would be cut to a different code by the cast, so it is
    // not converted and the kind stays vkUnknown.
    if (varType >= 0 && varType <= std::numeric_limits<TVarType>::max()) {
      kind = VarTypeToValueKind(static_cast<TVarType>(varType));
    }
  } else {
    const std::uint8_t code = ReadByte();
    // The wide-integer codes belong to the stream and are handled before the byte is taken for a
    // value kind.
    if (code == RecordedInt64Code || code == RecordedUInt64Code) return ReadWideInteger(code);
    kind = static_cast<TValueKind>(code);
  }
  // The switch reads a Boolean by default, so a higher kind has to be stopped here.
  if (kind > HighestVariantKind) RaiseQuibError(TQuibMessage::InternalError, "TQuibDocument.ReadVariant");
  switch (kind) {
    case TValueKind::vkString: {
      Text text = ReadText("TQuibDocument.ReadVariant");
      if (text.Ansi) return TQuibVariant::AnsiString(std::move(text.Bytes));
      return TQuibVariant::UString(Decode(false, text.Bytes));
    }
    case TValueKind::vkInteger:
      return TQuibVariant::Integer(ReadInteger());
    case TValueKind::vkFloat:
      return TQuibVariant::Double(ReadFloat());
    case TValueKind::vkDateTime:
      return TQuibVariant::Date(ReadDateTime());
    default:
      return TQuibVariant::Boolean(ReadBoolean());
  }
}

TQuibVariant TRecordReader::ReadWideInteger(std::uint8_t aCode) {
  // The low half comes first, as WriteWideInteger stores it. Going through uint32 keeps a half
  // with its top bit set from spreading its sign into the other. A low half of 5 and a high half
  // of 1 give 4294967301.
  const auto low = static_cast<std::uint32_t>(ReadInteger());
  const auto high = static_cast<std::uint32_t>(ReadInteger());
  const std::uint64_t bits = std::uint64_t{high} << 32 | low;
  if (aCode == RecordedUInt64Code) return TQuibVariant::UInt64(bits);
  return TQuibVariant::Int64(static_cast<std::int64_t>(bits));
}

TRecordedObjectRef TRecordReader::ReadObject() {
  const std::int32_t code = ReadInteger();
  TRecordedObjectRef ref;
  if (!TRecordedObjectRef::TryFromCode(code, ref)) {
    RaiseDamaged("TQuibDocument.ReadObject", "object reference " + std::to_string(code));
  }
  return ref;
}

}  // namespace quib
