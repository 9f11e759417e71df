#include "docengine/core/recording/QuibDocument.h"

#include <algorithm>
#include <limits>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordReader.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib {
namespace {

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// The type codes with which format 1 stores variants, one per value kind.
TVarType Format1VarType(TValueKind kind, bool ansiString) {
  switch (kind) {
    case TValueKind::vkString:
      return ansiString ? varString : varOleStr;
    case TValueKind::vkInteger:
      return varInteger;
    case TValueKind::vkFloat:
      return varDouble;
    case TValueKind::vkDateTime:
      return varDate;
    default:
      return varBoolean;
  }
}

// A reference to a variant is recorded as the variant it refers to.
const TQuibVariant& Dereferenced(const TQuibVariant& value) {
  const TQuibVariant* current = &value;
  while (current->VarType() == (varByRef | varVariant)) current = &current->Referenced();
  return *current;
}

}  // namespace

TQuibDocument::TQuibDocument(TQuib* aRecordingQuib) : FRecordingQuib(aRecordingQuib) {
  FCodeStream.SetAllocUnit(AllocUnit);
}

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

void TQuibDocument::LoadFromStream(std::istream& /*aStream*/) {
  // The code is already here; the replay goes onto the component that recorded it.
  FPlayingQuib = FRecordingQuib;
}

void TQuibDocument::SaveToStream(std::ostream& /*aStream*/) {
  RaiseQuibError(TQuibMessage::InternalError, "TQuibDocument.SaveToStream");
}

void TQuibDocument::SetDocumentFormatVersion(std::uint8_t value) {
  if (value != CurrentFormatVersion && value != OlderFormatVersion) {
    RaiseQuibError(TQuibMessage::InvalidPropertyValue, "DocumentFormatVersion");
  }
  FDocumentFormatVersion = value;
}

TTextEncoding TQuibDocument::TextEncoding() const {
  return FRecordingQuib != nullptr ? FRecordingQuib->TextEncoding() : TTextEncoding::tcAnsi;
}

// ---- The code stream ----------------------------------------------------------------

void TQuibDocument::Clear() {
  FCodeStream.Clear();
  FCodeSize = 0;
}

void TQuibDocument::AssignCode(std::span<const std::byte> code) {
  Clear();
  FCodeStream.Write(code);
  FCodeSize = code.size();
  FCodeStream.SetPosition(0);
}

void TQuibDocument::TrimBuffer() {
  FCodeStream.SetPosition(FCodeSize);
  FCodeStream.TrimBuffer();
}

void TQuibDocument::ForgetPlayingVisualObject(const TQuibVisualObject* aObject) {
  std::replace_if(
      FPlayingVisualObjects.begin(), FPlayingVisualObjects.end(),
      [aObject](const TQuibVisualObject* object) { return object == aObject; }, nullptr);
}

// ---- Writers ------------------------------------------------------------------------

template <typename Write>
void TQuibDocument::Append(Write write) {
  FCodeStream.SetPosition(FCodeSize);
  write(FCodeStream);
  FCodeSize = FCodeStream.Position();
}

std::size_t TQuibDocument::BeginRecord(TQuibOpCode aOpCode) {
  const TOpCodeInfo& info = OpCodeInfo(aOpCode);
  if (FDocumentFormatVersion == OlderFormatVersion && !(info.Layout == info.Layout1)) {
    RaiseQuibError(TQuibMessage::InvalidMethodCall, "TQuibDocument.WriteRecord", info.Name);
  }
  const std::size_t start = FCodeSize;
  WriteOpCode(aOpCode);
  return start;
}

void TQuibDocument::WriteOpCode(TQuibOpCode aOpCode) { WriteByte(static_cast<std::uint8_t>(aOpCode)); }

void TQuibDocument::WriteBoolean(bool value) {
  Append([&](TQuibMemoryStream& s) { s.WriteBoolean(value); });
}

void TQuibDocument::WriteByte(std::uint8_t value) {
  Append([&](TQuibMemoryStream& s) { s.WriteByte(value); });
}

void TQuibDocument::WriteInteger(std::int32_t value) {
  Append([&](TQuibMemoryStream& s) { s.WriteInteger(value); });
}

void TQuibDocument::WriteFloat(double value) {
  Append([&](TQuibMemoryStream& s) { s.WriteFloat(value); });
}

void TQuibDocument::WriteDateTime(double value) {
  Append([&](TQuibMemoryStream& s) { s.WriteDateTime(value); });
}

void TQuibDocument::WritePoint(const TPoint& value) {
  Append([&](TQuibMemoryStream& s) {
    s.WriteInteger(value.X);
    s.WriteInteger(value.Y);
  });
}

void TQuibDocument::WriteRect(const TRect& value) {
  Append([&](TQuibMemoryStream& s) {
    s.WriteInteger(value.Left);
    s.WriteInteger(value.Top);
    s.WriteInteger(value.Right);
    s.WriteInteger(value.Bottom);
  });
}

