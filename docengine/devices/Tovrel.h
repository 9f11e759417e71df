#pragma once
// TTovrel, the document component a program places on its window: TQuib
// with an output channel and the canvas that serves it, the printer it
// prints on (paper trays and print options), opening the finished file on
// the desktop, sending the document by e-mail, replaying the recorded
// document to another channel (also several collated copies to a printer),
// and the settings of its viewer.
//
// A component made in code is set up at once; one made from stored
// settings (TLoadingStoredSettings) takes them first and is set up by
// Loaded, so that its canvas is made for the stored channel.
//
// Its destructor never throws: a program that must know whether the
// component could close (a printer still printing after 15 seconds) calls
// Close first, which reports "100" instead.

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/document/Quib.h"
#include "docengine/core/streams/CompressionScheme.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/devices/ToolImageList.h"
#include "docengine/devices/TovrelEnums.h"
#include "docengine/devices/TovrelViewer.h"
#include "docengine/devices/ViewerTranslations.h"
#include "platform/print/Printer.h"

namespace quib {

// The control that holds the viewer (its class comes with the viewer), or
// the window handle that stands for it.
struct TDisplayHost;
using TDisplayHostHandle = std::uintptr_t;

// A tool of the viewer's tool bar as the component knows it: its hint and
// how its button behaves. An entry never defined has an empty hint.
struct TToolBarInfo {
  std::u16string Hint;
  TTovrelToolStyle Style = TTovrelToolStyle::tsStandard;
};

// Makes a component from stored settings: it is set up by Loaded.
struct TLoadingStoredSettings {};

struct TRecordedDocumentFile;

class TTovrel;
using TTovrelAnnotationEvent = std::function<void(TTovrel& Sender, const TRect& ActiveRect,
                                                  const std::string& AnnotationID, std::string& AnnotationText)>;
using TTovrelHyperlinkEvent =
    std::function<void(TTovrel& Sender, const TRect& ActiveRect, const std::string& LinkID, std::string& Link)>;
using TTovrelToolClickEvent = std::function<void(TTovrel& Sender, std::uint8_t& ToolID)>;
using TTovrelNotifyEvent = std::function<void(TTovrel& Sender)>;

class TTovrel : public TQuib {
 public:
  // How long Close and the destructor wait for the canvas to be able to
  // close (1/5760 of a day).
  static constexpr std::chrono::seconds CloseWaitTime{15};
  // The zoom range, in percent.
  static constexpr int MinZoom = 1;
  static constexpr int MaxZoom = 1000;

  TTovrel();
  explicit TTovrel(TLoadingStoredSettings);
  // Waits like Close, then ends what is left whatever the canvas says.
  ~TTovrel() override;

  // Ends the component's stored-settings phase and sets it up.
  void Loaded();
  // Waits while the canvas cannot close, letting pending messages run;
  // "100" when it still cannot after CloseWaitTime, and then nothing has
  // changed. Otherwise abandons an open document and frees the canvas; a
  // later document makes a new one.
  void Close();

  // ---- Product --------------------------------------------------------------
  std::string ProductName() const { return "Pramolis All Omnitrel"; }
  std::string ProductTitle() const override { return "All Omnitrel"; }
  bool IsMultiChannel() const { return true; }
  // A new component set up in code, without a recorder.
  static std::unique_ptr<TTovrel> CreateInstance();

  // ---- Output channel -------------------------------------------------------
  TOutputChannel Channel() const override { return FChannel; }
  // "064" while a document is open; otherwise the canvas of the channel
  // replaces the current one (after the component is loaded). A channel
  // that cannot have its canvas ("042" for a canvas this version lacks,
  // "111"/"112" for the printer) leaves the channel and the canvas as they
  // were.
  void SetChannel(TOutputChannel value);
  // Makes the canvas of the channel and, only once it stands, frees the
  // current one; an output file name with another channel's extension
  // takes the new canvas's default extension (none strips it).
  void CreateOutputCanvas();
  // The channel a file name asks for (OutputChannels.h).
  static TOutputChannel ChannelOfFileName(std::string_view aFileName);

