// TDisplayer's explorer: the bar of tab buttons, the tab panel beside or
// below the page with its eight tabs, and which of them a document offers.
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string>

#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/devices/ModuleBitmaps.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/Displayer.h"
#include "docengine/viewer/ExplorerTabPanel.h"
#include "docengine/viewer/NewPaintBox.h"
#include "docengine/viewer/NewScrollBar.h"
#include "docengine/viewer/ToolButtonImages.h"
#include "docengine/viewer/TovrelToolButton.h"
#include "docengine/viewer/WrappingCheckBox.h"

namespace quib {
namespace {

// The explorer's tabs: the name their glyph is known by
// ("TOVREL_EXPLORER_" + the name in upper case), in TTovrelExplorerTab order.
constexpr std::array<std::string_view, 8> ExplorerTabNames = {
    "Thumbnails", "Bookmarks", "Search", "LayerGroups", "Notes", "Attachments", "Encryption", "Signature"};

// The bar is as wide as a button with its left margin: 4 + 52 = 56. Buttons stand 60 apart with 8
// between them, so the first is at 20, the second at 80 and the eighth at 440, ending at 492.
constexpr int BarWidth = 56;
constexpr int TabButtonLeft = 4;
constexpr int TabButtonTop = 20;
constexpr int TabButtonStep = 60;
constexpr int TabButtonSize = 52;
constexpr int PanelBevelWidth = 2;
constexpr int TitleHeight = 21;
constexpr int TitleBorder = 8;
constexpr int CloseButtonSize = 17;
constexpr int SplitterWidth = 10;
// The panel beside the page, and below it for the notes and attachments.
constexpr int SidePanelWidth = 210;
constexpr int BottomPanelHeight = 150;

// The search tab's edit and button side by side, its option boxes, its
// result label and tree.
constexpr int SearchEditLeft = 8;
constexpr int SearchEditTop = 24;
constexpr int SearchEditHeight = 21;
// The edit's minimum width caps the button: 186 - 8 - 60 - 8 leaves it 110 at the widest.
constexpr int SearchEditMinWidth = 60;
constexpr int SearchButtonRight = 186;
constexpr int SearchButtonTop = 22;
constexpr int SearchButtonWidth = 60;
constexpr int SearchButtonHeight = 25;
constexpr int SearchButtonGap = 8;
constexpr int SearchOptionLeft = 8;
// Tops for option boxes of one line each; PlaceSearchControls adds its shift to them when a box
// above has grown.
constexpr int SearchOptionTops[] = {80, 100};
constexpr int SearchOptionWidth = 190;
constexpr int SearchOptionHeight = 17;
constexpr int SearchResultTop = 128;
constexpr int SearchResultWidth = 190;
constexpr int SearchTreeTop = 145;

// The length of a width array is also its grid's column count, as MakeGrid takes N from it. Adding
// a width here adds a column.
constexpr int NotesColumnWidths[] = {60, 200, 600};
constexpr int AttachmentsColumnWidths[] = {200, 200, 120, 60, 60};
constexpr int GridRowHeight = 18;

QColor ColorOf(TColor aColor) { return QColor(RedOf(aColor), GreenOf(aColor), BlueOf(aColor)); }

// Without autoFillBackground a child widget would let its parent show through, whatever its
// palette says. The colour goes into the Window role, which MakeMemo reads back from a tab panel.
void Fill(QWidget& aWidget, const QColor& aColor) {
  QPalette palette = aWidget.palette();
  palette.setColor(QPalette::Window, aColor);
  aWidget.setPalette(palette);
  aWidget.setAutoFillBackground(true);
}

// The enum value indexes the name table unchecked, so the two must keep the same order and length.
// Only ASCII letters are raised, independent of the locale: tbLayerGroups gives
// TOVREL_EXPLORER_LAYERGROUPS.
std::string GlyphName(TTovrelExplorerTab aTab) {
  std::string name = "TOVREL_EXPLORER_";
  for (const char c : ExplorerTabNames[static_cast<std::size_t>(aTab)]) {
    name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return name;
}

// A read-only tree without a header.
QTreeWidget* MakeTree(QWidget* aParent) {
  auto* tree = new QTreeWidget(aParent);
  tree->setHeaderHidden(true);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return tree;
}

// A grid whose one fixed row is its header, without a fixed column.
template <std::size_t N>
QTableWidget* MakeGrid(QWidget* aParent, const int (&aWidths)[N]) {
  // The grid starts without rows; the Qt parent owns it.
  auto* grid = new QTableWidget(0, static_cast<int>(N), aParent);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(GridRowHeight);
  // Left alone, the header takes its minimum from style and font, which can be more than 18;
  // setting it as well keeps the rows at the height asked for.
  grid->verticalHeader()->setMinimumSectionSize(GridRowHeight);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (std::size_t i = 0; i < N; ++i) grid->setColumnWidth(static_cast<int>(i), aWidths[i]);
  return grid;
}

// The text area takes its background from the panel's Window colour, so the panel must have been
// through Fill before this is called. A later change of the panel's colour is not followed.
QPlainTextEdit* MakeMemo(TExplorerTabPanel* aPanel) {
  auto* memo = new QPlainTextEdit(aPanel);
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  QPalette colors = memo->palette();
  colors.setColor(QPalette::Base, aPanel->palette().color(QPalette::Window));
  memo->setPalette(colors);
  // 170 wide at the design width, down to 10 above the bottom.
  aPanel->Anchor(memo, 8, 10, 170, 10);
  return memo;
}

// Where the keyboard focus goes in a tab panel just shown: its first
// control that takes the focus, else the panel.
QWidget* FocusTargetIn(QWidget& aPanel) {
  // The search goes through nested children too. isVisibleTo asks whether a child would show once
  // the panel does, so the answer does not depend on the window being on screen; a hidden result
  // tree, for one, is passed over.
  for (QWidget* child : aPanel.findChildren<QWidget*>()) {
    if ((child->focusPolicy() & Qt::TabFocus) != 0 && child->isEnabled() && child->isVisibleTo(&aPanel)) return child;
  }
  return &aPanel;
}

// The size is fixed at 100 by 13 and does not follow the text; a label that needs more, such as
// laSearchResult, is widened by its maker.
QLabel* MakeLabel(QWidget* aParent, int aTop) {
  auto* label = new QLabel(aParent);
  label->setGeometry(8, aTop, 100, 13);
  return label;
}

// The search button's width: as designed, unless its text needs more room
// than that leaves beside its frame; never so wide that the edit cannot be
// used.
int SearchButtonWidthFor(const QPushButton& aButton) {
  QStyleOptionButton option;
  option.initFrom(&aButton);
  // Some styles draw a wider frame round a default button, which leaves less room for text, so the
  // option has to carry the flag before the style is asked.
  if (aButton.isDefault()) option.features |= QStyleOptionButton::DefaultButton;
  option.rect = QRect(0, 0, SearchButtonWidth, SearchButtonHeight);
  const QStyle& style = *aButton.style();
  const int room = style.subElementRect(QStyle::SE_PushButtonContents, &option, &aButton).width();
  // The rectangle is far larger than a caption needs, so the text is measured on one line.
  // TextShowMnemonic keeps the ampersand of a shortcut from being counted as a drawn character.
  const int text =
      aButton.fontMetrics().boundingRect(QRect(0, 0, 10000, 1000), Qt::TextShowMnemonic, aButton.text()).width();
  if (text <= room) return SearchButtonWidth;
  const int margin = style.pixelMetric(QStyle::PM_ButtonMargin, &option, &aButton);
  const int widest = SearchButtonRight - SearchEditLeft - SearchEditMinWidth - SearchButtonGap;
  // With a room of 50, a text of 70 and a margin of 6 the button becomes 60 + 70 - 50 + 6 = 86
  // wide. A text of 100 would ask for 116 and is held at 110.
  return std::min(SearchButtonWidth + text - room + margin, widest);
}

}  // namespace

// Places are worked out from the design constants, not from where the controls stand now, so
// repeated calls do not add up. The null test on one check box stands for the whole search tab:
// before BuildExplorer has made it there is nothing to place.
void TDisplayer::PlaceSearchControls() {
  if (chSearchCaseSensitive == nullptr) return;
  // The button shows its text whole, the edit beside it giving way.
  const int buttonWidth = SearchButtonWidthFor(*btSearch);
  // The right edge stays at 186 and the button grows to the left. At 60 wide it starts at 126 and
  // the edit gets 110; at 110 wide it starts at 76 and the edit keeps its minimum of 60.
  btSearch->setGeometry(SearchButtonRight - buttonWidth, SearchButtonTop, buttonWidth, SearchButtonHeight);
  eSearch->setGeometry(SearchEditLeft, SearchEditTop, btSearch->x() - SearchButtonGap - SearchEditLeft,
                       SearchEditHeight);

  // An option's text that does not fit its line wraps, its box grows, and
  // what stands below moves down by as much.
  int shift = 0;
  // The boxes must be listed from top to bottom, since each is moved by the growth of those before
  // it. If the first becomes 34 high, shift is 17: the second box goes to 117, the result label to
  // 145 and the tree to 162.
  const std::array<TWrappingCheckBox*, 2> boxes = {chSearchCaseSensitive, chSearchWholeWord};
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // A wrapped box is never made lower than the designed line, so shift cannot become negative
    // and pull the controls below upwards.
    const int height = boxes[i]->Wraps(SearchOptionWidth)
                           ? std::max(SearchOptionHeight, boxes[i]->heightForWidth(SearchOptionWidth))
                           : SearchOptionHeight;
    boxes[i]->setGeometry(SearchOptionLeft, SearchOptionTops[i] + shift, SearchOptionWidth, height);
    shift += height - SearchOptionHeight;
  }
  laSearchResult->move(laSearchResult->x(), SearchResultTop + shift);
  // The tree was placed through the panel's Anchor, so its new top is given to the panel instead
  // of being set on the tree itself.
  if (auto* search = dynamic_cast<TExplorerTabPanel*>(tvSearch->parentWidget())) {
    search->MoveAnchored(tvSearch, SearchTreeTop + shift);
  }
}

// Makes the bar, the splitter and the eight tab panels, with bar and panel hidden, and ties their
// signals to the handlers. pnClient and FClientLayout must exist already. The widgets belong to
// their Qt parents, so the members kept here are plain references to them. What most tabs show is
// filled in later, by ShowExplorerTab.
void TDisplayer::BuildExplorer() {
  // Built once per viewer; a second call finds it standing.
  if (pnExplorerBar != nullptr) return;
  const QColor backColor = ColorOf(QuibEnvironment().Display_BackColor);

  pnExplorerBar = new QWidget(pnClient);
  pnExplorerBar->setObjectName(QStringLiteral("pnExplorerBar"));
  pnExplorerBar->setFixedWidth(BarWidth);
  Fill(*pnExplorerBar, backColor);
  pnExplorerBar->hide();
  FClientLayout->addWidget(pnExplorerBar);
  for (std::size_t i = 0; i < btExplorerButtons.size(); ++i) {
    auto* button = new QToolButton(pnExplorerBar);
    button->setObjectName(QStringLiteral("btExplorerButtons%1").arg(i));
    // The buttons have fixed places and no layout, so one that UpdateExplorerTabs hides leaves a
    // gap and the others do not move up.
    button->setGeometry(TabButtonLeft, static_cast<int>(i) * TabButtonStep + TabButtonTop, TabButtonSize,
                        TabButtonSize);
    button->setAutoRaise(true);
    button->setCheckable(true);
    button->setProperty("tag", static_cast<int>(i));
    // The glyph's bottom-left colour is its transparent one.
    const platform::TBitmap bitmap = LoadModuleBitmap(GlyphName(static_cast<TTovrelExplorerTab>(i)));
    // The empty test must come first: with a height of 0 the corner pixel would be asked for in
    // row -1. A button without a glyph is kept, only without an icon.
    const QImage glyph = bitmap.Empty() ? QImage() : ToolImage(bitmap, bitmap.Pixel(0, bitmap.Height() - 1));
    if (!glyph.isNull()) {
      button->setIcon(QIcon(QPixmap::fromImage(glyph)));
      button->setIconSize(glyph.size());
    }
    // The index is captured by value, as the loop variable is gone when the click comes. The
    // clicked signal answers the user alone; setChecked does not raise it, so ShowExplorerTab can
    // set the buttons without being called again.
    connect(button, &QToolButton::clicked, this, [this, i] { btExplorerButtonsClick(static_cast<int>(i)); });
    btExplorerButtons[i] = button;
  }

  spExplorer = new QSplitter(Qt::Horizontal, pnClient);
  spExplorer->setObjectName(QStringLiteral("spExplorer"));
  spExplorer->setHandleWidth(SplitterWidth);
  // Dragging the handle cannot squeeze the panel to nothing, so whether it is open depends on its
  // hidden flag alone.
  spExplorer->setChildrenCollapsible(false);
  spExplorer->setStyleSheet(QStringLiteral("QSplitter::handle { background: %1; }").arg(backColor.name()));
  connect(spExplorer, &QSplitter::splitterMoved, this, [this] { spExplorerMoved(); });
  FClientLayout->addWidget(spExplorer, 1);

  // The panel: a raised outer and a lowered inner bevel round the title and
  // the tab panels.
  pnExplorer = new QFrame(spExplorer);
  pnExplorer->setObjectName(QStringLiteral("pnExplorer"));
  pnExplorer->setFrameStyle(QFrame::Panel | QFrame::Raised);
  pnExplorer->setLineWidth(PanelBevelWidth);
  Fill(*pnExplorer, QColor(255, 0, 0));
  // The frames take their own room; the panel's colour shows nowhere
  // between them, as the title and the tabs cover it.
  auto* outer = new QVBoxLayout(pnExplorer);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* inner = new QFrame(pnExplorer);
  inner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  inner->setLineWidth(PanelBevelWidth);
  outer->addWidget(inner);
  auto* innerLayout = new QVBoxLayout(inner);
  innerLayout->setContentsMargins(0, 0, 0, 0);
  innerLayout->setSpacing(0);
  spExplorer->addWidget(pnExplorer);
  pnExplorer->hide();

  pnExplorerTitle = new QLabel(inner);
  pnExplorerTitle->setObjectName(QStringLiteral("pnExplorerTitle"));
  // The height holds the close button with its margins: 17 + 2 + 2 = 21.
  pnExplorerTitle->setFixedHeight(TitleHeight);
  pnExplorerTitle->setIndent(TitleBorder);
  pnExplorerTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont bold = pnExplorerTitle->font();
  bold.setBold(true);
  pnExplorerTitle->setFont(bold);
  // Child widgets inherit the palette of pnExplorer, so the title needs a fill of its own to cover
  // the red; the tab panels below are filled for the same reason.
  Fill(*pnExplorerTitle, palette().color(QPalette::Button));
  auto* titleLayout = new QHBoxLayout(pnExplorerTitle);
  titleLayout->setContentsMargins(0, 2, 2, 2);
  // The layout lies on the label itself: the label draws its text at the left, while the stretch
  // pushes the close button to the right edge.
  titleLayout->addStretch();
  btExplorerClose = new QToolButton(pnExplorerTitle);
  btExplorerClose->setObjectName(QStringLiteral("btExplorerClose"));
  btExplorerClose->setText(QStringLiteral("x"));
  btExplorerClose->setFixedSize(CloseButtonSize, CloseButtonSize);
  titleLayout->addWidget(btExplorerClose);
  connect(btExplorerClose, &QToolButton::clicked, this, [this] { btExplorerCloseClick(); });
  innerLayout->addWidget(pnExplorerTitle);

  // The tab panels share the room under the title; one shows at a time.
  auto* panels = new QWidget(inner);
  auto* panelsLayout = new QGridLayout(panels);
  panelsLayout->setContentsMargins(0, 0, 0, 0);
  innerLayout->addWidget(panels, 1);
  std::array<TExplorerTabPanel*, 8> tabs{};
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    tabs[i] = new TExplorerTabPanel(panels);
    tabs[i]->setObjectName(QStringLiteral("pnExplorerPanels%1").arg(i));
    Fill(*tabs[i], palette().color(QPalette::Button));
    // The panels all go into the same grid cell and so get the same rectangle. Hidden ones take no
    // part in the layout, which lets tabs change by showing one and hiding the rest.
    panelsLayout->addWidget(tabs[i], 0, 0);
    tabs[i]->hide();
    pnExplorerPanels[i] = tabs[i];
  }
  const auto tab = [&tabs](TTovrelExplorerTab aTab) { return tabs[static_cast<std::size_t>(aTab)]; };
  // Lets one child take the whole tab. The layout is returned so that a caller can put something
  // beside that child, as the thumbnails do with their scroll bar, which gets no stretch and keeps
  // its own width.
  const auto filling = [](QWidget* aTab, QWidget* aChild) {
    auto* layout = new QHBoxLayout(aTab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(aChild, 1);
    return layout;
  };

  // Thumbnails: the pictures, and a scroll bar at the right.
  pbThumbnails = new TNewPaintBox(tab(TTovrelExplorerTab::tbThumbnails));
  pbThumbnails->setObjectName(QStringLiteral("pbThumbnails"));
  pbThumbnails->OnPaint = [this](QPainter& aPainter) { pbThumbnailsPaint(aPainter); };
  pbThumbnails->OnMouseDown = [this](QMouseEvent& aEvent) { pbThumbnailsMouseDown(aEvent); };
  scThumbnails = new TNewScrollBar(Qt::Vertical, tab(TTovrelExplorerTab::tbThumbnails));
  scThumbnails->setObjectName(QStringLiteral("scThumbnails"));
  scThumbnails->OnChange = [this] { scThumbnailsChange(); };
  filling(tab(TTovrelExplorerTab::tbThumbnails), pbThumbnails)->addWidget(scThumbnails);

  tvBookmarks = MakeTree(tab(TTovrelExplorerTab::tbBookmarks));
  tvBookmarks->setObjectName(QStringLiteral("tvBookmarks"));
  tvBookmarks->setRootIsDecorated(false);
  filling(tab(TTovrelExplorerTab::tbBookmarks), tvBookmarks);
  // Only the root's node is made here, and the bookmark is told which node is its own. Without a
  // canvas, or with a root of another type, the tree stays empty.
  if (FDisplayCanvas != nullptr) {
    if (auto* root = dynamic_cast<TDisplayBookmark*>(&FDisplayCanvas->RootBookmark())) {
      auto* node = new QTreeWidgetItem(tvBookmarks, QStringList(QString::fromStdU16String(root->Text())));
      root->SetNode(node);
    }
  }
  // Connected after the root has been entered, so that building the tree cannot set off
  // tvBookmarksChange.
  connect(tvBookmarks, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* aNode) { tvBookmarksChange(aNode); });

