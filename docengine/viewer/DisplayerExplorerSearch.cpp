// TDisplayer's bookmarks, search and layer-group tabs: following a
// bookmark, the abortable text search with its result tree, and the layer
// groups listed under their topics.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "docengine/core/resources/LayerGroups.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/DisplayPage.h"
#include "docengine/viewer/Displayer.h"
#include "docengine/viewer/WrappingCheckBox.h"
#include "docengine/viewer/ExplorerTexts.h"
#include "docengine/viewer/NewPaintBox.h"
#include "platform/ui/Ui.h"
#include "platform/qt/QtTexts.h"

namespace quib {
namespace {

// The bookmark whose node aNode is, below aBookmark; nullptr when none is.
TQuibBookmark* BookmarkOfNode(TQuibBookmark& aBookmark, const QTreeWidgetItem* aNode) {
  if (auto* shown = dynamic_cast<TDisplayBookmark*>(&aBookmark); shown != nullptr && shown->Node() == aNode) {
    return shown;
  }
  for (const std::unique_ptr<TQuibBookmark>& child : aBookmark.Children()) {
    if (TQuibBookmark* found = BookmarkOfNode(*child, aNode)) return found;
  }
  return nullptr;
}

// The object of aCandidates a node names in aRole; nullptr when none is
// (the node's object may have gone with its document).
template <class T>
T* NodeObject(const QTreeWidgetItem& aNode, int aRole, const std::vector<std::unique_ptr<T>>& aCandidates) {
  const QVariant data = aNode.data(0, aRole);
  if (!data.isValid()) return nullptr;
  const auto address = data.value<quintptr>();
  for (const std::unique_ptr<T>& candidate : aCandidates) {
    if (reinterpret_cast<quintptr>(candidate.get()) == address) return candidate.get();
  }
  return nullptr;
}

}  // namespace

void TDisplayer::tvBookmarksChange(QTreeWidgetItem* aNode) {
  if (aNode == nullptr || FDisplayCanvas == nullptr) return;
  const TQuibBookmark* bookmark = BookmarkOfNode(FDisplayCanvas->RootBookmark(), aNode);
  if (bookmark == nullptr || bookmark->Parent() == nullptr) return;
  FDisplayCanvas->SetDisplayPageNumber(bookmark->PageNumber());
  ScrollTo(bookmark->X(), bookmark->Y(), false);
}

void TDisplayer::eSearchChange() {
  if (FDisplayCanvas != nullptr) FDisplayCanvas->ClearHighlights();
  FSearchArea = nullptr;
  tvSearch->hide();
  tvSearch->clear();
  laSearchResult->hide();
  btSearch->setEnabled(!eSearch->text().isEmpty());
  if (pbDisplay != nullptr) pbDisplay->update();
}

void TDisplayer::btSearchClick() { Search(); }

void TDisplayer::chSearchCaseSensitiveClick() {
  if (!laSearchResult->isHidden()) Search();
}

void TDisplayer::chSearchWholeWordClick() {
  if (!laSearchResult->isHidden()) Search();
}

void TDisplayer::Search() {
  if (FDisplayCanvas == nullptr) return;
  if (FSearchActive) {
    // The running search lies below this call on the stack: it can only
    // stop once this returns, so the new search starts after it.
    FAbortSearch = true;
    QTimer::singleShot(0, this, [this] { Search(); });
    return;
  }
  FSearchActive = true;
  FAbortSearch = false;
  tvSearch->hide();
  tvSearch->clear();
  FDisplayCanvas->ClearHighlights();
  FSearchArea = nullptr;

  const std::u16string value = platform::ToU16(eSearch->text());
  const bool caseSensitive = chSearchCaseSensitive->isChecked();
  const bool wholeWords = chSearchWholeWord->isChecked();
  int matches = 0;
  const QPointer<TDisplayer> alive(this);
  if (!value.empty()) {
    // The pages are counted again each time: the document may end or close
    // while the search lets the user work.
    for (int i = 0; i < FDisplayCanvas->CompletedPageCount() && !FAbortSearch; ++i) {
      TDisplayPage* page = FDisplayCanvas->GetPage(i);
      if (page == nullptr) break;
      matches += page->SearchAndDisplay(value, *tvSearch, caseSensitive, wholeWords);
      platform::CurrentUi().ProcessPendingMessages();
      if (alive.isNull()) return;
    }
  }
  laSearchResult->setText(platform::ToQString(SearchResultText(matches, Tovrel().Translations())));
  if (matches > 0) {
    tvSearch->expandAll();
    tvSearch->show();
    tvSearch->setCurrentItem(tvSearch->topLevelItem(0));
  }
  laSearchResult->show();
  if (pbDisplay != nullptr) pbDisplay->update();
  FSearchActive = false;
}

void TDisplayer::tvSearchChange(QTreeWidgetItem* aNode) {
  if (aNode == nullptr || FDisplayCanvas == nullptr) return;
  if (aNode->parent() == nullptr) {
    // A page node: its page.
    const QVariant data = aNode->data(0, PageRole);
    for (int i = 0; data.isValid() && i < FDisplayCanvas->CompletedPageCount(); ++i) {
      TDisplayPage* page = FDisplayCanvas->GetPage(i);
      if (page != nullptr && reinterpret_cast<quintptr>(page) == data.value<quintptr>()) {
        FDisplayCanvas->SetDisplayPageNumber(page->PageNumber());
        return;
      }
    }
    return;
  }
  // A match: its text area, found on the page of its parent node.
  for (int i = 0; i < FDisplayCanvas->CompletedPageCount(); ++i) {
    TDisplayPage* page = FDisplayCanvas->GetPage(i);
    if (page == nullptr) continue;
    TDisplayTextArea* area = NodeObject(*aNode, TextAreaRole, page->TextAreas());
    if (area == nullptr) continue;
    FSearchArea = area;
    if (FDisplayCanvas->DisplayPageNumber() == page->PageNumber()) {
      pbDisplay->update();
    } else {
      FDisplayCanvas->SetDisplayPageNumber(page->PageNumber());
    }
    if (!area->HighlightAreas().empty()) {
      const TDisplayHighlightArea& first = *area->HighlightAreas().front();
      ScrollToPixels(first.PX(), first.PY(), false);
    }
    return;
  }
}

void TDisplayer::FillLayerGroups() {
  tvLayerGroups->clear();
  const TQuibResources& resources = Tovrel().Resources();
  std::vector<TQuibLayerTopicResource*> topics;
  for (std::size_t i = 0; i < resources.Count(); ++i) {
    if (auto* topic = dynamic_cast<TQuibLayerTopicResource*>(&resources[i])) topics.push_back(topic);
  }
  std::stable_sort(topics.begin(), topics.end(), [](const auto* a, const auto* b) {
    return platform::ToQString(a->Name()).compare(platform::ToQString(b->Name()), Qt::CaseInsensitive) < 0;
  });
  for (const TQuibLayerTopicResource* topic : topics) {
    auto* node = new QTreeWidgetItem(tvLayerGroups, QStringList(platform::ToQString(topic->Name())));
    for (const TQuibLayerGroupResource* group : topic->Groups()) {
      new QTreeWidgetItem(node, QStringList(platform::ToQString(group->Name())));
    }
  }
  tvLayerGroups->expandAll();
}

void TDisplayer::tvLayerGroupsChange(QTreeWidgetItem* /*aNode*/) {
  // The groups are listed for reading; the viewer shows every layer.
}

}  // namespace quib
