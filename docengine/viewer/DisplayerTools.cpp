// TDisplayer's tool bar: building it from the component's tool tables, the
// buttons' groups, what each built-in tool does, and the tools' enabled
// states.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "docengine/core/errors/QuibError.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/devices/ViewerTools.h"
#include "docengine/devices/ViewerTranslations.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/Displayer.h"
#include "docengine/viewer/WrappingCheckBox.h"
#include "docengine/viewer/DisplayerErrors.h"
#include "docengine/viewer/DisplayerZoomRules.h"
#include "docengine/viewer/FileDialogs.h"
#include "docengine/viewer/ToolButtonImages.h"
#include "docengine/viewer/TovrelToolButton.h"
#include "platform/ui/Ui.h"
#include "platform/text/Utf8.h"

namespace quib {

namespace {

// The property that marks the tool bar's separators.
constexpr const char* SeparatorProperty = "quibToolSeparator";
// The property of the page edit: the tool it shows (6 or 8).
constexpr const char* ToolIdProperty = "quibToolId";

constexpr int SeparatorWidth = 10;
constexpr int PageNumberWidth = 40;
constexpr int PageNumberAndCountWidth = 60;
constexpr int PageCountWidth = 40;
constexpr int ZoomBoxWidth = 80;
// The edits, the panel and the combo box stand this far below the top of
// their containers.
constexpr int FieldTop = 5;
constexpr int FieldHeight = 21;
// Leaves a field centred: 5 above it, 21 for the field and 5 below make 31. The zoom box is one
// pixel higher and so has 4 below.
constexpr int ContainerHeight = 31;
constexpr int DropDownCount = 16;
constexpr QRgb PageCountBackground = qRgb(0, 0, 0);
constexpr QRgb PageCountText = qRgb(0, 255, 0);

// Ids in these two ranges may stand on the tool bar only once: BuildToolBar and AddTool refuse a
// second one. Ids outside them may repeat.
bool IsNamedTool(std::uint8_t aToolID) {
  return (aToolID >= FirstBuiltInTool && aToolID <= LastBuiltInTool) || aToolID >= FirstApplicationTool;
}

// "115" names a built-in tool by its name, the program's own by its id.
[[noreturn]] void RaiseDuplicateTool(std::uint8_t aToolID) {
  if (const TBuiltInTool* tool = FindBuiltInTool(aToolID); tool != nullptr) {
    RaiseQuibError(TQuibMessage::DuplicateTool, platform::Utf16ToUtf8(tool->Name));
  }
  // The id is promoted to int here, so 200 gives the text "200" and not a single character.
  RaiseQuibError(TQuibMessage::DuplicateTool, std::to_string(aToolID));
}

// The container has no layout of its own, so a field inside keeps the geometry AddTool gives it
// while the tool bar's row moves only the container. SetToolEnabled relies on the container being
// the field's direct parent.
QWidget* MakeContainer(QWidget* aParent, int aWidth) {
  auto* container = new QWidget(aParent);
  container->setFixedSize(aWidth, ContainerHeight);
  // The page-number entry gives its focus to its container when done.
  container->setFocusPolicy(Qt::ClickFocus);
  return container;
}

// The length is passed along, so the text needs no terminating zero, and the QString holds its own
// copy that may outlive the view.
QString ToQString(std::u16string_view aText) {
  return QString::fromUtf16(aText.data(), static_cast<qsizetype>(aText.size()));
}

// The zoom box keeps its width on the tool bar; its list is as wide as its
// longest entry, so that each choice shows whole in any language.
void FitListToItems(QComboBox& aBox) {
  QAbstractItemView& view = *aBox.view();
  int widest = 0;
  for (int row = 0; row < aBox.count(); ++row) {
    widest = std::max(widest, view.sizeHintForIndex(aBox.model()->index(row, aBox.modelColumn())).width());
  }
  int frame = 2 * view.frameWidth();
  // The list scrolls only when it has more entries than it shows at once, and its scroll bar then
  // takes width from the entries: 17 entries with 16 visible need the extra room, 16 do not.
  if (aBox.count() > aBox.maxVisibleItems()) {
    frame += view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
  }
  view.setMinimumWidth(widest + frame);
}

// The zoom box shows the zoom, and its list marks the item of that zoom
// (none when the zoom is not in the list), never the item last chosen.
void ShowZoom(QComboBox& aBox, int aZoom) {
  // Setting the index or the text would emit editTextChanged, which is connected to cbZoomChange,
  // and a zoom that is merely shown would be handled like one typed by the user.
  const QSignalBlocker quiet(&aBox);
  const QString text = QString::number(aZoom) + QLatin1Char('%');
  // findText gives -1 for a zoom that is not in the list, and selecting -1 empties the edit. The
  // text is therefore set afterwards: an unlisted 137 still shows as "137%", with no item marked.
  aBox.setCurrentIndex(aBox.findText(text, Qt::MatchExactly));
  aBox.setEditText(text);
}

constexpr std::string_view QuibExtension = ".quib";

// The save dialog for a recorded document, proposing the name the output
// name rule gives; the chosen file is saved.
void SaveDocumentAs(TTovrel& aTovrel) {
  const std::string proposed = aTovrel.BuildOutputFileName({}, {}, QuibExtension, QuibExtension);
  // Only proposed: the name must not stay for the next output.
  aTovrel.ClearOutputFileName();
  TFileDialogRequest request;
  request.Save = true;
  request.Title = aTovrel.Translate(u"Save");
  request.Filter = aTovrel.Translate(u"QuibFiles") + u"|*.quib";
  request.DefaultExt = "quib";
  request.FileName = proposed;
  // The dialog opens in the folder of the proposed name: "out/report.quib" gives "out", and a bare
  // file name gives an empty folder.
  request.InitialDir = std::filesystem::path(proposed).parent_path().string();
  // When the dialog returns no name, nothing is saved.
  if (const std::optional<std::string> chosen = RunFileDialog(request)) aTovrel.SaveDoc(*chosen);
}

}  // namespace

// Replaces the whole tool bar: the ids are checked, a new bar is filled through AddTool, and the
// old one is taken out of the layout. The page fields, tool states and texts are then set on the
// new controls, since AddTool creates the zoom list and the fields empty.
void TDisplayer::BuildToolBar() {
  TTovrel& tovrel = Tovrel();
  // Checked before anything changes, so that a refused tool bar leaves the
  // one on screen as it was.
  std::array<bool, ToolIdCount> seen{};
  for (const std::uint8_t id : tovrel.ToolIDs()) {
    if (IsNamedTool(id) && seen[id]) RaiseDuplicateTool(id);
    seen[id] = true;
  }

  setUpdatesEnabled(false);
  QWidget* const oldToolBar = tbToolbar;
  auto* bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("tbToolbar"));
  bar->setStyleSheet(QStringLiteral(
      "QFrame#tbToolbar { border-top: 1px solid palette(light); border-bottom: 1px solid palette(mid); }"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(1);
  // AddTool puts its controls into tbToolbar, so the new bar has to take its place before the
  // first tool is added.
  tbToolbar = bar;
  // These pointers still lead to controls of the old bar, which is about to be deleted. Cleared,
  // they also tell the other methods which tools the new bar lacks, and they keep AddTool from
  // taking the old controls for duplicates.
  FToolControls.fill(nullptr);
  ePageNumber = nullptr;
  pnPageNumberContainer = nullptr;
  pnPageCount = nullptr;
  pnPageCountContainer = nullptr;
  cbZoom = nullptr;
  pnZoomContainer = nullptr;
  tmZoom = nullptr;
  tmPageNumber = nullptr;

  const std::vector<TToolBarInfo>& infos = tovrel.ToolBarInfos();
  for (const std::uint8_t id : tovrel.ToolIDs()) {
    // An id past the end of the table gets a default entry: with 10 entries, ids 0 to 9 are looked
    // up and 10 is not.
    const TToolBarInfo info = id < infos.size() ? infos[id] : TToolBarInfo{};
    AddTool(id, info.Style, info.Hint);
  }
  row->addStretch(1);

  auto* column = static_cast<QVBoxLayout*>(layout());
  if (oldToolBar != nullptr) {
    column->removeWidget(oldToolBar);
    oldToolBar->hide();
    // A tool of the old bar may be the one whose click rebuilt it.
    oldToolBar->deleteLater();
  }
  column->insertWidget(0, bar);

  // A new Explorer button shows whether the explorer is on screen.
  if (TTovrelToolButton* explorerTool = ToolButton(ExplorerTool); explorerTool != nullptr && pnExplorerBar != nullptr) {
    explorerTool->SetChecked(!pnExplorerBar->isHidden());
  }
  AssignToolGroups();
  RefreshPageFields();
  UpdateToolStates();
  // Comes after the tools are in place: it fills the zoom list, shows the zoom again in the filled
  // list, and replaces the hints AddTool gave the built-in tools.
  ApplyTranslations();
  bar->setVisible(tovrel.ShowToolBar());
  setUpdatesEnabled(true);
}

// Appends one tool to the row, so the order of the calls is the order on screen. Apart from
// separators, each control is entered in FToolControls under its id, through which the other
// methods find it.
void TDisplayer::AddTool(std::uint8_t aToolID, TTovrelToolStyle aToolStyle, std::u16string_view aHint) {
  if (IsNamedTool(aToolID) && FToolControls[aToolID] != nullptr) RaiseDuplicateTool(aToolID);
  auto* row = static_cast<QHBoxLayout*>(tbToolbar->layout());
  const QString hint = Tovrel().ShowHint() ? ToQString(aHint) : QString();
  QWidget* control = nullptr;

  if (aToolID == 0 || aToolID == SeparatorTool) {
    auto* separator = new QFrame(tbToolbar);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedWidth(SeparatorWidth);
    separator->setProperty(SeparatorProperty, true);
    row->addWidget(separator);
    // A separator leaves before the entry in FToolControls, so it can be repeated and is never
    // found by id. AssignToolGroups knows it by its property instead.
    return;
  }
  if (aToolID == PageNumberTool || aToolID == PageNumberAndCountTool) {
    const int width = aToolID == PageNumberTool ? PageNumberWidth : PageNumberAndCountWidth;
    pnPageNumberContainer = MakeContainer(tbToolbar, width);
    ePageNumber = new QLineEdit(pnPageNumberContainer);
    ePageNumber->setGeometry(0, FieldTop, width, FieldHeight);
    ePageNumber->setProperty(ToolIdProperty, aToolID);
    ePageNumber->setToolTip(hint);
    ePageNumber->installEventFilter(this);
    // textEdited reports only the user's typing, so a page number set by the program does not
    // count as an entry.
    connect(ePageNumber, &QLineEdit::textEdited, this, [this] { ePageNumberChange(); });
    // The timer belongs to the tool bar and goes with it when the bar is rebuilt. It is only
    // prepared here, not started.
    tmPageNumber = new QTimer(tbToolbar);
    tmPageNumber->setInterval(PageNumberEntryDelay);
    connect(tmPageNumber, &QTimer::timeout, this, [this] { RunViewerAction([this] { tmPageNumberTimer(); }); });
    row->addWidget(pnPageNumberContainer);
    control = ePageNumber;
  } else if (aToolID == PageCountTool) {
    pnPageCountContainer = MakeContainer(tbToolbar, PageCountWidth);
    pnPageCount = new QLabel(pnPageCountContainer);
    pnPageCount->setGeometry(0, FieldTop, PageCountWidth, FieldHeight);
    pnPageCount->setAlignment(Qt::AlignCenter);
    pnPageCount->setFrameShape(QFrame::Panel);
    pnPageCount->setFrameShadow(QFrame::Sunken);
    QPalette palette = pnPageCount->palette();
    palette.setColor(QPalette::Window, QColor(PageCountBackground));
    palette.setColor(QPalette::WindowText, QColor(PageCountText));
    pnPageCount->setPalette(palette);
    // Without this the label would not paint its Window colour, and the text colour would stand on
    // the tool bar's own background.
    pnPageCount->setAutoFillBackground(true);
    pnPageCount->setToolTip(hint);
    row->addWidget(pnPageCountContainer);
    control = pnPageCount;
  } else if (aToolID == ZoomTool) {
    pnZoomContainer = MakeContainer(tbToolbar, ZoomBoxWidth);
    cbZoom = new QComboBox(pnZoomContainer);
    cbZoom->setEditable(true);
    cbZoom->setInsertPolicy(QComboBox::NoInsert);
    cbZoom->setGeometry(0, FieldTop, ZoomBoxWidth, FieldHeight + 1);
    cbZoom->setMaxVisibleItems(DropDownCount);
    cbZoom->setToolTip(hint);
    // Unlike the page edit's signal, this one also comes when the program changes the text, which
    // is why ShowZoom and ApplyTranslations block the box's signals.
    connect(cbZoom, &QComboBox::editTextChanged, this, [this] { cbZoomChange(); });
    tmZoom = new QTimer(tbToolbar);
    tmZoom->setInterval(ZoomEntryDelay);
    connect(tmZoom, &QTimer::timeout, this, [this] { RunViewerAction([this] { tmZoomTimer(); }); });
    row->addWidget(pnZoomContainer);
    control = cbZoom;
  } else {
    auto* button = new TTovrelToolButton(*this, tbToolbar);
    // Only the program's own tools take the style passed in. Of the built-in ones, the explorer
    // and hand tools stay down when clicked, and the rest are plain buttons.
    const TTovrelToolStyle style = aToolID >= FirstApplicationTool ? aToolStyle
                                   : (aToolID == ExplorerTool || aToolID == HandTool)
                                       ? TTovrelToolStyle::tsCheckButton
                                       : TTovrelToolStyle::tsStandard;
    button->SetToolStyle(style);
    button->SetToolID(aToolID);
    const int size = Tovrel().NormalToolImages().Size();
    button->setIconSize(QSize(size, size));
    button->setIcon(ToolIcon(Tovrel(), aToolID));
    button->setToolTip(hint);
    row->addWidget(button);
    control = button;
  }
  FToolControls[aToolID] = control;
}

// Changes a tool already on the bar and ignores one that is not. The group index is left alone, so
// AssignToolGroups must follow when a button becomes a group button, as it does in ToolDefined.
void TDisplayer::SetToolInfo(std::uint8_t aToolID, TTovrelToolStyle aToolStyle, std::u16string_view aHint) {
  QWidget* control = FToolControls[aToolID];
  if (control == nullptr) return;
  control->setToolTip(Tovrel().ShowHint() ? ToQString(aHint) : QString());
  if (auto* button = ToolButton(aToolID); button != nullptr) button->SetToolStyle(aToolStyle);
}

void TDisplayer::ToolDefined(std::uint8_t aToolID) {
  const TTovrel& tovrel = Tovrel();
  if (aToolID < tovrel.ToolBarInfos().size()) {
    const TToolBarInfo& info = tovrel.ToolBarInfos()[aToolID];
    SetToolInfo(aToolID, info.Style, info.Hint);
  }
  // A new image size changes every button's picture.
  const int size = tovrel.NormalToolImages().Size();
  for (int id = 0; id < ToolIdCount; ++id) {
    if (TTovrelToolButton* button = ToolButton(static_cast<std::uint8_t>(id)); button != nullptr) {
      button->setIconSize(QSize(size, size));
      button->setIcon(ToolIcon(tovrel, static_cast<std::uint8_t>(id)));
    }
  }
  AssignToolGroups();
}

// A group button's index is the number of separators before it in the row: two group buttons, a
// separator and a third give 0, 0 and 1. Fields and other buttons in between do not end a group.
void TDisplayer::AssignToolGroups() {
  if (tbToolbar == nullptr) return;
  QLayout* row = tbToolbar->layout();
  int separators = 0;
  for (int i = 0; i < row->count(); ++i) {
    QWidget* item = row->itemAt(i)->widget();
    // The stretch at the row's end is a layout item without a widget.
    if (item == nullptr) continue;
    if (item->property(SeparatorProperty).toBool()) {
      ++separators;
    } else if (auto* button = qobject_cast<QToolButton*>(item); button != nullptr) {
      // The cast holds because AddTool puts no other kind of QToolButton on the bar. ToolButton
      // depends on the same rule.
      auto* toolButton = static_cast<TTovrelToolButton*>(button);
      if (toolButton->ToolStyle() == TTovrelToolStyle::tsGroupButton) toolButton->SetGroupIndex(separators);
    }
  }
}

QWidget* TDisplayer::ToolControl(std::uint8_t aToolID) const { return FToolControls[aToolID]; }

// Null both for a tool that is not on the bar and for one that is a field, such as the zoom box,
// so callers can test the result alone.
TTovrelToolButton* TDisplayer::ToolButton(std::uint8_t aToolID) const {
  QWidget* control = FToolControls[aToolID];
  if (control == nullptr || qobject_cast<QToolButton*>(control) == nullptr) return nullptr;
  return static_cast<TTovrelToolButton*>(control);
}

bool TDisplayer::IsToolDown(std::uint8_t aToolID) const {
  const TTovrelToolButton* button = ToolButton(aToolID);
  return button != nullptr && button->Checked();
}

bool TDisplayer::IsToolEnabled(std::uint8_t aToolID) const {
  const QWidget* control = FToolControls[aToolID];
  return control != nullptr && control->isEnabled();
}

// Does nothing for a tool that is not on the bar, so UpdateToolStates can go through the ids
// without asking which are present.
void TDisplayer::SetToolEnabled(std::uint8_t aToolID, bool aEnabled) {
  QWidget* control = FToolControls[aToolID];
  if (control == nullptr) return;
  control->setEnabled(aEnabled);
  // A field's container follows it.
  if (control->parentWidget() != tbToolbar) control->parentWidget()->setEnabled(aEnabled);
}

void TDisplayer::ToolButtonClicked(TTovrelToolButton& aButton) {
  RunViewerAction([this, &aButton] {
    // The id and the state are read before OnToolClick runs, as the handler may rebuild the tool
    // bar. The old button outlives the click because BuildToolBar deletes it later.
    std::uint8_t id = aButton.ToolID();
    const bool down = aButton.Checked();
    TTovrel& tovrel = Tovrel();
    if (tovrel.OnToolClick) tovrel.OnToolClick(tovrel, id);
    if (id >= FirstBuiltInTool && id <= LastBuiltInTool) ExecuteTool(id, down);
  });
}

void TDisplayer::ZoomStep(bool aUp) {
  TTovrel& tovrel = Tovrel();
  tovrel.SetZoom(aUp ? ZoomStepUp(tovrel.Zoom(), TTovrel::MaxZoom) : ZoomStepDown(tovrel.Zoom()));
  UpdateToolStates();
}

// Carries out a built-in tool; aDown matters only for the explorer tool. The canvas must exist.
// The page number and zoom tools run their timer's method directly, so an entry is applied without
// waiting for the delay.
void TDisplayer::ExecuteTool(std::uint8_t aToolID, bool aDown) {
  TDisplayCanvas& canvas = *FDisplayCanvas;
  TTovrel& tovrel = Tovrel();
  switch (aToolID) {
    case 2:
      canvas.SetDisplayPageNumber(TDisplayCanvas::HistoryBack);
      break;
    case 3:
      canvas.SetDisplayPageNumber(TDisplayCanvas::HistoryForward);
      break;
    case 4:
      canvas.SetDisplayPageNumber(1);
      break;
    case 5:
      canvas.SetDisplayPageNumber(std::max(1, canvas.DisplayPageNumber() - 1));
      // Held at 1, because 0 is not an ordinary page here: it is what tool 10 passes, so stepping
      // back from page 1 would otherwise do the same as that tool.
      break;
    case PageNumberTool:
    case PageNumberAndCountTool:
      tmPageNumberTimer();
      break;
    case 9:
      canvas.SetDisplayPageNumber(canvas.DisplayPageNumber() + 1);
      break;
    case 10:
      canvas.SetDisplayPageNumber(0);
      break;
    case ExplorerTool:
      // The choice is stored as well as carried out, since UpdateToolStates reads ShowExplorer to
      // bring the explorer back after its tool was disabled.
      tovrel.SetShowExplorer(aDown);
      ShowExplorerTab(aDown, false, TTovrelExplorerTab::tbThumbnails);
      break;
    case 12:
      ZoomStep(false);
      break;
    case ZoomTool:
      tmZoomTimer();
      break;
    case 14:
      ZoomStep(true);
      break;
    case HandTool:
      UpdateCursor(nullptr);
      break;
    case 16:
      DismissPopups();
      canvas.SchedulePrint();
      // Tool 16 is disabled while a print is pending, so the states are renewed as soon as it is
      // scheduled.
      UpdateToolStates();
      break;
    case 17:
      canvas.SaveDocToPdf();
      break;
    case 18: {
      const platform::ScopedWaitCursor hourglass;
      tovrel.EmailDoc({}, {}, {}, true);
      break;
    }
    case 19:
      canvas.SavePageToImage();
      break;
    case 20:
      DismissPopups();
      // The timer fires from the event loop, so closing starts after this click has been handled
      // and not in the middle of it.
      tmClose->start();
      break;
    case 21:
      canvas.LoadDoc();
      break;
    case 22:
      tovrel.SaveDoc({});
      break;
    case 23:
      SaveDocumentAs(tovrel);
      break;
    default:
      break;
  }
}

void TDisplayer::UpdateToolStates() {
  if (FDisplayCanvas == nullptr) return;
  const TDisplayCanvas& canvas = *FDisplayCanvas;
  TTovrel& tovrel = Tovrel();
  const std::int32_t shown = canvas.DisplayPageNumber();
  const bool pageShown = canvas.CurrentPage() != nullptr;
  const bool open = tovrel.Active();
  const bool playing = tovrel.IsPlaying();
  // What the tools working on a finished document need: it is no longer open, a page is shown,
  // nothing is playing and a recorder exists.
  const bool ready = !open && pageShown && !playing && tovrel.Recorder() != nullptr;
  const std::int32_t completed = canvas.CompletedPageCount();
  const int historyIndex = canvas.HistoryIndex();
  // The size is made signed before the subtraction, so an empty history gives -1 and not a huge
  // number. With three entries this is 2: index 1 enables both directions, index 2 only the way
  // back.
  const int lastHistory = static_cast<int>(canvas.History().size()) - 1;

  SetToolEnabled(2, historyIndex > 0);
  SetToolEnabled(3, historyIndex < lastHistory);
  for (const std::uint8_t id : {4, 5}) SetToolEnabled(id, shown > 1);
  for (const std::uint8_t id : {PageNumberTool, PageNumberAndCountTool}) SetToolEnabled(id, completed > 1);
  // While the document is open these stay enabled even on the last completed page. Afterwards page
  // 5 of 5 disables them and page 4 does not.
  for (const std::uint8_t id : {9, 10}) SetToolEnabled(id, open || (pageShown && shown < completed));
  for (const std::uint8_t id : {12, 13, 14}) SetToolEnabled(id, pageShown);
  SetToolEnabled(ExplorerTool, ready && !tovrel.ExplorerTabs().Empty());
  SetToolEnabled(16, ready && !canvas.PrintPending());
  for (const std::uint8_t id : {17, 18, 19, 20, 22, 23}) SetToolEnabled(id, ready);
  SetToolEnabled(21, !open && !playing);

  if (cbZoom != nullptr) ShowZoom(*cbZoom, tovrel.Zoom());
  // Called once the states are set, so a handler can still change them. The explorer is adjusted
  // afterwards and follows the state the handler leaves.
  if (tovrel.OnToolBarChange) tovrel.OnToolBarChange(tovrel);
  // Without its tool the explorer cannot be closed again: it goes while
  // the tool is disabled, and comes back as ShowExplorer has it once the
  // tool can be used again, so that the tool's state and the explorer on
  // screen stay in step.
  if (ToolControl(ExplorerTool) != nullptr && pnExplorerBar != nullptr) {
    if (!IsToolEnabled(ExplorerTool)) {
      // SetShowExplorer is not called here, so the stored choice survives and the other branch can
      // restore the explorer.
      if (!pnExplorerBar->isHidden()) ShowExplorerTab(false, false, TTovrelExplorerTab::tbThumbnails);
    } else if (tovrel.ShowExplorer() && pnExplorerBar->isHidden()) {
      ShowExplorerTab(true, false, TTovrelExplorerTab::tbThumbnails);
    }
  }
}

void TDisplayer::ApplyTranslations() {
  if (FDisplayCanvas == nullptr) return;
  const TTovrel& tovrel = Tovrel();
  const TViewerTexts texts = ViewerTexts(tovrel.Translations());
  const bool hints = tovrel.ShowHint();
  // Only built-in tools have translated hints; the program's own keep the hint from the tool
  // table. ToolHints counts from 0, so the first built-in id is subtracted.
  for (const TBuiltInTool& tool : BuiltInTools) {
    if (QWidget* control = FToolControls[tool.Id]; control != nullptr) {
      control->setToolTip(hints ? ToQString(texts.ToolHints[tool.Id - FirstBuiltInTool]) : QString());
    }
  }
  if (cbZoom != nullptr) {
    // Clearing the list and adding the first item both change the edit's text. ShowZoom blocks the
    // signals again inside this block, and its blocker restores the blocked state it found.
    const QSignalBlocker quiet(cbZoom);
    cbZoom->clear();
    for (const std::u16string& item : texts.ZoomItems) cbZoom->addItem(ToQString(item));
    FitListToItems(*cbZoom);
    ShowZoom(*cbZoom, tovrel.Zoom());
  }
  for (std::size_t i = 0; i < btExplorerButtons.size(); ++i) {
    if (btExplorerButtons[i] != nullptr) btExplorerButtons[i]->setToolTip(ToQString(texts.ExplorerHints[i]));
  }
  if (laSearchField != nullptr) laSearchField->setText(ToQString(texts.SearchFieldLabel));
  if (btSearch != nullptr) btSearch->setText(ToQString(texts.SearchButton));
  if (laSearchOptions != nullptr) laSearchOptions->setText(ToQString(texts.SearchOptionsLabel));
  if (chSearchCaseSensitive != nullptr) chSearchCaseSensitive->setText(ToQString(texts.CaseSensitive));
  if (chSearchWholeWord != nullptr) chSearchWholeWord->setText(ToQString(texts.WholeWords));
  // Runs after the new texts are in place, as their lengths differ from language to language.
  PlaceSearchControls();
  const auto headers = [](QTableWidget* aGrid, const auto& aTexts) {
    if (aGrid == nullptr) return;
    QStringList labels;
    for (const std::u16string& text : aTexts) labels << ToQString(text);
    aGrid->setHorizontalHeaderLabels(labels);
  };
  headers(grAttachments, texts.AttachmentHeaders);
  headers(grNotes, texts.NoteHeaders);
}

}  // namespace quib
