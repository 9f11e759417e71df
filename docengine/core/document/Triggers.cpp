/*
 * Turns triggers into PDF action dictionaries with the help of a table that has one row per
 * action. The constructor settles what other objects depend on: the layer group is looked up and
 * marked as in use, and on the PDF canvas an object number is reserved. WritePdf later fills the
 * reserved object with the action's entries and the link to the next trigger. It has to run once
 * the chain is complete, because a trigger added afterwards would be missing from /Next.
 */
#include "docengine/core/document/Triggers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/resources/LayerGroups.h"
#include "docengine/core/resources/PdfObjectWriter.h"

namespace quib {
namespace {

// What follows an action's key: nothing, its parameter as a text, or the
// reference of the layer group it names.
enum class TParameterForm : std::uint8_t { None, Text, LayerGroup };

struct TActionEntries {
  std::string_view Type;
  // Written directly in front of the parameter, so it carries its own spacing and brackets. The
  // layer rows open an array here that WriteAction closes with "]".
  std::string_view ParameterKey;
  TParameterForm Parameter;
  // A closing line of its own, skipped when empty. Hiding and showing a field share /S/Hide and
  // differ only here.
  std::string_view Last;
};

// In TQuibAction order; a link's entries are those of its target.
constexpr std::array<TActionEntries, 10> ActionEntries = {{
    {{}, {}, TParameterForm::None, {}},  // acLink
    {"/S/Hide", "/T", TParameterForm::Text, "/H true"},  // acHideControl
    {"/S/Hide", "/T", TParameterForm::Text, "/H false"},  // acShowControl
    {"/S/SubmitForm", "/F ", TParameterForm::Text, {}},  // acSubmitForm
    {"/S/ResetForm", {}, TParameterForm::None, {}},  // acResetForm
    {"/S/ImportData", "/F", TParameterForm::Text, {}},  // acImportData
    {"/S/JavaScript", "/JS", TParameterForm::Text, {}},  // acJavaScript
    {"/S/SetOCGState", "/State[/OFF ", TParameterForm::LayerGroup, {}},  // acHideLayerGroup
    {"/S/SetOCGState", "/State[/ON ", TParameterForm::LayerGroup, {}},  // acShowLayerGroup
    {"/S/SetOCGState", "/State[/Toggle ", TParameterForm::LayerGroup, {}},  // acToggleLayerGroup
}};
// Checks the number of rows, not their order: two swapped rows would compile and write the wrong
// action.
static_assert(ActionEntries.size() == static_cast<std::size_t>(TQuibAction::acToggleLayerGroup) + 1);

const TActionEntries& EntriesOf(TQuibAction aAction) { return ActionEntries.at(static_cast<std::size_t>(aAction)); }

}  // namespace

TTrigger::TTrigger(TQuibCanvas& aCanvas, TQuibAction aAction, std::u16string aValue)
    : FAction(aAction), FCanvas(&aCanvas), FValue(std::move(aValue)) {
  if (EntriesOf(FAction).Parameter == TParameterForm::LayerGroup) {
    // Reads FValue because aValue has already been moved from. An unknown group raises here,
    // before an object number is taken.
    FLayerGroup = &aCanvas.FindLayerGroup(FValue);
    FLayerGroup->SetInUse(true);
  }
  if (auto* pdf = dynamic_cast<TPdfObjectWriter*>(FCanvas)) FPdfObjNo = pdf->NewObjNo();
}

void TTrigger::WritePdf() const {
  if (FPdfObjNo == 0) return;
  auto* pdf = dynamic_cast<TPdfObjectWriter*>(FCanvas);
  if (pdf == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TTrigger.WritePdf");
  pdf->BeginReservedObject(FPdfObjNo);
  WriteAction(*pdf);
  if (FNextTrigger != nullptr) pdf->EmitLine("/Next " + ObjRef(FNextTrigger->PdfObjNo()));
  pdf->EndDictObject();
}

void TTrigger::WriteAction(TPdfObjectWriter& aPdf) const {
  // A link writes the entries of its target's action.
  if (FAction == TQuibAction::acLink) {
    // The link's row in the table is empty, so a link must not fall through to the code below.
    aPdf.WriteLinkAction(FValue, FPdfObjNo);
    return;
  }
  const TActionEntries& entries = EntriesOf(FAction);
  aPdf.EmitLine(entries.Type);
  switch (entries.Parameter) {
    case TParameterForm::None:
      break;
    case TParameterForm::Text:
      aPdf.EmitLine(std::string(entries.ParameterKey) + aPdf.PdfTextString(FValue, FPdfObjNo));
      break;
    case TParameterForm::LayerGroup:
      // For object 12, hiding a layer gives "/State[/OFF ", the reference to object 12 and "]".
      aPdf.EmitLine(std::string(entries.ParameterKey) + ObjRef(FLayerGroup->PdfObjNo()) + "]");
      break;
  }
  if (!entries.Last.empty()) aPdf.EmitLine(entries.Last);
}

}  // namespace quib
