// TDisplayCanvas: the pages kept for the screen, the page shown and its
// history, the viewer built and closed, and the drawing that leaves areas
// and texts on the page besides its picture.

#include "docengine/viewer/DisplayCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include "docengine/content/annotations/Attachment.h"
#include "docengine/content/annotations/MediaClip.h"
#include "docengine/content/annotations/Note.h"
#include "docengine/content/forms/Signature.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/viewer/DisplayHost.h"
#include "docengine/viewer/Displayer.h"
#include "platform/fonts/FontDeviceContext.h"

namespace quib {
namespace {

std::unique_ptr<TQuibCanvas> MakeDisplayCanvas(TTovrel& aTovrel) { return std::make_unique<TDisplayCanvas>(aTovrel); }

}  // namespace

void InstallDisplayCanvas() { InstallDisplayCanvasFactory(&MakeDisplayCanvas); }

TDisplayCanvas::TDisplayCanvas(TTovrel& aTovrel) : TTovrelCanvas(aTovrel) {}

TDisplayCanvas::~TDisplayCanvas() {
  try {
    // Min(-3, page count) stays -3, so this closes a display that is open. One already closed has
    // -3 as its number and returns at once, without a second OnCloseDisplay.
    SetDisplayPageNumber(DisplayClosed);
  } catch (...) {
    // A handler of OnCloseDisplay that fails cannot keep the canvas alive.
  }
  // An empty viewer left on screen goes with its canvas.
  FreeViewer();
}

TDisplayer* TDisplayCanvas::Displayer() const { return FDisplayer.data(); }

// ---- Pages ------------------------------------------------------------------------------------

void TDisplayCanvas::Clear() {
  // The canvas owns its completed pages, so pointers taken earlier from GetPage, LastPage or
  // CurrentPage to one of them dangle after this.
  FPages.clear();
  TTovrelCanvas::Clear();
  // A viewer that stays forgets the search over the pages that went.
  if (TDisplayer* displayer = Displayer(); displayer != nullptr) displayer->eSearchChange();
}

std::unique_ptr<TTovrelPage> TDisplayCanvas::CreatePage() { return std::make_unique<TDisplayPage>(*this); }

// Moves the finished page from the base canvas into FPages. The base must end the page first,
// while it is still the active one; without output or an active page nothing is kept.
void TDisplayCanvas::EndPage() {
  TTovrelCanvas::EndPage();
  if (!CanOutput() || ActivePage() == nullptr) return;
  // The completed page joins the pages the viewer can show.
  std::unique_ptr<TTovrelPage> page = ReleaseActivePage();
  // The cast holds because CreatePage makes every page of this canvas a TDisplayPage.
  FPages.emplace_back(static_cast<TDisplayPage*>(page.release()));
  TTovrel& tovrel = GetTovrel();
  // OnDisplay comes with the first page kept, before that page is shown, and comes again for the
  // first page after a Clear.
  if (FPages.size() == 1 && tovrel.OnDisplay) tovrel.OnDisplay(tovrel);
  // OpenDocument leaves NoPageShown, so the first completed page shows itself. Later pages leave
  // the reader's page alone and just refresh the tools, since there is now one more page to go to.
  if (FDisplayPageNumber == NoPageShown) {
    SetDisplayPageNumber(1);
  } else if (TDisplayer* displayer = Displayer(); displayer != nullptr) {
    displayer->UpdateToolStates();
  }
}

int TDisplayCanvas::PageCount() const {
  return static_cast<int>(FPages.size()) + (ActivePage() != nullptr ? 1 : 0);
}

std::int32_t TDisplayCanvas::CompletedPageCount() const {
  // The page being drawn is the canvas's active page, not yet among them.
  return static_cast<std::int32_t>(FPages.size());
}

// Indexes run through the completed pages and then the active one. With three completed pages and
// a fourth being drawn, index 3 gives the active page; with none being drawn the same index gives
// nullptr.
TDisplayPage* TDisplayCanvas::GetPage(int aIndex) const {
  if (aIndex < 0) return nullptr;
  const auto index = static_cast<std::size_t>(aIndex);
  if (index < FPages.size()) return FPages[index].get();
  if (index == FPages.size()) return static_cast<TDisplayPage*>(ActivePage());
  return nullptr;
}

// Without pages this asks for index -1, which GetPage answers with nullptr.
TDisplayPage* TDisplayCanvas::LastPage() const { return GetPage(PageCount() - 1); }

TDisplayPage* TDisplayCanvas::CurrentPage() const {
  // Page numbers start at 1 and indexes at 0. The values 0 and below are states, not pages, and
  // give nullptr.
  return FDisplayPageNumber > 0 ? GetPage(FDisplayPageNumber - 1) : nullptr;
}

TDisplayActiveArea* TDisplayCanvas::FindArea(int aX, int aY) const {
  const TDisplayPage* page = CurrentPage();
  if (page == nullptr || Closing()) return nullptr;
  const auto& areas = page->ActiveAreas();
  // An area made later lies over earlier ones, so the search runs backwards and the topmost area
  // gets the point.
  for (auto area = areas.rbegin(); area != areas.rend(); ++area) {
    const platform::TPixelRect rect = (*area)->PhysicalActiveRect();
    if (aX >= rect.Left && aX <= rect.Right && aY >= rect.Top && aY <= rect.Bottom) return area->get();
  }
  return nullptr;
}

void TDisplayCanvas::ClearHighlights() {
  // PageCount and GetPage both take in the active page, so no index of this loop gives nullptr.
  for (int index = 0; index < PageCount(); ++index) GetPage(index)->ClearHighlights();
}

std::int32_t TDisplayCanvas::ScaleToDevice(std::int32_t aLength) const {
  // In the default rounding mode halves go to the even neighbour: 5 at scale 0.5 is 2.5 and gives
  // 2, while 7 gives 3.5 and then 4. Before the first zoom the scale is 0 and so is every result.
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(aLength) * FScale));
}

