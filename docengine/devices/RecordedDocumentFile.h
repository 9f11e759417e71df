#pragma once
// The recorded-document file (".quib"): its header, the recorded call stream
// and the document's resource records, little-endian. A file is read whole
// from its bytes and every count and length is checked against what is
// there before anything is taken from it, so that a damaged file is refused
// before the component's current document is touched.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/streams/QuibMemoryStream.h"

namespace quib {

// The extension of recorded-document files.
inline constexpr std::string_view RecordedDocumentExtension = ".quib";
// The file's first bytes.
inline constexpr std::string_view RecordedDocumentMagic = "Pramolis Tovrel-";
// The component version follows the magic in a field of this many bytes,
// cut to it or padded with zero bytes, then one zero byte ends the text.
inline constexpr std::size_t RecordedDocumentVersionField = 5;
inline constexpr std::size_t RecordedDocumentSignatureSize =
    RecordedDocumentMagic.size() + RecordedDocumentVersionField + 1;

// What the header holds beyond the signature.
struct TRecordedDocumentHeader {
  // The text after the magic's "-": the version of the program that wrote
  // the file.
  std::string ProducerVersion;
  // 2 for files written now; 1 for the older layout of resource records
  // and operands.
  std::uint8_t FormatVersion = 2;
  std::int32_t CodeSize = 0;
  std::int32_t ResourceCount = 0;
  std::int32_t PageCount = 0;
  std::vector<std::uint32_t> ChapterPageCounters;
};

// One resource record of a file, under the identifier the replay asks for.
struct TStoredResource {
  std::u16string ResID;
  // Format 2: the record as stored after its length (the identifier, the
  // rest of the header, the data). Format 1: the graphic kind byte, then the
  // graphic's bytes.
  std::vector<std::byte> Bytes;
};

struct TRecordedDocumentFile {
  TRecordedDocumentHeader Header;
  std::vector<std::byte> Code;
  std::vector<TStoredResource> Resources;
};

// Reads and checks a whole file. "113:This is not a All Omnitrel document"
// when the bytes do not start with the magic; "107:Document is empty" for a
// page count 0; "108:File corrupted" for a format byte 0 or above 2, a code
// size 0, a negative count or length, or any count or length reaching past
// the bytes there. Each with aFileName, and what was wrong after it.
TRecordedDocumentFile ReadRecordedDocumentFile(std::span<const std::byte> aBytes, const std::string& aFileName);

// Writes the signature with aComponentVersion and the header fields.
void WriteRecordedDocumentHeader(TQuibMemoryStream& aStream, std::string_view aComponentVersion,
                                 const TRecordedDocumentHeader& aHeader);

// The whole stream from its current position; "012:Can't open file" with
// aFileName when it cannot be read to its end.
std::vector<std::byte> ReadWholeStream(std::istream& aStream, const std::string& aFileName);

}  // namespace quib
