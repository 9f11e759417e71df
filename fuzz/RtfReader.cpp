// Fuzz target over the RTF reader alone, fast enough to search its input
// deeply: the input (RTF or plain text) is read into the rich-text model,
// which must read back the same from the RTF it saves, and is then edited.
// The first byte chooses the edit. The reader may refuse bytes only with its
// own error, leaving the model empty.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzRequire.h"
#include "fuzz/RichTextChecks.h"
#include "platform/richtext/RichText.h"
#include "platform/richtext/RtfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::RichText text;
  if (!quib::fuzzing::ReadRichTextChecked(data, size, text)) return 0;
  quib::fuzzing::EditRichText(text, data[0]);
  return 0;
}
