/*
 * Writes layer groups as PDF optional-content objects and links them to topics. A group takes its
 * object number on construction, when the host has a PDF writer, and SaveToPdf later fills that
 * number. AssignTopic sets the pointers on both sides, and SetInUse follows them from group to
 * topic.
 */
#include "docengine/core/resources/LayerGroups.h"

#include <array>
#include <string>
#include <utility>

#include "docengine/core/resources/PdfObjectWriter.h"
#include "docengine/core/settings/DocumentHost.h"
#include "docengine/core/text/ParamLines.h"

namespace quib {
namespace {

// Whether a viewer shows, prints and exports a built-in group.
struct TGroupUsage {
  std::u16string_view Group;
  bool View;
  bool Print;
  bool Export;
};
constexpr std::array<TGroupUsage, 2> BuiltInUsages = {{
    {PrintOnlyLayerGroup, false, true, true},
    {DisplayOnlyLayerGroup, true, false, false},
}};

// "/View<</ViewState/OFF>>".
std::string UsageEntry(std::string_view aName, bool aOn) {
  std::string entry = "/";
  entry += aName;
  entry += "<</";
  entry += aName;
  entry += aOn ? "State/ON>>" : "State/OFF>>";
  return entry;
}

}  // namespace

TQuibLayerGroupResource::TQuibLayerGroupResource(TDocumentHost& aQuib, std::u16string aName)
    : TQuibNamedResource(aQuib, {}, std::move(aName)) {
  if (TPdfObjectWriter* pdf = aQuib.PdfObjectWriter()) SetPdfObjNo(pdf->NewObjNo());
}

void TQuibLayerGroupResource::SaveToPdf() {
  TQuibNamedResource::SaveToPdf();
  TPdfObjectWriter& pdf = PdfWriter();
  pdf.BeginReservedObject(PdfObjNo());
  pdf.EmitLine("/Type/OCG");
  pdf.EmitLine("/Name" + pdf.PdfNameTextString(Name(), PdfObjNo()));
  for (const TGroupUsage& usage : BuiltInUsages) {
    // Other names get no usage entry; "Print only" gets View OFF, Print ON and Export ON.
    if (!SameText(Name(), usage.Group)) continue;
    pdf.EmitLine("/Usage<<" + UsageEntry("View", usage.View) + UsageEntry("Print", usage.Print) +
                 UsageEntry("Export", usage.Export) + ">>");
  }
  pdf.EndDictObject();
}

void TQuibLayerGroupResource::AssignTopic(TQuibLayerTopicResource* aTopic, bool aShowAtStart) {
  FTopicResource = aTopic;
  if (aTopic != nullptr) {
    if (aTopic->ExclusiveGroups() && aShowAtStart) {
      // Runs before this group is added, so it reaches only those already in the list. A group
      // joining with aShowAtStart false leaves them as they are.
      for (TQuibLayerGroupResource* earlier : aTopic->FGroups) earlier->SetShowAtStart(false);
    }
    aTopic->FGroups.push_back(this);
  }
  FShowAtStart = aShowAtStart;
}

void TQuibLayerGroupResource::SetInUse(bool aValue) {
  TQuibNamedResource::SetInUse(aValue);
  // Only true is passed on: the topic may still serve other groups in use.
  if (aValue && FTopicResource != nullptr) FTopicResource->SetInUse(true);
}

}  // namespace quib
