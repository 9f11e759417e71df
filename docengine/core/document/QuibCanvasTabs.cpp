// TQuibCanvas: the tab stops of the canvas style, which texts drawn on the
// canvas tab to.

#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/styles/RenderingManager.h"

namespace quib {

void TQuibCanvas::DefineTab(std::int32_t aX) {
  RecordCall<TQuibOpCode::DefineTab>(aX);
  RenderingManager().DefineTab(aX);
}

void TQuibCanvas::ClearTabs() {
  RecordCall<TQuibOpCode::ClearTabs>();
  RenderingManager().ClearTabs();
}

}  // namespace quib
