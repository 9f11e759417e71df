#pragma once
// The encodings of one-byte TrueType fonts written without their font
// program: WinAnsiEncoding with the differences of the font's code page.

#include <span>
#include <string_view>

#include "platform/FontCharsets.h"

namespace quib {

// The lines of the "/Differences" array of a charset (Greek 161, Turkish
// 162, Hebrew 177, Arabic 178, Baltic 186, Russian 204, East European
// 238), in writing order; empty for a charset that WinAnsiEncoding serves.
std::span<const std::string_view> FontEncodingDifferences(platform::TFontCharset aCharset);

}  // namespace quib
