#pragma once
// Writes a PDF file back from its objects: the header, every object in the
// order of its number (a stream with the length of its data), one
// cross-reference table and the trailer.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "companions/PdfFileReader.h"

namespace quib::companions::pdf {

struct WrittenPdfFile {
  std::string Bytes;
  // Where each object's first line starts.
  std::map<std::int32_t, std::size_t> Offsets;
};

// The trailer's "/Size" follows the highest object number.
WrittenPdfFile WritePdfFile(const PdfFile& aFile);

}  // namespace quib::companions::pdf
