#pragma once
// TTiffCanvas, the canvas of the TIFF channel: every page becomes a page of
// one multi-page TIFF file, compressed by the component's TIFF compression
// scheme (CCITT Group 4 pages are 1 bit deep). The pages gather in a
// scratch file of the component's temporary folder; only a completed
// document gives the output file its bytes, so that a failed or abandoned
// document leaves an earlier file of that name as it was. A scratch file is
// named after its process and held while it is written, so that the ones
// of processes that were killed are cleared when the next document opens.

#include <string>

#include "docengine/devices/OutputChannels.h"
#include "docengine/devices/TovrelCanvas.h"
#include "platform/system/ProcessFiles.h"

namespace quib {

class TTiffCanvas final : public TTovrelCanvas {
 public:
  using TTovrelCanvas::TTovrelCanvas;
  ~TTiffCanvas() override;

  std::string DefaultFileExt() const override { return ".tif"; }
  std::string FileExtensions() const override { return std::string(TiffFileExtensions); }
  // Clears the scratch files dead writers left in the temporary folder and
  // names this document's.
  void OpenDocument() override;
  // Appends the page to the scratch file.
  void EndPage() override;

 protected:
  // A completed document's pages go to the output file; the scratch file
  // goes in every case.
  void DoCloseDocument(bool Completed) override;

 private:
  void RemoveScratchFile() noexcept;

  std::string FScratchFileName;
  platform::FileHold FScratchHold;
};

}  // namespace quib
