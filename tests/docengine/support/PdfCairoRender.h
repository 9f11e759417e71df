#pragma once
// Pages of a PDF drawn by poppler's cairo backend (pdftocairo), which draws
// transparency and masks through cairo rather than poppler's own
// rasteriser, read back as red, green and blue pixels through libpng.
// Tests that use it link PNG::PNG.

#include <png.h>

#include <string>

#include "tests/docengine/support/PdfRenderSupport.h"

namespace quib::testing {

// Page aPage of the file drawn by pdftocairo at aDpi pixels per inch; a
// page without pixels, with what pdftocairo said, when it failed.
inline TRenderedPage RenderPageWithCairo(const fs::path& aPath, int aDpi, int aPage = 1) {
  const fs::path messages = aPath.parent_path() / "cairo-messages.txt";
  const fs::path stem = aPath.parent_path() / "cairo-page";
  const std::string page = std::to_string(aPage);
  const std::string command = "FONTCONFIG_FILE=" + Quoted(RendererFontConfig()) + " pdftocairo -png -singlefile -r " +
                              std::to_string(aDpi) + " -f " + page + " -l " + page + " " + Quoted(aPath) + " " +
                              Quoted(stem) + " 2>" + Quoted(messages);
  TRenderedPage rendered;
  const int status = std::system(command.c_str());
  rendered.Messages = TestFolder::ReadBytes(messages);
  ExpectNoPopplerSyntaxError(rendered.Messages, command);
  if (status != 0) return rendered;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const std::string file = stem.string() + ".png";
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return rendered;
  image.format = PNG_FORMAT_RGB;
  std::string pixels(PNG_IMAGE_SIZE(image), '\0');
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return rendered;
  }
  rendered.Width = static_cast<int>(image.width);
  rendered.Height = static_cast<int>(image.height);
  rendered.Channels = 3;
  rendered.Pixels = std::move(pixels);
  return rendered;
}

}  // namespace quib::testing
