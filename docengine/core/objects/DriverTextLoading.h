#pragma once
// How the drivers that read text (text, note, field and table drivers) get
// it from a text file, a list of texts or a text object: the text, or one
// line of it chosen by the selection, and the number of lines.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/settings/QuibEnums.h"
#include "docengine/core/values/QuibVariant.h"

namespace quib {

class TQuibSourceObject;

struct TDriverText {
  std::u16string Text;
  std::int32_t ItemCount = 0;
};

// The lines of a text file's bytes: after a byte-order mark as UTF-8 or
// UTF-16, else in the system Ansi code page; CR LF, LF and CR each end a
// line, text after the last break is one more line, and one empty last line
// is dropped. "028" for a file with a byte-order mark while the text
// encoding is tcAnsi.
std::vector<std::u16string> TextFileLines(std::string_view aBytes, TTextEncoding aEncoding);

// The file's lines (TextFileLines); "012" with the file name when the file
// cannot be read, "028" as above.
std::vector<std::u16string> LoadTextFileLines(std::u16string_view aFileName, TTextEncoding aEncoding);

// The file's lines through LoadFromStrings; "012" with the file name when
// the file cannot be read, "028" as above.
TDriverText LoadFromTextFile(std::u16string_view aFileName, const TQuibVariant& aSelection, TTextEncoding aEncoding);

// Without a selection (unassigned, null or error) the whole text, lines
// joined by line breaks; with a selection that is an integer n >= 0, line n
// (empty when there is none); with any other, an empty text. The item count
// is the number of lines.
TDriverText LoadFromStrings(std::span<const std::u16string> aStrings, const TQuibVariant& aSelection);

// A list of texts or a list box's or combo box's items through
// LoadFromStrings; an edit's or a label's text, or the clipboard's text, as
// one item; "070" for anything else, the clipboard without text included.
TDriverText LoadFromTextObject(const TQuibSourceObject& aObject, const TQuibVariant& aSelection);

}  // namespace quib
