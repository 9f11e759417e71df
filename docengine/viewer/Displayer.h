#pragma once
// TDisplayer, the viewer panel the display canvas puts into the program's
// host control: a tool bar on top, the explorer bar and panel on the left
// (or the panel at the bottom), and the page area, where the shown page is
// painted on a white sheet with a shadow over a grey background, scrolled,
// zoomed and made clickable.
//
// The tool bar, zoom, scrolling, page painting and mouse handling are
// defined in Displayer*.cpp; the explorer, note bubble and media clip
// operations (the second block of operations and controls below) are
// defined in DisplayerExplorer*.cpp.
//
// Controls are Qt children of the viewer and die with it; the pointers
// below only name them.

#include <array>
#include <cstdint>
#include <string_view>

#include <QCursor>
#include <QFrame>
#include <QPointer>
#include <QRect>

#include "docengine/devices/TovrelEnums.h"
#include "docengine/devices/TovrelViewer.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMediaPlayer;
class QMouseEvent;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quib {

class TDisplayActiveArea;
class TDisplayCanvas;
class TDisplayTextArea;
class TInteractiveObjectArea;
class TNewPaintBox;
class TNewScrollBar;
class TMediaPlayer;
class TNoteForm;
class TQuibAttachmentResource;
class TQuibMediaclipArea;
class TTovrel;
class TTovrelToolButton;
class TWrappingCheckBox;

class TDisplayer : public QFrame, public TTovrelViewer {
 public:
  // Tool ids with a behaviour of their own.
  static constexpr std::uint8_t SeparatorTool = 1;
  static constexpr std::uint8_t PageNumberTool = 6;
  static constexpr std::uint8_t PageCountTool = 7;
  static constexpr std::uint8_t PageNumberAndCountTool = 8;
  static constexpr std::uint8_t ExplorerTool = 11;
  static constexpr std::uint8_t ZoomTool = 13;
  static constexpr std::uint8_t HandTool = 15;
  static constexpr int ToolIdCount = 256;
  // Pixels the arrows of the page's scroll bars move.
  static constexpr int ScrollSmallChange = 20;
  // The one-shot delays of deferred actions, in milliseconds.
  static constexpr int ZoomEntryDelay = 500;
  static constexpr int PageNumberEntryDelay = 1000;
  static constexpr int CloseDelay = 50;
  static constexpr int DeferredCommandDelay = 100;
  static constexpr int MediaReopenDelay = 200;

  explicit TDisplayer(QWidget* aParent);
  // Dismisses the pop-ups, gives the host form its wheel back and leaves
  // the canvas and the component.
  ~TDisplayer() override;

  // Sets the viewer up for aCanvas (the canvas that creates it).
  void Initialize(TDisplayCanvas& aCanvas);
  TDisplayCanvas* DisplayCanvas() const { return FDisplayCanvas; }
  // The canvas's component.
  TTovrel& Tovrel() const;

  // ---- TTovrelViewer ---------------------------------------------------------------
  void ToolDefined(std::uint8_t aToolID) override;
  void BuildToolBar() override;
  // Document units.
  void ScrollTo(std::int32_t aX, std::int32_t aY, bool OnTopLeft) override;
  void FitToHostHandle() override;

  // ---- Tool bar (DisplayerTools.cpp) ---------------------------------------------------
  // The control showing a tool, or nullptr.
  QWidget* ToolControl(std::uint8_t aToolID) const;
  // The tool's button, or nullptr when it has none.
  TTovrelToolButton* ToolButton(std::uint8_t aToolID) const;
  bool IsToolDown(std::uint8_t aToolID) const;
  bool IsToolEnabled(std::uint8_t aToolID) const;
  void SetToolEnabled(std::uint8_t aToolID, bool aEnabled);
  // A tool button was clicked (after its own toggling).
  void ToolButtonClicked(TTovrelToolButton& aButton);
  // The action of a built-in tool; aDown: the button's down state.
  void ExecuteTool(std::uint8_t aToolID, bool aDown);
  // Enables the tools for the page, document and option state.
  void UpdateToolStates() override;
  // The page number field and the page-count panel.
  void RefreshPageFields();
  // Puts the component's texts into every control that exists, the
  // explorer's included.
  void ApplyTranslations() override;
  // The tool bar's item left to right; empty until BuildToolBar.
  QWidget* ToolBarWidget() const { return tbToolbar; }