  // ---- Documents ------------------------------------------------------------
  // Makes the channel's canvas first when the component has none.
  void BeginDoc() override;
  // Opens the finished file with the desktop: the first page's file when
  // the channel named one, else the PDF name of the output name rule; "023"
  // when it does not exist. OutputFileName stays as it was.
  void ShowDoc() override;
  // Without an existing output file, sends a temporary PDF made by replaying
  // the document (deleted with the component); OutputFileName is empty
  // again afterwards. WantShow is kept. "010" with an output stream.
  bool EmailDoc(std::string_view aRecipients, std::string_view aSubject, std::string_view aBody,
                bool DisplayMail) override;
  // Drops the chapters without pages, then replays.
  void PlaySecondStage() override;
  // Replays the recorded document to aChannel, from StartPage to EndPage:
  // Copies passes to a printer with Collate set, one otherwise. The
  // previous channel and canvas come back afterwards (also after a failure),
  // except after a replay to chDisplay, which keeps the display. "043" with
  // "Replay" without a recorder, while a document is open, from chDisplay
  // to chDisplay, and for chNone (no canvas to play into).
  void Replay(TOutputChannel aChannel);
  void Output(TOutputChannel aChannel) { Replay(aChannel); }
  // The file ShowDoc opens; empty for a channel without files.
  const std::string& FirstPageFileName() const { return FFirstPageFileName; }
  // The image and TIFF canvases name the file of the first page they write.
  void SetFirstPageFileName(std::string aFileName) { FFirstPageFileName = std::move(aFileName); }
  // Forgets the output file's name: the viewer's save commands leave none
  // behind.
  void ClearOutputFileName() { FOutputFileName.clear(); }

  // ---- Recorded-document files (TovrelDocumentFiles.cpp) -------------------------
  // The recorder is a TTovrelDocument, which saves and loads files.
  void CreateRecorder() override;
  // A ".quib" file (letter case aside) is loaded by replaying it into the
  // component on its channel; any other file becomes a document of that one
  // file (MakeDocFromFile). "009" while a document is open or the component
  // plays its own recording, "023" when there is no such file, "012" when it
  // cannot be read; "113", "107" or "108" for a file that is no whole
  // recorded document. A file refused so is refused before anything of the
  // current document is freed. FileName becomes aFileName.
  void LoadDoc(std::string_view aFileName);
  // Loads a ".quib" stream as LoadDoc loads a file, naming FileName in its messages.
  void LoadDocFromStream(std::istream& aStream);
  // Writes the recording and the resources as a ".quib" file, whole or not
  // at all: the name is completed by the output name rule with ".quib", and
  // the file is written beside it and renamed. "009" while a document is
  // open, while playing and without a recorder; "016" for an empty
  // recording; "022", "012" or "068" with the name when the file cannot be
  // written. OnFileClose fires with the name; OutputFileName is empty
  // afterwards.
  void SaveDoc(std::string_view aFileName);
  // "009" as SaveDoc.
  void SaveDocToStream(std::ostream& aStream);

