#pragma once
// Reading the operands of a recorded call stream, in either stream format,
// from bytes that may come from anywhere (a file, another process): every
// length, count, kind and object reference is checked against the bytes
// that are there before anything is allocated or converted. A truncated or
// damaged stream raises "108:File corrupted" naming the reader and the
// offset; a variant of a kind the stream cannot hold raises "000" with
// "TQuibDocument.ReadVariant".

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/core/values/QuibVariant.h"
#include "docengine/core/recording/RecordedObject.h"

namespace quib {

class TRecordReader {
 public:
  // Reads `code`, which must outlive the reader, from `position`.
  TRecordReader(std::span<const std::byte> code, std::uint8_t formatVersion, std::size_t position = 0);

  std::uint8_t FormatVersion() const { return FFormatVersion; }
  std::size_t Size() const { return FStream.Size(); }
  std::size_t Position() const { return FStream.Position(); }
  void SetPosition(std::size_t position) { FStream.SetPosition(position); }
  std::size_t Remaining() const { return Position() < Size() ? Size() - Position() : 0; }
  bool AtEnd() const { return Remaining() == 0; }

  // The opcode byte as stored: values above the highest opcode are left to
  // the caller, which skips them.
  std::uint8_t ReadOpCode();
  bool ReadBoolean();
  std::uint8_t ReadByte();
  std::int32_t ReadInteger();
  double ReadFloat();
  double ReadDateTime();
  TPoint ReadPoint();
  TRect ReadRect();
  // `count` values in a row, no count in the stream.
  std::vector<std::int32_t> ReadIntegers(std::size_t count);
  std::vector<bool> ReadBooleans(std::size_t count);
  std::vector<std::uint8_t> ReadBytes(std::size_t count);
  std::vector<TRect> ReadRects(std::size_t count);
  // An int32 count, then that many points.
  std::vector<TPoint> ReadPoints();
  // Format 2: a string of any kind (8-bit text in the Ansi code page, or
  // UTF-16); format 1: 8-bit text up to a zero byte.
  std::u16string ReadString();
  std::vector<std::u16string> ReadStrings(std::size_t count);
  // An 8-bit string comes back as an Ansi-string variant, so that writing it
  // again gives the same bytes.
  TQuibVariant ReadVariant();
  TRecordedObjectRef ReadObject();

 private:
  struct Text {
    bool Ansi = true;
    std::string Bytes;  // 8-bit characters, or UTF-16LE code units
  };

  Text ReadText(const char* method);
  // The 64 bits after a wide-integer code, as the variant they were.
  TQuibVariant ReadWideInteger(std::uint8_t aCode);
  // Raises unless `count` items of `itemSize` bytes are there.
  void Require(std::size_t count, std::size_t itemSize, const char* method);
  [[noreturn]] void RaiseDamaged(const char* method, std::string_view detail) const;

  TQuibMemoryStream FStream;  // borrows the code
  std::uint8_t FFormatVersion;
};

}  // namespace quib
