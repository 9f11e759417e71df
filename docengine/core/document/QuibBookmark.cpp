/*
 * Builds and frees the bookmark tree with loops, so nesting depth costs no call stack.
 * AddDescendant finds the parent, has the canvas make the node and only then stores it, since
 * constructing a node sets its parent link but does not add it to the parent's children. The
 * destructor relies on Clear.
 */
#include "docengine/core/document/QuibBookmark.h"

#include <utility>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {

TQuibBookmark::TQuibBookmark(TQuibCanvas& aCanvas, TQuibBookmark* aParent, std::int32_t aX, std::int32_t aY,
                             std::u16string aText, bool WantOpenAtStart)
    : FCanvas(aCanvas),
      FOpenAtStart(WantOpenAtStart),
      FPageNumber(aCanvas.Quib().PageNumber()),
      FParent(aParent),
      FText(std::move(aText)),
      FX(aX),
      FY(aY) {}

TQuibBookmark::~TQuibBookmark() { Clear(); }

TQuibBookmark& TQuibBookmark::AddDescendant(std::int32_t aLevelOffset, std::int32_t aX, std::int32_t aY,
                                            std::u16string aText, bool WantOpenAtStart) {
  // Down the last children, level by level: a recorded document can nest
  // its bookmarks as deep as it has bookmarks.
  TQuibBookmark* parent = this;
  // Offset 3 takes two steps, at levels 3 and 2, and the new node goes below a grandchild; offset
  // 1 takes none.
  for (std::int32_t level = aLevelOffset; level > 1; --level) {
    if (parent->FChildren.empty()) FCanvas.AbortWithError(TQuibMessage::BadBookmarkLevel);
    parent = parent->FChildren.back().get();
  }
  std::unique_ptr<TQuibBookmark> node = FCanvas.CreateBookmark(parent, aX, aY, std::move(aText), WantOpenAtStart);
  // The parent link and the owning list must name the same node, so a mismatch is refused before
  // the tree changes.
  if (node == nullptr || node->FParent != parent) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibBookmark.AddDescendant");
  }
  parent->FChildren.push_back(std::move(node));
  return *parent->FChildren.back();
}

void TQuibBookmark::Clear() {
  // Taken apart without recursion, for the same reason; the last made goes
  // first.
  std::vector<std::unique_ptr<TQuibBookmark>> pending = std::move(FChildren);
  FChildren.clear();
  while (!pending.empty()) {
    std::unique_ptr<TQuibBookmark> node = std::move(pending.back());
    pending.pop_back();
    // The children move out before the node dies, so its destructor's own Clear finds nothing to
    // descend into.
    for (std::unique_ptr<TQuibBookmark>& child : node->FChildren) pending.push_back(std::move(child));
    node->FChildren.clear();
  }
}

}  // namespace quib
