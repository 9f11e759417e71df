// TQuibCanvas: the look-up of layer groups, by layers and by the actions
// that switch groups.

#include <string>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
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
      return quib.Resources().Make<TQuibLayerGroupResource>(quib, std::u16string(builtIn));
    }
  }
  RaiseQuibError(TQuibMessage::ObjectNotFound, UnicodeToUtf8(aGroupName));
}

}  // namespace quib
