/*
 * Numbers a tree of outline items and writes each as a PDF object that refers to its parent, its
 * neighbours and its first and last child. AssignObjNo has to run before Write, because an item
 * names objects that come later in the file. Both walk the tree in the same depth-first order, so
 * the numbers agree as long as the tree does not change in between. Write gathers the counts and
 * siblings of the whole tree first and hands each item its share.
 */
#include "docengine/pdf/PdfBookmark.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {
namespace {

// The cast is unchecked: each item of the tree must be a TPdfBookmark, the type
// TPdfCanvas::CreateBookmark makes.
const TPdfBookmark& AsPdf(const TQuibBookmark& aItem) { return static_cast<const TPdfBookmark&>(aItem); }

// The items of the tree below aTop and aTop itself, each before its
// children.
std::vector<TPdfBookmark*> DepthFirst(TPdfBookmark& aTop) {
  std::vector<TPdfBookmark*> order;
  std::vector<TPdfBookmark*> pending{&aTop};
  while (!pending.empty()) {
    TPdfBookmark* item = pending.back();
    pending.pop_back();
    order.push_back(item);
    const auto& children = item->Children();
    // Children go onto the stack last to first, so the first comes off next: a top with children A
    // and B, where A has a child C, gives top, A, C, B.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      pending.push_back(static_cast<TPdfBookmark*>(child->get()));
    }
  }
  return order;
}

// The visible descendants of every item of the list, children before
// their parents taken from its end.
std::unordered_map<const TQuibBookmark*, std::int64_t> CountVisible(const std::vector<TPdfBookmark*>& aOrder) {
  std::unordered_map<const TQuibBookmark*, std::int64_t> visible;
  // Walked backwards, the list reaches a child before its parent, so at() finds the child's count
  // already there.
  for (auto item = aOrder.rbegin(); item != aOrder.rend(); ++item) {
    std::int64_t count = 0;
    // A closed child adds only itself: an open child with 3 visible items below it and a closed
    // child make 4 + 1 = 5.
    for (const auto& child : (*item)->Children()) count += 1 + (child->OpenAtStart() ? visible.at(child.get()) : 0);
    visible[*item] = count;
  }
  return visible;
}

}  // namespace

TPdfBookmark::TPdfBookmark(TPdfCanvas& aCanvas, TQuibBookmark* aParent, std::int32_t aX, std::int32_t aY,
                           std::u16string aText, bool WantOpenAtStart)
    : TQuibBookmark(aCanvas, aParent, aX, aY, std::move(aText), WantOpenAtStart), FPdfCanvas(aCanvas) {}

void TPdfBookmark::AssignObjNo(std::int32_t& aCurrentObjNo) {
  // From 10, three items take 11, 12 and 13, and the caller's counter ends at 13.
  for (TPdfBookmark* item : DepthFirst(*this)) item->FObjNo = ++aCurrentObjNo;
}

std::int64_t TPdfBookmark::VisibleDescendants() const {
  // The cast only serves DepthFirst, which hands out mutable pointers; nothing is changed through
  // them here.
  const std::vector<TPdfBookmark*> order = DepthFirst(const_cast<TPdfBookmark&>(*this));
  return CountVisible(order).at(this);
}

void TPdfBookmark::Write() {
  const std::vector<TPdfBookmark*> order = DepthFirst(*this);
  const auto visible = CountVisible(order);
  std::unordered_map<const TQuibBookmark*, TSiblings> siblings;
  for (const TPdfBookmark* item : order) {
    const auto& children = item->Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
      siblings[children[i].get()] = {i > 0 ? &AsPdf(*children[i - 1]) : nullptr,
                                     i + 1 < children.size() ? &AsPdf(*children[i + 1]) : nullptr};
    }
  }
  // The item Write was called on is nobody's child in this walk, so siblings[item] makes it an
  // entry with two null links.
  for (const TPdfBookmark* item : order) item->WriteItem(visible.at(item), siblings[item]);
}

void TPdfBookmark::WriteItem(std::int64_t aVisibleDescendants, const TSiblings& aSiblings) const {
  TPdfCanvas& pdf = FPdfCanvas;
  // Other items refer to this one by FObjNo, so under a different number their links would lead to
  // the wrong object.
  if (pdf.BeginObject() != FObjNo) RaiseQuibError(TQuibMessage::InternalError, "TPdfBookmark.Write");
  const auto& children = Children();
  std::string count = "/Count ";
  if (const TQuibBookmark* parent = Parent()) {
    pdf.EmitLine("/Title " + pdf.PdfTextString(Text(), FObjNo));
    const std::span<const std::int32_t> pages = pdf.PageObjNos();
    // Page numbers count from 1, so page 1 is pages[0]; 0 or a number past the last page raises
    // the error.
    if (PageNumber() <= 0 || static_cast<std::size_t>(PageNumber()) > pages.size()) {
      RaiseQuibError(TQuibMessage::InternalError, "TPdfBookmark.Write");
    }
    // Zoom 0 keeps the reader's zoom.
    pdf.EmitLine("/Dest[" + ObjRef(pages[static_cast<std::size_t>(PageNumber()) - 1]) + " /XYZ " +
                 pdf.PdfPoint(X(), Y()) + " 0]");
    pdf.EmitLine("/Parent " + ObjRef(AsPdf(*parent).ObjNo()));
    if (aSiblings.Previous != nullptr) pdf.EmitLine("/Prev " + ObjRef(aSiblings.Previous->ObjNo()));
    if (aSiblings.Next != nullptr) pdf.EmitLine("/Next " + ObjRef(aSiblings.Next->ObjNo()));
    // The sign carries the open state: with 3 visible descendants an open item writes 3 and a
    // closed one -3, while a leaf writes 0 either way.
    AppendPdfInteger(count, OpenAtStart() ? aVisibleDescendants : -aVisibleDescendants);
    pdf.EmitLine(count);
  } else if (aVisibleDescendants > 0) {
    // The root has no open state, so its count is positive, and it is left out when there are no
    // items.
    AppendPdfInteger(count, aVisibleDescendants);
    pdf.EmitLine(count);
  }
  if (!children.empty()) {
    pdf.EmitLine("/First " + ObjRef(AsPdf(*children.front()).ObjNo()));
    pdf.EmitLine("/Last " + ObjRef(AsPdf(*children.back()).ObjNo()));
  }
  pdf.EndDictObject();
}

}  // namespace quib
