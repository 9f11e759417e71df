/*
 * Appends operands to a growing code stream in either stream format. FCodeSize, not the stream's
 * own position or size, marks where the recorded data ends: Append seeks there, writes, and moves
 * it on. Undoing a failed record or variant therefore only means putting the earlier FCodeSize
 * back. Strings and variants choose their encoding by the document's format version, and format-2
 * strings also by the host's text encoding. The layouts must stay in step with the ones
 * TRecordReader expects.
 */
#include "docengine/core/recording/RecordWriter.h"

#include <limits>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/settings/DocumentHost.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib {
namespace {

// The range of the stream's integer operand. Variants outside it take another encoding, and a
// point count may not exceed the upper bound.
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// The type codes with which format 1 stores variants, one per value kind.
TVarType Format1VarType(TValueKind kind, bool ansiString) {
  // The default stands for Booleans, so callers pass only kinds that WriteVariant has let through.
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
  // Follows a chain of references to its end without copying. The result refers to the argument or
  // to a variant it leads to, and is valid only as long as that one is.
  const TQuibVariant* current = &value;
  while (current->VarType() == (varByRef | varVariant)) current = &current->Referenced();
  return *current;
}

}  // namespace

// The host is kept as a plain pointer, not owned, and may be null.
TRecordWriter::TRecordWriter(TDocumentHost* aRecordingQuib) : FRecordingQuib(aRecordingQuib) {
  FCodeStream.SetAllocUnit(AllocUnit);
}

TRecordWriter::~TRecordWriter() = default;

TQuib* TRecordWriter::RecordingQuib() const {
  return FRecordingQuib != nullptr ? &FRecordingQuib->Component() : nullptr;
}

// Affects later writes only; code already in the stream is not converted. A refused value leaves
// the old version in place.
void TRecordWriter::SetDocumentFormatVersion(std::uint8_t value) {
  if (value != CurrentFormatVersion && value != OlderFormatVersion) {
    RaiseQuibError(TQuibMessage::InvalidPropertyValue, "DocumentFormatVersion");
  }
  FDocumentFormatVersion = value;
}

TTextEncoding TRecordWriter::TextEncoding() const {
  return FRecordingQuib != nullptr ? FRecordingQuib->TextEncoding() : TTextEncoding::tcAnsi;
}

// ---- The code stream ----------------------------------------------------------------

void TRecordWriter::Clear() {
  FCodeStream.Clear();
  FCodeSize = 0;
}

// Must not be given a view of this writer's own code, because Clear runs before the copy. The
// format version is left alone, so the caller sets it to match the new code.
void TRecordWriter::AssignCode(std::span<const std::byte> code) {
  Clear();
  FCodeStream.Write(code);
  FCodeSize = code.size();
  // Writing left the position at the end. Rewinding serves the reader; the next write still goes
  // to FCodeSize.
  FCodeStream.SetPosition(0);
}

void TRecordWriter::TrimBuffer() {
  // Moves the position to the end of the code, so a caller that wants to read on must set it
  // again.
  FCodeStream.SetPosition(FCodeSize);
  FCodeStream.TrimBuffer();
}

// ---- Writers ------------------------------------------------------------------------

template <typename Write>
void TRecordWriter::Append(Write write) {
  // Starts at FCodeSize and so overwrites whatever a rolled-back write left behind it.
  FCodeStream.SetPosition(FCodeSize);
  write(FCodeStream);
  // Reached only when the write succeeded; if it throws, the code keeps its old size. The position
  // stays at the new end, so an earlier read position is lost.
  FCodeSize = FCodeStream.Position();
}

std::size_t TRecordWriter::BeginRecord(TQuibOpCode aOpCode) {
  const TOpCodeInfo& info = OpCodeInfo(aOpCode);
  // WriteRecord checks operands against the format-2 layout only. In format 1 a record is
  // therefore accepted only when both layouts agree, and it is refused before its opcode is
  // written.
  if (FDocumentFormatVersion == OlderFormatVersion && !(info.Layout == info.Layout1)) {
    RaiseQuibError(TQuibMessage::InvalidMethodCall, "TQuibDocument.WriteRecord", info.Name);
  }
  // Taken before the opcode, so that rolling back to it removes the opcode as well.
  const std::size_t start = FCodeSize;
  WriteOpCode(aOpCode);
  return start;
}

void TRecordWriter::WriteOpCode(TQuibOpCode aOpCode) { WriteByte(static_cast<std::uint8_t>(aOpCode)); }

