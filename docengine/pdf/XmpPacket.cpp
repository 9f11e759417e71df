/*
 * Turns a document's texts and creation date into the XML text of its metadata packet.
 * PdfAXmpPacket writes a fixed frame line by line and fills it through three builders, for a plain
 * property, a language alternative and an ordered list. Each builder passes its text through
 * XmlText, which filters and escapes it, so characters in a title cannot end an element early. The
 * date arrives as a finished string and takes the same path. The functions share no state, so a
 * packet depends only on its arguments.
 */
#include "docengine/pdf/XmpPacket.h"

#include <cstdio>
#include <cstdlib>

#include "platform/text/Utf8.h"

namespace quib {
namespace {

// Characters XML 1.0 cannot hold at all: the C0 controls but tab, line
// feed and carriage return, and the two non-characters of the first plane.
bool XmlCanHold(char16_t aChar) {
  // The test sees single UTF-16 units, so both halves of a surrogate pair pass and characters
  // beyond the first plane stay whole.
  if (aChar < 0x20) return aChar == u'\t' || aChar == u'\n' || aChar == u'\r';
  return aChar != 0xFFFE && aChar != 0xFFFF;
}

// The Dublin Core properties that are language alternatives and ordered
// lists, and the XMP line that holds each.
std::string LanguageAlternative(std::string_view aProperty, std::string_view aText) {
  // Only the text is escaped. The property goes in as it stands, so it must be an element name
  // whose prefix the enclosing rdf:Description declares.
  return "<" + std::string(aProperty) + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmlText(aText) +
         "</rdf:li></rdf:Alt></" + std::string(aProperty) + ">";
}

std::string OrderedList(std::string_view aProperty, std::string_view aText) {
  // The whole text becomes one list entry: "Ann, Bob" is not split into two.
  return "<" + std::string(aProperty) + "><rdf:Seq><rdf:li>" + XmlText(aText) + "</rdf:li></rdf:Seq></" +
         std::string(aProperty) + ">";
}

std::string Simple(std::string_view aProperty, std::string_view aText) {
  return "<" + std::string(aProperty) + ">" + XmlText(aText) + "</" + std::string(aProperty) + ">";
}

}  // namespace

std::string XmpDate(int aYear, int aMonth, int aDay, int aHour, int aMinute, int aSecond, int aUtcOffsetMinutes) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", aYear, aMonth, aDay, aHour, aMinute, aSecond);
  // Copied out here because the same buffer is filled again with the offset below.
  std::string date = text;
  if (aUtcOffsetMinutes == 0) return date + "Z";
  // The sign is taken off first, since division and remainder would both be negative: -210 gives
  // 210, then 3 and 30, so "-03:30".
  const int offset = std::abs(aUtcOffsetMinutes);
  std::snprintf(text, sizeof text, "%c%02d:%02d", aUtcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return date + text;
}

std::string XmlText(std::string_view aUtf8) {
  std::u16string kept;
  for (const char16_t c : platform::Utf8ToUtf16(aUtf8)) {
    if (XmlCanHold(c)) kept += c;
  }
  std::string xml;
  // Going byte by byte is enough: in UTF-8 the bytes of a longer character are all 0x80 or above
  // and match no case. One pass also keeps the "&" of an entity just added from being escaped
  // again.
  for (const char c : platform::Utf16ToUtf8(kept)) {
    switch (c) {
      case '&': xml += "&amp;"; break;
      case '<': xml += "&lt;"; break;
      case '>': xml += "&gt;"; break;
      case '"': xml += "&quot;"; break;
      default: xml += c;
    }
  }
  return xml;
}

std::string PdfAXmpPacket(const TXmpDocumentTexts& aTexts, std::string_view aCreateDate) {
  std::string packet;
  const auto line = [&packet](std::string_view aLine) {
    if (!packet.empty()) packet += '\n';
    packet += aLine;
  };
  // The byte-order mark as the begin value tells readers the packet's
  // encoding, UTF-8.
  line("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>");
  line("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">");
  line("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">");
  // The start tag spans two calls; the line feed put between them is the white space XML needs
  // before the next attribute.
  line("<rdf:Description rdf:about=\"\"");
  line("xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">");
  line("<pdfaid:part>1</pdfaid:part>");
  line("<pdfaid:conformance>B</pdfaid:conformance>");
  line("</rdf:Description>");
  line("<rdf:Description rdf:about=\"\"");
  line("xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">");
  line(Simple("xmp:CreateDate", aCreateDate));
  line(Simple("xmp:CreatorTool", aTexts.CreatorTool));
  line("</rdf:Description>");
  line("<rdf:Description rdf:about=\"\" ");
  line("xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">");
  line(Simple("pdf:Producer", aTexts.Producer));
  if (!aTexts.Keywords.empty()) line(Simple("pdf:Keywords", aTexts.Keywords));
  line("</rdf:Description>");
  line("<rdf:Description rdf:about=\"\"");
  line("xmlns:dc=\"http://purl.org/dc/elements/1.1/\">");
  // Without the test an empty author would still leave a list with one blank entry.
  if (!aTexts.Author.empty()) line(OrderedList("dc:creator", aTexts.Author));
  if (!aTexts.Title.empty()) line(LanguageAlternative("dc:title", aTexts.Title));
  if (!aTexts.Subject.empty()) line(LanguageAlternative("dc:description", aTexts.Subject));
  line("</rdf:Description>");
  line("</rdf:RDF>");
  line("</x:xmpmeta>");
  line("<?xpacket end=\"w\"?>");
  return packet;
}

}  // namespace quib
