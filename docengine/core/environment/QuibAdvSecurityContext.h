#pragma once
// A component's context in the security library: opened on the component's
// first use of certificates, signatures or encryption, ended when the
// component is destroyed.

#include "companions/QuibCompanionApi.h"
#include "docengine/core/environment/CompanionLibraries.h"

namespace quib {

class TQuibAdvSecurityContext {
 public:
  TQuibAdvSecurityContext() = default;
  ~TQuibAdvSecurityContext() { End(); }
  TQuibAdvSecurityContext(const TQuibAdvSecurityContext&) = delete;
  TQuibAdvSecurityContext& operator=(const TQuibAdvSecurityContext&) = delete;

  // The library's handle of the context; 0 while none is open.
  QuibSecurityContext Handle() const { return FHandle; }

  // Ends the context now when one is open.
  void End() {
    if (FHandle != 0) EndQuibAdvSecurityContext(FHandle);
    FHandle = 0;
  }

 private:
  friend const TQuibAdvSecurityEntries& LoadQuibAdvSecurity(TQuibAdvSecurityContext* component);

  QuibSecurityContext FHandle = 0;
};

}  // namespace quib