platform::TPixelRect TDisplayCanvas::SheetOrigin() const {
  if (const TDisplayer* displayer = Displayer(); displayer != nullptr && !displayer->SheetRect().isNull()) {
    const QRect sheet = displayer->SheetRect();
    return {sheet.left(), sheet.top(), 0, 0};
  }
  const TQuibEnvironment& environment = QuibEnvironment();
  return {environment.Display_LeftMargin, environment.Display_TopMargin, 0, 0};
}

int TDisplayCanvas::PageTextWidth(const platform::TFont& aFont, std::u16string_view aText) {
  if (aText.empty()) return 0;
  // The measuring context is made on first use and shared with PageTextHeight, so each call has to
  // select its own font before it measures.
  if (FMeasure == nullptr) FMeasure = std::make_unique<platform::FontDeviceContext>(ResX());
  FMeasure->SelectFont(aFont);
  return FMeasure->TextExtent(aText).cx;
}

int TDisplayCanvas::PageTextHeight(const platform::TFont& aFont) {
  if (FMeasure == nullptr) FMeasure = std::make_unique<platform::FontDeviceContext>(ResX());
  FMeasure->SelectFont(aFont);
  // The height is that of one line in the font, whatever the text to be drawn.
  return FMeasure->TextExtent(std::u16string_view(u"A")).cy;
}

// ---- The page shown and its history --------------------------------------------------------------

void TDisplayCanvas::SetDisplayPageNumber(std::int32_t aValue) {
  // With 5 completed pages a request for 9 becomes 5. The negative commands pass unchanged, as the
  // count is at least 0; with no completed page a request for 1 becomes 0.
  std::int32_t value = std::min(aValue, CompletedPageCount());
  if (value == FDisplayPageNumber) return;
  // The page being left is found through FDisplayPageNumber, so its bitmaps must be freed before
  // that number changes.
  if (TDisplayPage* shown = CurrentPage(); shown != nullptr) shown->FreeBitmaps();
  if (value == NoPageShown) {
    value = CompletedPageCount();
    // The last page is the one shown already: the history keeps one entry.
    if (value == FDisplayPageNumber) return;
  }
  if (value == DisplayClosed) {
    CloseDisplay(false);
  } else if (value == HistoryForward) {
    // At the newest entry the value stays -2 and the index stands still; the test for values below
    // 1 then ends the call. Stepping back from the oldest entry ends the same way with -1.
    if (FHistoryIndex + 1 < static_cast<int>(FHistory.size())) {
      value = FHistory[static_cast<std::size_t>(++FHistoryIndex)];
    }
  } else if (value == HistoryBack) {
    if (FHistoryIndex > 0) value = FHistory[static_cast<std::size_t>(--FHistoryIndex)];
  } else if (value >= 1) {
    // With the history 1, 4, 2 and one step back, the index is 1 and page 4 is shown. Going to
    // page 3 now cuts the list to 1, 4 and appends 3, leaving index 2. An empty history has index
    // -1 and is resized to 0.
    FHistory.resize(static_cast<std::size_t>(FHistoryIndex + 1));
    FHistory.push_back(value);
    FHistoryIndex = static_cast<int>(FHistory.size()) - 1;
  }
  // Closing ends here too: CloseDisplay has already set the number, and storing the command over
  // it would be wrong for a history step that found no entry.
  if (value < 1) return;
  FDisplayPageNumber = value;
  TTovrel& tovrel = GetTovrel();
  // The handler already reads the new page number. The viewer is looked up after it returns,
  // because a handler may have closed the display.
  if (tovrel.OnPageDisplay) tovrel.OnPageDisplay(tovrel);
  if (TDisplayer* displayer = Displayer(); displayer != nullptr) displayer->ShowPage();
}

