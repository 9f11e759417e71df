#pragma once
// Automatic page feed switched off for the time of a canvas call that puts
// a text into a rectangle, and back as it was afterwards (also on failure).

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