  // ---- Page, zoom and scrolling (DisplayerZoom.cpp, DisplayerScroll.cpp) -----------------
  // The shown page changed.
  void ShowPage();
  // Zoom for the fit mode; aResetScroll: back to the top left, else the
  // page point at the window's top left stays there.
  void ApplyZoom(bool aResetScroll);
  void Rezoom(bool aResetScroll, bool aFreeBitmaps) override;
  // The explorer bar as ShowExplorer says, its panel closed.
  void ShowExplorerChanged() override;
  // The tab buttons as ExplorerTabs says; an open tab whose button went
  // closes the panel.
  void ExplorerTabsChanged() override;
  void UpdateScrollBars();
  // Page pixels.
  void ScrollToPixels(std::int32_t aX, std::int32_t aY, bool OnTopLeft);
  // The paint box's size at the current scale, margins included.
  std::int32_t PageAreaWidth() const;
  std::int32_t PageAreaHeight() const;
  // Where the paint box stands when it is smaller than the page area.
  std::int32_t CentreOffsetX() const;
  std::int32_t CentreOffsetY() const;
  // The document has ended: show page 1 if none is, open the bookmarks
  // that ask for it, lay the thumbnails out, update tabs and tools.
  void FinishDisplay();
  // The sheet in paint-box pixels, as last painted.
  QRect SheetRect() const { return FSheetRect; }
  TNewPaintBox* PaintBox() const { return pbDisplay; }
  QWidget* PageArea() const { return pnDisplay; }

  // ---- Mouse and pop-ups (DisplayerMouse.cpp) -----------------------------------------
  void UpdateCursor(TDisplayActiveArea* aArea);
  // Hides the hint, stops the media and closes the note bubble.
  void DismissPopups() override;
  // Puts the media player and the note bubble back over the page after it
  // moved.
  void RepositionPopups();
  // Wheel events of the host form (and of the page area): true when the
  // pointer is over the page area, which they scrolled.
  bool FormMouseWheelDown(const QPoint& aGlobalPos);
  bool FormMouseWheelUp(const QPoint& aGlobalPos);

  // ---- Handlers ---------------------------------------------------------------------
  void cbZoomChange();
  void ePageNumberChange();
  void ePageNumberEnter();
  void ePageNumberExit();
  void pbDisplayMouseDown(QMouseEvent& aEvent);
  void pbDisplayMouseMove(QMouseEvent& aEvent);
  void pbDisplayMouseUp(QMouseEvent& aEvent);
  void pbDisplayPaint(QPainter& aPainter);
  void pnDisplayResize();
  void scHorzChange();
  void scHorzEnter();
  void scVertChange();
  void scVertEnter();
  void tmCloseTimer();
  void tmPageNumberTimer();
  void tmZoomTimer();

  // ---- Explorer, note bubble and media (defined in DisplayerExplorer*.cpp) ---------------
  // Makes pnExplorerBar and spExplorer in pnClient's layout (a left-to-right
  // QHBoxLayout made by Initialize); BuildDisplayArea then adds pnDisplay to
  // spExplorer, which also holds pnExplorer.
  void BuildExplorer();
  // Places the search tab's edit, button and option boxes for their
  // texts, and what stands below them.
  void PlaceSearchControls();
  void ShowExplorerTab(bool aShowBar, bool aShowPanel, TTovrelExplorerTab aTab);
  void UpdateExplorerTabs();
  void LayoutThumbnails();
  void PaintThumbnail(QPainter& aPainter, int aCol, int aRow);
  int FirstThumbnailRow() const;
  void Search();
  void FillLayerGroups();
  void FillNotes();
  void FillAttachments();
  void OpenAttachment(TQuibAttachmentResource& aResource);
  void FillEncryption();
  void FillSignature();
  void OpenNote(TInteractiveObjectArea& aArea, std::u16string_view aTitle, std::u16string_view aText);
  void CreateMediaPlayer();
  // aPosition in milliseconds.
  void PlayMedia(TQuibMediaclipArea& aArea, bool aPlay, std::int64_t aPosition);
  void btExplorerButtonsClick(int aTab);
  void btExplorerCloseClick();
  void btSearchClick();
  void eSearchChange();
  void chSearchCaseSensitiveClick();
  void chSearchWholeWordClick();
  void tvSearchChange(QTreeWidgetItem* aNode);
  void tvBookmarksChange(QTreeWidgetItem* aNode);
  void tvLayerGroupsChange(QTreeWidgetItem* aNode);
  void pbThumbnailsPaint(QPainter& aPainter);
  void pbThumbnailsMouseDown(QMouseEvent& aEvent);
  void scThumbnailsChange();
  void spExplorerMoved();
  // A double click on a cell.
  void grNotesMouseDown(int aRow, int aColumn);
  void grAttachmentsMouseDown(int aRow, int aColumn);
  void tmMediaclipTimer();
  // The active clip and the selected search match.
  TQuibMediaclipArea* ActiveMediaclipArea() const { return FActiveMediaclipArea; }
  // The bookmark tree; the display canvas fills it as bookmarks are made.
  QTreeWidget* BookmarkTree() const { return tvBookmarks; }
  // The area whose note bubble is open; nullptr when none is (defined with
  // the display areas, which ask it).
  TInteractiveObjectArea* OpenNoteArea() const;
  TDisplayTextArea* SearchArea() const { return FSearchArea; }

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void BuildDisplayArea();
  void AddTool(std::uint8_t aToolID, TTovrelToolStyle aToolStyle, std::u16string_view aHint);
  void SetToolInfo(std::uint8_t aToolID, TTovrelToolStyle aToolStyle, std::u16string_view aHint);
  void AssignToolGroups();
  void ZoomStep(bool aUp);
  // The pointer at aGlobalPos is over the shown page area.
  bool OverPageArea(const QPoint& aGlobalPos) const;
  void RunHandMove(const QPoint& aPos);