// ---- Document ---------------------------------------------------------------------------------

void TDisplayCanvas::OpenDocument() {
  TTovrelCanvas::OpenDocument();
  const TTovrel& tovrel = GetTovrel();
  // The second pass of a document produced twice goes on in the viewer of
  // the first.
  if (!tovrel.IsPlaying() && !tovrel.PageCountersValid()) SetDisplayPageNumber(DisplayClosed);
  if (CanOutput()) ShowViewer();
  // This has to follow the closing above, which sets DisplayClosed; EndPage shows page 1 by itself
  // only when it finds NoPageShown.
  FDisplayPageNumber = NoPageShown;
  FHistory.clear();
  FHistoryIndex = -1;
}

void TDisplayCanvas::DoCloseDocument(bool Completed) {
  TTovrelCanvas::DoCloseDocument(Completed);
  if (!Completed || !CanOutput()) return;
  if (TDisplayer* displayer = Displayer(); displayer != nullptr) displayer->FinishDisplay();
}

// ---- Viewer -----------------------------------------------------------------------------------

void TDisplayCanvas::ShowViewer() {
  TTovrel& tovrel = GetTovrel();
  if (TDisplayer* displayer = Displayer(); displayer != nullptr) {
    if (QTreeWidget* tree = displayer->BookmarkTree(); tree != nullptr) {
      // Clearing the tree deletes its nodes, the root's included. The root needs a new one, since
      // CreateBookmark gives a node just to bookmarks whose parent has one.
      tree->clear();
      static_cast<TDisplayBookmark&>(RootBookmark()).CreateRootNode(*tree);
    }
  } else {
    CreateViewer();
  }
  // A viewer exists here in either case, as CreateViewer raises an error when it cannot make one.
  if (tovrel.ShowEmptyViewer() || tovrel.Restarting()) Displayer()->setVisible(true);
  tovrel.ClearRestarting();
}

void TDisplayCanvas::CreateViewer() {
  const TTovrel& tovrel = GetTovrel();
  std::unique_ptr<TDisplayer> displayer;
  std::unique_ptr<QWindow> hostWindow;
  // A host control takes precedence; the window handle counts only when there is no control.
  if (const TDisplayHost* host = tovrel.DisplayHost(); host != nullptr && host->Widget != nullptr) {
    displayer = std::make_unique<TDisplayer>(host->Widget.data());
    displayer->setObjectName(QStringLiteral("Displayer"));
  } else if (tovrel.DisplayHostHandle() != 0) {
    // A window of another toolkit: the viewer's own native window becomes
    // its child.
    hostWindow.reset(QWindow::fromWinId(static_cast<WId>(tovrel.DisplayHostHandle())));
    if (hostWindow == nullptr) RaiseQuibError(TQuibMessage::DisplayHostNotDefined);
    displayer = std::make_unique<TDisplayer>(nullptr);
    displayer->setAttribute(Qt::WA_NativeWindow);
    // Asking for the id makes Qt create the native window. Before that windowHandle() can be
    // nullptr, and the next line needs it.
    displayer->winId();
    displayer->windowHandle()->setParent(hostWindow.get());
  } else {
    RaiseQuibError(TQuibMessage::DisplayHostNotDefined);
  }
  // Set before Initialize, so that Displayer() already answers while the viewer builds itself. If
  // that fails, the pointer is cleared before the viewer is destroyed.
  FDisplayer = displayer.get();
  try {
    displayer->Initialize(*this);
  } catch (...) {
    FDisplayer.clear();
    throw;
  }
  // From here the canvas frees the viewer; Qt's parent may free it first.
  displayer.release();
  FHostWindow = std::move(hostWindow);
}

void TDisplayCanvas::FreeViewer() {
  if (FDisplayer != nullptr) {
    // FDisplayer is cleared before the viewer's destructor runs, so Displayer() gives nullptr
    // meanwhile. The viewer goes at the end of this block, ahead of the host window that is its
    // window's parent.
    const std::unique_ptr<TDisplayer> viewer(FDisplayer.data());
    FDisplayer.clear();
  }
  FHostWindow.reset();
}

void TDisplayCanvas::BeginRestart() {
  TDisplayer* displayer = Displayer();
  if (displayer == nullptr) return;
  displayer->DismissPopups();
  // With the number at DisplayClosed, CurrentPage gives nullptr while the pages go. A later
  // request to close returns at once, so the viewer stays for the new document and OnCloseDisplay
  // is not raised.
  FDisplayPageNumber = DisplayClosed;
  // The pages of the document before go with it, also when the new one is
  // a restart: the viewer shows the new document's pages only.
  Clear();
  FHistory.clear();
  FHistoryIndex = -1;
  if (QWidget* pageArea = displayer->PageArea(); pageArea != nullptr) pageArea->hide();
  displayer->RefreshPageFields();
  displayer->UpdateToolStates();
}

