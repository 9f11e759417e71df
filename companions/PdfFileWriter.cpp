/*
 * Lays a parsed PDF out as bytes in one pass. Objects go out in number order while the start of
 * each is noted, and the cross-reference table is then built from those notes. The offsets also go
 * back to the caller with the bytes, so that a signature can be patched into its object
 * afterwards.
 */
#include "companions/PdfFileWriter.h"

#include <array>
#include <cstdio>

namespace quib::companions::pdf {
namespace {

// Ten digits, the generation, the kind and CR LF: 20 bytes.
std::string XrefEntry(std::size_t aOffset, bool aInUse) {
  // The 21st byte takes the terminating zero of snprintf and is dropped below; offset 1234 in use
  // gives "0000001234 00000 n" and CR LF.
  std::array<char, 21> entry{};
  std::snprintf(entry.data(), entry.size(), "%010zu %05d %c\r\n", aInUse ? aOffset : 0, aInUse ? 0 : 65535,
                aInUse ? 'n' : 'f');
  return std::string(entry.data(), 20);
}

}  // namespace

WrittenPdfFile WritePdfFile(const PdfFile& aFile) {
  WrittenPdfFile written;
  std::string& bytes = written.Bytes;
  bytes = aFile.Header;
  for (const auto& [number, object] : aFile.Objects) {
    written.Offsets.emplace(number, bytes.size());
    bytes += std::to_string(number);
    bytes += " 0 obj\n";
    if (object.Stream.has_value()) {
      // The length is set on a copy because aFile is const. It counts the data alone, not the line
      // feed written before "endstream".
      PdfValue dictionary = object.Value;
      if (auto* entries = dictionary.As<PdfDictionary>()) {
        entries->Set("Length", MakeInteger(static_cast<std::int64_t>(object.Stream->size())));
      }
      AppendValue(bytes, dictionary);
      bytes += "\nstream\n";
      bytes += *object.Stream;
      bytes += "\nendstream";
    } else {
      AppendValue(bytes, object.Value);
    }
    bytes += "\nendobj\n";
  }
  const std::size_t xrefOffset = bytes.size();
  const std::int32_t size = aFile.HighestNumber() + 1;
  bytes += "xref\n0 " + std::to_string(size) + "\n";
  bytes += XrefEntry(0, false);
  // The table may not skip a number: with objects 1 and 3, size is 4 and number 2 gets a free
  // entry.
  for (std::int32_t number = 1; number < size; ++number) {
    const auto offset = written.Offsets.find(number);
    bytes += offset != written.Offsets.end() ? XrefEntry(offset->second, true) : XrefEntry(0, false);
  }
  PdfDictionary trailer = aFile.Trailer;
  trailer.Set("Size", MakeInteger(size));
  bytes += "trailer\n";
  AppendValue(bytes, PdfValue{std::move(trailer)});
  bytes += "\nstartxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
  return written;
}

}  // namespace quib::companions::pdf
