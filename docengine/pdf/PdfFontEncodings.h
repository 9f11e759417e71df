#pragma once
// The encodings of one-byte TrueType fonts: WinAnsiEncoding with the
// differences of the font's code page, and the characters readers take
// some of its glyph names for.

#include <span>
#include <string_view>

#include "platform/text/FontCharsets.h"

namespace quib {

// The lines of the "/Differences" array of a charset (Greek 161, Turkish
// 162, Hebrew 177, Arabic 178, Baltic 186, Russian 204, East European
// 238), in writing order; empty for a charset that WinAnsiEncoding serves.
std::span<const std::string_view> FontEncodingDifferences(platform::TFontCharset aCharset);

// A reader finds the glyph of a one-byte code through the character of the
// code's glyph name. For a few codes that is not the character the code
// page has there: "Delta", "Omega" and "mu" also name the increment, ohm
// and micro signs (and "mu" the Greek letter), which readers prefer; codes
// that the differences leave to WinAnsiEncoding keep its names. The other
// character of aCharacter in that sense; 0 when it has none.
char32_t GlyphNameTwin(char32_t aCharacter);

}  // namespace quib
