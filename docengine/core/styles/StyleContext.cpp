#include "docengine/core/styles/StyleContext.h"

#include "docengine/core/styles/RenderingManager.h"

namespace quib {

TStyleContext::TStyleContext(TQuib& aQuib)
    : FQuib(aQuib), FDefaultStyle(std::make_unique<TRenderingManager>(*this, u"0")), FNamedStyles(*this) {}

TStyleContext::~TStyleContext() = default;

TRenderingManager& TStyleContext::DefaultStyle() {
  FDefaultStyle->Reset();
  return *FDefaultStyle;
}

}  // namespace quib
