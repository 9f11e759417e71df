#pragma once
// The records of a BIFF8 workbook stream as the workbook reader and the
// checks of the stream walk them: the record types they know, a walker over
// the records, and a reader of one record's body that fails at its end.
// Every failure is an EXlsWorkbookError.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/office/XlsWorkbook.h"
#include "platform/text/LittleEndianReader.h"

namespace platform::xls {

// Record types.
enum TRecordType : std::uint16_t {
  rtFormula = 0x0006,
  rtEof = 0x000A,
  rtHorizontalPageBreaks = 0x001B,
  rtDateMode = 0x0022,
  rtFilePass = 0x002F,
  rtFont = 0x0031,
  rtContinue = 0x003C,
  rtCodePage = 0x0042,
  rtDefColWidth = 0x0055,
  rtColInfo = 0x007D,
  rtBoundSheet = 0x0085,
  rtPalette = 0x0092,
  rtStandardWidth = 0x0099,
  rtMulRk = 0x00BD,
  rtMulBlank = 0x00BE,
  rtRString = 0x00D6,
  rtXf = 0x00E0,
  rtSharedStrings = 0x00FC,
  rtLabelSst = 0x00FD,
  rtHyperlink = 0x01B8,
  rtDimensions = 0x0200,
  rtBlank = 0x0201,
  rtNumber = 0x0203,
  rtLabel = 0x0204,
  rtBoolErr = 0x0205,
  rtRow = 0x0208,
  rtDefaultRowHeight = 0x0225,
  rtRk = 0x027E,
  rtFormat = 0x041E,
  rtBof = 0x0809,
};

constexpr std::uint16_t Biff8Version = 0x0600;

// A number as an RK value packs it: the high 30 bits of a double, or a
// 30-bit integer, either perhaps in hundredths.
inline double RkValue(std::uint32_t aRk) {
  const double value = (aRk & 0x02) != 0 ? static_cast<double>(static_cast<std::int32_t>(aRk) >> 2)
                                         : std::bit_cast<double>(std::uint64_t{aRk & 0xFFFFFFFC} << 32);
  return (aRk & 0x01) != 0 ? value / 100 : value;
}

[[noreturn]] inline void Fail(const std::string& aReason) { throw EXlsWorkbookError(aReason); }

// Reads a record's body front to back; a read past its end fails.
class TBodyReader {
 public:
  TBodyReader(std::span<const std::uint8_t> aBody, std::string_view aWhat) : FBody(aBody), FWhat(aWhat) {}

  std::size_t Left() const { return FBody.size() - FAt; }
  void Need(std::size_t aCount) const {
    if (aCount > Left()) Fail(std::string(FWhat) + " record cut short");
  }
  std::uint8_t U8() {
    Need(1);
    return FBody[FAt++];
  }
  std::uint16_t U16() {
    Need(2);
    const std::uint16_t value = TLittleEndianReader(FBody).U16(FAt);
    FAt += 2;
    return value;
  }
  std::uint32_t U32() {
    Need(4);
    const std::uint32_t value = TLittleEndianReader(FBody).U32(FAt);
    FAt += 4;
    return value;
  }
  std::span<const std::uint8_t> Bytes(std::size_t aCount) {
    Need(aCount);
    const auto bytes = FBody.subspan(FAt, aCount);
    FAt += aCount;
    return bytes;
  }
  void Skip(std::size_t aCount) { Bytes(aCount); }
  // aCount characters, one byte each (the high bytes left out) or two.
  std::u16string Characters(std::size_t aCount, bool aWide) {
    const auto bytes = Bytes(aWide ? 2 * aCount : aCount);
    std::u16string text;
    text.reserve(aCount);
    for (std::size_t i = 0; i < aCount; ++i) {
      text += aWide ? static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8) : static_cast<char16_t>(bytes[i]);
    }
    return text;
  }
  // A text of a one-byte length and a flags byte.
  std::u16string ShortString() {
    const std::uint8_t count = U8();
    return Characters(count, (U8() & 1) != 0);
  }
  // A text of a two-byte length and a flags byte.
  std::u16string String() {
    const std::uint16_t count = U16();
    return Characters(count, (U8() & 1) != 0);
  }
  // A hyperlink's text: a four-byte count of UTF-16 characters, the last
  // of them the terminating zero.
  std::u16string LinkString() {
    const std::uint32_t count = U32();
    if (count > Left() / 2) Fail(std::string(FWhat) + " text longer than its record");
    std::u16string text = Characters(count, true);
    if (const auto end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
    return text;
  }

 private:
  std::span<const std::uint8_t> FBody;
  std::size_t FAt = 0;
  std::string_view FWhat;
};

struct TRecord {
  std::uint16_t Type;
  std::span<const std::uint8_t> Body;
};

// Walks the records of a stream from an offset.
class TRecordWalker {
 public:
  TRecordWalker(std::span<const std::uint8_t> aStream, std::size_t aOffset) : FStream(aStream), FAt(aOffset) {
    if (aOffset > aStream.size()) Fail("a sheet beyond the workbook stream");
  }
  // False at the end of the stream.
  bool Next(TRecord& aRecord) {
    const TLittleEndianReader reader(FStream);
    if (!reader.Has(FAt, 4)) return false;
    const std::uint16_t type = reader.U16(FAt);
    const std::uint16_t length = reader.U16(FAt + 2);
    if (!reader.Has(FAt + 4, length)) Fail("a record longer than the stream");
    aRecord = {type, FStream.subspan(FAt + 4, length)};
    FAt += 4 + std::size_t{length};
    return true;
  }

 private:
  std::span<const std::uint8_t> FStream;
  std::size_t FAt;
};

}  // namespace platform::xls
