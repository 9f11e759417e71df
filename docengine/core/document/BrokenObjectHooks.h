#pragma once
// TBrokenObjectHooks, what a page change asks of the content object it
// continues. The canvas and the component name content objects only by
// declaration; this is how they reach the one broken at a page's bottom.

namespace quib {

// The object broken at the bottom of the page hears of the page's end and
// of the next page's start, between the page events.
class TBrokenObjectHooks {
 public:
  virtual void DoBottomOfPage() = 0;
  virtual void DoTopOfPage() = 0;

 protected:
  TBrokenObjectHooks() = default;
  TBrokenObjectHooks(const TBrokenObjectHooks&) = default;
  TBrokenObjectHooks& operator=(const TBrokenObjectHooks&) = default;
  ~TBrokenObjectHooks() = default;
};

}  // namespace quib
