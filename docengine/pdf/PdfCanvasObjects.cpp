// TPdfCanvas: object numbers, objects and streams.

#include <exception>
#include <string>
#include <vector>

#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {

void TPdfCanvas::AbortWriteError() const { AbortWithError(TQuibMessage::FileWriteError, Quib().OutputFileName()); }

// Writes nothing while CanOutput() is false, so object writers run unchanged in a pass without
// output. An exception from the buffer becomes the file write error here, which spares the writers
// their own handling.
void TPdfCanvas::EmitLine(std::string_view aLine) {
  if (!CanOutput()) return;
  try {
    FMemOutStream.AppendLine(aLine);
  } catch (const std::exception&) {
    AbortWriteError();
  }
}

void TPdfCanvas::EmitBytes(std::span<const std::byte> aBytes) {
  if (!CanOutput()) return;
  try {
    FMemOutStream.Append(aBytes);
  } catch (const std::exception&) {
    AbortWriteError();
  }
}

void TPdfCanvas::EmitObjectHeader(std::int32_t aObjNo) {
  // Short enough to need no allocation.
  std::string line(TPdfNumber(static_cast<std::int64_t>(aObjNo)).View());
  line += " 0 obj";
  EmitLine(line);
}

// Gives out a number for an object written later, so others can refer to it first.
// BeginReservedObject must receive that number, or WriteUnwrittenObjects ends up writing null for
// it.
std::int32_t TPdfCanvas::NewObjNo() { return FObjectAddresses.Reserve(FMemOutStream.Size()); }

std::int32_t TPdfCanvas::BeginObjectWithLine(std::string_view aFirstLine) {
  // The address is the buffer size before the header goes in, so the cross-reference entry points
  // at the first digit of "12 0 obj"; emitting first would shift it.
  const std::int32_t objNo = FObjectAddresses.Allocate(FMemOutStream.Size());
  EmitObjectHeader(objNo);
  EmitLine(aFirstLine);
  return objNo;
}

std::int32_t TPdfCanvas::BeginObject() { return BeginObjectWithLine("<<"); }

std::int32_t TPdfCanvas::BeginReservedObject(std::int32_t aObjNo) {
  FObjectAddresses.MarkWritten(aObjNo, FMemOutStream.Size());
  EmitObjectHeader(aObjNo);
  EmitLine("<<");
  return aObjNo;
}

void TPdfCanvas::EndObject(std::string_view aLastLine) {
  if (!aLastLine.empty()) EmitLine(aLastLine);
  EmitLine("endobj");
}

bool TPdfCanvas::CompressesStream(TPdfStreamKind aKind) const {
  return quib::CompressesStream(aKind, Quib().CompressionPolicy());
}

// Expects the object's dictionary to be open already: it adds the last entries, closes the
// dictionary, then writes the data and ends the object.
void TPdfCanvas::WriteStreamObject(TQuibMemoryStream& aStream, std::int32_t aObjNo, bool aCompress) {
  aStream.TrimBuffer();
  aStream.SetPosition(0);
  // In the counting pass nothing is written, so nothing is deflated either.
  const bool writing = CanOutput();
  std::span<const std::byte> data = aStream.Memory();
  if (aCompress && writing) {
    try {
      data = FDeflater.Deflate(data);
    } catch (const std::exception&) {
      AbortWriteError();
    }
  }
  // The caller's bytes stay as they are; encryption works on a copy, in a
  // buffer kept from stream to stream.
  if (FSecurity != nullptr && writing && !data.empty()) {
    // Encryption comes after deflating, because encrypted bytes hardly compress and a reader
    // decrypts before it applies the filter.
    FEncryptedData.assign(data.begin(), data.end());
    FSecurity->EncryptObjectData(aObjNo, FEncryptedData);
    data = FEncryptedData;
  }
  // Taken after both steps, since /Length must count the bytes as stored; the line end emitted
  // after the data is not included.
  std::string length = "/Length ";
  AppendPdfInteger(length, static_cast<std::int64_t>(data.size()));
  EmitLine(length);
  if (aCompress) EmitLine("/Filter/FlateDecode");
  EmitLine(">>");
  EmitLine("stream");
  EmitBytes(data);
  EmitLine("");
  EndObject("endstream");
}

}  // namespace quib
