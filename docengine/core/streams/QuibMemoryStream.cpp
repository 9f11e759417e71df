/*
 * Stores typed values and texts as little-endian bytes in one growable buffer and reads them back.
 * Writes meet in Write, which grows an owned buffer through Resize; the checked reads meet in
 * Peek, which raises before the position moves. FPosition is where the next access goes, FDataEnd
 * bounds what reads may see, and FSize can lie beyond FDataEnd by a stretch of zeroed room. The
 * buffer is owned, borrowed from a caller or handed out, and Write accepts only an owned one.
 */
#include "docengine/core/streams/QuibMemoryStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// The kind byte of a counted text.
enum class TStringKind : std::uint8_t { Ansi = 0, Wide = 1, Unicode = 2 };

constexpr std::size_t CountedHeaderSize = 5;  // kind byte and 32-bit length

// Refusals here share one message and are told apart by the method name and the detail. It does
// not return, so callers go on as if their condition held.
[[noreturn]] void RaiseStreamError(const char* method, std::string_view detail) {
  RaiseQuibError(TQuibMessage::InvalidMethodCall, method, detail);
}

std::span<const std::byte> AsBytes(std::string_view text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

template <typename T>
T LoadLittleEndian(std::span<const std::byte> bytes) {
  // Starts at the last byte, the highest, and shifts it up as the lower ones come in: 34 12 gives
  // 0x12, then 0x1234. Working with shifts makes the result independent of the host's byte order.
  // The span must hold at least sizeof(T) bytes.
  std::make_unsigned_t<T> value = 0;
  for (std::size_t i = sizeof(T); i-- > 0;) {
    value = static_cast<decltype(value)>(value << 8 | std::to_integer<unsigned>(bytes[i]));
  }
  return static_cast<T>(value);
}

template <typename T>
void StoreLittleEndian(T value, std::byte* out) {
  // Lowest byte first: 0x12345678 is stored as 78 56 34 12 and -2 as FE FF FF FF. The caller
  // provides room for sizeof(T) bytes.
  auto bits = static_cast<std::make_unsigned_t<T>>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out[i] = static_cast<std::byte>(bits & 0xFF);
    bits = static_cast<decltype(bits)>(bits >> 8);
  }
}

