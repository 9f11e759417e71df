#pragma once
// The bytes of a PDF text string, the strings a reader shows as text
// outside the pages (document information, outline titles, annotation and
// field texts): in PDFDocEncoding when it holds every character of the
// text, which every reader decodes byte by byte, else in UTF-16
// big-endian after its byte-order mark. Never in a code page of the
// system: a reader takes single bytes as PDFDocEncoding, whose upper half
// differs from every code page ("–" and "€" would read as "Œ" and "•").

#include <string>
#include <string_view>

namespace quib {

std::string PdfTextStringBytes(std::u16string_view aText);

// The same always as UTF-16 big-endian after its byte-order mark (FE FF
// also for an empty text).
std::string PdfUnicodeTextStringBytes(std::u16string_view aText);

}  // namespace quib
