#pragma once
// An item of a PDF document's outline. The canvas's root item stands for
// the outline dictionary; its children are the top-level items. Items are
// numbered and written depth first, each item before its children, so the
// whole outline takes consecutive numbers. Both walks go without
// recursion, whatever the depth of the tree.

#include <cstdint>
#include <string>

#include "docengine/core/document/QuibBookmark.h"

namespace quib {

class TPdfCanvas;

class TPdfBookmark : public TQuibBookmark {
 public:
  TPdfBookmark(TPdfCanvas& aCanvas, TQuibBookmark* aParent, std::int32_t aX, std::int32_t aY, std::u16string aText,
               bool WantOpenAtStart);

  std::int32_t ObjNo() const { return FObjNo; }

  // This item and every item below it take the numbers after aCurrentObjNo
  // in writing order; aCurrentObjNo ends at the last one.
  void AssignObjNo(std::int32_t& aCurrentObjNo);
  // Writes this item and every item below it. The numbers the canvas gives
  // must be those assigned ("000" otherwise), so nothing else may take a
  // number in between.
  void Write();

  // The items shown below this one when the document opens: each child,
  // and the items below an open child.
  std::int64_t VisibleDescendants() const;

 private:
  struct TSiblings {
    const TPdfBookmark* Previous = nullptr;
    const TPdfBookmark* Next = nullptr;
  };
  void WriteItem(std::int64_t aVisibleDescendants, const TSiblings& aSiblings) const;

  TPdfCanvas& FPdfCanvas;
  std::int32_t FObjNo = 0;
};

}  // namespace quib