// Copies the bytes, so that the string stays good when the buffer they came from is grown or
// freed.
std::string StringFromBytes(std::span<const std::byte> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

// A borrowed buffer moves as a pointer only, so the caller's data must outlive the use of the new
// stream as well. The allocation step is copied, and the source keeps its own.
TQuibMemoryStream::TQuibMemoryStream(TQuibMemoryStream&& other) noexcept
    : FMemory(std::move(other.FMemory)),
      FBorrowed(std::exchange(other.FBorrowed, nullptr)),
      FSize(std::exchange(other.FSize, 0)),
      FPosition(std::exchange(other.FPosition, 0)),
      FDataEnd(std::exchange(other.FDataEnd, 0)),
      FAllocUnit(other.FAllocUnit),
      FOwnsBuffer(std::exchange(other.FOwnsBuffer, true)) {}

TQuibMemoryStream& TQuibMemoryStream::operator=(TQuibMemoryStream&& other) noexcept {
  if (this != &other) {
    FMemory = std::move(other.FMemory);
    FBorrowed = std::exchange(other.FBorrowed, nullptr);
    FSize = std::exchange(other.FSize, 0);
    FPosition = std::exchange(other.FPosition, 0);
    FDataEnd = std::exchange(other.FDataEnd, 0);
    FAllocUnit = other.FAllocUnit;
    FOwnsBuffer = std::exchange(other.FOwnsBuffer, true);
  }
  return *this;
}

// FMemory.Size() is the capacity and FSize the stream's size. Asking for 300 bytes with a capacity
// of 256 allocates max(300, 384, 256) = 384. Shrinking keeps the memory.
void TQuibMemoryStream::Resize(std::size_t size) {
  if (size > FMemory.Size()) {
    // Capacity grows geometrically, from a first block that takes a few
    // lines without growing; the size itself follows the rules above. The
    // room beyond the size is zeroed below as the size reaches it.
    constexpr std::size_t FirstCapacity = 256;
    const std::size_t capacity = FMemory.Size();
    FMemory.Reallocate(std::max({size, capacity + capacity / 2, FirstCapacity}));
  }
  // An earlier shrink leaves its old bytes in the buffer, so growth within the capacity has to be
  // zeroed too. Write relies on this when the position lies past the old size.
  if (size > FSize) std::memset(FMemory.Data() + FSize, 0, size - FSize);
  FSize = size;
  FDataEnd = std::min(FDataEnd, FSize);
}

// Unlike Resize, this makes the whole size count as data, so the zeros it adds can be read.
// Shrinking a borrowed buffer only moves the mark and leaves the caller's bytes alone.
void TQuibMemoryStream::SetSize(std::size_t size) {
  if (!FOwnsBuffer) {
    if (size > FSize) RaiseStreamError("TQuibMemoryStream.SetSize", "buffer not owned");
    FSize = size;
  } else {
    Resize(size);
  }
  FDataEnd = FSize;
  FPosition = std::min(FPosition, FSize);
}

void TQuibMemoryStream::Clear() {
  FMemory = TQuibBuffer();
  FBorrowed = nullptr;
  FOwnsBuffer = true;
  FSize = FPosition = FDataEnd = 0;
}

void TQuibMemoryStream::AssignBuffer(TQuibBuffer buffer, std::size_t position) {
  Clear();
  // The size is taken before the move, while the buffer still has it.
  FSize = FDataEnd = buffer.Size();
  FMemory = std::move(buffer);
  FPosition = position;
}

// Clear runs first, so the data must not lie in the buffer this stream owns.
void TQuibMemoryStream::AssignBuffer(std::span<const std::byte> data, std::size_t position) {
  Clear();
  FBorrowed = data.data();
  FSize = FDataEnd = data.size();
  FPosition = position;
  FOwnsBuffer = false;
}

TQuibBuffer TQuibMemoryStream::ReleaseBuffer() {
  if (FBorrowed != nullptr) RaiseStreamError("TQuibMemoryStream.ReleaseBuffer", "buffer not owned");
  TQuibBuffer buffer = std::move(FMemory);
  // The allocation can be larger than the stream, so the size handed out is set to FSize. With an
  // allocation step that still includes the zeroed room, unless TrimBuffer ran before.
  buffer.size_ = buffer.Data() == nullptr ? 0 : FSize;
  FSize = FPosition = FDataEnd = 0;
  FOwnsBuffer = false;
  return buffer;
}

void TQuibMemoryStream::TrimBuffer() {
  // Cuts at the position, not at FDataEnd: with a step of 1000, writing 10 bytes makes the size
  // 1010, and trimming brings it back to 10. If the position was moved back first, the data after
  // it is lost.
  if (FAllocUnit > 0 && FPosition > 0) SetSize(FPosition);
}

std::size_t TQuibMemoryStream::Write(std::span<const std::byte> data) {
  if (!FOwnsBuffer) RaiseStreamError("TQuibMemoryStream.Write", "buffer not owned");
  // An empty write past the end fills no gap and leaves the size alone.
  if (data.empty()) return 0;
  const auto allocUnit = static_cast<std::size_t>(FAllocUnit);
  // Compares by subtraction, because the sum of position, length and step could wrap round to a
  // small number and pass.
  if (FPosition > std::numeric_limits<std::size_t>::max() - data.size() - allocUnit) {
    RaiseStreamError("TQuibMemoryStream.Write", "size overflow");
  }
  const std::size_t end = FPosition + data.size();
  if (end > FSize) Resize(allocUnit > 0 ? end + allocUnit : end);
  // The data must not overlap this stream's own buffer: Resize may just have replaced it, and
  // memcpy allows no overlap.
  std::memcpy(FMemory.Data() + FPosition, data.data(), data.size());
  FPosition = end;
  FDataEnd = std::max(FDataEnd, end);
  return data.size();
}

void TQuibMemoryStream::WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }

