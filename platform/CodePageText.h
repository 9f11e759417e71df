#pragma once
// 8-bit text of a Windows code page read as Unicode, byte for byte, the way
// the platform's 8-bit font calls read it: every byte is one character, so
// positions carry over between the bytes and the characters. A byte the code
// page leaves undefined (or that is only the first half of a double-byte
// character) stands for the code point of equal value.

#include <array>
#include <stdexcept>

namespace platform {

// The code point of each of the 256 bytes of `codePage` (read through
// iconv once per code page). std::invalid_argument for a code page the
// system cannot convert.
const std::array<char32_t, 256>& CodePageCharacters(int codePage);

}  // namespace platform