void TQuibDocument::WriteIntegers(std::span<const std::int32_t> values) {
  for (const std::int32_t value : values) WriteInteger(value);
}

void TQuibDocument::WriteBooleans(std::span<const bool> values) {
  for (const bool value : values) WriteBoolean(value);
}

void TQuibDocument::WriteBytes(std::span<const std::uint8_t> values) {
  for (const std::uint8_t value : values) WriteByte(value);
}

void TQuibDocument::WritePoints(std::span<const TPoint> points) {
  if (points.size() > static_cast<std::size_t>(Int32Max)) {
    RaiseQuibError(TQuibMessage::InvalidMethodCall, "TQuibDocument.WritePoints", "too many points");
  }
  WriteInteger(static_cast<std::int32_t>(points.size()));
  for (const TPoint& point : points) WritePoint(point);
}

void TQuibDocument::WriteFormat1String(std::string_view bytes) {
  // The older format ends its strings with a zero byte, so it cannot hold one.
  if (bytes.find('\0') != std::string_view::npos) {
    RaiseQuibError(TQuibMessage::InvalidMethodCall, "TQuibDocument.WriteString", "zero character");
  }
  Append([&](TQuibMemoryStream& s) { s.WriteNullTerminatedString(bytes); });
}

void TQuibDocument::WriteString(std::u16string_view value) {
  if (FDocumentFormatVersion == OlderFormatVersion) {
    WriteFormat1String(UnicodeToAnsi(value));
  } else if (TextEncoding() == TTextEncoding::tcUnicode) {
    Append([&](TQuibMemoryStream& s) { s.WriteUnicodeString(value); });
  } else {
    const std::string ansi = UnicodeToAnsi(value);
    Append([&](TQuibMemoryStream& s) { s.WriteAnsiString(ansi); });
  }
}

void TQuibDocument::WriteStrings(std::span<const std::u16string> values) {
  for (const std::u16string& value : values) WriteString(value);
}

void TQuibDocument::WriteAnsiString(std::string_view value) {
  if (FDocumentFormatVersion == OlderFormatVersion) {
    WriteFormat1String(value);
  } else {
    Append([&](TQuibMemoryStream& s) { s.WriteAnsiString(value); });
  }
}

void TQuibDocument::WriteVariant(const TQuibVariant& variant) {
  const TQuibVariant& value = Dereferenced(variant);
  TValueKind kind = VariantKind(value);
  if (kind > TValueKind::vkBoolean) {
    RaiseQuibError(TQuibMessage::InternalError,
                   "TQuibDocument.WriteVariant [" + std::to_string(value.VarType()) + "]");
  }
  // A 32-bit unsigned value beyond the signed range keeps its value as a real.
  const bool wideInteger = kind == TValueKind::vkInteger &&
                           (value.IntegerValue() > Int32Max || value.IntegerValue() < Int32Min);
  if (wideInteger) kind = TValueKind::vkFloat;
  const bool ansiString = kind == TValueKind::vkString && value.BaseType() == varString;

  const std::size_t start = FCodeSize;
  try {
    if (FDocumentFormatVersion == OlderFormatVersion) {
      WriteInteger(Format1VarType(kind, ansiString));
    } else {
      WriteByte(static_cast<std::uint8_t>(kind));
    }
    switch (kind) {
      case TValueKind::vkString:
        if (ansiString) {
          WriteAnsiString(value.AnsiTextValue());
        } else {
          WriteString(value.TextValue());
        }
        break;
      case TValueKind::vkInteger:
        WriteInteger(static_cast<std::int32_t>(value.IntegerValue()));
        break;
      case TValueKind::vkFloat:
        WriteFloat(wideInteger ? static_cast<double>(value.IntegerValue()) : value.FloatValue());
        break;
      case TValueKind::vkDateTime:
        WriteDateTime(value.FloatValue());
        break;
      default:
        WriteBoolean(value.IntegerValue() != 0);
        break;
    }
  } catch (...) {
    FCodeSize = start;
    throw;
  }
}

void TQuibDocument::WriteObject(TRecordedObjectRef aObject) { WriteInteger(aObject.Code()); }

// ---- Readers ------------------------------------------------------------------------

template <typename Read>
auto TQuibDocument::ReadWith(Read read) {
  TRecordReader reader(Code(), FDocumentFormatVersion, Position());
  auto value = read(reader);
  SetPosition(reader.Position());
  return value;
}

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
  if (!ref.IsContent()) return {ref, nullptr};
  const auto index = static_cast<std::size_t>(ref.Index());
  if (index >= FPlayingVisualObjects.size() || FPlayingVisualObjects[index] == nullptr) {
    SetPosition(start);
    RaiseQuibError(TQuibMessage::FileCorrupted, "TQuibDocument.ReadObject",
                   "offset " + std::to_string(start) + ": no object " + std::to_string(index) + " in this replay");
  }
  return {ref, FPlayingVisualObjects[index]};
}

}  // namespace quib
