/*
 * Answers two questions: which canvas serves an output channel, and which channel a file name
 * calls for. The channel's number indexes a constant table directly, so the table's order must
 * match the enumeration, and the build checks this. Both the test for a canvas and its making go
 * through CanvasFactoryOf, which asks the display's installed factory instead of the table, so the
 * answer for chDisplay can change while the program runs. File names are judged by their extension
 * alone; no file is opened.
 */
#include "docengine/devices/OutputChannels.h"

#include <array>
#include <string>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/streams/OutputFileName.h"
#include "docengine/devices/DisplayChannel.h"
#include "docengine/devices/ImageCanvas.h"
#include "docengine/devices/PrinterCanvas.h"
#include "docengine/devices/TiffCanvas.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/devices/TovrelCanvas.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

// The table holds plain function pointers of one type, so each canvas class needs a function that
// returns it as a TQuibCanvas.
std::unique_ptr<TQuibCanvas> MakePdfCanvas(TTovrel& aTovrel) { return std::make_unique<TPdfCanvas>(aTovrel); }
std::unique_ptr<TQuibCanvas> MakeTovrelCanvas(TTovrel& aTovrel) { return std::make_unique<TTovrelCanvas>(aTovrel); }
std::unique_ptr<TQuibCanvas> MakePrinterCanvas(TTovrel& aTovrel) { return std::make_unique<TPrinterCanvas>(aTovrel); }
std::unique_ptr<TQuibCanvas> MakeImageCanvas(TTovrel& aTovrel) { return std::make_unique<TImageCanvas>(aTovrel); }
std::unique_ptr<TQuibCanvas> MakeTiffCanvas(TTovrel& aTovrel) { return std::make_unique<TTiffCanvas>(aTovrel); }

// In the order of TOutputChannel.
constexpr std::array<TOutputChannelInfo, 6> OutputChannels = {{
    {TOutputChannel::chNone, "chNone", "TTovrelCanvas", &MakeTovrelCanvas},
    {TOutputChannel::chDisplay, "chDisplay", "TDisplayCanvas", nullptr},
    {TOutputChannel::chPrinter, "chPrinter", "TPrinterCanvas", &MakePrinterCanvas},
    {TOutputChannel::chPDF, "chPDF", "TPdfCanvas", &MakePdfCanvas},
    {TOutputChannel::chImage, "chImage", "TImageCanvas", &MakeImageCanvas},
    {TOutputChannel::chTIFF, "chTIFF", "TTiffCanvas", &MakeTiffCanvas},
}};

// Stops the build when a row is out of place, as OutputChannelInfo would then return another
// channel's row.
static_assert([] {
  for (std::size_t i = 0; i < OutputChannels.size(); ++i) {
    if (static_cast<std::size_t>(OutputChannels[i].Channel) != i) return false;
  }
  return true;
}());

constexpr std::string_view PdfFileExtension = ".pdf";

// Where the extension starts (its full stop); npos for a name without one.
std::size_t ExtensionStart(std::string_view aFileName) {
  const std::size_t dot = aFileName.rfind('.');
  const std::size_t slash = aFileName.rfind('/');
  // A full stop before the last slash belongs to a folder: "out.d/page" has its stop at 3 and its
  // slash at 5, so the name has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string_view::npos;
  return dot;
}

}  // namespace

const TOutputChannelInfo& OutputChannelInfo(TOutputChannel aChannel) {
  // A channel value beyond the table throws std::out_of_range here.
  return OutputChannels.at(static_cast<std::size_t>(aChannel));
}

namespace {

// The display canvas comes with the viewer library, which installs it.
TCanvasFactory CanvasFactoryOf(TOutputChannel aChannel) {
  // The display's row holds nullptr whatever is installed, so callers must come here and not read
  // MakeCanvas from the table.
  return aChannel == TOutputChannel::chDisplay ? DisplayCanvasFactory() : OutputChannelInfo(aChannel).MakeCanvas;
}

}  // namespace

bool HasOutputCanvas(TOutputChannel aChannel) { return CanvasFactoryOf(aChannel) != nullptr; }

std::unique_ptr<TQuibCanvas> MakeOutputCanvas(TOutputChannel aChannel, TTovrel& aTovrel) {
  const TOutputChannelInfo& info = OutputChannelInfo(aChannel);
  const TCanvasFactory factory = CanvasFactoryOf(aChannel);
  // Checked before the call, since calling through a null pointer is undefined.
  if (factory == nullptr) {
    RaiseQuibError(TQuibMessage::InvalidPropertyValue, "Channel",
                   std::string(info.Name) + ": " + std::string(info.CanvasClass) + " is not part of this version");
  }
  return factory(aTovrel);
}

TOutputChannel ChannelOfFileName(std::string_view aFileName) {
  const std::size_t start = ExtensionStart(aFileName);
  const std::string_view extension = start == std::string_view::npos ? std::string_view() : aFileName.substr(start);
  // A name ending in a full stop has no extension either.
  if (extension.size() <= 1) return TOutputChannel::chDisplay;
  // From here the extension has its full stop and at least one more character.
  if (ExtensionInList(extension, PdfFileExtension)) return TOutputChannel::chPDF;
  if (ExtensionInList(extension, TiffFileExtensions)) return TOutputChannel::chTIFF;
  if (ExtensionInList(extension, ImageFileExtensions)) return TOutputChannel::chImage;
  RaiseQuibError(TQuibMessage::InvalidFileExtension, aFileName);
}

std::string ReplaceFileExtension(std::string_view aFileName, std::string_view aExtension) {
  const std::size_t start = ExtensionStart(aFileName);
  // Without an extension, start is npos and substr takes the whole name. aExtension must bring its
  // own full stop: "a/b.txt" with ".pdf" gives "a/b.pdf".
  std::string name(aFileName.substr(0, start));
  name += aExtension;
  return name;
}

}  // namespace quib