  TExplorerTabPanel* search = tab(TTovrelExplorerTab::tbSearch);
  laSearchField = MakeLabel(search, 10);
  laSearchField->setObjectName(QStringLiteral("laSearchField"));
  eSearch = new QLineEdit(search);
  eSearch->setObjectName(QStringLiteral("eSearch"));
  connect(eSearch, &QLineEdit::textChanged, this, [this] { eSearchChange(); });
  // Return in the edit goes round the button, so its enabled state is tested here; otherwise a
  // search could start while the button is disabled, as it is at first.
  connect(eSearch, &QLineEdit::returnPressed, this, [this] {
    if (btSearch->isEnabled()) btSearchClick();
  });
  btSearch = new QPushButton(search);
  btSearch->setObjectName(QStringLiteral("btSearch"));
  btSearch->setDefault(true);
  btSearch->setEnabled(false);
  connect(btSearch, &QPushButton::clicked, this, [this] { btSearchClick(); });
  laSearchOptions = MakeLabel(search, 62);
  laSearchOptions->setObjectName(QStringLiteral("laSearchOptions"));
  QFont underlined = laSearchOptions->font();
  underlined.setUnderline(true);
  laSearchOptions->setFont(underlined);
  chSearchCaseSensitive = new TWrappingCheckBox(search);
  chSearchCaseSensitive->setObjectName(QStringLiteral("chSearchCaseSensitive"));
  // Connected to clicked, not toggled, so that setting the box from code does not call the
  // handler.
  connect(chSearchCaseSensitive, &QCheckBox::clicked, this, [this] { chSearchCaseSensitiveClick(); });
  chSearchWholeWord = new TWrappingCheckBox(search);
  chSearchWholeWord->setObjectName(QStringLiteral("chSearchWholeWord"));
  connect(chSearchWholeWord, &QCheckBox::clicked, this, [this] { chSearchWholeWordClick(); });
  laSearchResult = MakeLabel(search, SearchResultTop);
  laSearchResult->setObjectName(QStringLiteral("laSearchResult"));
  laSearchResult->setFont(bold);
  laSearchResult->setFixedWidth(SearchResultWidth);
  laSearchResult->hide();
  tvSearch = MakeTree(search);
  tvSearch->setObjectName(QStringLiteral("tvSearch"));
  // The anchor has to exist before PlaceSearchControls runs, because that moves the tree by it.
  search->Anchor(tvSearch, 8, SearchTreeTop, 176, 10);
  tvSearch->hide();
  // Must follow the making of the last search control: its null test passes from the first check
  // box on, and it then uses the result label and the tree untested.
  PlaceSearchControls();
  connect(tvSearch, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* aNode) { tvSearchChange(aNode); });

  tvLayerGroups = MakeTree(tab(TTovrelExplorerTab::tbLayerGroups));
  tvLayerGroups->setObjectName(QStringLiteral("tvLayerGroups"));
  filling(tab(TTovrelExplorerTab::tbLayerGroups), tvLayerGroups);
  connect(tvLayerGroups, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* aNode) { tvLayerGroupsChange(aNode); });

  grNotes = MakeGrid(tab(TTovrelExplorerTab::tbNotes), NotesColumnWidths);
  grNotes->setObjectName(QStringLiteral("grNotes"));
  filling(tab(TTovrelExplorerTab::tbNotes), grNotes);
  // The handler runs on a double click, despite its name. Rows are counted without the header, so
  // row 0 is the first entry.
  connect(grNotes, &QTableWidget::cellDoubleClicked, this,
          [this](int aRow, int aColumn) { grNotesMouseDown(aRow, aColumn); });
  grAttachments = MakeGrid(tab(TTovrelExplorerTab::tbAttachments), AttachmentsColumnWidths);
  grAttachments->setObjectName(QStringLiteral("grAttachments"));
  filling(tab(TTovrelExplorerTab::tbAttachments), grAttachments);
  connect(grAttachments, &QTableWidget::cellDoubleClicked, this,
          [this](int aRow, int aColumn) { grAttachmentsMouseDown(aRow, aColumn); });

  meEncryption = MakeMemo(tab(TTovrelExplorerTab::tbEncryption));
  meEncryption->setObjectName(QStringLiteral("meEncryption"));
  meSignature = MakeMemo(tab(TTovrelExplorerTab::tbSignature));
  meSignature->setObjectName(QStringLiteral("meSignature"));

  // Comes last, as it needs the whole button array filled.
  UpdateExplorerTabs();
}

