// The page-range dialog, built in code, and its installation as the
// component's dialog.
#include "docengine/viewer/PageRangeDialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <limits>
#include <utility>

#include "docengine/devices/PageRangeEntry.h"
#include "docengine/devices/ViewerTranslations.h"
#include "platform/qt/QtTexts.h"

namespace quib {
namespace {

// The form and its controls, in pixels.
constexpr int FormWidth = 290;
constexpr int FormHeight = 215;
constexpr QRect OkButtonRect{59, 140, 75, 25};
constexpr QRect CancelButtonRect{147, 140, 75, 25};
constexpr QRect RangeGroupRect{16, 8, 250, 120};
constexpr QRect RangePanelRect{104, 55, 132, 21};
constexpr int EditWidth = 50;
constexpr int EndEditLeft = 82;
// The radio items stand one below the other, evenly over the group, as
// wide as the group; the pages item ends where the edits begin.
constexpr int ItemLeft = 8;
constexpr int ItemTop = 16;
constexpr int ItemHeight = 33;
constexpr int ItemWidth = RangeGroupRect.width() - 2 * ItemLeft;
// With the numbers above this is 104 - 8 - 4 = 92, so the item spans x 8 to 100 and stops 4 pixels
// short of the panel with the edits.
constexpr int PagesItemWidth = RangePanelRect.left() - ItemLeft - 4;

struct TItemText {
  std::u16string_view Key;
  const char* Default;
};
// Must stay in the order of TRangeItem: BuildControls uses one index for the text, the enum value
// and the slot in rgRangeItems.
constexpr TItemText RangeItemTexts[] = {
    {u"PageRangeAll", "All"}, {u"PageRangePages", "Pages"}, {u"PageRangeSelection", "Selection"}};

// The main window of the application: the dialog stands centred over it.
QWidget* MainForm() {
  // The first visible main window wins; without one the active window serves, which may be null
  // and then leaves the dialog without a parent.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible()) return widget;
  }
  return QApplication::activeWindow();
}

}  // namespace

