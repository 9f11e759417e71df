#pragma once
// The engine's growable memory stream: the recorder's byte code, resource
// data and whole PDF files are built in it. Values are stored little-endian;
// texts in one of four layouts (counted, zero-terminated, raw, line).
//
// With AllocUnit above 0 the size runs ahead of the written data by up to
// AllocUnit bytes until TrimBuffer, so that many small writes do not
// reallocate. Reads never go beyond the data actually written (or assigned):
// a read that would go further fails with "043" and leaves the position
// unchanged.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "docengine/core/streams/QuibBuffer.h"

namespace quib {

class TQuibMemoryStream {
 public:
  TQuibMemoryStream() = default;
  // A moved-from stream is empty and owns its (empty) buffer.
  TQuibMemoryStream(TQuibMemoryStream&& other) noexcept;
  TQuibMemoryStream& operator=(TQuibMemoryStream&& other) noexcept;
  TQuibMemoryStream(const TQuibMemoryStream&) = delete;
  TQuibMemoryStream& operator=(const TQuibMemoryStream&) = delete;
  ~TQuibMemoryStream() = default;

  int AllocUnit() const { return FAllocUnit; }
  // A negative step is stored as 0 (plain growth).
  void SetAllocUnit(int allocUnit) { FAllocUnit = allocUnit < 0 ? 0 : allocUnit; }
  // False while the buffer belongs to somebody else or was handed out.
  bool OwnsBuffer() const { return FOwnsBuffer; }

  std::size_t Size() const { return FSize; }
  // Sets the size explicitly; the bytes up to it count as data (added ones
  // are zero). A borrowed buffer can only shrink.
  void SetSize(std::size_t size);
  std::size_t Position() const { return FPosition; }
  // A position past the end is allowed; the next write fills the gap with zeros.
  void SetPosition(std::size_t position) { FPosition = position; }
  // The Size bytes of the buffer.
  std::span<const std::byte> Memory() const { return {Bytes(), FSize}; }

  // Frees an own buffer, forgets a borrowed one, and leaves an empty,
  // writable stream.
  void Clear();
  // Uses `buffer` as the stream's own buffer, without copying.
  void AssignBuffer(TQuibBuffer buffer, std::size_t position);
  // Reads `data` in place; it stays the caller's and must outlive its use.
  // Writes raise "043" until Clear.
  void AssignBuffer(std::span<const std::byte> data, std::size_t position);
  // Hands the buffer, Size bytes long, to the caller without copying; the
  // stream is left empty and not writable until Clear. A borrowed buffer
  // cannot be handed out ("043").
  TQuibBuffer ReleaseBuffer();
  // With AllocUnit above 0 and the position above 0, cuts the size back to
  // the position.
  void TrimBuffer();

  std::size_t Write(std::span<const std::byte> data);
  void WriteBoolean(bool value);
  void WriteByte(std::uint8_t value);
  void WriteInteger(std::int32_t value);
  void WriteFloat(double value);
  // The day count with the time of day as its fraction.
  void WriteDateTime(double value);
  // Counted texts: a kind byte, a 32-bit length in characters, the characters.
  void WriteAnsiString(std::string_view text);        // kind 0, 8-bit
  void WriteWideString(std::u16string_view text);     // kind 1, UTF-16LE
  void WriteUnicodeString(std::u16string_view text);  // kind 2, UTF-16LE
  void WriteString(std::u16string_view text) { WriteUnicodeString(text); }
  void WriteNullTerminatedString(std::string_view text);
  void WriteRawByteString(std::string_view bytes);
  // A line feed before every line but one written at position 0.
  void WriteLine(std::string_view text);

  // Up to data.size() bytes of data from the position; returns the count read.
  std::size_t Read(std::span<std::byte> data);
  // Exactly data.size() bytes, or "043".
  void ReadBuffer(std::span<std::byte> data);
  bool ReadBoolean();
  std::uint8_t ReadByte();
  std::int32_t ReadInteger();
  double ReadFloat();
  double ReadDateTime();
  // A counted text of any kind, converted as needed (8-bit text in the ANSI
  // code page); a negative length or an unknown kind is refused with "043".
  std::string ReadStringToAnsi();
  std::u16string ReadStringToUnicode();
  std::u16string ReadString() { return ReadStringToUnicode(); }
  std::u16string ReadStringToWide() { return ReadStringToUnicode(); }
  // Up to the next zero byte or the end of the data; steps past the zero.
  std::string ReadNullTerminatedString();
  // `length` bytes, or with a negative length all bytes to the end of the data.
  std::string ReadRawByteString(std::int64_t length);

 private:
  struct CountedText {
    std::uint8_t Kind;
    std::span<const std::byte> Characters;
  };

  const std::byte* Bytes() const { return FOwnsBuffer ? FMemory.Data() : FBorrowed; }
  std::size_t Available() const { return FDataEnd > FPosition ? FDataEnd - FPosition : 0; }
  // Grows or shrinks the buffer to `size` bytes; added bytes are zero.
  void Resize(std::size_t size);
  // The `count` bytes at the position, checked against the data; does not move.
  std::span<const std::byte> Peek(std::size_t offset, std::size_t count, const char* method) const;
  std::span<const std::byte> Take(std::size_t count, const char* method);
  CountedText ReadCountedText(const char* method);
  void WriteCountedHeader(std::uint8_t kind, std::size_t length);
  void WriteCountedText(std::uint8_t kind, std::u16string_view text);

  TQuibBuffer FMemory;  // own buffer; its size is the capacity
  const std::byte* FBorrowed = nullptr;
  std::size_t FSize = 0;
  std::size_t FPosition = 0;
  std::size_t FDataEnd = 0;  // end of the written or assigned data, at most FSize
  int FAllocUnit = 0;
  bool FOwnsBuffer = true;
};

// True when both streams have the same size and bytes; rewinds both.
bool SameStreamContent(TQuibMemoryStream& a, TQuibMemoryStream& b);

}  // namespace quib
