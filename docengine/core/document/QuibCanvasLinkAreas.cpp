// TQuibCanvas: link areas, and the file and style-prefix tests of link
// texts.

#include <filesystem>
#include <string>
#include <system_error>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/document/LinkTargets.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/TextUtils.h"

namespace quib {

void TQuibCanvas::SetLink(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                          std::u16string_view aLink) {
  if (!StartDrawing()) return;
  // A PDF/A file is self-contained: a link may move within it or leave for
  // an address, but never start another file.
  if (Quib().PDF_A() && PageActionOf(aLink).empty() && IsExistingFile(HeadBefore(aLink, u'|'))) {
    RaiseQuibError(TQuibMessage::NotInPdfA, "Link to " + UnicodeToUtf8(aLink));
  }
  RecordCall<TQuibOpCode::SetLink>(aX1, aY1, aX2, aY2, aLink);
  if (CanOutput()) DoSetLink(aX1, aY1, aX2, aY2, aLink);
}

bool TQuibCanvas::IsExistingFile(std::u16string_view aName) const {
  if (aName.empty()) return false;
  std::filesystem::path path(UnicodeToUtf8(aName));
  if (path.is_relative()) {
    const TQuib& quib = Quib();
    const std::string& output = quib.OutputFileName().empty() ? quib.FileName() : quib.OutputFileName();
    path = std::filesystem::path(output).parent_path() / path;
  }
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

TQuibCanvas::TStylePrefixSplit TQuibCanvas::SplitStylePrefix(std::u16string_view aText) {
  if (aText.starts_with(u"{{")) return {{}, std::u16string(aText.substr(1))};
  if (aText.starts_with(u'{')) {
    const std::size_t close = aText.find(u'}');
    if (close != std::u16string_view::npos) {
      return {std::u16string(aText.substr(1, close - 1)), std::u16string(aText.substr(close + 1))};
    }
  }
  return {{}, std::u16string(aText)};
}

}  // namespace quib
