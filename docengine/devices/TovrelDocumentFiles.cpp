// The concrete component's recorded-document files: loading one by replaying
// it, after it has been read and checked whole, and saving the recording
// whole or not at all.

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/streams/OutputFile.h"
#include "docengine/core/styles/NamedStyles.h"
#include "docengine/core/styles/StyleContext.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/devices/RecordedDocumentFile.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/devices/TovrelDocument.h"

namespace quib {
namespace {

// The whole file read and checked: its layout, and every record of its code
// decoded, so that damage found by reading is found before the component's
// document is touched.
TRecordedDocumentFile ReadCheckedFile(std::istream& aStream, const std::string& aFileName) {
  TRecordedDocumentFile file = ReadRecordedDocumentFile(ReadWholeStream(aStream, aFileName), aFileName);
  bool ended = false;
  try {
    TRecordDecoder decoder(file.Code, file.Header.FormatVersion);
    while (!decoder.AtEnd()) {
      const TDecodedRecord record = decoder.Next();
      if (record.Known()) ended = record.OpCode() == TQuibOpCode::DocumentEnd;
    }
  } catch (const EQuibError& error) {
    RaiseQuibError(TQuibMessage::FileCorrupted, aFileName, error.what());
  }
  // A recording ends its document; one that does not was cut.
  if (!ended) RaiseQuibError(TQuibMessage::FileCorrupted, aFileName, "the code does not end the document");
  return file;
}

bool IsRecordedDocumentName(std::string_view aFileName) {
  const std::string extension = std::filesystem::path(aFileName).extension().string();
  return SameText(Utf8ToUnicode(extension), Utf8ToUnicode(RecordedDocumentExtension));
}

}  // namespace

void TTovrel::CreateRecorder() {
  FRecorder.reset();
  FRecorder = std::make_unique<TTovrelDocument>(*this);
}

void TTovrel::RefuseEditNow() const {
  if (Active() || IsPlaying()) RaiseQuibError(TQuibMessage::CannotEditDocument);
}

void TTovrel::RefuseEditWithoutRecorder() const {
  RefuseEditNow();
  if (Recorder() == nullptr) RaiseQuibError(TQuibMessage::CannotEditDocument);
}

// ---- Loading ------------------------------------------------------------------------------

void TTovrel::LoadDoc(std::string_view aFileName) {
  RefuseEditNow();
  const std::string fileName(aFileName);
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::path(fileName), error)) {
    RaiseQuibError(TQuibMessage::FileNotFound, fileName);
  }
  if (!IsRecordedDocumentName(fileName)) {
    CloseDisplay();
    SetFileName(fileName);
    MakeDocFromFile(fileName);
    return;
  }
  std::ifstream stream(fileName, std::ios::binary);
  if (!stream) RaiseQuibError(TQuibMessage::CannotOpenFile, fileName);
  TRecordedDocumentFile file = ReadCheckedFile(stream, fileName);
  CloseDisplay();
  const std::string previousFileName = FileName();
  SetFileName(fileName);
  try {
    LoadRecordedFile(std::move(file));
  } catch (...) {
    SetFileName(previousFileName);
    throw;
  }
}

void TTovrel::LoadDocFromStream(std::istream& aStream) {
  RefuseEditNow();
  LoadRecordedFile(ReadCheckedFile(aStream, FileName()));
}

void TTovrel::LoadRecordedFile(TRecordedDocumentFile aFile) {
  // A channel that has no canvas fails here, before anything goes.
  if (!HasCanvas()) CreateOutputCanvas();
  // The viewer showed the file's pages while the component played them,
  // when its document tools wait; once the load is over, loaded or not,
  // they follow the document again.
  struct TToolStatesRefreshed {
    TTovrel& tovrel;
    ~TToolStatesRefreshed() {
      try {
        tovrel.RefreshViewerToolStates();
      } catch (...) {
        // A program's handler of the tool bar's change cannot change what
        // the load did.
      }
    }
  } refreshed{*this};
  // The objects go before the resources they use.
  Canvas().Clear();
  // The current document waits aside while the file replays: its
  // recording, resources, named styles and page counters come back when the
  // replay fails, and go once it has succeeded.
  TQuibResources resourcesAside;
  resourcesAside.Swap(Resources());
  TNamedStyles stylesAside(StyleContext());
  stylesAside.Swap(StyleContext().NamedStyles());
  std::unique_ptr<TQuibDocument> recorderAside = std::move(FRecorder);
  const TDWordList countersAside = FChapterPageCounters;
  const std::int32_t pageCountAside = FPageCount;
  const bool validAside = FPageCountersValid;
  FChapterPageCounters.Clear();
  CreateRecorder();
  try {
    static_cast<TTovrelDocument&>(*Recorder()).Load(std::move(aFile));
  } catch (...) {
    // What the replay left open is abandoned; the loaded recorder, the
    // replay's recorder, objects and resources go.
    try {
      if (Active()) Abort();
    } catch (...) {
      // The load's own error is the one reported.
    }
    FreePlayer();
    Canvas().Clear();
    Resources().Swap(resourcesAside);
    StyleContext().NamedStyles().Swap(stylesAside);
    FRecorder = std::move(recorderAside);
    FChapterPageCounters = countersAside;
    FPageCount = pageCountAside;
    FPageCountersValid = validAside;
    throw;
  }
  // The loaded recorder goes; the component keeps the one its replay
  // recorded into.
  FreePlayer();
}

void TTovrel::TakeLoadedPageCounters(std::int32_t aPageCount, std::span<const std::uint32_t> aChapterPageCounters) {
  FPageCount = aPageCount;
  FChapterPageCounters.Clear();
  for (const std::uint32_t pages : aChapterPageCounters) FChapterPageCounters.Add(pages);
}

// ---- Saving -------------------------------------------------------------------------------

void TTovrel::SaveDoc(std::string_view aFileName) {
  RefuseEditWithoutRecorder();
  if (Recorder()->CodeSize() == 0) RaiseQuibError(TQuibMessage::DocumentNotOpened, "SaveDoc");
  struct TForgetName {
    TTovrel& tovrel;
    ~TForgetName() { tovrel.FOutputFileName.clear(); }
  } forget{*this};
  const std::string fileName =
      BuildOutputFileName({}, aFileName, RecordedDocumentExtension, RecordedDocumentExtension);
  TOutputFile file(fileName);
  SaveDocToStream(file.Stream());
  file.Commit();
  DoFileClose(fileName);
}

void TTovrel::SaveDocToStream(std::ostream& aStream) {
  RefuseEditWithoutRecorder();
  Recorder()->SaveToStream(aStream);
}

}  // namespace quib
