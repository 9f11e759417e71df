/*
 * Text goes to the memory stream as raw bytes, unconverted; AppendLine is Append plus one byte.
 */
#include "docengine/pdf/PdfOutputBuffer.h"

namespace quib {

void TPdfOutputBuffer::Append(std::string_view aBytes) {
  FStream.Write(std::as_bytes(std::span(aBytes.data(), aBytes.size())));
}

void TPdfOutputBuffer::AppendLine(std::string_view aLine) {
  Append(aLine);
  FStream.WriteByte('\n');
}

}  // namespace quib
