#pragma once
// TImageCanvas, the canvas of the image channel: each page becomes an image
// file of its own, a BMP, EMF, placeable WMF or JPEG file as the output
// file's extension says. A one-page document keeps the output name; every
// page of a longer one is numbered ("out _ Page 2.jpg").

#include <string>

#include "docengine/devices/OutputChannels.h"
#include "docengine/devices/TovrelCanvas.h"

namespace quib {

class TImageCanvas final : public TTovrelCanvas {
 public:
  using TTovrelCanvas::TTovrelCanvas;

  std::string DefaultFileExt() const override { return ".jpg"; }
  std::string FileExtensions() const override { return std::string(ImageFileExtensions); }
  // Writes the page's file (whole or not at all) and fires OnFileClose.
  void EndPage() override;

  // The file of page aPageNumber of the output file aFileName: the name
  // itself for the only page of a document, else numbered with aPageWord.
  static std::string PageFileName(const std::string& aFileName, std::int32_t aPageNumber, bool OnlyPage,
                                  std::u16string_view aPageWord);
};

}  // namespace quib