// A button shows only if the document has something for its tab and the program's ExplorerTabs set
// contains it. Only buttons are touched: a panel already open stays open, and ExplorerTabsChanged
// is what closes it. Without a canvas the buttons are left as they were.
void TDisplayer::UpdateExplorerTabs() {
  if (FDisplayCanvas == nullptr) return;
  const TTovrel& tovrel = Tovrel();
  const TDisplayCanvas& canvas = *FDisplayCanvas;
  for (std::size_t i = 0; i < btExplorerButtons.size(); ++i) {
    const auto tab = static_cast<TTovrelExplorerTab>(i);
    // Thumbnails and search keep this value, as they are offered whatever the document holds.
    bool available = true;
    switch (tab) {
      case TTovrelExplorerTab::tbThumbnails:
      case TTovrelExplorerTab::tbSearch: break;
      case TTovrelExplorerTab::tbBookmarks:
        // The root is not counted as a bookmark; the tab needs at least one below it.
        available = !FDisplayCanvas->RootBookmark().Children().empty();
        break;
      case TTovrelExplorerTab::tbLayerGroups: available = canvas.HasLayerGroups(); break;
      case TTovrelExplorerTab::tbNotes: available = canvas.HasNotes(); break;
      case TTovrelExplorerTab::tbAttachments: available = canvas.HasAttachments(); break;
      case TTovrelExplorerTab::tbEncryption:
        available = tovrel.EncryptionAlgorithm() != TEncryptionAlgorithm::enNone;
        break;
      case TTovrelExplorerTab::tbSignature: available = canvas.Signature() != nullptr; break;
    }
    btExplorerButtons[i]->setVisible(available && tovrel.ExplorerTabs().Contains(tab));
  }
}

