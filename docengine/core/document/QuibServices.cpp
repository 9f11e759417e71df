// TQuib's smaller services (named styles, symbolic fonts, file
// specifications, the office programs) and its destruction.

#include <exception>

#include "docengine/core/styles/NamedStyles.h"
#include "docengine/core/streams/OutputFile.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/styles/StyleContext.h"
#include "docengine/core/services/PdfFileNames.h"

namespace quib {

TQuib::~TQuib() {
  // A replay of another component's recording may be going with its owner
  // (a subclass holding it is destroyed first): the component lets go of
  // it and abandons the replayed document silently, as any replay ends.
  if (FPlayer != nullptr && FPlayer != FOwnedPlayer.get()) {
    FPlayer = nullptr;
    OnAbort = nullptr;
  }
  // What the program left open is abandoned as it would abandon it.
  try {
    Abort();
  } catch (...) {
  }
  FCertificates.Clear();
  FForbiddenAreas.Clear();
  FRecorder.reset();
  FCanvas.reset();
  FStyleContext->NamedStyles().Clear();
  while (!FResources.Empty()) FResources.Delete(FResources.Count() - 1);
  FDefaultSlideParams.reset();
  FCurrentSlideParams.reset();
  FChapterPageCounters.Clear();
  FCertEncryptionParams.clear();
  FTempFiles.DeleteAll();
  FExcelApp.reset();
  FWordApp.reset();
  hQuibAdvSecurityManager.End();
}

TRenderingManager* TQuib::FindStyle(std::u16string_view aName, TFindStyleMode aMode) {
  return FStyleContext->NamedStyles().FindStyle(aName, aMode);
}

void TQuib::ResolveStyleSheet() {
  FStyleContext->NamedStyles().ResolveStyleSheet();
  RecordNamedStyles();
}

void TQuib::DeclareSymbolicFont(std::u16string_view aFontName) {
  // A replay declares its document's fonts once the document is open: its
  // start record comes first.
  const bool replaying = IsPlaying();
  if (FActive && !replaying) AbortWithError(TQuibMessage::CannotInvokeWhenActive, "DeclareSymbolicFont");
  TQuibCanvas& canvas = Canvas();
  canvas.SymbolicFonts().emplace(aFontName);
  // The program's own declarations hold for every document it makes and go
  // into each one's start record; a replayed one holds for the replayed
  // document only. Either is recorded unless the start record of the
  // document being recorded holds the font already.
  const bool held = replaying ? FSymbolicFonts.contains(aFontName) : !FSymbolicFonts.emplace(aFontName).second;
  if (!held && canvas.IsRecording(nullptr)) FRecorder->WriteRecord<TQuibOpCode::SymbolicFont>(aFontName);
}

std::u16string TQuib::StandardFileSpec(std::u16string_view aPath) { return quib::StandardFileSpec(aPath); }

TSpreadsheetApplication& TQuib::StartExcel() {
  if (FExcelApp == nullptr) FExcelApp = std::make_unique<TSpreadsheetApplication>();
  return *FExcelApp;
}

TWordProcessor& TQuib::StartWord() {
  if (FWordApp == nullptr) FWordApp = std::make_unique<TWordProcessor>(TempDir());
  return *FWordApp;
}

}  // namespace quib
