// TPdfCanvas: the document's optional-content properties, which tell a
// viewer the layer groups of the file, how they show when it opens, which
// topics its layer panel lists them under and which of them exclude each
// other.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/document/Quib.h"
#include "docengine/core/resources/LayerGroups.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

// The events on which a viewer applies the groups' usage (the built-in
// groups' view, print and export states).
constexpr std::array<std::string_view, 3> UsageEvents = {"View", "Print", "Export"};

// The groups and topics in use, in the order they were made: those the
// file holds.
struct TOptionalContent {
  std::vector<const TQuibLayerGroupResource*> Groups;
  std::vector<const TQuibLayerTopicResource*> Topics;
};

TOptionalContent OptionalContentInUse(const TQuibResources& aResources) {
  TOptionalContent content;
  for (std::size_t i = 0; i < aResources.Count(); ++i) {
    const TQuibResource& resource = aResources[i];
    if (!resource.InUse()) continue;
    if (const auto* group = dynamic_cast<const TQuibLayerGroupResource*>(&resource)) content.Groups.push_back(group);
    if (const auto* topic = dynamic_cast<const TQuibLayerTopicResource*>(&resource)) content.Topics.push_back(topic);
  }
  return content;
}

}  // namespace

void TPdfCanvas::DefineLayerGroup(std::u16string_view aGroupName, std::u16string_view aTopic, bool WantShowAtStart) {
  TQuibCanvas::DefineLayerGroup(aGroupName, aTopic, WantShowAtStart);
  if (DummyOutput()) return;
  // The group just made is the last resource.
  TQuibResources& resources = Quib().Resources();
  resources[resources.Count() - 1].SaveToPdf();
}

void TPdfCanvas::WriteOCProperties() {
  const TOptionalContent content = OptionalContentInUse(Quib().Resources());
  if (content.Groups.empty()) return;
  const auto emitGroups = [this](const auto& aGroups) {
    for (const TQuibLayerGroupResource* group : aGroups) {
      if (group->InUse()) EmitLine(ObjRef(group->PdfObjNo()));
    }
  };

  std::vector<std::int32_t> usages;
  for (const std::string_view event : UsageEvents) {
    usages.push_back(BeginObject());
    EmitLine("/Event/" + std::string(event));
    EmitLine("/OCGs[");
    emitGroups(content.Groups);
    EmitLine("]");
    EmitLine("/Category[/View /Print /Export]");
    EndDictObject();
  }

  const std::int32_t defaultObjNo = BeginObject();
  EmitLine("/Name" + PdfLiteralString("Default", defaultObjNo));
  EmitLine("/OFF[");
  for (const TQuibLayerGroupResource* group : content.Groups) {
    if (!group->ShowAtStart()) EmitLine(ObjRef(group->PdfObjNo()));
  }
  EmitLine("]");
  EmitLine("/AS[");
  for (const std::int32_t usage : usages) EmitLine(ObjRef(usage));
  EmitLine("]");
  if (!content.Topics.empty()) {
    EmitLine("/Order[");
    for (const TQuibLayerTopicResource* topic : content.Topics) {
      EmitLine("[" + PdfNameTextString(topic->Name(), defaultObjNo));
      emitGroups(topic->Groups());
      EmitLine("]");
    }
    EmitLine("]");
    EmitLine("/RBGroups[");
    for (const TQuibLayerTopicResource* topic : content.Topics) {
      if (!topic->ExclusiveGroups()) continue;
      EmitLine("[");
      emitGroups(topic->Groups());
      EmitLine("]");
    }
    EmitLine("]");
  }
  EndDictObject();

  FOCPropertiesObjNo = BeginObject();
  EmitLine("/OCGs[");
  emitGroups(content.Groups);
  EmitLine("]");
  EmitLine("/D " + ObjRef(defaultObjNo));
  EndDictObject();
}

}  // namespace quib
