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
  // A link area belongs to a page: outside a document, also one abandoned,
  // there is none to put it on.
  CheckDocumentOpen();
  CheckPdfALink(aLink);
  RecordCall<TQuibOpCode::SetLink>(aX1, aY1, aX2, aY2, aLink);
  if (CanOutput()) DoSetLink(aX1, aY1, aX2, aY2, aLink);
}

void TQuibCanvas::WriteLink(std::int32_t aX, std::int32_t aY, std::u16string_view aText, std::u16string_view aLink) {
  TextOut(aX, aY, aText);
  SetLink(aX, aY, aX + TextWidth(aText, TOutputChannel::chNone), aY + TextHeight(aText), aLink);
}

void TQuibCanvas::CheckPdfALink(std::u16string_view aLink) const {
  if (Quib().PDF_A()) CheckPdfAAction(TQuibAction::acLink, aLink);
}

void TQuibCanvas::CheckPdfAAction(TQuibAction aActionType, std::u16string_view aTarget) const {
  // A PDF/A file is self-contained and runs nothing: a link may move within
  // it or leave for an address, but never start another file; no other
  // action is kept (a form reset neither).
  switch (aActionType) {
    case TQuibAction::acLink:
      if (PageActionOf(aTarget).empty() && IsExistingFile(HeadBefore(aTarget, u'|'))) {
        RaiseQuibError(TQuibMessage::NotInPdfA, "Link to " + UnicodeToUtf8(aTarget));
      }
      return;
    default:
      RaiseQuibError(TQuibMessage::NotInPdfA, QuibActionNames.at(static_cast<std::size_t>(aActionType)));
  }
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
