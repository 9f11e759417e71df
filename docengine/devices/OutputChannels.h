#pragma once
// The output channels of the concrete component and the canvas that serves
// each: one table from channel to its name, its canvas class and the
// function that makes the canvas. A channel whose canvas is not part of
// this build has no function; choosing it is refused with a numbered error.
// Also the channel a file name asks for, and a file name moved to another
// channel's extension.

#include <memory>
#include <string>
#include <string_view>

#include "docengine/core/settings/QuibEnums.h"

namespace quib {

class TQuibCanvas;
class TTovrel;

// The file extensions the image channel writes, and those of TIFF files.
inline constexpr std::string_view ImageFileExtensions = ".bmp.emf.wmf.jpg.jpeg";
inline constexpr std::string_view TiffFileExtensions = ".tif.tiff";

using TCanvasFactory = std::unique_ptr<TQuibCanvas> (*)(TTovrel& aTovrel);

struct TOutputChannelInfo {
  TOutputChannel Channel;
  std::string_view Name;         // "chPDF"
  std::string_view CanvasClass;  // "TPdfCanvas"
  TCanvasFactory MakeCanvas;     // nullptr: not part of this build
};

const TOutputChannelInfo& OutputChannelInfo(TOutputChannel aChannel);

// The channel's canvas can be made: it is part of this build, or for the
// display, the viewer library has installed it.
bool HasOutputCanvas(TOutputChannel aChannel);

// The channel's canvas, made for the component but not installed in it.
// "042" naming "Channel" for a channel whose canvas this build lacks.
std::unique_ptr<TQuibCanvas> MakeOutputCanvas(TOutputChannel aChannel, TTovrel& aTovrel);

// The channel a file's extension asks for: none gives chDisplay, ".pdf"
// chPDF, ".tif" and ".tiff" chTIFF, the image extensions chImage (each
// letter case aside, the whole extension); any other raises "101" with the
// file name.
TOutputChannel ChannelOfFileName(std::string_view aFileName);

// The name with its extension replaced by aExtension; with an empty
// aExtension the extension is removed. A name without an extension gets
// aExtension.
std::string ReplaceFileExtension(std::string_view aFileName, std::string_view aExtension);

}  // namespace quib
