// TDisplayPage: a page of the display canvas with its areas and texts, and
// the search over its texts that lists the matches in the result tree.

#include "docengine/viewer/DisplayPage.h"

#include <algorithm>

#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>

#include "docengine/devices/Tovrel.h"
#include "docengine/viewer/DisplayCanvas.h"

namespace quib {
namespace {

// The characters a snippet shows before a match and after its end.
constexpr int SnippetBefore = 15;
constexpr int SnippetAfter = 14;
constexpr std::u16string_view Ellipsis = u"...";

template <class T>
void SetNodeData(QTreeWidgetItem& aNode, int aRole, T* aValue) {
  // The pointer is kept as a plain integer: the node neither owns nor watches the object, and a
  // role must be read with the type it was written with.
  aNode.setData(0, aRole, QVariant::fromValue(reinterpret_cast<quintptr>(aValue)));
}

template <class T>
T* NodeData(const QTreeWidgetItem& aNode, int aRole) {
  const QVariant value = aNode.data(0, aRole);
  // A node without this role gives an invalid variant, so a match node asked for its page yields
  // nullptr.
  return value.isValid() ? reinterpret_cast<T*>(value.value<quintptr>()) : nullptr;
}

// The text around a match at aPos (from 1) of aLength characters.
std::u16string Snippet(std::u16string_view aText, int aPos, int aLength) {
  const int length = static_cast<int>(aText.size());
  // In a text of 50 characters, a match at 20 of length 4 gives first 5 and last 37, with dots on
  // both ends; a match at 10 gives first 1 and none in front.
  const int first = std::max(1, aPos - SnippetBefore);
  const int last = std::min(length, aPos + aLength - 1 + SnippetAfter);
  std::u16string snippet;
  if (first > 1) snippet += Ellipsis;
  snippet += aText.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(std::max(last - first + 1, 0)));
  if (last < length) snippet += Ellipsis;
  return snippet;
}

}  // namespace

TDisplayPage* SearchNodePage(const QTreeWidgetItem& aNode) { return NodeData<TDisplayPage>(aNode, PageRole); }

TDisplayTextArea* SearchNodeTextArea(const QTreeWidgetItem& aNode) {
  return NodeData<TDisplayTextArea>(aNode, TextAreaRole);
}

TDisplayBookmark* BookmarkOfNode(const QTreeWidgetItem& aNode) {
  return NodeData<TDisplayBookmark>(aNode, BookmarkRole);
}

void SetBookmarkOfNode(QTreeWidgetItem& aNode, TDisplayBookmark* aBookmark) {
  SetNodeData(aNode, BookmarkRole, aBookmark);
}

// FPageNumber is computed from FIndex, so FIndex has to stay declared before it.
TDisplayPage::TDisplayPage(TDisplayCanvas& aCanvas)
    : TTovrelPage(aCanvas), FCanvas(aCanvas), FIndex(aCanvas.PageCount()), FPageNumber(FIndex + 1) {}

TDisplayPage::~TDisplayPage() = default;

TDisplayTextArea& TDisplayPage::AddTextArea(std::int32_t aX, std::int32_t aY, std::u16string aText,
                                            const platform::TFont& aFont, std::int32_t aWidth, std::int32_t aHeight) {
  auto area = std::make_unique<TDisplayTextArea>(*this, aX, aY, std::move(aText), aFont, aWidth, aHeight);
  // The index must equal the area's place in FTextAreas, as the neighbour lookups go by it. The
  // areas are held by pointer, so the returned reference survives growth of the vector.
  area->SetIndex(static_cast<int>(FTextAreas.size()));
  FTextAreas.push_back(std::move(area));
  return *FTextAreas.back();
}

void TDisplayPage::ClearHighlights() {
  for (const auto& area : FTextAreas) area->ClearHighlights();
}

TDisplayTextArea* TDisplayPage::NextTextArea(const TDisplayTextArea& aArea) const {
  const auto next = static_cast<std::size_t>(aArea.Index()) + 1;
  if (next < FTextAreas.size()) return FTextAreas[next].get();
  // Pages without texts are skipped, so a phrase can be followed across an empty page.
  for (int index = FIndex + 1; index < FCanvas.CompletedPageCount(); ++index) {
    const TDisplayPage* page = FCanvas.GetPage(index);
    if (page != nullptr && !page->FTextAreas.empty()) return page->FTextAreas.front().get();
  }
  return nullptr;
}

TDisplayTextArea* TDisplayPage::PreviousTextArea(const TDisplayTextArea& aArea) const {
  const int index = aArea.Index();
  // Unlike the forward lookup, this one never leaves the page.
  return index > 0 && static_cast<std::size_t>(index) <= FTextAreas.size() ? FTextAreas[index - 1].get() : nullptr;
}

int TDisplayPage::SearchAndDisplay(std::u16string_view aValue, QTreeWidget& aTreeView, bool CaseSensitive,
                                   bool WholeWordsOnly) {
  if (aValue.empty()) return 0;
  int matches = 0;
  QTreeWidgetItem* pageNode = nullptr;
  for (const auto& area : FTextAreas) {
    // The search resumes behind each match, so matches within one text do not overlap: "aa" in
    // "aaaa" is found at 1 and 3, not at 2. Each hit also adds its highlights to the areas it
    // covers, and earlier highlights are not cleared here.
    for (int from = 1;;) {
      const TSearchMatch found = area->Search(aValue, from, CaseSensitive, WholeWordsOnly);
      if (found.Pos <= 0) break;
      ++matches;
      if (pageNode == nullptr) {
        const std::u16string title = FCanvas.GetTovrel().Translate(u"Page") + u" " +
                                     std::u16string(QString::number(FPageNumber).toStdU16String());
        pageNode = new QTreeWidgetItem(&aTreeView, QStringList{QString::fromStdU16String(title)});
        SetNodeData(*pageNode, PageRole, this);
      }
      const QString snippet = QString::fromStdU16String(Snippet(area->Text(), found.Pos, found.Length));
      auto* matchNode = new QTreeWidgetItem(pageNode, QStringList{snippet});
      SetNodeData(*matchNode, TextAreaRole, area.get());
      // The minimum step of 1 keeps the loop moving should a match have no length.
      from = found.Pos + std::max(found.Length, 1);
    }
  }
  return matches;
}

void TDisplayPage::HighLightMatchesOf(const TDisplayTextArea& aOwner, QPainter& aPainter) const {
  for (const auto& area : FTextAreas) {
    for (const auto& highlight : area->HighlightAreas()) {
      // A highlight lies in the area it covers but names the area its match starts in, so all
      // areas are looked through and the owner decides.
      if (&highlight->Owner() == &aOwner) highlight->HighLight(aPainter);
    }
  }
}

int TDisplayPage::SearchResultCount() const {
  int count = 0;
  // A match that runs over two texts has a highlight in each and counts twice here, unlike in
  // SearchAndDisplay.
  for (const auto& area : FTextAreas) count += static_cast<int>(area->HighlightAreas().size());
  return count;
}

}  // namespace quib