// Brings bar, panel, buttons and focus into the state asked for; opening, closing and switching
// tabs all come through here. The panel opens only together with the bar, and aTab matters only
// then: callers that close the panel pass tbThumbnails as a filler. The state is noted before the
// changes and compared at the end to decide on Rezoom.
void TDisplayer::ShowExplorerTab(bool aShowBar, bool aShowPanel, TTovrelExplorerTab aTab) {
  // Closing hides pnExplorer but leaves the tab panel inside it unhidden, so this still names the
  // last tab while the panel is closed. It gives 0 if no tab has been opened yet, the same as for
  // the thumbnails.
  const auto openTab = [this] {
    for (std::size_t i = 0; i < pnExplorerPanels.size(); ++i) {
      if (!pnExplorerPanels[i]->isHidden()) return static_cast<int>(i);
    }
    return 0;
  };
  // isHidden looks at the widget's own flag, whereas isVisible would also be false while the
  // viewer's window is not shown.
  const bool barWasShown = !pnExplorerBar->isHidden();
  const bool panelWasShown = !pnExplorer->isHidden();
  const int tabWasOpen = openTab();
  // A control of the explorer that has the focus hands it on before it is
  // hidden: to the tab shown now, else to the page area. Hidden with the
  // focus, it would pass it to the next control of the window, the page
  // field of the tool bar.
  QWidget* const focus = QApplication::focusWidget();
  // The bar's buttons are not inside pnExplorer, so the focus stays on one that has it.
  const bool focusInExplorer = focus != nullptr && pnExplorer->isAncestorOf(focus);

  if (TTovrelToolButton* explorerTool = ToolButton(ExplorerTool)) explorerTool->SetChecked(aShowBar);
  pnExplorerBar->setVisible(aShowBar);
  // The splitter's width is settled before the panel takes its share of it.
  FClientLayout->activate();

  if (aShowBar && aShowPanel) {
    const auto index = static_cast<std::size_t>(aTab);
    const bool atBottom = aTab == TTovrelExplorerTab::tbNotes || aTab == TTovrelExplorerTab::tbAttachments;
    // The orientation comes before the sizes, which setSizes measures along it.
    spExplorer->setOrientation(atBottom ? Qt::Vertical : Qt::Horizontal);
    // The panel stands before the page at the left, after it at the bottom.
    spExplorer->insertWidget(atBottom ? 1 : 0, pnExplorer);
    pnExplorer->show();
    pnExplorerPanels[index]->show();
    // The order show, focus, hide matters: the new tab must be showing to take the focus, and the
    // old one must still be showing when it gives it up. A focus already inside the wanted tab is
    // left alone.
    if (focusInExplorer && !pnExplorerPanels[index]->isAncestorOf(focus)) {
      FocusTargetIn(*pnExplorerPanels[index])->setFocus(Qt::OtherFocusReason);
    }
    for (std::size_t i = 0; i < pnExplorerPanels.size(); ++i) {
      if (i != index) pnExplorerPanels[i]->hide();
    }
    for (std::size_t i = 0; i < btExplorerButtons.size(); ++i) btExplorerButtons[i]->setChecked(i == index);
    if (atBottom) {
      // Sizes follow the order of the widgets, so here the page comes first and the panel second.
      // A splitter 800 high gives 640 to the page and 150 to the panel, with 10 for the handle.
      // One too small gives the page 0, not a negative size. Each call sets the designed size
      // again, so a width or height the user has dragged is not kept.
      spExplorer->setSizes({std::max(0, spExplorer->height() - BottomPanelHeight - SplitterWidth), BottomPanelHeight});
    } else {
      spExplorer->setSizes({SidePanelWidth, std::max(0, spExplorer->width() - SidePanelWidth - SplitterWidth)});
    }
    // The button's tool tip serves as the title too, so it has to be set before the tab is opened.
    pnExplorerTitle->setText(btExplorerButtons[index]->toolTip());
    // The panel's own layouts settle now, so that what fills the tab sees
    // its size.
    pnExplorer->layout()->activate();
    // Goes up from the tab's parent through the inner frame and stops below pnExplorer, whose
    // layout was settled just before.
    for (QWidget* w = pnExplorerPanels[index]->parentWidget(); w != pnExplorer; w = w->parentWidget()) {
      if (w->layout() != nullptr) w->layout()->activate();
    }
    // These tabs are filled anew each time they are shown, after the sizes above are final. The
    // bookmarks and search trees need nothing at this point.
    switch (aTab) {
      case TTovrelExplorerTab::tbThumbnails: LayoutThumbnails(); break;
      case TTovrelExplorerTab::tbLayerGroups: FillLayerGroups(); break;
      case TTovrelExplorerTab::tbNotes: FillNotes(); break;
      case TTovrelExplorerTab::tbAttachments: FillAttachments(); break;
      case TTovrelExplorerTab::tbEncryption: FillEncryption(); break;
      case TTovrelExplorerTab::tbSignature: FillSignature(); break;
      case TTovrelExplorerTab::tbBookmarks:
      case TTovrelExplorerTab::tbSearch: break;
    }
  } else {
    // The focus moves before the panel is hidden, for the reason given above.
    if (focusInExplorer && pnDisplay != nullptr) pnDisplay->setFocus(Qt::OtherFocusReason);
    pnExplorer->hide();
    // If the bar goes as well, the buttons keep their checked state; the next call that shows the
    // bar sets them right.
    if (aShowBar) {
      for (QToolButton* button : btExplorerButtons) button->setChecked(false);
    }
  }

  // Each of these changes can alter the room left for the page, so the zoom is worked out again.
  // Showing the tab that is already open changes none of them and skips it. The tab test is needed
  // for a switch from a side tab to a bottom one, where bar and panel both stay shown.
  if (barWasShown != !pnExplorerBar->isHidden() || panelWasShown != !pnExplorer->isHidden() ||
      tabWasOpen != openTab()) {
    Rezoom(true, false);
  }
}

