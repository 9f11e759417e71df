#pragma once
// Byte-level text encodings: Latin-1 to UTF-8, byte order of wide text and
// of 32-bit values (big-endian font tables), hexadecimal dumps and the
// byte-order mark of a text file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/text/ByteOrder.h"

namespace quib {

// The byte-order mark at the start of a text file.
enum class TTextFileBom : std::uint8_t { bomNone = 0, bomUtf8 = 1, bomUtf16LE = 2, bomUtf16BE = 3 };

// Bytes below 128 unchanged, the others as two UTF-8 bytes.
std::string Latin1ToUtf8(std::string_view bytes);
// Exchanges the two bytes of every code unit (little-endian <-> big-endian).
std::u16string SwapWideBytes(std::u16string_view text);
// Two upper-case hexadecimal digits per byte.
std::string StrToHex(std::string_view bytes);
// The four bytes in reverse order.
constexpr std::uint32_t SwapLongBytes(std::uint32_t value) { return platform::SwapBytes32(value); }
// The same 32 bits as a signed integer.
constexpr std::int32_t DWordToInt(std::uint32_t value) { return static_cast<std::int32_t>(value); }
// The text in the system Ansi code page; c_str() gives the zero-terminated
// form a C interface takes, valid while the result lives.
std::string StrToAnsiZ(std::u16string_view text);
// The mark whose bytes all begin the file; bomNone when there is none or the
// file cannot be opened.
TTextFileBom DetectTextFileBom(const std::filesystem::path& fileName);
// The mark that begins these bytes; bomNone when none does.
TTextFileBom TextBomOf(std::string_view bytes);
// The number of bytes the mark takes; 0 for bomNone.
std::size_t TextBomLength(TTextFileBom bom);

}  // namespace quib