void TQuibMemoryStream::WriteByte(std::uint8_t value) {
  const std::byte b{value};
  Write(std::span(&b, 1));
}

void TQuibMemoryStream::WriteInteger(std::int32_t value) {
  std::byte bytes[4];
  StoreLittleEndian(value, bytes);
  Write(bytes);
}

void TQuibMemoryStream::WriteFloat(double value) {
  std::byte bytes[8];
  StoreLittleEndian(std::bit_cast<std::uint64_t>(value), bytes);
  Write(bytes);
}

void TQuibMemoryStream::WriteDateTime(double value) { WriteFloat(value); }

void TQuibMemoryStream::WriteCountedHeader(std::uint8_t kind, std::size_t length) {
  // The length is stored as a signed 32-bit number and ReadCountedText refuses negative ones, so a
  // longer text could not be read back.
  if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    RaiseStreamError("TQuibMemoryStream.Write", "text too long");
  }
  std::byte header[CountedHeaderSize];
  header[0] = std::byte{kind};
  StoreLittleEndian(static_cast<std::int32_t>(length), header + 1);
  Write(header);
}

// The length counts 16-bit units, not bytes: "AB" with kind 2 becomes 02 02 00 00 00 41 00 42 00.
void TQuibMemoryStream::WriteCountedText(std::uint8_t kind, std::u16string_view text) {
  WriteCountedHeader(kind, text.size());
  Write(AsBytes(Utf16LEBytes(text)));
}

void TQuibMemoryStream::WriteAnsiString(std::string_view text) {
  WriteCountedHeader(static_cast<std::uint8_t>(TStringKind::Ansi), text.size());
  Write(AsBytes(text));
}

void TQuibMemoryStream::WriteWideString(std::u16string_view text) {
  WriteCountedText(static_cast<std::uint8_t>(TStringKind::Wide), text);
}

void TQuibMemoryStream::WriteUnicodeString(std::u16string_view text) {
  WriteCountedText(static_cast<std::uint8_t>(TStringKind::Unicode), text);
}

// A zero byte inside the text is written as it stands and ends the string early for
// ReadNullTerminatedString.
void TQuibMemoryStream::WriteNullTerminatedString(std::string_view text) {
  Write(AsBytes(text));
  WriteByte(0);
}

void TQuibMemoryStream::WriteRawByteString(std::string_view bytes) { Write(AsBytes(bytes)); }

void TQuibMemoryStream::WriteLine(std::string_view text) {
  if (FPosition > 0) WriteByte('\n');
  Write(AsBytes(text));
}

std::span<const std::byte> TQuibMemoryStream::Peek(std::size_t offset, std::size_t count,
                                                   const char* method) const {
  // Two tests instead of offset + count, which could overflow. An offset past the data fails even
  // for a count of 0, while one exactly at its end passes. The span points into the buffer, so use
  // it before the stream is written to or given another buffer.
  if (offset > FDataEnd || count > FDataEnd - offset) RaiseStreamError(method, "end of data");
  return {Bytes() + offset, count};
}

std::span<const std::byte> TQuibMemoryStream::Take(std::size_t count, const char* method) {
  const std::span<const std::byte> bytes = Peek(FPosition, count, method);
  FPosition += count;
  return bytes;
}

// Returns fewer bytes near the end of the data, and 0 at or past it, instead of raising.
std::size_t TQuibMemoryStream::Read(std::span<std::byte> data) {
  const std::size_t count = std::min(data.size(), Available());
  if (count > 0) std::memcpy(data.data(), Bytes() + FPosition, count);
  FPosition += count;
  return count;
}

void TQuibMemoryStream::ReadBuffer(std::span<std::byte> data) {
  const std::span<const std::byte> bytes = Take(data.size(), "TQuibMemoryStream.ReadBuffer");
  if (!bytes.empty()) std::memcpy(data.data(), bytes.data(), bytes.size());
}

bool TQuibMemoryStream::ReadBoolean() {
  return Take(1, "TQuibMemoryStream.ReadBoolean")[0] != std::byte{0};
}