  // ---- Editing by replay (TovrelEditing.cpp) --------------------------------------
  // Replays the document up to page aPageNumber and leaves it open there,
  // without the erased areas' content on that page, for more drawing.
  // "009" while a document is open or playing; "016" without a recording.
  void BeginEdit(std::int32_t aPageNumber);
  // Plays the rest of the document begun by BeginEdit and ends it. "110"
  // without a BeginEdit before.
  void EndEdit();
  // Replays the document without pages aStartPage to aEndPage (0: to the
  // end). "041" for a start page below 1 or past the last page and for an
  // end page before the start page; "107" when no page would be left.
  void DeletePages(std::int32_t aStartPage, std::int32_t aEndPage);
  // Puts pages aStartPage to aEndPage of the document in aFileName before
  // page aInsertPage (0 or less: after the last page; 0 or less for the
  // start page means 1, for the end page the last page).
  void MergeDoc(std::int32_t aInsertPage, std::string_view aFileName, std::int32_t aStartPage,
                std::int32_t aEndPage);
  // Areas whose content the next BeginEdit drops from its page: all content
  // in the rectangle, or text in the band from aY1 to aY2 across the page.
  // "009" as SaveDoc.
  void EraseRect(const TRect& aRect);
  void EraseRect(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2);
  void EraseText(std::int32_t aY1, std::int32_t aY2);
  // Closes every edit: frees the player, aborts a document still open, or
  // else runs the second pass when the document wants its page count.
  void FinishReplay();
  // What a loaded file's header says of its pages, taken as the component's counters.
  void TakeLoadedPageCounters(std::int32_t aPageCount, std::span<const std::uint32_t> aChapterPageCounters);
  // The counters hold the final numbers.
  void MarkPageCountersValid() { FPageCountersValid = true; }

  // ---- Page range of replays --------------------------------------------------
  std::int32_t StartPage() const { return FStartPage; }
  // "064" while open; 0 or less is stored as 1.
  void SetStartPage(std::int32_t value);
  std::int32_t EndPage() const { return FEndPage; }
  // "064" while open; 0 means the last page, a negative value is stored as 0.
  void SetEndPage(std::int32_t value);

  // ---- Print options ----------------------------------------------------------
  // Each "064" while a document is open.
  bool Collate() const { return FCollate; }
  void SetCollate(bool value);
  TPrinterColorMode ColorMode() const { return FColorMode; }
  void SetColorMode(TPrinterColorMode value);
  // At least 1 ("042").
  std::int32_t Copies() const { return FCopies; }
  void SetCopies(std::int32_t value);
  TDuplexMode DuplexMode() const { return FDuplexMode; }
  void SetDuplexMode(TDuplexMode value);
  TPrintQuality PrintQuality() const { return FPrintQuality; }
  void SetPrintQuality(TPrintQuality value);
  bool ShrinkToMargins() const { return FShrinkToMargins; }
  void SetShrinkToMargins(bool value) { FShrinkToMargins = value; }
  // csJpeg2000 is refused ("042").
  TCompressionScheme TiffCompressionScheme() const { return FTiffCompressionScheme; }
  void SetTiffCompressionScheme(TCompressionScheme value);
  // The print dialog for printer, copies, collation and page range; true
  // when confirmed, with the choices taken.
  bool EnterPrintOptions();
  // The page-range dialog (PageRangeEntry.h) with aTitle as caption, the
  // range, the page count and the shown page; true when confirmed, with
  // StartPage and EndPage taken from it ("064" while a document is open).
  // Without the dialog (a program that did not call
  // InstallViewerPageRangeDialog) "043:Invalid method call" with
  // "EnterPageRange", changing nothing.
  bool EnterPageRange(std::u16string_view aTitle);