void TDisplayer::btExplorerButtonsClick(int aTab) {
  QToolButton* button = btExplorerButtons[static_cast<std::size_t>(aTab)];
  // Qt has already toggled the button when clicked arrives, so isChecked is the new state: a click
  // on another tab's button opens that tab, and a click on the open tab's button closes the panel.
  ShowExplorerTab(true, button->isChecked(), static_cast<TTovrelExplorerTab>(aTab));
}

void TDisplayer::ShowExplorerChanged() {
  // The program's setting decides about the bar alone; an open panel is closed in either case.
  ShowExplorerTab(Tovrel().ShowExplorer(), /*aShowPanel=*/false, TTovrelExplorerTab::tbThumbnails);
}

void TDisplayer::ExplorerTabsChanged() {
  // Must run first, as the loop below reads the hidden flags it sets.
  UpdateExplorerTabs();
  // A tab the program took away closes its panel.
  for (std::size_t i = 0; i < pnExplorerPanels.size(); ++i) {
    // The button's own flag is tested, so a bar that is merely hidden does not count as a tab
    // taken away. Once the panel is closed the first condition fails for the remaining tabs, so it
    // is closed at most once.
    if (!pnExplorer->isHidden() && !pnExplorerPanels[i]->isHidden() && btExplorerButtons[i]->isHidden()) {
      ShowExplorerTab(!pnExplorerBar->isHidden(), false, TTovrelExplorerTab::tbThumbnails);
    }
  }
  UpdateToolStates();
}

void TDisplayer::btExplorerCloseClick() {
  // Only the panel goes; the bar stays, with its buttons unchecked.
  ShowExplorerTab(true, false, TTovrelExplorerTab::tbThumbnails);
}

// Runs whichever tab is open, since a drag changes the size the tab panels share.
void TDisplayer::spExplorerMoved() { LayoutThumbnails(); }

}  // namespace quib
