// TQuib's output file: its name, the temporary file the document is written
// to, its delivery under its name, and opening it on the desktop.

#include <filesystem>
#include <system_error>

#include "docengine/core/streams/OutputFile.h"
#include "docengine/core/streams/OutputFileName.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "platform/system/Registry.h"
#include "platform/system/Shell.h"

namespace quib {
namespace {

constexpr std::string_view PdfExtension = ".pdf";

}  // namespace

std::string TQuib::BuildOutputFileName(std::string_view aFolder, std::string_view aName, std::string_view aDefaultExt,
                                       std::string_view aAcceptedExts) {
  const std::string programFolder = platform::ProgramDirectory().string();
  FOutputFileName = ComposeOutputFileName({.Folder = aFolder,
                                           .Name = aName,
                                           .Current = FOutputFileName,
                                           .FileName = FFileName,
                                           .Title = FTitle,
                                           .DefaultExt = aDefaultExt,
                                           .AcceptedExts = aAcceptedExts,
                                           .ProgramFolder = programFolder});
  return FOutputFileName;
}

void TQuib::PrepareOutputFile() {
  FOutputFile.reset();
  FOutputFile = std::make_unique<TOutputFile>(FOutputFileName);
}

std::ostream& TQuib::OutputStream() {
  if (FOutStream != nullptr) return *FOutStream;
  if (FOutputFile == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuib.OutputStream");
  return FOutputFile->Stream();
}

void TQuib::DeliverOutputFile() {
  // Taken out first: whatever happens, this document's file is dealt with once.
  const std::unique_ptr<TOutputFile> file = std::move(FOutputFile);
  // A channel that wrote nothing into it (its files are written otherwise)
  // leaves a file of that name as it was.
  if (file == nullptr || !file->Written()) return;
  file->Commit();
  DoFileClose(file->FileName());
}

std::string TQuib::FinishedPdfFileName() const {
  const std::string programFolder = platform::ProgramDirectory().string();
  return ComposeOutputFileName({.Current = FOutputFileName,
                                .FileName = FFileName,
                                .Title = FTitle,
                                .DefaultExt = PdfExtension,
                                .AcceptedExts = PdfExtension,
                                .ProgramFolder = programFolder});
}

void TQuib::ShowDoc() {
  const std::string fileName = FinishedPdfFileName();
  if (fileName.empty()) RaiseQuibError(TQuibMessage::FileNameNotAssigned);
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) AbortWithError(TQuibMessage::FileNotFound, fileName);
  if (!platform::CurrentShell().OpenDocument(fileName)) RaiseQuibError(TQuibMessage::CannotLaunch, fileName);
}

}  // namespace quib
