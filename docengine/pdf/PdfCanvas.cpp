/*
 * Resets the PDF canvas between documents and supplies its outline items, font settings and
 * document time.
 */
#include "docengine/pdf/PdfCanvas.h"

#include <utility>

#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/pdf/PdfBookmark.h"

namespace quib {

TPdfCanvas::TPdfCanvas(TQuib& aQuib) : TQuibCanvas(aQuib) { FPagePdfCode.SetAllocUnit(PageCodeAllocUnit); }

TPdfCanvas::~TPdfCanvas() = default;

void TPdfCanvas::Clear() {
  TQuibCanvas::Clear();
  FGraphicStateDics.Clear();
  FFunctions.Clear();
  FObjectAddresses.Clear();
  FPageObjNos.clear();
  FFieldObjNos.clear();
  FFormSymbolFontObjNo = 0;
  FEmbeddedFiles.clear();
  FEmbeddedFileNames.clear();
  FCurrentPageAnnotObjNos.clear();
  // The page stream is emptied and rewound rather than replaced, since the same one serves page
  // after page.
  FPagePdfCode.SetSize(0);
  FPagePdfCode.SetPosition(0);
  FGraphicStateCount = 0;
  FPathDef.clear();
  // With no pen position the next path begins with a move, even if it starts where the last one
  // ended.
  FPathPenPos.reset();
  FCurrentPageObjNo = 0;
  FInfoObjNo = 0;
  FMetadataObjNo = 0;
  FSrgbColorSpaceObjNo = 0;
  FSrgbProfileObjNo = 0;
  FPageTreeObjNo = 0;
  FResourceObjNo = 0;
  FOpenAction.reset();
  FOCPropertiesObjNo = 0;
  // A null handler means a file in clear, so the next document does not inherit this one's
  // encryption.
  FSecurity.reset();
}

std::unique_ptr<TQuibBookmark> TPdfCanvas::CreateBookmark(TQuibBookmark* aParent, std::int32_t aX, std::int32_t aY,
                                                          std::u16string aText, bool WantOpenAtStart) {
  return std::make_unique<TPdfBookmark>(*this, aParent, aX, aY, std::move(aText), WantOpenAtStart);
}

TFontManagerSettings TPdfCanvas::FontManagerSettings() const {
  TFontManagerSettings settings = TQuibCanvas::FontManagerSettings();
  settings.LoadGlyphWidths = true;
  settings.WritesPdf = true;
  return settings;
}

TDateTime TPdfCanvas::DocumentTime() const {
  // Clear leaves FFixedIdentity alone, so a fixed time holds for later documents until
  // SetFixedIdentity changes it.
  return FFixedIdentity.has_value() ? FFixedIdentity->TimeAtStart : TimeAtStart();
}

}  // namespace quib