// "1a2" gives 12 and "-5" gives 5. The value is capped after each digit, so the next
// multiplication by ten cannot overflow 64 bits, however long the text.
std::int32_t PageNumberOfText(const QString& aText) {
  std::int64_t value = 0;
  for (const QChar c : aText) {
    if (c < u'0' || c > u'9') continue;
    value = std::min<std::int64_t>(value * 10 + (c.unicode() - u'0'), std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<std::int32_t>(value);
}

// Only stores its arguments: Execute builds the controls, and FormShow brings the pages into
// range. aTranslations is kept as a reference and must outlive the dialog.
TPageRangeDialog::TPageRangeDialog(QWidget* aOwner, const QString& aCaption, std::int32_t aStartPage,
                                   std::int32_t aEndPage, std::int32_t aPageCount, std::int32_t aCurrentPage,
                                   const TParamLines& aTranslations)
    : QDialog(aOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FStartPage(aStartPage),
      FEndPage(aEndPage),
      FPageCount(aPageCount),
      FCurrentPage(aCurrentPage),
      FTranslations(aTranslations) {
  setWindowTitle(aCaption);
}

// An empty translation counts as a missing one, so a control never loses its text to a blank
// entry.
QString TPageRangeDialog::Text(std::u16string_view aKey, const char* aDefault) const {
  const std::u16string text = Translate(FTranslations, aKey);
  return text.empty() ? QString::fromLatin1(aDefault) : platform::ToQString(text);
}

void TPageRangeDialog::BuildControls() {
  setFixedSize(FormWidth, FormHeight);
  if (windowTitle().isEmpty()) setWindowTitle(Text(u"PageRangeTitle", "Select page range"));

  btOk = new QPushButton(Text(u"ButtonOk", "&Ok"), this);
  btOk->setGeometry(OkButtonRect);
  btOk->setDefault(true);
  connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
  btCancel = new QPushButton(Text(u"ButtonCancel", "&Cancel"), this);
  btCancel->setGeometry(CancelButtonRect);
  // Escape rejects a dialog by itself; the button says so.
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

  rgRange = new QGroupBox(this);
  rgRange->setGeometry(RangeGroupRect);
  for (int i = 0; i < static_cast<int>(rgRangeItems.size()); ++i) {
    auto* item = new QRadioButton(Text(RangeItemTexts[i].Key, RangeItemTexts[i].Default), rgRange);
    const bool pages = static_cast<TRangeItem>(i) == TRangeItem::riPages;
    item->setGeometry(ItemLeft, ItemTop + i * ItemHeight, pages ? PagesItemWidth : ItemWidth, ItemHeight);
    // clicked, unlike toggled, stays silent on setChecked, so SelectRangeItem can check an item
    // without running rgRangeClick and changing the pages.
    connect(item, &QRadioButton::clicked, this, [this, i] { rgRangeClick(static_cast<TRangeItem>(i)); });
    rgRangeItems[static_cast<std::size_t>(i)] = item;
  }

  pnRange = new QWidget(rgRange);
  pnRange->setGeometry(RangePanelRect);
  auto* to = new QLabel(Text(u"PageRangeTo", "to"), pnRange);
  to->setAlignment(Qt::AlignCenter);
  to->setGeometry(EditWidth, 0, EndEditLeft - EditWidth, RangePanelRect.height());
  eStartPage = new QLineEdit(pnRange);
  eStartPage->setGeometry(0, 0, EditWidth, RangePanelRect.height());
  eEndPage = new QLineEdit(pnRange);
  eEndPage->setGeometry(EndEditLeft, 0, EditWidth, RangePanelRect.height());
  connect(eStartPage, &QLineEdit::textChanged, this, [this] { eStartPageChange(); });
  connect(eEndPage, &QLineEdit::textChanged, this, [this] { eEndPageChange(); });
  // A left edit shows the page its text stood for.
  for (QLineEdit* edit : {eStartPage, eEndPage}) {
    connect(edit, &QLineEdit::editingFinished, this, [this] { RefreshEdits(); });
  }
}

bool TPageRangeDialog::Execute() {
  if (btOk == nullptr) BuildControls();
  const bool confirmed = exec() == QDialog::Accepted;
  // Undoes the replacement of 0 made in FormShow, after Cancel as well as OK: with 20 pages, an
  // end page of 20 leaves as 0.
  if (FEndPage == FPageCount) FEndPage = 0;
  return confirmed;
}

void TPageRangeDialog::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  // A spontaneous show comes from the window system, such as restoring a minimised window, and
  // must not restart the range the user is editing.
  if (!aEvent->spontaneous()) FormShow();
}

std::int32_t TPageRangeDialog::WithinDocument(std::int32_t aPage) const {
  // A count of 0 means unknown and sets no upper bound. The lower bound is applied last, so the
  // result is at least 1 in either case.
  if (FPageCount > 0) aPage = std::min(aPage, FPageCount);
  return std::max(aPage, 1);
}

void TPageRangeDialog::FormShow() {
  // The zeros are replaced before clamping, because WithinDocument would turn an end page of 0
  // into page 1 instead of the last page.
  if (FEndPage == 0) FEndPage = FPageCount;
  if (FCurrentPage == 0) FCurrentPage = 1;
  // A range kept from a longer document ends at this one's last page.
  FStartPage = WithinDocument(FStartPage);
  // The end is also held at or after the start. A kept range of 8 to 12 in a document of 5 pages
  // becomes 5 to 5.
  FEndPage = std::max(WithinDocument(FEndPage), FStartPage);
  FChosenStartPage = FStartPage;
  FChosenEndPage = FEndPage;
  RefreshEdits();
  SelectRangeItem();
}

// The end is worked out from FChosenEndPage, not from the pushed FEndPage, so a push can be taken
// back. With 3 to 5 of 20 pages, typing 12 as the start gives 12 to 12; deleting the 2 leaves 1 to
// 5.
void TPageRangeDialog::eStartPageChange() {
  const std::int32_t typed = PageNumberOfText(eStartPage->text());
  // No digit counts as page 1; the edit stays as typed, so that the next
  // digit is the first of the number.
  FChosenStartPage = WithinDocument(typed == 0 ? 1 : typed);
  FStartPage = FChosenStartPage;
  FEndPage = std::max(FChosenEndPage, FStartPage);
  // The edit being typed into is rewritten only when its number was cut down, as 25 is to 20 in a
  // document of 20 pages. An empty edit gives 0 and so stays empty.
  if (typed > FStartPage) RefreshEdit(*eStartPage, FStartPage);
  RefreshEdit(*eEndPage, FEndPage);
  SelectRangeItem();
}

// Mirrors eStartPageChange. With 5 to 20 of 20 pages, typing 12 as the end passes through 1, which
// pushes the start to 1; the 2 then brings the start back to 5, from FChosenStartPage.
void TPageRangeDialog::eEndPageChange() {
  const std::int32_t typed = PageNumberOfText(eEndPage->text());
  // No digit counts as the last page.
  FChosenEndPage = WithinDocument(typed == 0 ? FPageCount : typed);
  FEndPage = FChosenEndPage;
  FStartPage = std::min(FChosenStartPage, FEndPage);
  if (typed > FEndPage) RefreshEdit(*eEndPage, FEndPage);
  RefreshEdit(*eStartPage, FStartPage);
  SelectRangeItem();
}

// riPages has no branch: it keeps the present pages as the range to edit.
void TPageRangeDialog::rgRangeClick(TRangeItem aItem) {
  if (aItem == TRangeItem::riAll) {
    FStartPage = 1;
    FEndPage = FPageCount;
  } else if (aItem == TRangeItem::riSelection) {
    FStartPage = FCurrentPage;
    FEndPage = FCurrentPage;
  }
  // The pages now in force become the chosen ones, so later typing in one edit cannot bring back
  // an edge from before the click.
  FChosenStartPage = FStartPage;
  FChosenEndPage = FEndPage;
  RefreshEdits();
}

void TPageRangeDialog::RefreshEdits() {
  RefreshEdit(*eStartPage, FStartPage);
  RefreshEdit(*eEndPage, FEndPage);
}

void TPageRangeDialog::RefreshEdit(QLineEdit& aEdit, std::int32_t aPage) {
  // An edit already showing its page keeps its text and cursor.
  const QString text = QString::number(aPage);
  if (aEdit.text() == text) return;
  // Without the blocker, setText would run the edit's change handler, which would record a pushed
  // page as the chosen one, and the edge could no longer come back.
  const QSignalBlocker blocker(&aEdit);
  aEdit.setText(text);
}

void TPageRangeDialog::SelectRangeItem() {
  TRangeItem item = TRangeItem::riPages;
  // All pages is tested first, so in a document of one page the range 1 to 1 checks riAll and not
  // riSelection.
  if (FStartPage == 1 && FEndPage == FPageCount) {
    item = TRangeItem::riAll;
  } else if (FStartPage == FEndPage && FEndPage == FCurrentPage) {
    item = TRangeItem::riSelection;
  }
  // Radio buttons with the same parent exclude each other, so checking this one clears the others.
  rgRangeItems[static_cast<std::size_t>(item)]->setChecked(true);
}

bool ExecutePageRangeDialog(TPageRangeChoice& aChoice) {
  // The dialog holds a reference, so an empty set stands in when the choice carries no
  // translations.
  static const TParamLines noTranslations;
  TPageRangeDialog dialog(MainForm(), platform::ToQString(aChoice.Title), aChoice.StartPage, aChoice.EndPage,
                          aChoice.PageCount, aChoice.CurrentPage,
                          aChoice.Translations != nullptr ? *aChoice.Translations : noTranslations);
  // On Cancel aChoice stays as it was, since the edits changed only the dialog's own pages.
  if (!dialog.Execute()) return false;
  aChoice.StartPage = dialog.StartPage();
  aChoice.EndPage = dialog.EndPage();
  return true;
}

void InstallViewerPageRangeDialog() { InstallPageRangeDialog(&ExecutePageRangeDialog); }

}  // namespace quib