void TRecordWriter::WriteBoolean(bool value) {
  Append([&](TQuibMemoryStream& s) { s.WriteBoolean(value); });
}

void TRecordWriter::WriteByte(std::uint8_t value) {
  Append([&](TQuibMemoryStream& s) { s.WriteByte(value); });
}

void TRecordWriter::WriteInteger(std::int32_t value) {
  Append([&](TQuibMemoryStream& s) { s.WriteInteger(value); });
}

void TRecordWriter::WriteFloat(double value) {
  Append([&](TQuibMemoryStream& s) { s.WriteFloat(value); });
}

void TRecordWriter::WriteDateTime(double value) {
  Append([&](TQuibMemoryStream& s) { s.WriteDateTime(value); });
}

void TRecordWriter::WritePoint(const TPoint& value) {
  // One Append for both coordinates: the code size moves on only after the whole point is written.
  Append([&](TQuibMemoryStream& s) {
    s.WriteInteger(value.X);
    s.WriteInteger(value.Y);
  });
}

void TRecordWriter::WriteRect(const TRect& value) {
  Append([&](TQuibMemoryStream& s) {
    s.WriteInteger(value.Left);
    s.WriteInteger(value.Top);
    s.WriteInteger(value.Right);
    s.WriteInteger(value.Bottom);
  });
}

// Writes no count, so whoever reads the values must know how many there are. Each value is
// appended on its own; a failure midway leaves the earlier ones unless the caller rolls back, as
// WriteRecord does.
void TRecordWriter::WriteIntegers(std::span<const std::int32_t> values) {
  for (const std::int32_t value : values) WriteInteger(value);
}

void TRecordWriter::WriteBooleans(std::span<const bool> values) {
  for (const bool value : values) WriteBoolean(value);
}

void TRecordWriter::WriteBytes(std::span<const std::uint8_t> values) {
  for (const std::uint8_t value : values) WriteByte(value);
}

void TRecordWriter::WritePoints(std::span<const TPoint> points) {
  // The count is stored as an int32, and a larger one would not survive the cast below. The check
  // comes first, so nothing has been written when it raises.
  if (points.size() > static_cast<std::size_t>(Int32Max)) {
    RaiseQuibError(TQuibMessage::InvalidMethodCall, "TQuibDocument.WritePoints", "too many points");
  }
  // Two points take 4 + 2 * 8 = 20 bytes.
  WriteInteger(static_cast<std::int32_t>(points.size()));
  for (const TPoint& point : points) WritePoint(point);
}

void TRecordWriter::WriteFormat1String(std::string_view bytes) {
  // The older format ends its strings with a zero byte, so it cannot hold one.
  if (bytes.find('\0') != std::string_view::npos) {
    RaiseQuibError(TQuibMessage::InvalidMethodCall, "TQuibDocument.WriteString", "zero character");
  }
  Append([&](TQuibMemoryStream& s) { s.WriteNullTerminatedString(bytes); });
}

// In format 2 the kind is stored with each string, so 8-bit and UTF-16 strings can stand side by
// side in one stream.
void TRecordWriter::WriteString(std::u16string_view value) {
  if (FDocumentFormatVersion == OlderFormatVersion) {
    // Converted first, so the search for a zero character sees the 8-bit text that is going to be
    // stored.
    WriteFormat1String(UnicodeToAnsi(value));
  } else if (TextEncoding() == TTextEncoding::tcUnicode) {
    Append([&](TQuibMemoryStream& s) { s.WriteUnicodeString(value); });
  } else {
    // Ansi text keeps its 8-bit form where the code page holds every
    // character. One it lacks would come back as "?" in every replay and
    // saved file while the screen showed it: such a text is kept as UTF-16,
    // which every reader of the stream takes too.
    std::string ansi;
    if (TryUnicodeToAnsi(value, SystemAnsiCodePage(), ansi)) {
      Append([&](TQuibMemoryStream& s) { s.WriteAnsiString(ansi); });
    } else {
      Append([&](TQuibMemoryStream& s) { s.WriteUnicodeString(value); });
    }
  }
}

// No count is written; TRecordReader::ReadStrings has to be given it.
void TRecordWriter::WriteStrings(std::span<const std::u16string> values) {
  for (const std::u16string& value : values) WriteString(value);
}

