#pragma once
// TNoPageFeed: the component's automatic page feed switched off for the
// time of a canvas call that puts a temporary object, and set back as it
// was when the call ends, also on failure.

#include "docengine/core/document/Quib.h"

namespace quib {

class TNoPageFeed {
 public:
  explicit TNoPageFeed(TQuib& aQuib) : FQuib(aQuib), FWas(aQuib.AutoPageFeed()) { aQuib.SetAutoPageFeed(false); }
  ~TNoPageFeed() { FQuib.SetAutoPageFeed(FWas); }
  TNoPageFeed(const TNoPageFeed&) = delete;
  TNoPageFeed& operator=(const TNoPageFeed&) = delete;

 private:
  TQuib& FQuib;
  bool FWas;
};

}  // namespace quib
