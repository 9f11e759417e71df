#pragma once
// TDisplayCanvas, the canvas of the display channel: it keeps every page of
// the document for the screen (TDisplayPage, with its clickable areas and
// texts), owns the viewer panel that shows them, keeps the history of shown
// pages, follows links, searches the texts and carries out the viewer's
// load, save and print commands. Pages become visible one by one while the
// document is still being produced: the viewer shows page 1 once it is
// complete.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>

#include "docengine/devices/DisplayChannel.h"
#include "docengine/devices/TovrelCanvas.h"
#include "docengine/viewer/DisplayPage.h"

class QTimer;
class QWindow;

namespace quib {

class TDisplayer;
class TDisplayActiveArea;

class TDisplayCanvas final : public TTovrelCanvas, public TDisplayChannel {
 public:
  // FDisplayPageNumber values.
  static constexpr std::int32_t DisplayClosed = -3;
  static constexpr std::int32_t HistoryForward = -2;
  static constexpr std::int32_t HistoryBack = -1;
  static constexpr std::int32_t NoPageShown = 0;
  // The delay of the viewer's load and print commands, so that they run
  // after the click that asked for them.
  static constexpr int CommandDelayMs = 100;

  explicit TDisplayCanvas(TTovrel& aTovrel);
  // Closes the display first (the viewer goes, unless it stays empty).
  ~TDisplayCanvas() override;

  // ---- Channel --------------------------------------------------------------
  std::int32_t DisplayPageNumber() const override { return FDisplayPageNumber; }
  // Min(aValue, CompletedPageCount), then: 0 the last completed page, -3
  // closes the display, -1/-2 a step back/forward in the history, any
  // other page goes into the history after its current entry (dropping
  // those after it). A page number of 1 or more is shown.
  void SetDisplayPageNumber(std::int32_t aValue) override;
  bool HasViewer() const override { return Displayer() != nullptr; }
  void BeginRestart() override;
  bool HoldsPages() const override { return PageCount() > 0; }
  void ShowEmptyViewerChanged(bool aShow) override;

  // ---- Canvas ---------------------------------------------------------------
  void Clear() override;
  std::unique_ptr<TQuibBookmark> CreateBookmark(TQuibBookmark* aParent, std::int32_t aX, std::int32_t aY,
                                                std::u16string aText, bool WantOpenAtStart) override;
  void OpenDocument() override;
  void EndPage() override;
  std::unique_ptr<TTovrelPage> CreatePage() override;
  // Round(aLength x Scale).
  std::int32_t ScaleToDevice(std::int32_t aLength) const override;

  // ---- Pages ----------------------------------------------------------------
  // Every page, the one being drawn included.
  int PageCount() const;
  // The pages, less the one still being drawn while a document is open;
  // never below 0.
  std::int32_t CompletedPageCount() const;
  // The page at aIndex (from 0); nullptr outside the list.
  TDisplayPage* GetPage(int aIndex) const;
  // The page drawn last (or being drawn); nullptr without pages.
  TDisplayPage* LastPage() const;
  // The shown page; nullptr while none is.
  TDisplayPage* CurrentPage() const;
  // The area of the shown page under the point (paint-box pixels), the
  // last made first, edges included; nullptr when none is or while the
  // canvas closes.
  TDisplayActiveArea* FindArea(int aX, int aY) const;
  // Empties the highlights of every page.
  void ClearHighlights();

  // ---- History of shown pages -------------------------------------------------
  const std::vector<std::int32_t>& History() const { return FHistory; }
  // Position in the history; -1 while it is empty.
  int HistoryIndex() const { return FHistoryIndex; }