std::uint8_t TQuibMemoryStream::ReadByte() {
  return std::to_integer<std::uint8_t>(Take(1, "TQuibMemoryStream.ReadByte")[0]);
}

std::int32_t TQuibMemoryStream::ReadInteger() {
  return LoadLittleEndian<std::int32_t>(Take(4, "TQuibMemoryStream.ReadInteger"));
}

double TQuibMemoryStream::ReadFloat() {
  return std::bit_cast<double>(LoadLittleEndian<std::uint64_t>(Take(8, "TQuibMemoryStream.ReadFloat")));
}

double TQuibMemoryStream::ReadDateTime() {
  return std::bit_cast<double>(
      LoadLittleEndian<std::uint64_t>(Take(8, "TQuibMemoryStream.ReadDateTime")));
}

TQuibMemoryStream::CountedText TQuibMemoryStream::ReadCountedText(const char* method) {
  // Everything is checked against the data before the position moves or a
  // length from the data sizes anything.
  const std::span<const std::byte> header = Peek(FPosition, CountedHeaderSize, method);
  const auto kind = std::to_integer<std::uint8_t>(header[0]);
  const auto length = LoadLittleEndian<std::int32_t>(header.subspan(1));
  if (kind > static_cast<std::uint8_t>(TStringKind::Unicode)) RaiseStreamError(method, "unknown text kind");
  if (length < 0) RaiseStreamError(method, "negative text length");
  // Kind 1 with length 3 needs 6 bytes of characters, and the position then moves by 5 + 6 = 11.
  const std::size_t unitSize = kind == static_cast<std::uint8_t>(TStringKind::Ansi) ? 1 : 2;
  const std::span<const std::byte> characters =
      Peek(FPosition + CountedHeaderSize, static_cast<std::size_t>(length) * unitSize, method);
  FPosition += CountedHeaderSize + characters.size();
  return {kind, characters};
}

std::string TQuibMemoryStream::ReadStringToAnsi() {
  const CountedText text = ReadCountedText("TQuibMemoryStream.ReadStringToAnsi");
  if (text.Kind == static_cast<std::uint8_t>(TStringKind::Ansi)) return StringFromBytes(text.Characters);
  return UnicodeToAnsi(Utf16FromLEBytes(StringFromBytes(text.Characters)));
}

std::u16string TQuibMemoryStream::ReadStringToUnicode() {
  const CountedText text = ReadCountedText("TQuibMemoryStream.ReadStringToUnicode");
  if (text.Kind == static_cast<std::uint8_t>(TStringKind::Ansi)) {
    return AnsiToUnicode(StringFromBytes(text.Characters));
  }
  return Utf16FromLEBytes(StringFromBytes(text.Characters));
}

std::string TQuibMemoryStream::ReadNullTerminatedString() {
  const std::span<const std::byte> rest = Peek(FPosition, Available(), "TQuibMemoryStream.ReadNullTerminatedString");
  const auto zero = std::find(rest.begin(), rest.end(), std::byte{0});
  const auto length = static_cast<std::size_t>(zero - rest.begin());
  // Without a zero the position stops at the end of the data; one further, the next checked read
  // would fail even for no bytes.
  FPosition += zero == rest.end() ? length : length + 1;
  return StringFromBytes(rest.first(length));
}

std::string TQuibMemoryStream::ReadRawByteString(std::int64_t length) {
  const std::size_t count = length < 0 ? Available() : static_cast<std::size_t>(length);
  return StringFromBytes(Take(count, "TQuibMemoryStream.ReadRawByteString"));
}

// Memory covers Size bytes whatever the position, including room ahead of the written data. A
// trimmed and an untrimmed stream with the same writes therefore differ.
bool SameStreamContent(TQuibMemoryStream& a, TQuibMemoryStream& b) {
  a.SetPosition(0);
  b.SetPosition(0);
  const std::span<const std::byte> x = a.Memory();
  const std::span<const std::byte> y = b.Memory();
  return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

}  // namespace quib
