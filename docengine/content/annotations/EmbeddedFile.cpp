// The embedded-file resource: reading its file, its header in recorded
// documents, its PDF objects; and the load an attachment or a media clip
// makes of its file.

#include "docengine/content/annotations/EmbeddedFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <fstream>
#include <span>
#include <string>

#include "docengine/content/annotations/InteractiveObject.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/EnumValues.h"
#include "docengine/core/values/VariantConversions.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

// The size of the pieces a file is read in.
constexpr std::size_t ReadChunkSize = 1 << 16;

// Cuts after the last slash: in "docs/plan.pdf" it is at 4, so the name starts at 5 and is
// "plan.pdf". A path without a slash is returned whole; one that ends in a slash gives an empty
// name, which SaveToPdf skips.
std::u16string FileNameWithoutFolder(std::u16string_view aFileName) {
  const std::size_t slash = aFileName.find_last_of(u'/');
  return std::u16string(slash == std::u16string_view::npos ? aFileName : aFileName.substr(slash + 1));
}

// A file time as an engine date-time in local time, to the second.
TDateTime LocalDateTime(std::time_t aSeconds) {
  std::tm local{};
  // A time that cannot be converted becomes 0, as does a date the engine cannot encode.
  if (localtime_r(&aSeconds, &local) == nullptr) return 0;
  TDateTime date = 0;
  TDateTime time = 0;
  // The C library counts years from 1900 and months from 0: March 2024 arrives as 124 and 2 and is
  // encoded as 2024 and 3.
  if (!TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date)) return 0;
  // The C library allows second 60 for a leap second; it is taken as 59.
  TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, 0, time);
  return CombineDateTime(date, time);
}

}  // namespace

// The base gets the name without its folder, while FFileName keeps the whole path, by which
// FindListedFile compares. FTitle falls back on FFileName, not on the parameter, which has been
// moved from by then; FFileName must therefore stay declared before FTitle in the class.
TQuibInteractiveObjectResource::TQuibInteractiveObjectResource(TQuib& aQuib,
                                                               const TQuibInteractiveObject& aOriginalObject,
                                                               std::u16string aFileName)
    : TQuibNamedResource(aQuib, aOriginalObject.GetDescription(), FileNameWithoutFolder(aFileName)),
      FCompressionScheme(aOriginalObject.CompressionScheme()),
      FFileName(std::move(aFileName)),
      FTitle(aOriginalObject.Title().empty() ? FFileName : aOriginalObject.Title()) {}

// Replaces the resource's data with the file's bytes and notes the file's modification time.
// Failures are raised as errors; a read error midway leaves the data empty rather than cut short.
void TQuibInteractiveObjectResource::ReadFile() {
  const std::string path = UnicodeToUtf8(FFileName);
  TQuibMemoryStream& data = DataStream();
  data.Clear();
  data.SetAllocUnit(0);
  struct stat status {};
  std::ifstream file(path, std::ios::binary);
  // Opening alone is not enough, as a directory can be opened for reading on some systems; only
  // regular files pass.
  if (!file || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    RaiseQuibError(TQuibMessage::FileNotFound, path);
  }
  // A file of any size is read in pieces; the size is what was read, not
  // what the file said it had when it was opened.
  std::array<char, ReadChunkSize> chunk;
  // The last piece is usually short: read then reports failure although gcount is above 0, and the
  // second condition keeps those bytes. A file of 150000 bytes comes as 65536, 65536 and 18928.
  while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0) {
    data.Write(std::as_bytes(std::span(chunk.data(), static_cast<std::size_t>(file.gcount()))));
  }
  // Reaching the end of the file also stops the loop but does not set bad, so this singles out
  // real read errors.
  if (file.bad()) {
    data.Clear();
    RaiseQuibError(TQuibMessage::CannotOpenFile, path);
  }
  data.SetPosition(0);
  FFileDate = LocalDateTime(status.st_mtim.tv_sec);
}

// Takes over title, date, scheme and bytes, but not the name or path, which the constructor has
// set.
void TQuibInteractiveObjectResource::CopyContentOf(const TQuibInteractiveObjectResource& aSource) {
  FTitle = aSource.FTitle;
  FFileDate = aSource.FFileDate;
  FCompressionScheme = aSource.FCompressionScheme;
  TQuibMemoryStream& data = DataStream();
  data.Clear();
  data.SetAllocUnit(0);
  data.Write(aSource.DataStream().Memory());
  data.SetPosition(0);
}