void TRecordWriter::WriteAnsiString(std::string_view value) {
  if (FDocumentFormatVersion == OlderFormatVersion) {
    WriteFormat1String(value);
  } else {
    Append([&](TQuibMemoryStream& s) { s.WriteAnsiString(value); });
  }
}

// Settles the kind first and writes afterwards: a type code (four bytes in format 1, one in format
// 2), then the value.
void TRecordWriter::WriteVariant(const TQuibVariant& variant) {
  const TQuibVariant& value = Dereferenced(variant);
  TValueKind kind = VariantKind(value);
  // An empty or null value (a database's NULL given as a text parameter)
  // is recorded as the empty text, which shows as it does.
  const bool emptyValue = kind == TValueKind::vkEmpty;
  // From here on the kind no longer tells an empty value from a string, so emptyValue has to be
  // remembered: it keeps the code below from asking the variant for a text.
  if (emptyValue) kind = TValueKind::vkString;
  if (kind > TValueKind::vkBoolean) {
    RaiseQuibError(TQuibMessage::InternalError,
                   "TQuibDocument.WriteVariant [" + std::to_string(value.VarType()) + "]");
  }
  // Must come before the test below, which would turn a large 64-bit integer into a real and could
  // lose its low digits. False means that nothing was written and the value goes on as an ordinary
  // integer.
  if (kind == TValueKind::vkInteger && WriteWideInteger(value)) return;
  // A 32-bit unsigned value beyond the signed range keeps its value as a real.
  const bool wideInteger = kind == TValueKind::vkInteger &&
                           (value.IntegerValue() > Int32Max || value.IntegerValue() < Int32Min);
  // For example, 3000000000 is above 2147483647 and is written as the real 3000000000.0; a double
  // holds every 32-bit integer exactly.
  if (wideInteger) kind = TValueKind::vkFloat;
  const bool ansiString = kind == TValueKind::vkString && !emptyValue && value.BaseType() == varString;

  // The type code goes out before the value. If the value then fails, as a format-1 text with a
  // zero character does, the code has to be taken back too.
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
          WriteString(emptyValue ? std::u16string() : value.TextValue());
        }
        break;
      case TValueKind::vkInteger:
        WriteInteger(static_cast<std::int32_t>(value.IntegerValue()));
        break;
      case TValueKind::vkFloat:
        // A widened value still holds an integer, so it is fetched as one and converted here.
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
    // The bytes already written stay in the stream's memory but no longer count; the next Append
    // writes over them.
    FCodeSize = start;
    throw;
  }
}

bool TRecordWriter::WriteWideInteger(const TQuibVariant& value) {
  const TVarType type = value.BaseType();
  if (type != varInt64 && type != varUInt64) return false;
  // True only for unsigned values above the int64 maximum, which a signed read could not
  // represent. Smaller unsigned values are handled as signed from here on.
  const bool beyondSigned = type == varUInt64 && value.UInt64Value() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  const std::uint64_t bits = beyondSigned ? value.UInt64Value() : static_cast<std::uint64_t>(value.IntegerValue());
  // A 64-bit integer that fits in 32 bits, such as 5, is left to WriteVariant and comes back as an
  // ordinary integer.
  if (!beyondSigned && value.IntegerValue() >= Int32Min && value.IntegerValue() <= Int32Max) return false;
  const std::size_t start = FCodeSize;
  try {
    if (FDocumentFormatVersion == OlderFormatVersion) {
      // The older format has no such integers: a real keeps them nearly.
      WriteInteger(Format1VarType(TValueKind::vkFloat, false));
      // Converted from the unsigned bits when beyond the signed range, since the signed view of
      // them would be negative.
      WriteFloat(beyondSigned ? static_cast<double>(bits) : static_cast<double>(value.IntegerValue()));
    } else {
      // The code follows the value and not its declared type: an unsigned 5000000000 gets the
      // signed code and is read back as an Int64 variant with the same value.
      WriteByte(beyondSigned ? RecordedUInt64Code : RecordedInt64Code);
      // Low half first, then high, the order ReadWideInteger expects. 4294967301 is stored as 5,
      // then 1.
      WriteInteger(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
      WriteInteger(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)));
    }
  } catch (...) {
    FCodeSize = start;
    throw;
  }
  return true;
}

// Stores the reference as its int32 code, which ReadObject turns back with TryFromCode.
void TRecordWriter::WriteObject(TRecordedObjectRef aObject) { WriteInteger(aObject.Code()); }

}  // namespace quib
