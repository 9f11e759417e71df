#pragma once
// TRecordWriter, the writing half of the component's recorder: the code
// stream and the operand encodings its records are written in. A rendering
// object records its changes through it, knowing nothing of the rest of the
// recorder (its readers, its replay, the objects a replay makes).
//
// Records are written whole through WriteRecord, checked at compile time
// against the opcode table; the single-value writers below are the
// stream's operand encodings. Writers append at the end of the code,
// whatever the read position.
//
// Strings: under a recording component with tcAnsi text, kind 0 in the Ansi
// code page, or kind 2 (UTF-16LE) for a text with a character the code
// page lacks, so that no character is lost; under tcUnicode, kind 2.
// Streams of the older format 1 hold 8-bit strings ended by a zero byte
// (a character the code page lacks becomes "?") and variants with the
// platform's type code.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/recording/RecordOperands.h"
#include "docengine/core/recording/RecordedObject.h"
#include "docengine/core/settings/QuibEnums.h"
#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/core/values/QuibVariant.h"

namespace quib {

class TDocumentHost;
class TQuib;

class TRecordWriter {
 public:
  // The code stream grows in steps of this many bytes.
  static constexpr int AllocUnit = 10000;

  TRecordWriter(const TRecordWriter&) = delete;
  TRecordWriter& operator=(const TRecordWriter&) = delete;

  // The component whose text encoding decides how strings are written;
  // nullptr when there is none (strings are written as for tcAnsi).
  TQuib* RecordingQuib() const;

  // 2 for every stream this engine writes; 1 for an older stream read from a file.
  std::uint8_t DocumentFormatVersion() const { return FDocumentFormatVersion; }
  // "042" for a format other than 1 and 2.
  void SetDocumentFormatVersion(std::uint8_t value);

  // ---- The code stream ---------------------------------------------------
  // Empties the code stream.
  void Clear();
  std::size_t Position() const { return FCodeStream.Position(); }
  void SetPosition(std::size_t position) { FCodeStream.SetPosition(position); }
  // The recorded bytes.
  std::span<const std::byte> Code() const { return FCodeStream.Memory().first(FCodeSize); }
  std::size_t CodeSize() const { return FCodeSize; }
  // Replaces the code with a copy of `code` (a stream read from a file) and
  // reads it from the start.
  void AssignCode(std::span<const std::byte> code);
  // Gives the memory the stream holds ahead of its data back; at the end of a document.
  void TrimBuffer();

  // ---- Writers -----------------------------------------------------------
  // One whole record: the opcode and its operands, which must match the
  // opcode's layout (RecordOperands.h). A record that fails part-way leaves
  // nothing behind.
  template <TQuibOpCode Op, typename... Operands>
  void WriteRecord(const Operands&... operands) {
    static_assert(record_detail::OperandsMatch<Op, Operands...>(),
                  "the operands do not match the opcode's layout in QuibOpcodeTable.h");
    const std::size_t start = BeginRecord(Op);
    try {
      (WriteOperand(operands), ...);
    } catch (...) {
      FCodeSize = start;
      throw;
    }
  }

  void WriteOpCode(TQuibOpCode aOpCode);
  void WriteBoolean(bool value);
  void WriteByte(std::uint8_t value);
  void WriteInteger(std::int32_t value);
  void WriteFloat(double value);
  void WriteDateTime(double value);
  void WritePoint(const TPoint& value);
  void WriteRect(const TRect& value);
  void WriteIntegers(std::span<const std::int32_t> values);
  void WriteBooleans(std::span<const bool> values);
  void WriteBytes(std::span<const std::uint8_t> values);
  // A count, then the points.
  void WritePoints(std::span<const TPoint> points);
  void WriteString(std::u16string_view value);
  void WriteStrings(std::span<const std::u16string> values);
  // A kind-0 string of 8-bit text, whatever the text encoding.
  void WriteAnsiString(std::string_view value);
  // Strings, integers, reals, dates and Booleans; an empty or null value as
  // the empty text; another kind raises "000" with "TQuibDocument.WriteVariant
  // [type code]". An unsigned 32-bit value beyond the signed range is
  // written as a real, which keeps its value; a 64-bit one beyond the 32-bit
  // range under a code of its own.
  void WriteVariant(const TQuibVariant& value);
  void WriteObject(TRecordedObjectRef aObject);

 protected:
  explicit TRecordWriter(TDocumentHost* aRecordingQuib);
  ~TRecordWriter();

 private:
  // Writes the opcode and returns the code size before it; "043" when the
  // older format lays this record out differently.
  std::size_t BeginRecord(TQuibOpCode aOpCode);
  // A 64-bit integer beyond the 32-bit range, every bit kept (format 1:
  // as a real); false for any other value, nothing written.
  bool WriteWideInteger(const TQuibVariant& value);
  // Appends at the end of the code, whatever the read position.
  template <typename Write>
  void Append(Write write);
  TTextEncoding TextEncoding() const;
  void WriteFormat1String(std::string_view bytes);

  template <typename T>
  void WriteOperand(const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
      WriteBoolean(value);
    } else if constexpr (std::is_enum_v<U>) {
      WriteByte(static_cast<std::uint8_t>(value));
    } else if constexpr (std::is_same_v<U, std::uint8_t>) {
      WriteByte(value);
    } else if constexpr (std::is_same_v<U, std::int32_t>) {
      WriteInteger(value);
    } else if constexpr (std::is_same_v<U, double>) {
      WriteFloat(value);
    } else if constexpr (std::is_same_v<U, TPoint>) {
      WritePoint(value);
    } else if constexpr (std::is_same_v<U, TRect>) {
      WriteRect(value);
    } else if constexpr (std::is_same_v<U, TAnsiOperand>) {
      WriteAnsiString(value.Bytes);
    } else if constexpr (std::is_same_v<U, TQuibVariant>) {
      WriteVariant(value);
    } else if constexpr (std::is_same_v<U, TRecordedObjectRef>) {
      WriteObject(value);
    } else if constexpr (std::is_convertible_v<const U&, std::u16string_view>) {
      WriteString(value);
    } else if constexpr (std::is_convertible_v<const U&, std::span<const TPoint>>) {
      WritePoints(value);
    } else {
      // The button rectangles of a radio group: no count.
      for (const TRect& rect : std::span<const TRect>(value)) WriteRect(rect);
    }
  }

  TQuibMemoryStream FCodeStream;
  std::size_t FCodeSize = 0;  // the stream runs ahead of its data by up to AllocUnit bytes
  TDocumentHost* FRecordingQuib;
  std::uint8_t FDocumentFormatVersion = CurrentFormatVersion;
};

}  // namespace quib
