// Fuzz target over the text files the text-reading drivers load: the input
// is a file's bytes, written to a file and read as a driver reads it, with
// Ansi and with Unicode text, whole and line by line. A byte-order mark
// under Ansi text is the only error a readable file may raise; the lines
// hold no line breaks, the whole text is the lines joined, and each line
// read by its number is the line read whole.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/DriverTextLoading.h"
#include "docengine/core/text/AnsiText.h"
#include "fuzz/FuzzRequire.h"
#include "fuzz/ScratchFile.h"

namespace {

using quib::TQuibVariant;
using quib::TTextEncoding;

void ReadAs(const std::u16string& fileName, std::span<const std::uint8_t> bytes, TTextEncoding encoding) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<std::u16string> lines;
  quib::TDriverText whole;
  try {
    lines = quib::TextFileLines(text, encoding);
    whole = quib::LoadFromTextFile(fileName, TQuibVariant(), encoding);
  } catch (const quib::EQuibError& error) {
    fuzz::Require(error.ErrorNo() == 28 && encoding == TTextEncoding::tcAnsi, "only a mark under Ansi text fails");
    return;
  }
  fuzz::Require(whole.ItemCount == static_cast<std::int32_t>(lines.size()), "the item count is the lines'");
  std::u16string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    fuzz::Require(lines[i].find_first_of(u"\r\n") == std::u16string::npos, "a line holds no line break");
    if (i > 0) joined += u"\r\n";
    joined += lines[i];
  }
  fuzz::Require(whole.Text == joined, "the whole text is the lines joined");
  // Every line and the first number past them, by number.
  for (std::size_t i = 0; i <= lines.size() && i < 64; ++i) {
    const quib::TDriverText line =
        quib::LoadFromTextFile(fileName, TQuibVariant::Integer(static_cast<std::int32_t>(i)), encoding);
    fuzz::Require(line.Text == (i < lines.size() ? lines[i] : std::u16string()), "a line by its number");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::TScratchFile file("text-file.txt");
  const std::span<const std::uint8_t> bytes(data, size);
  file.Write(bytes);
  const std::u16string fileName = quib::Utf8ToUnicode(file.Path().string());
  ReadAs(fileName, bytes, TTextEncoding::tcAnsi);
  ReadAs(fileName, bytes, TTextEncoding::tcUnicode);
  return 0;
}
