// TPdfCanvas: the document's triggers in the file. The action dictionaries
// of page events are written with their page, the others when the document
// ends; the page objects and the catalog refer to the first trigger of each
// event, and the rest of an event's actions follow it by /Next.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "docengine/core/document/Triggers.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

// The key that starts an event's chain, in TDocumentEvent order: an entry
// of the catalog itself for the opening, of the catalog's additional
// actions for the other document events, of the page's for page events.
constexpr std::array<std::string_view, 8> DocumentEventKeys = {"OpenAction", "WC", "WS", "DS", "WP", "DP", "O", "C"};

constexpr std::string_view EventKey(TDocumentEvent aEvent) {
  return DocumentEventKeys.at(static_cast<std::size_t>(aEvent));
}

constexpr std::array<TDocumentEvent, 5> CatalogAdditionalEvents = {
    TDocumentEvent::evOnClose, TDocumentEvent::evBeforeSave, TDocumentEvent::evAfterSave,
    TDocumentEvent::evBeforePrint, TDocumentEvent::evAfterPrint};
constexpr std::array<TDocumentEvent, 2> PageEvents = {TDocumentEvent::evOnOpenPage, TDocumentEvent::evOnClosePage};

// "/" + the event's key + " " + the reference of the first trigger.
std::string ChainEntry(TDocumentEvent aEvent, const TTrigger& aFirst) {
  std::string entry = "/";
  entry += EventKey(aEvent);
  entry += ' ';
  entry += ObjRef(aFirst.PdfObjNo());
  return entry;
}

}  // namespace

void TPdfCanvas::WriteDocumentTriggers(bool aPageEvents) const {
  for (const auto& trigger : DocumentTriggers()) {
    if (IsPageEvent(trigger->Event()) == aPageEvents) trigger->WritePdf();
  }
}

void TPdfCanvas::WritePageTriggerEntries() {
  std::array<const TDocumentTrigger*, PageEvents.size()> firsts{};
  bool any = false;
  for (std::size_t i = 0; i < PageEvents.size(); ++i) {
    firsts[i] = FindDocumentTrigger(PageEvents[i]);
    any = any || firsts[i] != nullptr;
  }
  if (!any) return;
  EmitLine("/AA<<");
  for (std::size_t i = 0; i < PageEvents.size(); ++i) {
    if (firsts[i] != nullptr) EmitLine(ChainEntry(PageEvents[i], *firsts[i]));
  }
  EmitLine(">>");
}

void TPdfCanvas::FreePageTriggers() {
  for (const TDocumentEvent event : PageEvents) DocumentTriggers().Remove(event);
}

void TPdfCanvas::WriteCatalogTriggerEntries() {
  // The viewer's own open action comes first and leads to the triggers.
  if (FOpenAction.has_value()) {
    EmitLine("/OpenAction " + ObjRef(FOpenAction->ObjNo));
  } else if (const TDocumentTrigger* first = FindDocumentTrigger(TDocumentEvent::evOnOpen)) {
    EmitLine(ChainEntry(TDocumentEvent::evOnOpen, *first));
  }
  bool opened = false;
  for (const TDocumentEvent event : CatalogAdditionalEvents) {
    const TDocumentTrigger* first = FindDocumentTrigger(event);
    if (first == nullptr) continue;
    if (!opened) EmitLine("/AA<<");
    opened = true;
    EmitLine(ChainEntry(event, *first));
  }
  if (opened) EmitLine(">>");
}

}  // namespace quib
