#pragma once
// Embedded files: the data of a file an attachment or a media clip carries,
// held once per document however many objects name the same file, and
// written into the PDF file once as an embedded-file stream with the file
// name object that refers to it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "docengine/core/resources/QuibResource.h"
#include "docengine/core/streams/CompressionScheme.h"
#include "docengine/core/values/DateTime.h"

namespace quib {

class TQuib;
class TQuibInteractiveObject;
class TQuibInteractiveObjectDriver;
struct TStoredEmbeddedFile;

class TQuibInteractiveObjectResource : public TQuibNamedResource {
 public:
  // The file aFileName for aOriginalObject: its compression scheme, and as
  // title the object's title, or the file name when that is empty. The
  // name is the file name without its folder. The data is read by
  // ReadFile.
  TQuibInteractiveObjectResource(TQuib& aQuib, const TQuibInteractiveObject& aOriginalObject,
                                 std::u16string aFileName);

  TCompressionScheme CompressionScheme() const { return FCompressionScheme; }
  void SetCompressionScheme(TCompressionScheme aValue) { FCompressionScheme = aValue; }
  TDateTime FileDate() const { return FFileDate; }
  void SetFileDate(TDateTime aValue) { FFileDate = aValue; }
  const std::u16string& FileName() const { return FFileName; }
  const std::u16string& Title() const { return FTitle; }
  void SetTitle(std::u16string aValue) { FTitle = std::move(aValue); }
  // The size of the data in bytes.
  std::uint64_t FileSize() const { return DataStream().Size(); }

  // Takes the title, date, compression scheme and data of aSource, the
  // same file held by another component.
  void CopyContentOf(const TQuibInteractiveObjectResource& aSource);
  // Reads the whole file into the data stream piece by piece, and its date
  // of last change: "023" when it is no readable file, "012" when reading
  // fails midway (the data read so far is dropped).
  void ReadFile();
  // Settles csAuto; the subclasses by the component's compression policy.
  virtual void ChooseCompression() {}

  // The base header, then the name, the title, the file date and the
  // compression scheme.
  void WriteHeader(TQuibMemoryStream& aStream) const override;
  // Once per document, on the PDF canvas: the embedded-file stream (deflated
  // under csZlib), then the file name object, whose number becomes the
  // resource's; the canvas lists it in the names dictionary.
  void SaveToPdf() override;

 private:
  TCompressionScheme FCompressionScheme;
  TDateTime FFileDate = 0;
  std::u16string FFileName;
  std::u16string FTitle;
};

// What an interactive object class says about the resource its files
// become: whether a listed resource is of that class, and how one is made.
struct TInteractiveResourceClass {
  bool (*IsInstance)(const TQuibResource& aResource) = nullptr;
  std::unique_ptr<TQuibInteractiveObjectResource> (*Make)(TQuib& aQuib, const TQuibInteractiveObject& aObject,
                                                          std::u16string aFileName) = nullptr;
};

template <class T>
constexpr TInteractiveResourceClass InteractiveResourceClassOf() {
  return {[](const TQuibResource& aResource) { return dynamic_cast<const T*>(&aResource) != nullptr; },
          [](TQuib& aQuib, const TQuibInteractiveObject& aObject,
             std::u16string aFileName) -> std::unique_ptr<TQuibInteractiveObjectResource> {
            return std::make_unique<T>(aQuib, aObject, std::move(aFileName));
          }};
}

// The load of an object whose source is a file to embed: the resource of
// the object's resource class already made for that very path (paths are
// compared exactly: two spellings are two files), else a new one read from
// the file; then the driver's ResourceLoaded. "070" for a source that is
// no file, "023" for a missing file; the object is left without resource
// when the load fails.
void LoadEmbeddedFile(TQuibInteractiveObjectDriver& aDriver);

// The resource of aObject's component and resource class for the file of
// aSource, a resource of another component (a replay onto another
// component finds the recording one's): the one listed for that path, or
// a copy of aSource made and listed.
TQuibInteractiveObjectResource& ShareResourceIn(const TQuibInteractiveObject& aObject,
                                                const TQuibInteractiveObjectResource& aSource);

// The resource of aObject's component and resource class for an embedded
// file a loaded document stores: the one listed under the same name with
// the same bytes, else one made from the stored fields and listed. "108"
// for a compression byte beyond the schemes.
TQuibInteractiveObjectResource& AdoptStoredFile(const TQuibInteractiveObject& aObject,
                                                const TStoredEmbeddedFile& aFile);

}  // namespace quib
