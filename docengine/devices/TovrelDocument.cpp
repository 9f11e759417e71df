// The concrete component's recorder: saving the recording as a file, and
// loading a file by replaying it with its resources served from the file.

#include "docengine/devices/TovrelDocument.h"

#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/recording/RecordReader.h"
#include "docengine/core/resources/GraphicKinds.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/devices/Tovrel.h"

namespace quib {

// The component is kept here as a TTovrel as well, because saving and loading use its resources,
// page counters, canvas and file name.
TTovrelDocument::TTovrelDocument(TTovrel& aQuib) : TQuibDocument(&aQuib), FTovrel(aQuib) {}

// ---- Resources served from the file ---------------------------------------------------

const TStoredResource* TTovrelDocument::FindResourceData(std::u16string_view aResID) const {
  // The first match wins if an identifier occurs twice. The pointer refers into FResourcesData, so
  // it is good only until Load replaces or clears that list.
  for (const TStoredResource& resource : FResourcesData) {
    if (SameText(resource.ResID, aResID)) return &resource;
  }
  return nullptr;
}

std::shared_ptr<TGraphic> TTovrelDocument::GetImageGraphic(std::u16string_view aResID) {
  // Outside a load the base class answers. During one, an identifier the file doesn't hold gives
  // nullptr, while an entry that can't be read raises an error.
  if (!FLoadingFile) return TQuibDocument::GetImageGraphic(aResID);
  const TStoredResource* stored = FindResourceData(aResID);
  if (stored == nullptr) return nullptr;
  const std::string name = UnicodeToUtf8(aResID);
  TRecordReader reader(stored->Bytes, CurrentFormatVersion);
  // A format-2 record starts with its identifier.
  if (DocumentFormatVersion() != OlderFormatVersion) reader.ReadString();
  const std::uint8_t kind = reader.ReadByte();
  // The byte is checked against the first and last kind before the cast, so that NewGraphic isn't
  // handed a value outside the enumeration.
  if (kind < static_cast<std::uint8_t>(TQuibGraphicType::grBitmap) ||
      kind > static_cast<std::uint8_t>(TQuibGraphicType::grJpeg)) {
    RaiseQuibError(TQuibMessage::FileCorrupted, name, "graphic kind " + std::to_string(kind));
  }
  std::unique_ptr<TGraphic> graphic = NewGraphic(static_cast<TQuibGraphicType>(kind));
  // Whatever follows the kind byte is the graphic's own data, up to the end of the record.
  const std::span<const std::byte> data = std::span(stored->Bytes).subspan(reader.Position());
  if (graphic == nullptr ||
      !graphic->LoadFromBytes(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()))) {
    RaiseQuibError(TQuibMessage::FileCorrupted, name, "no graphic of kind " + std::to_string(kind));
  }
  return graphic;
}

std::optional<TStoredEmbeddedFile> TTovrelDocument::GetStoredEmbeddedFile(std::u16string_view aResID) {
  if (!FLoadingFile) return TQuibDocument::GetStoredEmbeddedFile(aResID);
  const TStoredResource* stored = FindResourceData(aResID);
  // Only a format-2 file stores embedded files.
  if (stored == nullptr || DocumentFormatVersion() == OlderFormatVersion) return std::nullopt;
  TRecordReader reader(stored->Bytes, CurrentFormatVersion);
  // The identifier is read only to step past it. The reads below must keep this order, since each
  // one starts where the last ended.
  reader.ReadString();
  TStoredEmbeddedFile file;
  file.Name = reader.ReadString();
  file.Title = reader.ReadString();
  file.FileDate = reader.ReadDateTime();
  file.CompressionScheme = reader.ReadByte();
  const std::span<const std::byte> data = std::span(stored->Bytes).subspan(reader.Position());
  // The bytes are copied, because Load clears FResourcesData at its end. They stay as stored, and
  // CompressionScheme goes with them to say how they are packed.
  file.Data.assign(data.begin(), data.end());
  return file;
}

// ---- Saving ---------------------------------------------------------------------------

