#pragma once
// PDFDocEncoding, the 8-bit encoding of PDF text outside content streams,
// which the PDF standard security handler also expects its passwords in:
// Latin-1 with typographic characters in place of most C1 controls and the
// euro sign at 0xA0.

#include <string>
#include <string_view>

namespace platform {

// False, with `encoded` unspecified, when a character of `text` has no
// byte in PDFDocEncoding.
bool Utf16ToPdfDocEncoding(std::u16string_view text, std::string& encoded);

// The character of one byte; 0 for the bytes the encoding leaves undefined.
char16_t PdfDocEncodingCharacter(unsigned char byte);

}  // namespace platform
