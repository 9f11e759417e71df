#pragma once
// The XMP metadata packet of a PDF/A document: its PDF/A identification
// (part 1, conformance B), its creation date and creator tool, producer
// and keywords, and its author, title and subject, as well-formed XML.

#include <string>
#include <string_view>

namespace quib {

// The document's descriptive texts in UTF-8; an empty text is left out.
struct TXmpDocumentTexts {
  std::string Title;
  std::string Author;
  std::string Subject;
  std::string Keywords;
  std::string CreatorTool;
  std::string Producer;
};

// A date and time in XMP form: "2024-01-05T09:07:03+01:00", the local
// time with its offset from UTC ("Z" when there is none).
std::string XmpDate(int aYear, int aMonth, int aDay, int aHour, int aMinute, int aSecond, int aUtcOffsetMinutes);

// The text as XML character data: "&", "<", ">" and quotes as entities,
// control characters XML cannot hold dropped, invalid UTF-8 as U+FFFD.
std::string XmlText(std::string_view aUtf8);

// The packet, lines joined by line feeds, the creation date as XmpDate
// gives it.
std::string PdfAXmpPacket(const TXmpDocumentTexts& aTexts, std::string_view aCreateDate);

}  // namespace quib