  // ---- Viewer ---------------------------------------------------------------
  // nullptr while there is none.
  TDisplayer* Displayer() const;
  // Device pixels of the viewer per page pixel; 0 before the first zoom.
  double Scale() const { return FScale; }
  void SetScale(double aValue) { FScale = aValue; }
  // The sheet's top left corner in paint-box pixels (the viewer's, else
  // the display margins); Right and Bottom unused.
  platform::TPixelRect SheetOrigin() const;
  // The width and height of a text in page pixels, in aFont at the page's
  // resolution, as the page draws it.
  int PageTextWidth(const platform::TFont& aFont, std::u16string_view aText);
  int PageTextHeight(const platform::TFont& aFont);
  // Empties the bookmark tree of an existing viewer (the root's node made
  // again), or builds the viewer in DisplayHost or DisplayHostHandle
  // ("109" with neither). Shown only with ShowEmptyViewer.
  void ShowViewer();
  // Closes what the viewer shows: OnCloseDisplay, pop-ups dismissed, the
  // pages and history dropped. The viewer goes, unless ShowEmptyViewer is
  // set and aFreeViewer is False: then it stays on screen, empty.
  void CloseDisplay(bool aFreeViewer);

  // ---- Links ----------------------------------------------------------------
  // Follows a link: "NextPage", "PrevPage", "FirstPage", "LastPage"; "PAGE"
  // and a number; a named location; an existing file or an address, opened
  // by the desktop. A fit word after "|" switches the viewer's fit mode.
  void ActivateLink(std::u16string_view aLink) override;

  // ---- Viewer commands --------------------------------------------------------
  // The open dialog, shortly after the click; a chosen file is loaded.
  void LoadDoc();
  // The save dialog for a PDF file, then the document replayed into it.
  void SaveDocToPdf();
  // The save dialog for an image, then the shown page replayed into it.
  void SavePageToImage();
  // The print options shortly after the click, then the document replayed
  // to the printer.
  void SchedulePrint();
  // A print is waiting for its options.
  bool PrintPending() const { return FPrintTimer != nullptr; }
  // The print timer's handler: the print options and, when confirmed, the
  // document replayed to the printer; the component's print settings come
  // back afterwards in every case.
  void PrintWithOptions();
  // The open dialog of the load command; the chosen file, nullopt when the
  // user cancelled.
  std::optional<std::string> OpenFileDialog();

 protected:
  void DoCloseDocument(bool Completed) override;
  void DoPaintInteractiveObject(TQuibInteractiveOutput& aObject) override;
  void DoTextOut(std::int32_t aX, std::int32_t aY, std::u16string_view aText) override;
  void DoSetLink(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                 std::u16string_view aLink) override;

 private:
  // Loads the file the open dialog gave into the component.
  void LoadDocument(const std::string& aFileName);
  // Frees the viewer (its destructor dismisses its pop-ups).
  void FreeViewer();
  // Makes the viewer in the host control or host window.
  void CreateViewer();
  // Opens a file or an address of a link with the desktop; an executable
  // file is never started.
  void OpenWithShell(std::u16string_view aTarget) const;

  // Owned; a QPointer because Qt's parent may free it first, with the host.
  QPointer<TDisplayer> FDisplayer;
  // The host window of DisplayHostHandle as Qt knows it, while a viewer
  // stands in it.
  std::unique_ptr<QWindow> FHostWindow;
  std::int32_t FDisplayPageNumber = DisplayClosed;
  std::vector<std::int32_t> FHistory;
  int FHistoryIndex = -1;
  std::unique_ptr<QTimer> FLoadTimer;
  std::unique_ptr<QTimer> FPrintTimer;
  // The completed pages, in page order; the page being drawn is the
  // canvas's active page until it ends.
  std::vector<std::unique_ptr<TDisplayPage>> FPages;
  double FScale = 0;
  // Measures the page's texts for the search highlights.
  std::unique_ptr<platform::FontDeviceContext> FMeasure;
};

// Installs the display canvas as the canvas of the display channel
// (DisplayChannel.h). A program that shows documents calls it once.
void InstallDisplayCanvas();

}  // namespace quib
