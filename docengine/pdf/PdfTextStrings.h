#pragma once
// The bytes of every string the PDF writes from a text, one function per
// kind of string, so that a name, an address, a file name and a shown text
// are encoded the same way wherever they come from (a link, a location, an
// attachment, a layer group).
//
// A text string, which a reader shows as text outside the pages (document
// information, outline titles, annotation and field texts, layer names):
// in PDFDocEncoding when it holds every character of the text, which every
// reader decodes byte by byte, else in UTF-16 big-endian after its
// byte-order mark. Never in a code page of the system: a reader takes
// single bytes as PDFDocEncoding, whose upper half differs from every code
// page ("–" and "€" would read as "Œ" and "•").

#include <string>
#include <string_view>

namespace quib {

std::string PdfTextStringBytes(std::u16string_view aText);

// The same always as UTF-16 big-endian after its byte-order mark (FE FF
// also for an empty text).
std::string PdfUnicodeTextStringBytes(std::u16string_view aText);

// A name that a reader matches byte for byte with the same name elsewhere
// in the file: a named destination's key in the name tree and in the links
// that go to it, an embedded file's key. In the system's code page when it
// holds every character (so a name of such characters is written as it
// always was), else as a UTF-16 text string, so that names that differ
// stay different. Code-page bytes that would read as a byte-order mark go
// as UTF-16 too: no name of one form equals a name of the other.
std::string PdfNameStringBytes(std::u16string_view aName);

// A web address as a PDF URI, which is 7-bit ASCII: its UTF-8 with every
// byte beyond ASCII percent-encoded; an ASCII address as it stands.
std::string PdfUriBytes(std::u16string_view aAddress);

// A file name as the system names the file, the bytes a reader opens it
// by: UTF-8.
std::string PdfFileNameBytes(std::u16string_view aFileName);

}  // namespace quib
