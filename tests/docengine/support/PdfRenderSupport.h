#pragma once
// Pages of a PDF drawn by both renderers the tests check with (poppler's
// pdftoppm and mupdf's mutool draw), read back as pixels, with what the
// renderer said about the file; the ink of the cells of a page, to
// compare a drawing with one known to be right; and how far two renders
// of a page differ.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/core/values/QuibRect.h"
#include "tests/docengine/support/PdfTestSupport.h"

namespace quib::testing {

enum class TRenderer { Poppler, MuPdf };

inline const char* RendererName(TRenderer aRenderer) {
  return aRenderer == TRenderer::Poppler ? "pdftoppm" : "mutool draw";
}

struct TRenderedPage {
  int Width = 0;
  int Height = 0;
  int Channels = 1;  // 1 grey, 3 red, green and blue
  std::string Pixels;
  // What the renderer printed besides the page: its complaints.
  std::string Messages;

  // The value of a channel at (x, y); 0 is black.
  int At(int aX, int aY, int aChannel = 0) const {
    return static_cast<unsigned char>(Pixels[(static_cast<std::size_t>(aY) * Width + aX) * Channels + aChannel]);
  }
};

// A font configuration that offers the renderers only the TrueType faces of
// this machine. A reader draws a font the file does not embed with a face of
// its own choosing, and with the printing packages installed poppler takes
// the Type 1 base fonts, which lack most of the characters of the code pages
// the tests draw; the tests judge the file, not that choice.
inline const std::string& RendererFontConfig() {
  static const std::string file = [] {
    // One folder per user, shared by every test process, so that the font
    // cache is built once and no folder is left behind per process. The file
    // is written under a name of this process and renamed into place, so a
    // renderer never reads half of it.
    const fs::path folder = fs::temp_directory_path() / ("dz-render-fonts-" + std::to_string(::getuid()));
    fs::create_directories(folder);
    const fs::path config = folder / "fonts.conf";
    const fs::path written = folder / ("fonts.conf." + std::to_string(::getpid()));
    TestFolder::WriteBytes(written,
                           "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                           "  <dir>/usr/share/fonts/truetype</dir>\n"
                           "  <cachedir>" + (folder / "cache").string() + "</cachedir>\n"
                           "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                           "</fontconfig>\n");
    fs::rename(written, config);
    return config.string();
  }();
  return file;
}

// Page aPage of the file drawn at aDpi pixels per inch, in grey or in
// colour; an encrypted file opened with aPassword (its owner's or its
// user's). A page without pixels, with what the renderer said, when it
// failed.
inline TRenderedPage RenderPage(TRenderer aRenderer, const fs::path& aPath, int aDpi, bool aColour = false,
                                int aPage = 1, const std::string& aPassword = {}) {
  const fs::path messages = aPath.parent_path() / "render-messages.txt";
  const std::string page = std::to_string(aPage);
  const std::string dpi = std::to_string(aDpi);
  const std::string password = "'" + aPassword + "' ";
  std::string command = "FONTCONFIG_FILE=" + Quoted(RendererFontConfig()) + " ";
  if (aRenderer == TRenderer::Poppler) {
    command += "pdftoppm -r " + dpi + (aColour ? "" : " -gray") + " -f " + page + " -l " + page + " -singlefile ";
    if (!aPassword.empty()) command += "-opw " + password + "-upw " + password;
    command += Quoted(aPath);
  } else {
    command += "mutool draw -q -r " + dpi + " -c " + (aColour ? "rgb" : "gray") + " -F " + (aColour ? "ppm" : "pgm");
    if (!aPassword.empty()) command += " -p " + password;
    command += " -o - " + Quoted(aPath) + " " + page;
  }
  command += " 2>" + Quoted(messages);
  TRenderedPage rendered;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return rendered;
  std::string output;
  char buffer[65536];
  for (std::size_t count = 0; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, count);
  ::pclose(pipe);
  rendered.Messages = TestFolder::ReadBytes(messages);
  if (aRenderer == TRenderer::Poppler) ExpectNoPopplerSyntaxError(rendered.Messages, command);
  // This build of mutool says so whatever it draws.
  const std::string noIcc = "warning: ICC support is not available\n";
  if (rendered.Messages.starts_with(noIcc)) rendered.Messages.erase(0, noIcc.size());

  // A binary PGM or PPM: the magic number, width, height and maximum value
  // separated by white space, one white-space byte, the pixels.
  std::istringstream header(output);
  std::string magic;
  int maxValue = 0;
  header >> magic >> rendered.Width >> rendered.Height >> maxValue;
  // A failed renderer's page keeps only what it said.
  TRenderedPage failed;
  failed.Messages = rendered.Messages;
  if ((magic != "P5" && magic != "P6") || maxValue != 255 || !header) return failed;
  rendered.Channels = magic == "P6" ? 3 : 1;
  const auto start = static_cast<std::size_t>(header.tellg()) + 1;
  const std::size_t size = static_cast<std::size_t>(rendered.Width) * rendered.Height * rendered.Channels;
  if (output.size() < start + size) return failed;
  rendered.Pixels = output.substr(start, size);
  return rendered;
}

// The ink (255 less the grey value, summed) in the cell of aSize pixels
// whose top left corner is at (aX, aY) of a grey page.
inline std::int64_t CellInk(const TRenderedPage& aPage, int aX, int aY, int aSize) {
  std::int64_t ink = 0;
  for (int y = aY; y < aY + aSize && y < aPage.Height; ++y) {
    for (int x = aX; x < aX + aSize && x < aPage.Width; ++x) ink += 255 - aPage.At(x, y);
  }
  return ink;
}

// The pixels of two cells of grey pages that differ by more than a quarter
// of the scale.
inline int CellDifference(const TRenderedPage& aPage, int aX, int aY, const TRenderedPage& aOther, int aOtherX,
                          int aOtherY, int aSize) {
  int differing = 0;
  for (int dy = 0; dy < aSize; ++dy) {
    for (int dx = 0; dx < aSize; ++dx) {
      if (std::abs(aPage.At(aX + dx, aY + dy) - aOther.At(aOtherX + dx, aOtherY + dy)) > 64) ++differing;
    }
  }
  return differing;
}

// The root of the mean square difference of two pages in a rectangle of
// pixels (cut to the pages), each value from 0 to 1: how far two renders of
// a page differ. 1 for pages of different sizes or kinds.
inline double RootMeanSquareDifference(const TRenderedPage& aPage, const TRenderedPage& aOther, const TRect& aRect) {
  if (aPage.Width != aOther.Width || aPage.Height != aOther.Height || aPage.Channels != aOther.Channels ||
      aPage.Pixels.empty()) {
    return 1;
  }
  double sum = 0;
  std::size_t count = 0;
  for (int y = std::max(aRect.Top, 0); y < std::min(aRect.Bottom, aPage.Height); ++y) {
    for (int x = std::max(aRect.Left, 0); x < std::min(aRect.Right, aPage.Width); ++x) {
      for (int channel = 0; channel < aPage.Channels; ++channel) {
        const double d = (aPage.At(x, y, channel) - aOther.At(x, y, channel)) / 255.0;
        sum += d * d;
        ++count;
      }
    }
  }
  return count == 0 ? 1 : std::sqrt(sum / static_cast<double>(count));
}

}  // namespace quib::testing
