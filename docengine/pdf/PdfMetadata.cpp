// TPdfCanvas: the XMP metadata stream of a PDF/A document, which carries
// what the information dictionary carries in other documents.

#include <span>
#include <string>

#include "docengine/core/document/Quib.h"
#include "docengine/core/environment/SystemClock.h"
#include "docengine/core/values/DateTime.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/XmpPacket.h"

namespace quib {

void TPdfCanvas::WriteMetadata() {
  const TQuib& quib = Quib();
  if (!quib.PDF_A()) return;
  TDateTimeParts start;
  TryDecodeDateTime(DocumentTime(), start);
  const std::string createDate = XmpDate(start.Year, start.Month, start.Day, start.Hour, start.Minute, start.Second,
                                         LocalUtcOffsetMinutes(DocumentTime()));
  const TXmpDocumentTexts texts{quib.Title(), quib.Author(), quib.Subject(), quib.Keywords(), CreatorText(),
                                ProductText()};
  const std::string packet = PdfAXmpPacket(texts, createDate);
  TQuibMemoryStream stream;
  stream.Write(std::as_bytes(std::span(packet.data(), packet.size())));
  FMetadataObjNo = BeginObject();
  EmitLine("/Type/Metadata");
  EmitLine("/Subtype/XML");
  // Left uncompressed, so that tools that know no PDF find the packet.
  WriteStreamObject(stream, FMetadataObjNo, false);
}

}  // namespace quib