  // ---- Printers and trays (TovrelPrinters.cpp) ----------------------------------
  std::vector<std::string> Printers() const { return FActivePrinter->Printers(); }
  int PrinterCount() const { return FActivePrinter->PrinterCount(); }
  int PrinterIndex() const { return FActivePrinter->PrinterIndex(); }
  // -1 (the default printer) to PrinterCount - 1, else "042"; "064" while
  // open. The printer starts from its driver's settings, its name becomes
  // PrinterName (empty for -1), and the tray goes back to the driver's
  // choice.
  void SetPrinterIndex(int value);
  const std::string& PrinterName() const { return FPrinterName; }
  // "064" while open. While loading the name is only kept; otherwise the
  // printer of that name is chosen, the default printer for a name not
  // installed.
  void SetPrinterName(std::string_view value);
  // The active printer's trays, read on first use after each printer
  // change ("104" when its device cannot be had).
  const std::vector<platform::PaperTray>& PaperTrays();
  int PaperTrayCount() { return static_cast<int>(PaperTrays().size()); }
  // The pending tray as a number: 0 for the driver's choice; a tray name
  // not among the trays reads -1, or raises "102" on the printer channel.
  int PaperTrayID();
  void SetPaperTrayID(int value) { SetPaperTray(TPaperTray{std::int32_t{value}}); }
  // The pending tray as a name: empty for the driver's choice; a number
  // not among the trays reads empty, or raises "102" on the printer channel.
  std::string PaperTrayName();
  void SetPaperTrayName(std::string_view value) { SetPaperTray(TPaperTray{std::string(value)}); }
  // "111" without printers, "112" when the active printer's device cannot
  // be had.
  void CheckPrinter();
  // The component's own printer object.
  platform::Printer& ActivePrinter() { return *FActivePrinter; }
  // Makes the active printer the process's printer object, until
  // RestoreDefaultPrinter puts the previous one back.
  void UseActivePrinter();
  void RestoreDefaultPrinter();

