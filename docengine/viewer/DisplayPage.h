#pragma once
// TDisplayPage, a page of the display canvas: the page's picture (a
// TTovrelPage) with its clickable areas and the texts drawn on it, and the
// search of those texts that fills the viewer's result tree.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <QtCore/qnamespace.h>

#include "docengine/devices/TovrelPage.h"
#include "docengine/viewer/DisplayAreas.h"

class QPainter;
class QTreeWidget;
class QTreeWidgetItem;

namespace quib {

class TDisplayCanvas;

// The item data roles in which a node of the viewer's trees carries what it
// stands for: the page of a search result's page node, the text area of a
// match, the bookmark of a bookmark node.
inline constexpr int PageRole = Qt::UserRole;
inline constexpr int TextAreaRole = Qt::UserRole + 1;
inline constexpr int BookmarkRole = Qt::UserRole + 2;

class TDisplayPage final : public TTovrelPage {
 public:
  // The canvas's next page: its index is the number of pages before it.
  explicit TDisplayPage(TDisplayCanvas& aCanvas);
  ~TDisplayPage() override;

  TDisplayCanvas& Canvas() const { return FCanvas; }

  // Makes an area of the page, last in creation order.
  template <class TArea, class... TArgs>
  TArea& AddActiveArea(TArgs&&... aArgs) {
    auto area = std::make_unique<TArea>(*this, std::forward<TArgs>(aArgs)...);
    TArea& made = *area;
    FActiveAreas.push_back(std::move(area));
    return made;
  }
  // Keeps a text drawn on the page, last in drawing order, with its width
  // and line height in document units.
  TDisplayTextArea& AddTextArea(std::int32_t aX, std::int32_t aY, std::u16string aText, const platform::TFont& aFont,
                                std::int32_t aWidth, std::int32_t aHeight);

  const std::vector<std::unique_ptr<TDisplayActiveArea>>& ActiveAreas() const { return FActiveAreas; }
  const std::vector<std::unique_ptr<TDisplayTextArea>>& TextAreas() const { return FTextAreas; }
  int Index() const { return FIndex; }
  std::int32_t PageNumber() const { return FPageNumber; }

  // Empties the highlights of every text of the page.
  void ClearHighlights();
  // The text area after aArea on this page, else the first text area of
  // the next completed page that has one; nullptr at the end.
  TDisplayTextArea* NextTextArea(const TDisplayTextArea& aArea) const;
  // The text area before aArea on this page; nullptr for the first.
  TDisplayTextArea* PreviousTextArea(const TDisplayTextArea& aArea) const;
  // Searches every text of the page for every match of aValue and lists
  // them in aTreeView: a node for the page (the page as its data) at the
  // first match, a snippet of the text around each match below it (the
  // text area as its data). The number of matches.
  int SearchAndDisplay(std::u16string_view aValue, QTreeWidget& aTreeView, bool CaseSensitive, bool WholeWordsOnly);
  // The highlights on the page's texts.
  int SearchResultCount() const;
  // Paints the pieces on this page of the matches that start in aOwner
  // (on this page or the one before), wherever they run on to.
  void HighLightMatchesOf(const TDisplayTextArea& aOwner, QPainter& aPainter) const;

 private:
  TDisplayCanvas& FCanvas;
  std::vector<std::unique_ptr<TDisplayActiveArea>> FActiveAreas;
  std::vector<std::unique_ptr<TDisplayTextArea>> FTextAreas;
  int FIndex;
  std::int32_t FPageNumber;
};

// What a node of the search result tree stands for: a page node its page,
// a match node the text area where the match starts; nullptr otherwise.
TDisplayPage* SearchNodePage(const QTreeWidgetItem& aNode);
TDisplayTextArea* SearchNodeTextArea(const QTreeWidgetItem& aNode);

}  // namespace quib
