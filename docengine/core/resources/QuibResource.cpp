/*
 * A resource reaches the output by one of two routes. RecordDataStream appends it to a recorded
 * document as a length, a header and its data, with WriteHeader as the hook for a subclass's own
 * fields. SaveToPdf here only makes sure that there is an object writer and notes that it ran. The
 * component, canvas and writer are fetched through the host reference at each call, so the host
 * must outlive the resource.
 */
#include "docengine/core/resources/QuibResource.h"

#include <limits>
#include <utility>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/resources/PdfObjectWriter.h"
#include "docengine/core/settings/DocumentHost.h"

namespace quib {

TQuibResource::TQuibResource(TDocumentHost& aQuib, std::u16string aContextDescription, TQuibMemoryStream aDataStream)
    : FQuib(aQuib), FContextDescription(std::move(aContextDescription)), FDataStream(std::move(aDataStream)) {}

TQuibResource::~TQuibResource() = default;

TQuib& TQuibResource::Quib() const { return FQuib.Component(); }

TQuibCanvas& TQuibResource::Canvas() const { return FQuib.Canvas(); }

void TQuibResource::WriteHeader(TQuibMemoryStream& aStream) const { aStream.WriteString(FResID); }

TPdfObjectWriter& TQuibResource::PdfWriter() const {
  TPdfObjectWriter* writer = FQuib.PdfObjectWriter();
  if (writer == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibResource.SaveToPdf");
  return *writer;
}

void TQuibResource::SaveToPdf() {
  // Called for its check alone: without an object writer it raises, and the flag below stays
  // false.
  PdfWriter();
  FSavedToPdf = true;
}

void TQuibResource::RecordDataStream(TQuibMemoryStream& aDocStream) const {
  // The header gets a stream of its own because its size must be known before the length goes out.
  TQuibMemoryStream header;
  WriteHeader(header);
  const std::span<const std::byte> data = FDataStream.Memory();
  const std::size_t length = header.Size() + data.size();
  // The record's length field holds 32 bits; a longer record could not be
  // read back.
  if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibResource.RecordDataStream");
  }
  aDocStream.WriteInteger(static_cast<std::int32_t>(length));
  aDocStream.Write(header.Memory());
  aDocStream.Write(data);
}

TQuibNamedResource::TQuibNamedResource(TDocumentHost& aQuib, std::u16string aContextDescription, std::u16string aName,
                                       TQuibMemoryStream aDataStream)
    : TQuibResource(aQuib, std::move(aContextDescription), std::move(aDataStream)), FName(std::move(aName)) {}

}  // namespace quib
