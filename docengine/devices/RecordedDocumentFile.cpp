// Reading and checking a recorded-document file whole, and writing its header.

#include "docengine/devices/RecordedDocumentFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <istream>
#include <string>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/recording/RecordReader.h"
#include "docengine/core/resources/GraphicKinds.h"

namespace quib {
namespace {

// The bytes of a file read from the front; every read is checked against
// what is left and refused with "108" naming the offset and the field.
class TFileCursor {
 public:
  TFileCursor(std::span<const std::byte> aBytes, const std::string& aFileName)
      : FBytes(aBytes), FFileName(aFileName) {}

  std::size_t Position() const { return FPosition; }
  // Cannot wrap below zero, because Take is the only place that moves FPosition and it checks the
  // size first.
  std::size_t Remaining() const { return FBytes.size() - FPosition; }

  // The offset reported is where the cursor stands when a check fails: the start of a field that
  // Take refuses, but just past a number that Integer has already read.
  [[noreturn]] void RaiseCorrupted(std::string_view aDetail) const {
    RaiseQuibError(TQuibMessage::FileCorrupted, FFileName,
                   "offset " + std::to_string(FPosition) + ": " + std::string(aDetail));
  }

  std::span<const std::byte> Take(std::size_t aCount, std::string_view aField) {
    // Tested before the position moves, so a refused read consumes nothing and subspan stays
    // inside the file.
    if (aCount > Remaining()) {
      RaiseCorrupted(std::string(aField) + " of " + std::to_string(aCount) + " bytes, " +
                     std::to_string(Remaining()) + " left");
    }
    const std::span<const std::byte> taken = FBytes.subspan(FPosition, aCount);
    FPosition += aCount;
    return taken;
  }
  std::uint8_t Byte(std::string_view aField) { return std::to_integer<std::uint8_t>(Take(1, aField)[0]); }
  std::int32_t Integer(std::string_view aField) {
    const std::span<const std::byte> bytes = Take(4, aField);
    std::uint32_t value = 0;
    // Folds from the highest byte down, so the host's byte order does not matter: 01 02 00 00
    // gives 2, then 2 << 8 | 1 = 513. The sum is kept unsigned so that a set top bit is shifted
    // safely before the cast.
    for (std::size_t i = 4; i-- > 0;) value = value << 8 | std::to_integer<std::uint32_t>(bytes[i]);
    return static_cast<std::int32_t>(value);
  }
  // A count or length that may not be negative, nor claim more than
  // aMinimumEach bytes per item beyond what is left.
  std::size_t Count(std::string_view aField, std::size_t aMinimumEach) {
    const std::int32_t value = Integer(aField);
    if (value < 0) RaiseCorrupted(std::string(aField) + " " + std::to_string(value));
    const auto count = static_cast<std::size_t>(value);
    // Dividing what is left avoids the overflow a multiplication could bring. With 10 bytes left
    // and 4 per item, 10 / 4 = 2, so a count of 3 is refused. A minimum of 0 leaves only the sign
    // check.
    if (aMinimumEach > 0 && count > Remaining() / aMinimumEach) {
      RaiseCorrupted(std::string(aField) + " " + std::to_string(count) + " beyond the " +
                     std::to_string(Remaining()) + " bytes left");
    }
    return count;
  }

