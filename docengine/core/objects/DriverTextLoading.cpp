// Text for the drivers that read it: text files split into lines, lines
// chosen by a selection, and the platform's text controls and clipboard.

#include "docengine/core/objects/DriverTextLoading.h"

#include <cstdio>
#include <memory>

#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/TextSourceObjects.h"
#include "docengine/core/objects/VisualObjectDriver.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextEncoding.h"
#include "docengine/core/values/VariantConversions.h"
#include "platform/text/Utf16.h"
#include "platform/text/Utf8.h"

namespace quib {
namespace {

// Turns a text file, a list of strings or a platform text object into the text a driver draws,
// together with an item count. A file is read whole, decoded by its byte-order mark and split into
// lines; those lines, like string sources, list boxes and combo boxes, then go through
// LoadFromStrings, so a selection is applied in one place. Nothing is kept between calls, and a
// source that cannot be read or is of another kind ends in a raised error.
constexpr std::u16string_view LineBreak = u"\r\n";

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen does not reach
// fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file; false when it cannot be opened or read to its end.
bool ReadFileBytes(const std::string& fileName, std::string& bytes) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
  if (!file) return false;
  char block[65536];
  std::size_t count = 0;
  while ((count = std::fread(block, 1, sizeof block, file.get())) > 0) bytes.append(block, count);
  // fread gives 0 both at the end of the file and on an error; the error flag tells them apart. On
  // false, bytes may hold the part read so far.
  return std::ferror(file.get()) == 0;
}

// The mark must have been found in these same bytes, as its length is cut off the front before
// decoding.
std::u16string DecodeTextFile(std::string_view bytes, TTextFileBom bom) {
  const std::string_view body = bytes.substr(TextBomLength(bom));
  switch (bom) {
    case TTextFileBom::bomUtf8: return platform::Utf8ToUtf16(body);
    // A last odd byte is no code unit and is left out.
    case TTextFileBom::bomUtf16LE: return platform::Utf16FromLEBytes(body);
    case TTextFileBom::bomUtf16BE: return platform::Utf16FromBEBytes(body);
    case TTextFileBom::bomNone: break;
  }
  return AnsiToUnicode(body);
}

}  // namespace

std::vector<std::u16string> TextFileLines(std::string_view aBytes, TTextEncoding aEncoding) {
  // The mark alone picks the decoding; aEncoding only decides whether a marked file is refused.
  const TTextFileBom bom = TextBomOf(aBytes);
  if (bom != TTextFileBom::bomNone && aEncoding == TTextEncoding::tcAnsi) {
    RaiseQuibError(TQuibMessage::TextFormatNotSupported);
  }
  const std::u16string text = DecodeTextFile(aBytes, bom);
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // CR LF counts as one break, so in "a\r\nb" end is 1 and start becomes 3. compare stops at the
    // end of the text, so a CR in last place is simply a break of one unit.
    start = end + (text.compare(end, 2, LineBreak) == 0 ? 2 : 1);
  }
  // A closing break adds no line, as the loop ends once start reaches the size: "a\n" gives just
  // "a". "a\n\n" gives "a" and an empty line, which is dropped here.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::u16string> LoadTextFileLines(std::u16string_view aFileName, TTextEncoding aEncoding) {
  const std::string fileName = UnicodeToUtf8(aFileName);
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes)) RaiseQuibError(TQuibMessage::CannotOpenFile, fileName);
  return TextFileLines(bytes, aEncoding);
}

TDriverText LoadFromTextFile(std::u16string_view aFileName, const TQuibVariant& aSelection, TTextEncoding aEncoding) {
  const std::string fileName = UnicodeToUtf8(aFileName);
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes)) RaiseQuibError(TQuibMessage::CannotOpenFile, fileName);
  const std::vector<std::u16string> lines = TextFileLines(bytes, aEncoding);
  return LoadFromStrings(lines, aSelection);
}

TDriverText TQuibVisualObjectDriver::LoadFromTextFile(std::u16string_view aFileName,
                                                      const TQuibVariant& aSelection) const {
  // The qualifier is needed: inside the class the member's own name hides the free function.
  return quib::LoadFromTextFile(aFileName, aSelection, Quib().TextEncoding());
}

TDriverText LoadFromStrings(std::span<const std::u16string> aStrings, const TQuibVariant& aSelection) {
  TDriverText result;
  // Set before the selection is looked at, so the count covers the whole list even when one line
  // or none is returned.
  result.ItemCount = static_cast<std::int32_t>(aStrings.size());
  if (!VariantAssigned(aSelection)) {
    for (std::size_t i = 0; i < aStrings.size(); ++i) {
      if (i > 0) result.Text += LineBreak;
      result.Text += aStrings[i];
    }
    return result;
  }
  std::int32_t line = 0;
  // Lines count from 0: of three strings, selection 2 gives the last, while 3 leaves the text
  // empty with a count of 3.
  if (TryVariantToInt(aSelection, line) && line >= 0 && static_cast<std::size_t>(line) < aStrings.size()) {
    result.Text = aStrings[static_cast<std::size_t>(line)];
  }
  return result;
}

TDriverText LoadFromTextObject(const TQuibSourceObject& aObject, const TQuibVariant& aSelection) {
  if (const auto* strings = dynamic_cast<const TQuibStringsSource*>(&aObject)) {
    return LoadFromStrings(strings->Strings(), aSelection);
  }
  if (const auto* source = dynamic_cast<const TQuibTextControlSource*>(&aObject)) {
    const platform::TextControl& control = source->Control();
    switch (control.Kind()) {
      case platform::TextControlKind::Edit:
      // The text stays one item even if it contains line breaks, and the selection plays no part.
      case platform::TextControlKind::Label: return {control.Text(), 1};
      case platform::TextControlKind::ListBox:
      case platform::TextControlKind::ComboBox: return LoadFromStrings(control.Items(), aSelection);
    }
  }
  if (const auto* source = dynamic_cast<const TQuibClipboardSource*>(&aObject)) {
    if (std::optional<std::u16string> text = source->Clipboard().Text()) return {std::move(*text), 1};
  }
  RaiseQuibError(TQuibMessage::InvalidSource);
}

}  // namespace quib