// The order of these fields is the stored format, and a reader has to take them in the same order.
// The name written is the one without its folder.
void TQuibInteractiveObjectResource::WriteHeader(TQuibMemoryStream& aStream) const {
  TQuibNamedResource::WriteHeader(aStream);
  aStream.WriteString(Name());
  aStream.WriteString(FTitle);
  aStream.WriteDateTime(FFileDate);
  aStream.WriteByte(static_cast<std::uint8_t>(FCompressionScheme));
}

void TQuibInteractiveObjectResource::SaveToPdf() {
  // A number other than 0 means the file is already written, so a resource shared by several
  // objects is saved once.
  if (Name().empty() || PdfObjNo() != 0) return;
  TQuibResource::SaveToPdf();
  auto* pdf = dynamic_cast<TPdfCanvas*>(&Canvas());
  if (pdf == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibInteractiveObjectResource.SaveToPdf");

  const std::int32_t fileObjNo = pdf->BeginObject();
  pdf->EmitLine("/Type/EmbeddedFile");
  pdf->EmitLine("/Params <</Size " + std::to_string(FileSize()) + "/ModDate" + pdf->PdfDate(FFileDate, fileObjNo) +
                ">>");
  // Only csZlib deflates. A csAuto still left here would be written uncompressed, which is why
  // ChooseCompression runs at load.
  pdf->WriteStreamObject(DataStream(), fileObjNo, FCompressionScheme == TCompressionScheme::csZlib);

  const std::int32_t specObjNo = pdf->BeginObject();
  // The specification's number becomes the resource's own, as annotations refer to the
  // specification and not to the stream object.
  SetPdfObjNo(specObjNo);
  pdf->EmitLine("/Type/Filespec");
  const TPdfCanvas::TFileSpecStrings name = pdf->PdfFileSpecStrings(Name(), specObjNo);
  pdf->EmitLine("/F" + name.F);
  if (!name.UF.empty()) pdf->EmitLine("/UF" + name.UF);
  pdf->EmitLine("/Desc" + pdf->PdfTextString(FTitle, specObjNo));
  pdf->EmitLine("/EF<</F " + ObjRef(fileObjNo) + ">>");
  pdf->EndDictObject();
  // Also enters the file in the document's own collection of embedded files, under its name.
  pdf->AddEmbeddedFile(Name(), specObjNo);
}

namespace {

// The resource of the class listed in aResources for exactly that path;
// nullptr when none is.
TQuibInteractiveObjectResource* FindListedFile(const TQuibResources& aResources,
                                               const TInteractiveResourceClass& aClass, std::u16string_view aFileName) {
  // The class is tested before the static_cast, which relies on it. Paths are compared as text:
  // "a.pdf" and "./a.pdf" count as two files.
  for (std::size_t i = 0; i < aResources.Count(); ++i) {
    if (!aClass.IsInstance(aResources[i])) continue;
    auto& candidate = static_cast<TQuibInteractiveObjectResource&>(aResources[i]);
    if (candidate.FileName() == aFileName) return &candidate;
  }
  return nullptr;
}

}  // namespace

// Gives aObject's document a resource equal to aSource without reading the file again. One already
// listed for the same path is returned as it is, its bytes not compared; otherwise a copy is made,
// and the document's list owns it.
TQuibInteractiveObjectResource& ShareResourceIn(const TQuibInteractiveObject& aObject,
                                                const TQuibInteractiveObjectResource& aSource) {
  const TInteractiveResourceClass* resourceClass = aObject.ResourceClass();
  if (resourceClass == nullptr) RaiseQuibError(TQuibMessage::InternalError, "ShareResourceIn");
  TQuib& quib = aObject.Quib();
  if (TQuibInteractiveObjectResource* listed = FindListedFile(quib.Resources(), *resourceClass, aSource.FileName())) {
    return *listed;
  }
  std::unique_ptr<TQuibInteractiveObjectResource> made = resourceClass->Make(quib, aObject, aSource.FileName());
  // Make starts from aObject's title and scheme; the source's replace them here.
  made->CopyContentOf(aSource);
  return static_cast<TQuibInteractiveObjectResource&>(quib.Resources().Add(std::move(made)));
}

// Lists a file held in a stored record as a resource of aObject's document, with no access to the
// disk.
TQuibInteractiveObjectResource& AdoptStoredFile(const TQuibInteractiveObject& aObject,
                                                const TStoredEmbeddedFile& aFile) {
  const TInteractiveResourceClass* resourceClass = aObject.ResourceClass();
  if (resourceClass == nullptr) RaiseQuibError(TQuibMessage::InternalError, "AdoptStoredFile");
  // The scheme is a raw byte from the record, so its range is checked before it is cast to the
  // enumeration below.
  if (aFile.CompressionScheme > static_cast<std::uint8_t>(LastValue<TCompressionScheme>())) {
    RaiseQuibError(TQuibMessage::FileCorrupted, UnicodeToUtf8(aFile.Name),
                   "compression scheme " + std::to_string(aFile.CompressionScheme));
  }
  TQuib& quib = aObject.Quib();
  TQuibResources& resources = quib.Resources();
  // Objects that embedded one file name one record; a record loaded once
  // is listed once.
  for (std::size_t i = 0; i < resources.Count(); ++i) {
    if (!resourceClass->IsInstance(resources[i])) continue;
    auto& candidate = static_cast<TQuibInteractiveObjectResource&>(resources[i]);
    const std::span<const std::byte> data = candidate.DataStream().Memory();
    // The name alone does not decide: two stored files both named "notes.txt" with different bytes
    // become two resources.
    if (candidate.FileName() == aFile.Name && std::ranges::equal(data, aFile.Data)) return candidate;
  }
  std::unique_ptr<TQuibInteractiveObjectResource> made = resourceClass->Make(quib, aObject, aFile.Name);
  made->SetTitle(aFile.Title);
  made->SetFileDate(aFile.FileDate);
  made->SetCompressionScheme(static_cast<TCompressionScheme>(aFile.CompressionScheme));
  TQuibMemoryStream& data = made->DataStream();
  data.SetAllocUnit(0);
  data.Write(aFile.Data);
  data.SetPosition(0);
  return static_cast<TQuibInteractiveObjectResource&>(resources.Add(std::move(made)));
}

// Gives the driver's object its resource: the replayed one, one already listed for the path, or a
// new one read from disk. ResourceLoaded is called last, once the object holds the resource.
void LoadEmbeddedFile(TQuibInteractiveObjectDriver& aDriver) {
  TQuibInteractiveObject& object = aDriver.InteractiveObject();
  // Cleared first, so a load that fails leaves the object without a resource instead of with its
  // former one.
  object.SetResource(nullptr);
  if (object.SourceKind() != TQuibVisualObjectSourceKind::srFile) {
    // A replayed object has its resource, not its file.
    if (aDriver.HoldsReplayedResource()) {
      object.SetResource(aDriver.ReplayedResource());
      aDriver.ResourceLoaded();
      return;
    }
    RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(object.GetDescription()));
  }
  const TInteractiveResourceClass* resourceClass = object.ResourceClass();
  if (resourceClass == nullptr) RaiseQuibError(TQuibMessage::InternalError, "LoadEmbeddedFile");
  const std::u16string fileName = VariantToStr(object.Source());

  TQuib& quib = object.Quib();
  TQuibResources& resources = quib.Resources();
  // A listed file is not read again: changes made on disk since then do not show, and the scheme
  // settled at the first load applies.
  TQuibInteractiveObjectResource* found = FindListedFile(resources, *resourceClass, fileName);
  if (found == nullptr) {
    std::unique_ptr<TQuibInteractiveObjectResource> made = resourceClass->Make(quib, object, fileName);
    // Read and settled before it is listed: a file that cannot be read
    // leaves the document without it.
    made->ReadFile();
    made->ChooseCompression();
    found = static_cast<TQuibInteractiveObjectResource*>(&resources.Add(std::move(made)));
  }
  object.SetResource(found);
  aDriver.ResourceLoaded();
}

}  // namespace quib