 private:
  std::span<const std::byte> FBytes;
  // Held by reference, so the name must outlive the cursor.
  const std::string& FFileName;
  std::size_t FPosition = 0;
};

// Looks at the signature through aBytes first and only then consumes it through aCursor, so the
// cursor must still stand at the start of those same bytes.
TRecordedDocumentHeader ReadHeader(TFileCursor& aCursor, std::span<const std::byte> aBytes,
                                   const std::string& aFileName) {
  // The signature as a text up to its first zero byte; a file too short to
  // hold it is still told apart by the magic it starts with.
  const std::span<const std::byte> signature = aBytes.first(std::min(aBytes.size(), RecordedDocumentSignatureSize));
  std::string text;
  for (const std::byte b : signature) {
    if (b == std::byte{0}) break;
    text.push_back(static_cast<char>(b));
  }
  if (text.compare(0, RecordedDocumentMagic.size(), RecordedDocumentMagic) != 0 ||
      text.size() < RecordedDocumentMagic.size()) {
    RaiseQuibError(TQuibMessage::NotARecordedDocument, aFileName);
  }
  // A file that has the magic but ends inside the signature is refused here as corrupted: with 18
  // bytes the detail reads "signature of 22 bytes, 18 left".
  aCursor.Take(RecordedDocumentSignatureSize, "signature");
  TRecordedDocumentHeader header;
  // The magic's only '-' is its last character, so the first one found ends the magic and any
  // later dash stays in the version.
  header.ProducerVersion = text.substr(text.find('-') + 1, 255);
  header.FormatVersion = aCursor.Byte("format version");
  if (header.FormatVersion != OlderFormatVersion && header.FormatVersion != CurrentFormatVersion) {
    aCursor.RaiseCorrupted("format version " + std::to_string(header.FormatVersion));
  }
  // Only the sign is checked here; the size is held against the bytes left when the code itself is
  // taken, after the whole header.
  header.CodeSize = static_cast<std::int32_t>(aCursor.Count("code size", 0));
  if (header.CodeSize == 0) aCursor.RaiseCorrupted("code size 0");
  // The records follow the code: each is checked against the bytes as it is read.
  header.ResourceCount = static_cast<std::int32_t>(aCursor.Count("resource count", 0));
  const std::int32_t pageCount = aCursor.Integer("page count");
  if (pageCount == 0) RaiseQuibError(TQuibMessage::DocumentEmpty, aFileName);
  if (pageCount < 0) aCursor.RaiseCorrupted("page count " + std::to_string(pageCount));
  header.PageCount = pageCount;
  // A counter takes 4 bytes, so the count is bounded by the file's real size before reserve
  // allocates for it.
  const std::size_t chapters = aCursor.Count("chapter count", 4);
  header.ChapterPageCounters.reserve(chapters);
  for (std::size_t i = 0; i < chapters; ++i) {
    header.ChapterPageCounters.push_back(static_cast<std::uint32_t>(aCursor.Count("chapter page counter", 0)));
  }
  return header;
}

std::vector<std::byte> Copy(std::span<const std::byte> aBytes) { return {aBytes.begin(), aBytes.end()}; }

// Each record is a length followed by that many bytes. Only the identifier is parsed out, and the
// bytes are kept whole with the identifier still in them.
std::vector<TStoredResource> ReadResources(TFileCursor& aCursor, std::size_t aCount, const std::string& aFileName) {
  // Nothing is reserved from aCount, which has only been checked for its sign: a huge count fails
  // at the first record that is not there.
  std::vector<TStoredResource> resources;
  for (std::size_t i = 0; i < aCount; ++i) {
    const std::size_t length = aCursor.Count("resource record length", 1);
    const std::size_t start = aCursor.Position();
    std::vector<std::byte> bytes = Copy(aCursor.Take(length, "resource record"));
    TRecordReader reader(bytes, CurrentFormatVersion);
    std::u16string resID;
    try {
      resID = reader.ReadString();
    } catch (const EQuibError& error) {
      // The reader was given this record's bytes alone, so its error is raised again with the
      // file's name and the record's offset in the file.
      RaiseQuibError(TQuibMessage::FileCorrupted, aFileName,
                     "resource record at offset " + std::to_string(start) + ": " + error.Param2());
    }
    resources.push_back({std::move(resID), std::move(bytes)});
  }
  return resources;
}

// Older records store no identifier, so one is made from the record's place, counted from 1; their
// order in the file therefore matters. The kind byte is put before the data: a picture of 3 bytes
// becomes 4 stored bytes.
std::vector<TStoredResource> ReadResourcesV1(TFileCursor& aCursor, std::size_t aCount) {
  std::vector<TStoredResource> resources;
  for (std::size_t i = 0; i < aCount; ++i) {
    const std::uint8_t kind = aCursor.Byte("picture kind");
    const std::size_t length = aCursor.Count("picture length", 1);
    std::vector<std::byte> bytes;
    bytes.reserve(length + 1);
    bytes.push_back(std::byte{kind});
    const std::span<const std::byte> data = aCursor.Take(length, "picture");
    bytes.insert(bytes.end(), data.begin(), data.end());
    resources.push_back({OlderPictureResID(static_cast<std::int64_t>(i) + 1), std::move(bytes)});
  }
  return resources;
}

void WriteLittleEndian(TQuibMemoryStream& aStream, std::int32_t aValue) { aStream.WriteInteger(aValue); }

}  // namespace

// The steps follow the file's layout: the header supplies the code size, the resource count and
// the format that picks the resource reader. Code and records are copied, so the result does not
// depend on aBytes afterwards.
TRecordedDocumentFile ReadRecordedDocumentFile(std::span<const std::byte> aBytes, const std::string& aFileName) {
  TFileCursor cursor(aBytes, aFileName);
  TRecordedDocumentFile file;
  file.Header = ReadHeader(cursor, aBytes, aFileName);
  file.Code = Copy(cursor.Take(static_cast<std::size_t>(file.Header.CodeSize), "code stream"));
  const auto count = static_cast<std::size_t>(file.Header.ResourceCount);
  file.Resources = file.Header.FormatVersion == OlderFormatVersion ? ReadResourcesV1(cursor, count)
                                                                   : ReadResources(cursor, count, aFileName);
  return file;
}

// Writes the fields in the order ReadHeader takes them, so a change to either needs the same
// change in the other. The chapter count comes from the vector itself and so matches the counters
// that follow.
void WriteRecordedDocumentHeader(TQuibMemoryStream& aStream, std::string_view aComponentVersion,
                                 const TRecordedDocumentHeader& aHeader) {
  // Zero-filled, so a short version is padded and the last byte stays zero: "1.2" fills bytes 16
  // to 18 and leaves 19 to 21 zero.
  std::array<char, RecordedDocumentSignatureSize> signature{};
  std::memcpy(signature.data(), RecordedDocumentMagic.data(), RecordedDocumentMagic.size());
  const std::size_t versionLength = std::min(aComponentVersion.size(), RecordedDocumentVersionField);
  std::memcpy(signature.data() + RecordedDocumentMagic.size(), aComponentVersion.data(), versionLength);
  aStream.Write(std::as_bytes(std::span(signature)));
  aStream.WriteByte(aHeader.FormatVersion);
  WriteLittleEndian(aStream, aHeader.CodeSize);
  WriteLittleEndian(aStream, aHeader.ResourceCount);
  WriteLittleEndian(aStream, aHeader.PageCount);
  WriteLittleEndian(aStream, static_cast<std::int32_t>(aHeader.ChapterPageCounters.size()));
  for (const std::uint32_t pages : aHeader.ChapterPageCounters) {
    WriteLittleEndian(aStream, static_cast<std::int32_t>(pages));
  }
}

std::vector<std::byte> ReadWholeStream(std::istream& aStream, const std::string& aFileName) {
  // Read in pieces: nothing the file says decides how much is taken.
  std::vector<std::byte> bytes;
  std::array<char, 1 << 16> chunk;
  // A short last piece makes read fail while gcount still tells what arrived, so the body must run
  // for it too: 70000 bytes come as 65536, then 4464, and a third read of 0 ends the loop.
  while (aStream.read(chunk.data(), chunk.size()) || aStream.gcount() > 0) {
    const auto* first = reinterpret_cast<const std::byte*>(chunk.data());
    bytes.insert(bytes.end(), first, first + aStream.gcount());
  }
  // Reaching the end sets eofbit and failbit but not badbit, so a normal finish passes this test.
  if (aStream.bad()) RaiseQuibError(TQuibMessage::CannotOpenFile, aFileName);
  return bytes;
}

}  // namespace quib