  // ---- Viewer settings ----------------------------------------------------------
  // The viewer comes with the display canvas; until a channel has one,
  // these are kept for it.
  // The channel's canvas is the display canvas and its viewer exists
  // (TovrelDisplay.cpp).
  bool Displaying() const;
  // The page shown; -1 while not displaying.
  std::int32_t DisplayPageNumber() const;
  // Nothing while not displaying. A page number; 0 the last page, -1 and -2
  // a step back and forward in the history of shown pages, -3 closes the
  // viewer's document. A negative value while a document is open is
  // refused with "106", and its pages stay.
  void SetDisplayPageNumber(std::int32_t value);
  void CloseDisplay() { SetDisplayPageNumber(-3); }
  // Follows a link in the viewer as a click on it would: "NextPage",
  // "PrevPage", "FirstPage", "LastPage", "PAGE" and a number, a named
  // location, or a file or an address opened by the desktop; a fit word
  // after "|" switches the fit mode. Nothing while not displaying.
  void ActivateLink(std::u16string_view aLink);
  // Any value but ftDefault overrides Zoom.
  TDisplayFitMode DisplayFitMode() const { return FDisplayFitMode; }
  // Stored; a viewer on screen fits the page again from the top left.
  void SetDisplayFitMode(TDisplayFitMode value);
  // Each clears the other.
  TDisplayHost* DisplayHost() const { return FDisplayHost; }
  void SetDisplayHost(TDisplayHost* value);
  TDisplayHostHandle DisplayHostHandle() const { return FDisplayHostHandle; }
  void SetDisplayHostHandle(TDisplayHostHandle value);
  TTovrelExplorerTabs ExplorerTabs() const { return FExplorerTabs; }
  // Stored; a viewer on screen shows the buttons of these tabs only.
  void SetExplorerTabs(TTovrelExplorerTabs value);
  bool ShowEmptyViewer() const { return FShowEmptyViewer; }
  // Stored. On the display channel with a host and no page, True builds
  // the viewer and shows it empty, False frees it; without a host the
  // value waits for the first document.
  void SetShowEmptyViewer(bool value);
  bool ShowExplorer() const { return FShowExplorer; }
  // Each stored; a viewer on screen shows or hides its explorer, or builds
  // its tool bar again with or without hints, shown or hidden.
  void SetShowExplorer(bool value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ShowToolBar() const { return FShowToolBar; }
  void SetShowToolBar(bool value);
  // Percent, MinZoom to MaxZoom ("042"). Setting it selects ftDefault,
  // except while loading stored settings whose fit mode is another one.
  int Zoom() const { return FZoom; }
  void SetZoom(int value);
  // The zoom the viewer worked out for its fit mode, within MinZoom and
  // MaxZoom; the fit mode stays.
  void SetFittedZoom(int value) { FZoom = value < MinZoom ? MinZoom : (value > MaxZoom ? MaxZoom : value); }

  // ---- Viewer tools (TovrelTools.cpp) -------------------------------------------
  // Defines the tool aToolID (2 to 23 built in, 30 to 255 the program's own;
  // "103" for 24 to 29): its style, its hint (for a built-in tool a
  // non-empty hint also becomes the text of the tool's name among the
  // translations) and its images. Each image given must be square ("116"),
  // and a hot or disabled image as wide as the normal one ("117"); an image
  // of another size than the lists' makes it their size. A missing hot or
  // disabled image is the normal one.
  void DefineTool(std::uint8_t aToolID, TTovrelToolStyle aToolStyle, std::u16string_view aHint,
                  const platform::TBitmap& aNormalImage, const platform::TBitmap& aHotImage = {},
                  const platform::TBitmap& aDisabledImage = {});
  // The tools the viewer shows, left to right (1 and 0 are separators);
  // none given: the default tool bar. "118" for an id never defined.
  // Ignored while the component plays its own recording.
  void ConfigureToolBar(std::span<const std::uint8_t> aToolIDs = {});
  // The viewer scrolls to aX, aY of the shown page (document units): to the
  // window's top left corner, or centred. Nothing without a viewer.
  void ScrollTo(std::int32_t aX, std::int32_t aY, bool OnTopLeft);
  // Tells the viewer that the window of DisplayHostHandle changed its size.
  void DisplayHostResized();
  // The default tool bar.
  static std::span<const std::uint8_t> DefaultToolIDs();
  // Indexed by tool id.
  const std::vector<TToolBarInfo>& ToolBarInfos() const { return FToolBarInfos; }
  const std::vector<std::uint8_t>& ToolIDs() const { return FToolIDs; }
  const TToolImageList& NormalToolImages() const { return FNormalToolImages; }
  const TToolImageList& HotToolImages() const { return FHotToolImages; }
  const TToolImageList& DisabledToolImages() const { return FDisabledToolImages; }
  // The viewer on screen registers while it exists; nullptr to leave.
  void SetViewer(TTovrelViewer* aViewer) { FViewer = aViewer; }
  // A new document is being produced into a viewer that is already open;
  // the display canvas shows the viewer for it and clears the mark.
  bool Restarting() const { return FRestarting; }
  void ClearRestarting() { FRestarting = false; }
  TTovrelViewer* Viewer() const { return FViewer; }

  // ---- Viewer texts (TovrelTranslations.cpp) ------------------------------------
  // The text of aName in the component's list (letter case aside); empty
  // when the list lacks it.
  std::u16string Translate(std::u16string_view aName) const { return quib::Translate(FTranslations, aName); }
  const TParamLines& Translations() const { return FTranslations; }
  // Takes the texts of the section aLanguage of the INI file aFileName:
  // "023" when the file does not exist, "012" when it cannot be read, and
  // the texts stay as they were.
  void LoadTranslations(const std::string& aFileName, std::string_view aLanguage);

  // Raised by the viewer.
  TTovrelAnnotationEvent OnAnnotation;
  TTovrelHyperlinkEvent OnHyperlink;
  TTovrelToolClickEvent OnToolClick;
  TTovrelNotifyEvent OnCloseDisplay;
  TTovrelNotifyEvent OnDisplay;
  TTovrelNotifyEvent OnPageDisplay;
  TTovrelNotifyEvent OnToolBarChange;

 private:
  // Defines tools 2 to 23 with the module's bitmaps and shows the default
  // tool bar; only while no tool is defined.
  void DefineBuiltInTools();
  // Before a new document of the component's own on chDisplay while its
  // viewer is open: marks the restart and empties the display, keeping the
  // viewer on screen.
  void BeginRestartIntoViewer();
  // The viewer on screen, if any, enables its tools anew.
  void RefreshViewerToolStates();

  // Printer, canvas, recorder and reference device, in this order; the
  // tray the stored settings named is chosen again once the printer is.
  void SetUp();
  // True once the canvas can close (or there is none); false when it still
  // cannot after CloseWaitTime.
  bool WaitUntilClosable();
  // Abandons an open document and frees the canvas and the job of the
  // active printer. Never throws.
  void ReleaseOutput() noexcept;
  // "064" naming the property while a document is open.
  void RefuseWhileActive(std::string_view aProperty);
  // The common setter of the print options: "064" while open, even for
  // the value they hold, else stored.
  template <typename T>
  void ChangePrintOption(T& field, T value, std::string_view aProperty);
  // The tray entry of that number, or of that name (letter case aside).
  const platform::PaperTray* FindTray(int aNumber);
  const platform::PaperTray* FindTray(std::string_view aName);
  // "009" while a document is open or the component plays its own recording.
  void RefuseEditNow() const;
  // "009" as RefuseEditNow, and without a recorder.
  void RefuseEditWithoutRecorder() const;
  // "016" without a recording to replay.
  TQuibDocument& RecordingToEdit() const;
  // What an edit changes of the document: taken before it replays, put
  // back when it fails.
  struct TEditUndo {
    std::unique_ptr<TQuibDocument> Recording;
    TDWordList ChapterPageCounters;
    std::int32_t PageCount = 0;
    bool PageCountersValid = false;
    bool WantPageCount = false;
    // Resources from this index on were made by the edit.
    std::size_t ResourceCount = 0;
  };
  std::unique_ptr<TEditUndo> TakeEditUndo();
  // After an edit's replay failed: frees the player, abandons the document
  // it left open and puts the document back as aUndo holds it. Never
  // throws.
  void AbandonEdit(TEditUndo& aUndo) noexcept;
  // Replays a file read and checked whole into the component in place of
  // the current document, which comes back when the replay fails.
  void LoadRecordedFile(TRecordedDocumentFile aFile);

  TOutputChannel FChannel = TOutputChannel::chDisplay;
  std::string FFirstPageFileName;
  // The document before BeginEdit, until EndEdit.
  std::unique_ptr<TEditUndo> FEditUndo;

  bool FCollate = true;
  TPrinterColorMode FColorMode = TPrinterColorMode::clDriverSetting;
  std::int32_t FCopies = 1;
  TDuplexMode FDuplexMode = TDuplexMode::dpDriverSetting;
  TPrintQuality FPrintQuality = TPrintQuality::qlDriverSetting;
  bool FShrinkToMargins = false;
  TCompressionScheme FTiffCompressionScheme = TCompressionScheme::csAuto;

  std::string FPrinterName;
  std::unique_ptr<platform::Printer> FActivePrinter;
  // The process's printer object while the active printer stands in for it.
  std::optional<platform::Printer*> FDefaultPrinter;
  std::optional<std::vector<platform::PaperTray>> FPaperTrays;

  TDisplayFitMode FDisplayFitMode = TDisplayFitMode::ftDefault;
  TDisplayHost* FDisplayHost = nullptr;
  TDisplayHostHandle FDisplayHostHandle = 0;
  TTovrelExplorerTabs FExplorerTabs = TTovrelExplorerTabs::All();
  bool FShowEmptyViewer = false;
  bool FShowExplorer = true;
  bool FShowHint = true;
  bool FShowToolBar = true;
  int FZoom = 100;

  TParamLines FTranslations = DefaultTranslations();

  std::vector<TToolBarInfo> FToolBarInfos;
  std::vector<std::uint8_t> FToolIDs;
  TToolImageList FNormalToolImages;
  TToolImageList FHotToolImages;
  TToolImageList FDisabledToolImages;
  TTovrelViewer* FViewer = nullptr;
  bool FRestarting = false;
};

}  // namespace quib