void TTovrelDocument::SaveToStream(std::ostream& aStream) {
  if (CodeSize() == 0) RaiseQuibError(TQuibMessage::DocumentNotOpened, "SaveDocToStream");
  // The header holds the code size as a signed 32-bit number, so anything above 2,147,483,647
  // bytes is refused before the cast below.
  if (CodeSize() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    RaiseQuibError(TQuibMessage::InternalError, "TTovrelDocument.SaveToStream");
  }
  const TQuibResources& resources = FTovrel.Resources();
  TRecordedDocumentHeader header;
  header.FormatVersion = DocumentFormatVersion();
  header.CodeSize = static_cast<std::int32_t>(CodeSize());
  header.ResourceCount = static_cast<std::int32_t>(resources.Count());
  header.PageCount = FTovrel.PageCount();
  for (int i = 0; i < FTovrel.ChapterPageCounters().Count(); ++i) {
    header.ChapterPageCounters.push_back(FTovrel.ChapterPageCounters()[i]);
  }
  // The file is put together in memory first. If a resource fails to write itself, the exception
  // leaves aStream untouched.
  TQuibMemoryStream file;
  WriteRecordedDocumentHeader(file, ComponentVersion(), header);
  file.Write(Code());
  // The resources follow the code in list order, and their number must agree with ResourceCount in
  // the header already written.
  for (std::size_t i = 0; i < resources.Count(); ++i) resources[i].RecordDataStream(file);
  const std::span<const std::byte> bytes = file.Memory();
  aStream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushed before the test, so that a failure to write buffered data shows in the stream's state
  // as well.
  aStream.flush();
  if (!aStream) RaiseQuibError(TQuibMessage::FileWriteError, FTovrel.OutputFileName());
}

// ---- Loading --------------------------------------------------------------------------

void TTovrelDocument::LoadFromStream(std::istream& aStream) {
  const std::string& fileName = FTovrel.FileName();
  // The stream is read and parsed in full before Load is entered, so a file rejected at that stage
  // leaves the present document and its pages as they were.
  Load(ReadRecordedDocumentFile(ReadWholeStream(aStream, fileName), fileName));
}

void TTovrelDocument::TakeHeader(const TRecordedDocumentHeader& aHeader) {
  // Must be set before the replay: GetImageGraphic and GetStoredEmbeddedFile use the format
  // version to decide how a record is laid out.
  SetDocumentFormatVersion(aHeader.FormatVersion);
  SetProducerVersion(aHeader.ProducerVersion);
  FTovrel.TakeLoadedPageCounters(aHeader.PageCount, aHeader.ChapterPageCounters);
}

void TTovrelDocument::Load(TRecordedDocumentFile aFile) {
  // The component plays what it recorded: this document.
  FPlayingQuib = &FTovrel;
  if (FTovrel.HasCanvas()) FTovrel.Canvas().Clear();
  TakeHeader(aFile.Header);
  AssignCode(aFile.Code);
  FResourcesData = std::move(aFile.Resources);
  // From here until the replay is over, images and embedded files come from FResourcesData, which
  // is why the list is filled first.
  FLoadingFile = true;
  // The counters read stand as final, so page-count fields resolve in this
  // one pass.
  FTovrel.MarkPageCountersValid();
  std::string failure;
  try {
    // Plays from page 1 with no upper limit. The page counters aren't reset, since that would lose
    // the totals TakeHeader has just taken from the file.
    Play(FTovrel, 1, std::numeric_limits<std::int32_t>::max(), /*ResetPlayer=*/true, /*ResetRecorder=*/true,
         /*ResetPageCounters=*/false, /*DoEndDoc=*/true);
  } catch (const std::exception& error) {
    // The message is kept and raised later, so that the loading flag and the stored resources are
    // cleared after a failed replay too.
    failure = error.what();
  }
  // Nothing frees this document while its replay runs; once it is over,
  // abandoning what the replay left open may, so that is the caller's.
  FLoadingFile = false;
  FResourcesData.clear();
  // A replay can finish without an exception and still leave the document open, when the code
  // holds no end of document; that counts as a failure too.
  if (failure.empty() && FTovrel.Active()) failure = "the document did not end";
  if (!failure.empty()) RaiseQuibError(TQuibMessage::FileCorrupted, FTovrel.FileName(), failure);
}

}  // namespace quib
