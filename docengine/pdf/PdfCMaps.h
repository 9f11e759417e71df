#pragma once
// The CMaps of the fonts: for a Unicode font, whose codes are two bytes
// (the character itself up to U+FFFF, the code it was given beyond), the
// encoding, which maps each used code to its glyph in the embedded subset
// (the CID); for both kinds of font the ToUnicode map, which gives text
// extraction the character of each used code. Both are complete CMap
// resources (prologue, system information, name, type, epilogue), and each
// line ends with a line feed.

#include <cstdint>
#include <string_view>

#include "docengine/core/streams/QuibMemoryStream.h"

namespace quib {

class TFontManager;

// The used codes of every row (rows without a used code are left out), in
// the codespace of all two-byte codes: the codes in runs whose subset
// glyphs follow one another as CID ranges, single codes as CID characters;
// at most 100 entries a block. Every used code has its entry, one that
// shows glyph 0 too: a reader takes a code missing from the map for
// another number of bytes, and gives it neither the width nor the
// character it was written with.
void WriteCMap(const TFontManager& aManager, std::string_view aCMapName, TQuibMemoryStream& aStream);

// How the codes of a font's text are written.
enum class TToUnicodeCodes : std::uint8_t {
  OneByte,  // the bytes of a code page
  TwoByte,  // the two-byte codes of a Unicode font
};

// Every used code to its character (the code page's character of a byte,
// the character in a Unicode font, in UTF-16): consecutive codes with
// consecutive characters as ranges, characters beyond U+FFFF one by one.
void WriteToUnicodeCMap(const TFontManager& aManager, TToUnicodeCodes aCodes, TQuibMemoryStream& aStream);

}  // namespace quib
