#pragma once
// TTovrelDocument, the concrete component's recorder: the recorded call
// stream kept in the component's own file (".quib", RecordedDocumentFile.h)
// with the document's resources. Saving writes the recording and every
// resource of the component; loading replays the file's stream into the
// component, serving the images and embedded files the stream names from
// the file's resource records while it plays.

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "docengine/core/recording/QuibDocument.h"
#include "docengine/devices/RecordedDocumentFile.h"

namespace quib {

class TTovrel;

class TTovrelDocument final : public TQuibDocument {
 public:
  explicit TTovrelDocument(TTovrel& aQuib);

  // While a file is being loaded: the graphic of the record listed under
  // aResID (a new one the caller owns), none for an identifier not listed,
  // "108" for a graphic kind other than 1 to 4 or bytes that are no graphic
  // of that kind. Otherwise the component's own resources serve.
  std::shared_ptr<TGraphic> GetImageGraphic(std::u16string_view aResID) override;
  // While a file is being loaded: the embedded file of the record listed
  // under aResID; "108" for a record too short for its fields.
  std::optional<TStoredEmbeddedFile> GetStoredEmbeddedFile(std::u16string_view aResID) override;
  // Reads a whole file from the stream and plays it into the component
  // (Load). "113", "107" or "108" with the component's FileName for a file
  // that cannot be taken.
  void LoadFromStream(std::istream& aStream) override;
  // Writes the header, the code and every resource of the component as a
  // format-2 file. "016" for an empty recording.
  void SaveToStream(std::ostream& aStream) override;

  // Plays a file already read and checked into the component, which
  // re-records it: the component takes the file's page counters as final,
  // and its canvas produces the document as a new one. The resource records
  // serve the replay and are dropped afterwards. Any failure of the replay
  // is "108:File corrupted" with the component's FileName and the replay's
  // own message after it; the caller abandons a document the replay left
  // open. The component's player stays set: the caller frees it (and with
  // it this recorder) once this returns.
  void Load(TRecordedDocumentFile aFile);
  // True while a file's resource records serve a replay.
  bool LoadingFile() const { return FLoadingFile; }

 private:
  // The stored record listed under aResID; nullptr when none is.
  const TStoredResource* FindResourceData(std::u16string_view aResID) const;
  // The component's header fields, page counters and code, as a load takes them.
  void TakeHeader(const TRecordedDocumentHeader& aHeader);

  TTovrel& FTovrel;
  // The file's resource records while they serve a replay.
  std::vector<TStoredResource> FResourcesData;
  bool FLoadingFile = false;
};

}  // namespace quib
