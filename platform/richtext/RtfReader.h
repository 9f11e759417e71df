#pragma once
// Reading RTF into the rich-text model: the font and colour tables, the
// character formatting (\f \fs \cf \b \i \ul \strike \protect), paragraphs
// (\par \pard, alignment, indents, tab stops, bullets), 8-bit text through
// the font's or the document's code page, \u with \uc, and the skipping of
// destinations the model has no place for. Bytes that do not begin as RTF
// are read as plain 8-bit text. The reader is bounded: nesting, text length,
// table sizes and numbers are limited, and what exceeds them fails as a
// whole.

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "platform/richtext/RichText.h"

namespace platform {

// Bytes the reader refuses.
class RtfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RtfLimits {
  std::size_t MaxBytes = std::size_t{64} << 20;
  std::size_t MaxDepth = 128;
  std::size_t MaxTextLength = std::size_t{16} << 20;
  std::size_t MaxFonts = 4096;
  std::size_t MaxColors = 4096;
};

// True for bytes that begin as RTF ("{\rtf").
bool IsRtf(std::string_view aBytes);

// Replaces aText's content by aBytes, read up to their first zero byte: RTF,
// or plain text in aAnsiCodePage whose line ends (CR LF, LF or CR) end
// paragraphs. 8-bit RTF text without a code page of its own is read in
// aAnsiCodePage too. RtfError for bytes beyond the limits; aText is then
// empty.
void ReadRichText(std::string_view aBytes, RichText& aText, int aAnsiCodePage = 1252, const RtfLimits& aLimits = {});

}  // namespace platform
