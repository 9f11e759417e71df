// TImageCanvas: one image file per page, named after the output file and
// the page number, in the form its extension names.

#include "docengine/devices/ImageCanvas.h"

#include <cctype>
#include <span>

#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/streams/OutputFile.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/devices/Tovrel.h"
#include "platform/system/WholeFile.h"
#include "platform/metafile/EmfMetafile.h"
#include "platform/metafile/WmfFromEmf.h"

namespace quib {
namespace {

// Where the extension of a file name starts; the name's end without one.
std::size_t ExtensionStart(const std::string& aFileName) {
  const std::size_t dot = aFileName.rfind('.');
  const std::size_t slash = aFileName.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return aFileName.size();
  return dot;
}

std::string UpperCase(std::string_view aText) {
  std::string upper(aText);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

std::string TImageCanvas::PageFileName(const std::string& aFileName, std::int32_t aPageNumber, bool OnlyPage,
                                       std::u16string_view aPageWord) {
  if (OnlyPage) return aFileName;
  const std::size_t start = ExtensionStart(aFileName);
  return aFileName.substr(0, start) + " _ " + UnicodeToUtf8(aPageWord) + " " + std::to_string(aPageNumber) +
         aFileName.substr(start);
}

void TImageCanvas::EndPage() {
  TTovrelCanvas::EndPage();
  TTovrelPage* page = ActivePage();
  if (!CanOutput() || page == nullptr) return;
  TTovrel& tovrel = GetTovrel();
  const std::int32_t pageNumber = tovrel.PageNumber();
  const std::string fileName =
      PageFileName(tovrel.OutputFileName(), pageNumber, Closing() && pageNumber == 1, tovrel.Translate(u"Page"));
  if (pageNumber == 1) tovrel.SetFirstPageFileName(fileName);

  const std::string extension = UpperCase(std::string_view(fileName).substr(ExtensionStart(fileName)));
  TQuibGraphicType kind = TQuibGraphicType::grUnknown;
  if (extension == ".BMP") {
    kind = TQuibGraphicType::grBitmap;
  } else if (extension == ".EMF" || extension == ".WMF") {
    kind = TQuibGraphicType::grMetafile;
  } else if (extension == ".JPG" || extension == ".JPEG") {
    kind = TQuibGraphicType::grJpeg;
  } else {
    AbortWithError(TQuibMessage::ImageFormatNotSupported, fileName);
  }
  // A page whose graphic cannot be made (too large for a bitmap, a picture
  // that does not compress, records the older form cannot hold) is a file
  // that cannot be written: the document ends with the file's name.
  std::vector<std::uint8_t> bytes;
  try {
    if (extension == ".WMF") {
      // The older form carries the page's own drawing in its own records.
      bytes = platform::ConvertEmfToWmf(page->BaseMetafile());
    } else {
      bytes = page->SaveToGraphic(kind)->SaveToBytes();
    }
  } catch (const platform::EmfError&) {
    AbortWithError(TQuibMessage::FileWriteError, fileName);
  } catch (const EQuibError&) {
    AbortWithError(TQuibMessage::FileWriteError, fileName);
  }
  try {
    platform::WriteWholeFile(fileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const platform::FileWriteError& error) {
    // Said as it happened (a locked file, a folder without room for one, a
    // short write), after the document is given up.
    try {
      tovrel.Abort();
    } catch (...) {
    }
    RaiseFileWriteError(error);
  }
  FreeActivePage();
  DoFileClose(fileName);
}

}  // namespace quib
