// TPdfCanvas: pages, their content streams and page objects.

#include <string>

#include "docengine/core/document/Quib.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfSlideEntries.h"

namespace quib {

// The page takes its number here, but its object is written only in EndPage, so that whatever is
// made in between can already refer to the page.
void TPdfCanvas::BeginPage(bool aPageSetupChanged) {
  TQuibCanvas::BeginPage(aPageSetupChanged);
  FCurrentPageObjNo = NewObjNo();
  FCurrentPageAnnotObjNos.clear();
  FGraphicStateCount = 0;
  FPathPenPos.reset();
  // PDF/A pages draw in the ICC-based sRGB space rather than device RGB.
  if (Quib().PDF_A()) FPagePdfCode.WriteLine("/sRGB cs /sRGB CS");
}

// The order matters: open states are closed while the content can still grow, then the content
// stream is written, and the page object follows because it names the stream and lists the page's
// annotations. The buffer is emptied last, ready for the next page.
void TPdfCanvas::EndPage() {
  TQuibCanvas::EndPage();
  CloseOpenGraphicStates();
  const std::int32_t contentObjNo = BeginObject();
  WriteStreamObject(FPagePdfCode, contentObjNo, CompressesStream(TPdfStreamKind::PageContent));
  WriteDocumentTriggers(true);
  WritePageObject(contentObjNo);
  FreePageTriggers();
  FPagePdfCode.SetSize(0);
  FPagePdfCode.SetPosition(0);
  FPathPenPos.reset();
}

void TPdfCanvas::SaveGraphicState() {
  CurrentPdfCode().WriteLine("q");
  ++FGraphicStateCount;
}

void TPdfCanvas::RestoreGraphicStates() { CurrentPdfCode().WriteLine(GraphicStateRestoreText(false)); }

// The count changes as the text is made, so the caller must write each returned text exactly once
// or "q" and "Q" no longer balance.
std::string TPdfCanvas::GraphicStateSaveText() {
  ++FGraphicStateCount;
  return "q";
}

// With three states open, aOnlyOne gives "Q" and leaves two; otherwise the result is "Q Q Q" and
// the count drops to 0. With none open the text is empty, as an unmatched "Q" would be an error in
// the page.
std::string TPdfCanvas::GraphicStateRestoreText(bool aOnlyOne) {
  if (FGraphicStateCount <= 0) return {};
  if (aOnlyOne) {
    --FGraphicStateCount;
    return "Q";
  }
  std::string restores;
  for (int i = 0; i < FGraphicStateCount; ++i) restores += i == 0 ? "Q" : " Q";
  FGraphicStateCount = 0;
  return restores;
}

void TPdfCanvas::CloseOpenGraphicStates() {
  // A state left open would carry a clip or a transformation into whatever
  // a reader draws after the page (annotations, its own marks).
  if (FGraphicStateCount > 0) RestoreGraphicStates();
}

void TPdfCanvas::WritePageObject(std::int32_t aContentObjNo) {
  const TQuib& quib = Quib();
  FPageObjNos.push_back(BeginReservedObject(FCurrentPageObjNo));
  EmitLine("/Type/Page");
  EmitLine("/Parent " + ObjRef(FPageTreeObjNo));
  EmitLine("/MediaBox[0 0 " + PdfLength(quib.PageWidth()) + " " + PdfLength(quib.PageHeight()) + "]");
  EmitLine("/Contents " + ObjRef(aContentObjNo));
  if (!FCurrentPageAnnotObjNos.empty()) {
    EmitLine("/Annots [");
    for (const std::int32_t objNo : FCurrentPageAnnotObjNos) EmitLine(ObjRef(objNo));
    EmitLine("]");
  }
  if (quib.ViewerShowMode() == TViewerShowMode::shSlideShow) {
    // The current slide's parameters come first and the document's defaults stand in for them;
    // with neither, the page gets no slide entries.
    const TSlideParams* params = quib.CurrentSlideParams();
    if (params == nullptr) params = quib.DefaultSlideParams();
    if (params != nullptr) CompletePageDictionary(*params, *this);
  }
  WritePageTriggerEntries();
  EndDictObject();
}

}  // namespace quib
