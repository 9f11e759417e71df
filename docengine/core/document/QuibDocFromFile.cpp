// TQuib::MakeDocFromFile: a whole document made of one source file.

#include <filesystem>
#include <string>
#include <system_error>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/QuibVariant.h"

namespace quib {
namespace {

bool SameFile(const std::string& aFirst, const std::string& aSecond) {
  std::error_code error;
  return std::filesystem::equivalent(aFirst, aSecond, error) && !error;
}

}  // namespace

void TQuib::MakeDocFromFile(std::string_view aFileName) {
  // Put would take the name of a missing file for a text and make a
  // document that shows the name: the file asked for is not there.
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::path(aFileName), error)) {
    RaiseQuibError(TQuibMessage::FileNotFound, aFileName);
  }
  SetFileName(aFileName);
  TQuibCanvas& canvas = Canvas();
  // The output is named after the source; where the channel writes files
  // of the source's own kind that name would be the source itself, which
  // the document would replace while reading it.
  const std::string defaultExt = canvas.DefaultFileExt();
  if (!defaultExt.empty() && OutStream() == nullptr) {
    FOutputFileName.clear();
    const std::string output = BuildOutputFileName({}, {}, defaultExt, canvas.FileExtensions());
    if (SameFile(output, std::string(aFileName))) RaiseQuibError(TQuibMessage::FileLocked, output);
  }
  BeginDoc();
  try {
    if (canvas.LeftMargin() == 0) {
      const std::int32_t side = TenthToUnit(200);
      const std::int32_t top = TenthToUnit(150);
      canvas.SetMargins(side, top, side, top);
    }
    canvas.Put(TQuibVariant::UString(Utf8ToUnicode(aFileName)));
  } catch (...) {
    // A document that could not take its source is not left open.
    if (Active()) Abort();
    throw;
  }
  EndDoc();
}

}  // namespace quib
