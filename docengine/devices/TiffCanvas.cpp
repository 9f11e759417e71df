// TTiffCanvas: the pages of a multi-page TIFF file, gathered in a scratch
// file and handed to the document's output file when the document is
// complete.

#include "docengine/devices/TiffCanvas.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "docengine/core/document/Quib.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/devices/Tovrel.h"
#include "platform/system/ProcessFiles.h"

namespace quib {
namespace {

// Scratch files of this process, numbered: "QuibTiff<pid>-<n>.tif".
std::atomic<unsigned> ScratchSerial{0};
constexpr std::string_view ScratchPrefix = "QuibTiff";
constexpr std::string_view ScratchSuffix = ".tif";

}  // namespace

TTiffCanvas::~TTiffCanvas() { RemoveScratchFile(); }

void TTiffCanvas::RemoveScratchFile() noexcept {
  if (FScratchFileName.empty()) return;
  std::error_code error;
  std::filesystem::remove(FScratchFileName, error);
  // Let go only once the file is gone, so that no one takes it meanwhile.
  FScratchHold.Release();
  FScratchFileName.clear();
}

void TTiffCanvas::OpenDocument() {
  RemoveScratchFile();
  TTovrelCanvas::OpenDocument();
  if (!CanOutput()) return;
  const std::filesystem::path folder = Quib().TempDir();
  // The scratch files of writers that were killed or crashed go, as the
  // whole-file writer clears its dead temporaries beside its target.
  platform::RemoveAbandonedFiles(folder.string(), ScratchPrefix, ScratchSuffix);
  FScratchFileName = (folder / platform::ProcessFileName(ScratchPrefix, ++ScratchSerial, ScratchSuffix)).string();
  // A file left by another process of the same number is no page of ours.
  std::error_code error;
  std::filesystem::remove(FScratchFileName, error);
}

void TTiffCanvas::EndPage() {
  TTovrelCanvas::EndPage();
  TTovrelPage* page = ActivePage();
  if (!CanOutput() || page == nullptr) return;
  TTovrel& tovrel = GetTovrel();
  const TCompressionScheme scheme = tovrel.TiffCompressionScheme();
  platform::TBitmap pixels;
  try {
    pixels = page->SaveToGraphic(TQuibGraphicType::grBitmap)->Pixels();
  } catch (const EQuibError&) {
    // A page too large for a bitmap: the file cannot be written.
    AbortWithError(TQuibMessage::FileWriteError, tovrel.OutputFileName());
  }
  // Group 4 pages are black and white.
  if (scheme == TCompressionScheme::csCCITT) pixels = pixels.Converted(platform::TPixelFormat::pf1bit);
  // The imaging library that writes the pages is bound first, so that one
  // missing or broken is reported as itself, not as the document's file.
  try {
    LoadQuibLib();
  } catch (const EQuibError&) {
    try {
      tovrel.Abort();
    } catch (...) {
    }
    throw;
  }
  try {
    // The scratch file is the document's only once it is complete: each page
    // is added where it ends, the earlier ones not written again.
    WriteTiffPage(pixels.ToBmp(), FScratchFileName, scheme, TTiffPageWriting::tpInPlace);
  } catch (const EQuibError& error) {
    // The scratch file is ours; the message names the file the program asked for.
    AbortWithError(TQuibMessage::CannotOpenFile, tovrel.OutputFileName(), error.Param2());
  }
  // The first page made the file: it is held from now on, so that no other
  // process takes it for a dead writer's.
  if (!FScratchHold.Holds()) FScratchHold = platform::FileHold(FScratchFileName);
  if (tovrel.PageNumber() == 1) tovrel.SetFirstPageFileName(tovrel.OutputFileName());
  FreeActivePage();
}

void TTiffCanvas::DoCloseDocument(bool Completed) {
  struct TRemoveScratch {
    TTiffCanvas& canvas;
    ~TRemoveScratch() { canvas.RemoveScratchFile(); }
  } removeScratch{*this};
  TTovrelCanvas::DoCloseDocument(Completed);
  if (!Completed || !CanOutput() || FScratchFileName.empty()) return;
  std::error_code error;
  if (!std::filesystem::is_regular_file(FScratchFileName, error)) return;
  std::ifstream scratch(FScratchFileName, std::ios::binary);
  // The pages go over in blocks: a file of many pages is never held whole.
  std::vector<char> block(std::size_t{1} << 20);
  std::ostream& output = Quib().OutputStream();
  std::streamsize copied = 0;
  while (scratch) {
    scratch.read(block.data(), static_cast<std::streamsize>(block.size()));
    // The output file reports its own write failures when it takes its name.
    output.write(block.data(), scratch.gcount());
    copied += scratch.gcount();
  }
  if (scratch.bad() || copied == 0) AbortWithError(TQuibMessage::CannotOpenFile, FScratchFileName);
}

}  // namespace quib
