#pragma once
// The two CMaps of a Unicode font, whose codes are the UTF-16 code units of
// the text (two bytes each): the encoding, which maps each used code to its
// glyph in the embedded subset (the CID), and the ToUnicode map, which
// gives text extraction the character of each used code. Both are complete
// CMap resources (prologue, system information, name, type, epilogue), and
// each line ends with a line feed.

#include <string_view>

#include "docengine/core/QuibMemoryStream.h"

namespace quib {

class TFontManager;

// The used codes of every row (rows without a used code are left out), in
// the codespace of all two-byte codes: the codes in runs whose subset
// glyphs follow one another as CID ranges, single codes as CID characters;
// at most 100 entries a block.
void WriteCMap(const TFontManager& aManager, std::string_view aCMapName, TQuibMemoryStream& aStream);

// Every used code to the same value as a UTF-16 character, in ranges of
// consecutive used codes.
void WriteToUnicodeCMap(const TFontManager& aManager, TQuibMemoryStream& aStream);

}  // namespace quib
