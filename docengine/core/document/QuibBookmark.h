#pragma once
// The outline (bookmark) tree of a document. The canvas owns a root node,
// never shown itself, whose children are the top entries; an entry of level
// n goes below the last entry of level n - 1. Each output canvas makes its
// own node class (CreateBookmark), which writes or shows the tree.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

class TQuibCanvas;

class TQuibBookmark {
 public:
  // A node on the component's current page, below aParent (nullptr for the
  // root). The parent takes the node into its children (AddDescendant).
  TQuibBookmark(TQuibCanvas& aCanvas, TQuibBookmark* aParent, std::int32_t aX, std::int32_t aY, std::u16string aText,
                bool WantOpenAtStart);
  virtual ~TQuibBookmark();
  TQuibBookmark(const TQuibBookmark&) = delete;
  TQuibBookmark& operator=(const TQuibBookmark&) = delete;

  // Level offset 1: a new last child of this node, made by the canvas.
  // Deeper: the same below this node's last child with the offset less 1.
  // "003" through the canvas's abort when a node on the way has no child.
  TQuibBookmark& AddDescendant(std::int32_t aLevelOffset, std::int32_t aX, std::int32_t aY, std::u16string aText,
                               bool WantOpenAtStart);
  // Frees every node below this one.
  void Clear();

  TQuibCanvas& Canvas() const { return FCanvas; }
  const std::vector<std::unique_ptr<TQuibBookmark>>& Children() const { return FChildren; }
  // Shown expanded when the document opens.
  bool OpenAtStart() const { return FOpenAtStart; }
  std::int32_t PageNumber() const { return FPageNumber; }
  TQuibBookmark* Parent() const { return FParent; }
  const std::u16string& Text() const { return FText; }
  std::int32_t X() const { return FX; }
  std::int32_t Y() const { return FY; }

 private:
  TQuibCanvas& FCanvas;
  std::vector<std::unique_ptr<TQuibBookmark>> FChildren;
  bool FOpenAtStart;
  std::int32_t FPageNumber;
  TQuibBookmark* FParent;
  std::u16string FText;
  std::int32_t FX;
  std::int32_t FY;
};

}  // namespace quib