void TDisplayCanvas::ShowEmptyViewerChanged(bool aShow) {
  if (aShow) {
    // ShowViewer reads the setting from the component itself, so the new value must be stored
    // there before this call for the viewer to become visible.
    ShowViewer();
  } else {
    FreeViewer();
  }
}

void TDisplayCanvas::CloseDisplay(bool aFreeViewer) {
  TDisplayer* displayer = Displayer();
  if (displayer == nullptr) return;
  TTovrel& tovrel = GetTovrel();
  // The handler runs while the pages, the history and the page number are still in place.
  if (tovrel.OnCloseDisplay) tovrel.OnCloseDisplay(tovrel);
  displayer->DismissPopups();
  FDisplayPageNumber = DisplayClosed;
  Clear();
  FHistory.clear();
  FHistoryIndex = -1;
  if (!tovrel.ShowEmptyViewer() || aFreeViewer) {
    FreeViewer();
    return;
  }
  // An empty viewer stays on screen.
  if (QWidget* pageArea = displayer->PageArea(); pageArea != nullptr) pageArea->hide();
  Clear();
  displayer->RefreshPageFields();
  displayer->UpdateToolStates();
}

// ---- Drawing ----------------------------------------------------------------------------------

void TDisplayCanvas::DoTextOut(std::int32_t aX, std::int32_t aY, std::u16string_view aText) {
  if (GetTovrel().Aborted()) return;
  TTovrelCanvas::DoTextOut(aX, aY, aText);
  if (TDisplayPage* page = LastPage(); page != nullptr) {
    // Measured as the text's layout measures it, so that the search can
    // tell the pieces of one line from texts set apart.
    page->AddTextArea(aX, aY, std::u16string(aText), RenderingManager().Font(), TextWidth(aText), TextHeight(u"A"));
  }
}

void TDisplayCanvas::DoSetLink(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                               std::u16string_view aLink) {
  TTovrelCanvas::DoSetLink(aX1, aY1, aX2, aY2, aLink);
  TDisplayPage* page = LastPage();
  if (!CanOutput() || page == nullptr) return;
  TStylePrefixSplit split = SplitStylePrefix(aLink);
  page->AddActiveArea<TDisplayActiveArea>(TRect{aX1, aY1, aX2, aY2}, std::move(split.Style), std::move(split.Rest));
}

// The first kind that matches decides, so an invisible attachment or signature ends the chain
// without an area. Notes and media clips get theirs with no test of visibility; a visible control
// is left to the base canvas. Other kinds leave nothing.
void TDisplayCanvas::DoPaintInteractiveObject(TQuibInteractiveOutput& aObject) {
  if (!CanOutput()) return;
  TDisplayPage* page = LastPage();
  if (page == nullptr) return;
  if (const auto* note = dynamic_cast<const TQuibNote*>(&aObject); note != nullptr) {
    page->AddActiveArea<TNoteArea>(*note);
  } else if (const auto* attachment = dynamic_cast<const TQuibAttachment*>(&aObject); attachment != nullptr) {
    if (attachment->Visible()) page->AddActiveArea<TAttachmentArea>(*attachment);
  } else if (const auto* clip = dynamic_cast<const TQuibMediaClip*>(&aObject); clip != nullptr) {
    page->AddActiveArea<TQuibMediaclipArea>(*clip);
  } else if (const auto* signature = dynamic_cast<const TQuibSignature*>(&aObject); signature != nullptr) {
    if (signature->Visible()) page->AddActiveArea<TQuibSignatureArea>(*signature);
  } else if (const auto* control = dynamic_cast<const TQuibControl*>(&aObject); control != nullptr) {
    if (control->Visible()) TTovrelCanvas::DoPaintInteractiveObject(aObject);
  }
}

std::unique_ptr<TQuibBookmark> TDisplayCanvas::CreateBookmark(TQuibBookmark* aParent, std::int32_t aX,
                                                              std::int32_t aY, std::u16string aText,
                                                              bool WantOpenAtStart) {
  auto bookmark = std::make_unique<TDisplayBookmark>(*this, aParent, aX, aY, std::move(aText), WantOpenAtStart);
  // The root's node comes with the tree: the viewer makes it as it builds
  // its explorer, ShowViewer as it empties the tree for a new document.
  if (aParent == nullptr || !CanOutput() || Displayer() == nullptr) return bookmark;
  // A parent without a node leaves its child without one too; the bookmark itself is still made
  // and returned.
  if (QTreeWidgetItem* parentNode = static_cast<TDisplayBookmark*>(aParent)->Node(); parentNode != nullptr) {
    bookmark->CreateNode(*parentNode);
  }
  return bookmark;
}

}  // namespace quib