  // ---- Controls of the panel --------------------------------------------------------
  QWidget* pnClient = nullptr;
  QHBoxLayout* FClientLayout = nullptr;
  QWidget* tbToolbar = nullptr;
  QWidget* pnDisplay = nullptr;
  TNewPaintBox* pbDisplay = nullptr;
  QWidget* pnVertScroll = nullptr;
  TNewScrollBar* scVert = nullptr;
  TNewScrollBar* scHorz = nullptr;
  QLineEdit* ePageNumber = nullptr;
  QWidget* pnPageNumberContainer = nullptr;
  QLabel* pnPageCount = nullptr;
  QWidget* pnPageCountContainer = nullptr;
  QComboBox* cbZoom = nullptr;
  QWidget* pnZoomContainer = nullptr;
  QTimer* tmZoom = nullptr;
  QTimer* tmPageNumber = nullptr;
  QTimer* tmClose = nullptr;
  QTimer* tmMediaclip = nullptr;

  // ---- State of the panel -----------------------------------------------------------
  TDisplayCanvas* FDisplayCanvas = nullptr;
  std::array<QWidget*, ToolIdCount> FToolControls{};
  QRect FSheetRect;
  int FHandMoveX0 = 0;
  int FHandMoveY0 = 0;
  bool FMouseDownDone = false;
  bool FProcessingMouseEvent = false;
  // The hand cursors, registered when the viewer is made.
  QCursor FHandFlatCursor;
  QCursor FHandGrabCursor;
  // The parent the viewer fills when there is no host window handle.
  QPointer<QWidget> FFilledParent;
  // The form of the host control, whose wheel the viewer takes over while
  // it exists: over the page area it scrolls the page, elsewhere the
  // form's own handling runs.
  QPointer<QWidget> FHostForm;
  // UpdateScrollBars moves controls; the page area's resize waits.
  bool FUpdatingScrollBars = false;

  // ---- Explorer controls (made by BuildExplorer) --------------------------------------
  QWidget* pnExplorerBar = nullptr;
  std::array<QToolButton*, 8> btExplorerButtons{};
  QFrame* pnExplorer = nullptr;
  QLabel* pnExplorerTitle = nullptr;
  QToolButton* btExplorerClose = nullptr;
  std::array<QWidget*, 8> pnExplorerPanels{};
  QSplitter* spExplorer = nullptr;
  TNewPaintBox* pbThumbnails = nullptr;
  TNewScrollBar* scThumbnails = nullptr;
  QTreeWidget* tvBookmarks = nullptr;
  QLabel* laSearchField = nullptr;
  QLineEdit* eSearch = nullptr;
  QPushButton* btSearch = nullptr;
  QLabel* laSearchOptions = nullptr;
  TWrappingCheckBox* chSearchCaseSensitive = nullptr;
  TWrappingCheckBox* chSearchWholeWord = nullptr;
  QLabel* laSearchResult = nullptr;
  QTreeWidget* tvSearch = nullptr;
  QTreeWidget* tvLayerGroups = nullptr;
  QTableWidget* grNotes = nullptr;
  QTableWidget* grAttachments = nullptr;
  QPlainTextEdit* meEncryption = nullptr;
  QPlainTextEdit* meSignature = nullptr;
  QWidget* pnMediaPlayer = nullptr;
  QMediaPlayer* mpMediaPlayer = nullptr;
  // The player's bar and its opening of files; mpMediaPlayer is its Qt player.
  TMediaPlayer* FMediaPlayer = nullptr;

  // ---- Explorer state ------------------------------------------------------------------
  int FThumbnailColCount = 0;
  int FThumbnailRowCount = 0;
  int FThumbnailSize = 0;
  int FThumbnailVisibleRowCount = 0;
  bool FSearchActive = false;
  bool FAbortSearch = false;
  TDisplayTextArea* FSearchArea = nullptr;
  // A child window of the viewer; closing it deletes it.
  QPointer<TNoteForm> FActiveNoteForm;
  TQuibMediaclipArea* FActiveMediaclipArea = nullptr;
};

}  // namespace quib
