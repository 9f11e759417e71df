// TQuibCanvas: the layer groups and topics a document defines, and the
// look-up of groups by layers and by the actions that switch them.

#include <string>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/resources/LayerGroups.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/text/AnsiText.h"

namespace quib {

TQuibLayerGroupResource& TQuibCanvas::FindLayerGroup(std::u16string_view aGroupName) {
  if (auto* group = FindNamedResource<TQuibLayerGroupResource>(aGroupName)) return *group;
  for (const std::u16string_view builtIn : BuiltInLayerGroups) {
    if (SameText(aGroupName, builtIn)) {
      TQuib& quib = Quib();
      auto& group = quib.Resources().Make<TQuibLayerGroupResource>(quib, std::u16string(builtIn));
      // Shown on screen from the start: what is only for display, not
      // what is only for print.
      group.SetShowAtStart(builtIn == DisplayOnlyLayerGroup);
      return group;
    }
  }
  RaiseQuibError(TQuibMessage::ObjectNotFound, UnicodeToUtf8(aGroupName));
}

void TQuibCanvas::DefineLayerGroup(std::u16string_view aGroupName, std::u16string_view aTopic, bool WantShowAtStart) {
  // Groups are resources of the open document; a replay's second pass
  // makes them again.
  CheckDocumentOpen();
  // The topic is found before the group is made, so that a topic not
  // defined leaves no group behind.
  TQuibLayerTopicResource* topic = nullptr;
  if (!aTopic.empty()) {
    topic = FindNamedResource<TQuibLayerTopicResource>(aTopic);
    if (topic == nullptr) RaiseQuibError(TQuibMessage::ObjectNotFound, UnicodeToUtf8(aTopic));
  }
  TQuib& quib = Quib();
  auto& group = quib.Resources().Make<TQuibLayerGroupResource>(quib, std::u16string(aGroupName));
  group.AssignTopic(topic, WantShowAtStart);
  RecordCall<TQuibOpCode::DefineLayerGroup>(aGroupName, aTopic, WantShowAtStart);
  FHasLayerGroups = true;
}

void TQuibCanvas::DefineLayerTopic(std::u16string_view aTopic, bool WantExclusiveGroups) {
  CheckDocumentOpen();
  TQuib& quib = Quib();
  quib.Resources().Make<TQuibLayerTopicResource>(quib, std::u16string(aTopic), WantExclusiveGroups);
  RecordCall<TQuibOpCode::DefineLayerTopic>(aTopic, WantExclusiveGroups);
}

}  // namespace quib
