/*
 * Builds the default style with the context itself and resets it on each request, so changes made
 * through an earlier reference to it are lost.
 */
#include "docengine/core/styles/StyleContext.h"

#include "docengine/core/settings/DocumentHost.h"
#include "docengine/core/styles/RenderingManager.h"

namespace quib {

TStyleContext::TStyleContext(TDocumentHost& aQuib)
    : FHost(aQuib), FDefaultStyle(std::make_unique<TRenderingManager>(*this, u"0")), FNamedStyles(*this) {}

TStyleContext::~TStyleContext() = default;

TQuib& TStyleContext::Quib() const { return FHost.Component(); }

TRenderingManager& TStyleContext::DefaultStyle() {
  FDefaultStyle->Reset();
  return *FDefaultStyle;
}

}  // namespace quib
