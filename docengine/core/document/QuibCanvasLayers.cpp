// TQuibCanvas: the resource of a new layer on a canvas that keeps no
// drawing of its own.

#include <utility>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/resources/LayerResource.h"
#include "docengine/core/resources/QuibResourceList.h"

namespace quib {

TQuibLayerResource& TQuibCanvas::CreateLayerResource(TQuibLayer& aLayer, std::u16string aDescription) {
  TQuib& quib = Quib();
  return quib.Resources().Make<TQuibLayerResource>(quib, aLayer, std::move(aDescription));
}

}  // namespace quib
