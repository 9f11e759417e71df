#pragma once
// TQuib, the document component: its settings (document information, output
// options, units and page geometry, viewer settings), the PDF-version gates
// and its events. A program sets it up, then produces documents with it.
//
// Every setter follows one order: an unchanged value does nothing; a value
// out of range, or refused by the PDF version or by PDF/A, raises and leaves
// the old value; a setting that shapes the whole output refuses changes while
// a document is open ("064", which abandons the document); then the value is
// stored and, for settings that can change between pages, recorded.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "docengine/core/environment/QuibAdvSecurityContext.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibMessages.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/services/Certificates.h"
#include "docengine/core/services/EncryptionSettings.h"
#include "docengine/core/services/ForbiddenAreas.h"
#include "docengine/core/services/OfficeApplications.h"
#include "docengine/core/services/ResourceListing.h"
#include "docengine/core/services/TempFiles.h"
#include "docengine/core/settings/DocumentHost.h"
#include "docengine/core/settings/PageFormat.h"
#include "docengine/core/settings/PaperSizes.h"
#include "docengine/core/settings/QuibEnums.h"
#include "docengine/core/settings/QuibProperties.h"
#include "docengine/core/settings/SlideParams.h"
#include "docengine/core/text/SortedTexts.h"
#include "docengine/core/values/QuibVariant.h"
#include "docengine/core/values/ValueLists.h"

namespace quib {

class TQuib;
class TQuibCanvas;
class TQuibDocument;
class TQuibVisualObject;
class TQuibBand;
class TStyleContext;
class TOutputFile;
class TRenderingManager;
enum class TFindStyleMode : std::uint8_t;

using TQuibNotifyEvent = std::function<void(TQuib& Sender)>;
// aBrokenObject: the content object continued on the next page, or nullptr.
using TQuibTopOfPageEvent = std::function<void(TQuib& Sender, TQuibVisualObject* aBrokenObject)>;
using TQuibBottomOfPageEvent =
    std::function<void(TQuib& Sender, TQuibVisualObject* aBrokenObject, bool LastPage)>;
using TQuibFileCloseEvent = std::function<void(TQuib& Sender, const std::string& aFileName)>;
using TQuibBeforePutBandEvent = std::function<void(TQuib& Sender, TQuibBand& aBand, bool& CanPut)>;
using TQuibAfterPutBandEvent = std::function<void(TQuib& Sender, TQuibBand& aBand, bool Broken)>;

// The JPEG quality images get unless set otherwise.
inline constexpr int DefaultJpegQuality = 90;

class TQuib : public TDocumentHost {
 public:
  TQuib();
  virtual ~TQuib();
  TQuib(const TQuib&) = delete;
  TQuib& operator=(const TQuib&) = delete;

  // ---- Loading stored settings -------------------------------------------
  // Between BeginLoading and EndLoading the component's stored settings are
  // being applied (the program's saved window description): deprecated
  // settings are then reported instead of applied.
  void BeginLoading() { FLoading = true; }
  void EndLoading() { FLoading = false; }
  bool Loading() const { return FLoading; }

  // ---- Document information (UTF-8 texts) --------------------------------
  const std::string& Author() const { return FAuthor; }
  void SetAuthor(std::string_view value);
  const std::string& Keywords() const { return FKeywords; }
  void SetKeywords(std::string_view value);
  const std::string& Subject() const { return FSubject; }
  void SetSubject(std::string_view value);
  const std::string& Title() const { return FTitle; }
  void SetTitle(std::string_view value);
  const std::string& Producer() const { return FProducer; }
  void SetProducer(std::string_view value);

  // ---- Output target -----------------------------------------------------
  const std::string& FileName() const { return FFileName; }
  // Also forgets the name the last document was written to.
  void SetFileName(std::string_view value);
  // When set, the finished output goes to this stream instead of a file. Not
  // owned: it must outlive the documents written to it.
  std::ostream* OutStream() const { return FOutStream; }
  void SetOutStream(std::ostream* value);
  // Open the finished file with the desktop's viewer.
  bool WantShow() const { return FWantShow; }
  void SetWantShow(bool value) { FWantShow = value; }
  // The folder for temporary files; when none is set, the system's, with a
  // trailing separator.
  std::string TempDir() const;
  void SetTempDir(std::string_view value) { FTempDir = value; }

  // The output channel the component draws its documents for; the concrete
  // component answers with its Channel, a component without channels with
  // chNone. Text measured for chNone is measured for this channel.
  virtual TOutputChannel Channel() const { return TOutputChannel::chNone; }
  // The product's title in what its documents say about their maker
  // ("Pramolis All Omnitrel version 4.02").
  virtual std::string ProductTitle() const { return "All Omnitrel"; }

  // ---- PDF options -------------------------------------------------------
  TCompressionPolicy CompressionPolicy() const { return FCompressionPolicy; }
  void SetCompressionPolicy(TCompressionPolicy value);
  // tcUnicode switches EmbedFonts on first.
  TTextEncoding TextEncoding() const override { return FTextEncoding; }
  void SetTextEncoding(TTextEncoding value);
  // Cannot be switched off under PDF/A or with Unicode text ("063").
  bool EmbedFonts() const { return FEmbedFonts; }
  void SetEmbedFonts(bool value);
  // Under PDF/A only vsPDF14 is accepted ("052").
  TPDFVersion PDFVersion() const { return FPDFVersion; }
  void SetPDFVersion(TPDFVersion value);
  // Switching on selects PDF 1.4, embeds fonts and drops any encryption.
  bool PDF_A() const { return FPDF_A; }
  void SetPDF_A(bool value);
  // Produce the document twice so that its page count is known.
  bool WantPageCount() const { return FWantPageCount; }
  void SetWantPageCount(bool value);
  bool SynchronizeChannels() const { return FSynchronizeChannels; }
  void SetSynchronizeChannels(bool value);
  // Content objects start a new page by themselves when they do not fit.
  bool AutoPageFeed() const { return FAutoPageFeed; }
  void SetAutoPageFeed(bool value) { FAutoPageFeed = value; }

  // Raises "051" naming `feature` when PDFVersion is below `version`.
  void RequirePdfVersion(TPDFVersion version, std::string_view feature) const;
  // The checks a new document makes of the settings that need a later PDF
  // version than the one selected, in a fixed order; the first failing one
  // raises "051".
  void ApplyPdfVersionGates() const;

  // ---- Length unit -------------------------------------------------------
  // Changing the unit keeps the physical paper size.
  TLengthUnit LengthUnit() const { return FLengthUnit; }
  void SetLengthUnit(TLengthUnit value);
  long double PointPerUnit() const { return FPointPerUnit; }
  int TenthToUnit(long double tenths) const;
  int UnitToTenth(long double units) const;
  int PointToUnit(long double points) const override;
  double UnitToPoint(long double units) const;
  double InchToUnit(long double inches) const override;
  double UnitToInch(long double units) const;

  // ---- Page geometry -----------------------------------------------------
  // The getters read the current page; the setters change the format of the
  // next page, and while no document is open the current page follows at once.
  TPrinterOrientation Orientation() const { return FPage.Orientation; }
  void SetOrientation(TPrinterOrientation value);
  // Width and height as the page is drawn (the paper turned by Orientation).
  int PageWidth() const override;
  void SetPageWidth(int value);
  int PageHeight() const override;
  void SetPageHeight(int value);
  // The paper number; 0 to 41, 0 for a custom size.
  int PaperSize() const { return FPage.PaperSize; }
  void SetPaperSize(int value);
  // The paper's name; empty for a number the table does not hold.
  std::string_view PaperSizeName() const;
  void SetPaperSizeName(std::string_view value);
  const TPaperTray& PaperTray() const { return FPage.PaperTray; }
  void SetPaperTray(TPaperTray value);
  // The paper of the next page: a table number other than the pending one
  // brings its size; a width or height above 0 replaces the pending one.
  void SetPendingPaperSize(int aPaperSize, int aWidth, int aHeight);

  TPrinterOrientation PendingOrientation() const { return FPendingPage.Orientation; }
  int PendingPaperSize() const { return FPendingPage.PaperSize; }
  int PendingPaperWidth() const { return FPendingPage.PaperWidth; }
  int PendingPaperHeight() const { return FPendingPage.PaperHeight; }
  const TPaperTray& PendingPaperTray() const { return FPendingPage.PaperTray; }
  // Paper width and height of the current page, as for portrait.
  int PaperWidth() const { return FPage.PaperWidth; }
  int PaperHeight() const { return FPage.PaperHeight; }
  // The current page's format becomes aFormat at once, for drawing that
  // takes another box for its page (a signature's appearance); the format
  // it replaces is returned, to be put back.
  TPageFormat ExchangePageFormat(TPageFormat aFormat) { return std::exchange(FPage, std::move(aFormat)); }

  // ---- Deprecated image settings (recorded) ------------------------------
  TPdfCompressMode ImageCompressMode() const { return FImageCompressMode; }
  void SetImageCompressMode(TPdfCompressMode value);
  // 1 to 100.
  int JpegQuality() const { return FJpegQuality; }
  void SetJpegQuality(int value);
  bool SmartStretchDraw() const { return FSmartStretchDraw; }
  void SetSmartStretchDraw(bool value);

  // ---- Slide show and viewer ---------------------------------------------
  bool SlideShowAutoLoop() const { return FSlideShowAutoLoop; }
  void SetSlideShowAutoLoop(bool value);
  bool SlideShowCanClick() const { return FSlideShowCanClick; }
  void SetSlideShowCanClick(bool value);
  TViewerExplorerLayout ViewerExplorerLayout() const { return FViewerExplorerLayout; }
  void SetViewerExplorerLayout(TViewerExplorerLayout value);
  TDisplayFitMode ViewerFitMode() const { return FViewerFitMode; }
  void SetViewerFitMode(TDisplayFitMode value);
  TViewerPageLayout ViewerPageLayout() const { return FViewerPageLayout; }
  void SetViewerPageLayout(TViewerPageLayout value);
  TViewerPreferences ViewerPreferences() const { return FViewerPreferences; }
  void SetViewerPreferences(TViewerPreferences value);
  // shSlideShow needs PDF 1.5 and brings default slide parameters.
  TViewerShowMode ViewerShowMode() const { return FViewerShowMode; }
  void SetViewerShowMode(TViewerShowMode value);
  // The slide settings of all following pages; nullptr until made.
  TSlideParams* DefaultSlideParams() const { return FDefaultSlideParams.get(); }
  // The current page's own slide settings; nullptr while it has none.
  TSlideParams* CurrentSlideParams() const { return FCurrentSlideParams.get(); }
  // Needs PDF 1.5 ("051"); "041" for a duration of 0 or less and for a
  // direction the style does not have. While a document is open the values
  // go to the current page (and are recorded), otherwise to every page.
  void SlideShow(std::int32_t aSlideDuration, TSlideTransitionStyle aTransitionStyle,
                 TSlideTransitionSpeed aTransitionSpeed, std::uint8_t aDirection);

  // ---- Page numbers ------------------------------------------------------
  void SetPageNumberFormat(TPageNumberFormat aPageFormat, TPageNumberFormat aChapterFormat);
  TPageNumberFormat PageNumberFormat() const { return FPageNumberFormat; }
  TPageNumberFormat ChapterNumberFormat() const { return FChapterNumberFormat; }

  // ---- Canvas and styles -------------------------------------------------
  // The holder of the component's named styles, in which every style of
  // the component is made.
  TStyleContext& StyleContext() const { return *FStyleContext; }
  // The page canvas of the output channel; "000" while there is none.
  TQuibCanvas& Canvas() const override;
  bool HasCanvas() const { return FCanvas != nullptr; }
  // Installs a canvas made for this component, freeing the previous one.
  void SetCanvas(std::unique_ptr<TQuibCanvas> aCanvas);
  // Takes the canvas out of the component without freeing it: the
  // component has none until one is installed again (a replay to another
  // channel keeps the canvas aside meanwhile).
  std::unique_ptr<TQuibCanvas> TakeCanvas();
  // The shared resources of the documents (images, layers, locations...),
  // in creation order.
  TQuibResources& Resources() { return FResources; }
  const TQuibResources& Resources() const { return FResources; }
  // Writes every named style (its name, parameter lines and extra
  // parameter lines) and the end of the named styles into the recorder,
  // when the canvas records.
  void RecordNamedStyles();
  // Writes a symbolic-font record for every declared font, when the canvas
  // records.
  void RecordSymbolicFonts();

  // ---- Page counters -------------------------------------------------------
  std::int32_t PageNumber() const override { return FPageNumber; }
  std::int32_t PageNumberInChapter() const { return FPageNumberInChapter; }
  std::int32_t ChapterNumber() const { return FChapterNumber; }
  // The page count of each chapter, chapter 1 first.
  const TDWordList& ChapterPageCounters() const { return FChapterPageCounters; }
  std::int32_t PageCount() const { return FPageCount; }
  // The counters hold the final numbers (the second pass of a document
  // produced twice).
  bool PageCountersValid() const { return FPageCountersValid; }

  // ---- Document state ----------------------------------------------------
  bool Active() const { return FActive; }
  bool Printing() const { return FActive; }
  bool Aborted() const { return FAborted; }
  const std::string& OutputFileName() const { return FOutputFileName; }
  TEncryptionAlgorithm EncryptionAlgorithm() const { return FEncryptionAlgorithm; }

  // True while this component is the target of its own player.
  bool IsPlaying() const;
  // The document replaying into this component; nullptr when none is.
  TQuibDocument* Player() const { return FPlayer; }
  // Ends a replay's hold on the component, which then no longer counts as
  // playing; a former recorder that was replaying is freed (once its
  // replay has returned).
  void FreePlayer();
  // Fires OnFileClose for a file the output has just written.
  void DoFileClose(const std::string& aFileName) {
    if (OnFileClose) OnFileClose(*this, aFileName);
  }

  // ---- Document lifecycle -------------------------------------------------
  // Opens a document: checks the page size and the PDF-version gates of this
  // document's settings, names the output file, resets the page counters,
  // opens the canvas, records the document header and, unless replaying,
  // fires OnStart and starts the first page. "002" while a document is
  // open, which is abandoned first; a call made while the open document
  // feeds a page (its page events, the pending messages it lets run) or
  // closes is refused with "002" and leaves the document alone.
  virtual void BeginDoc();
  void BeginAspDoc() { BeginDoc(); }
  // Ends the current page (with its bottom-of-page event) and starts the
  // next one in the pending format, optionally in a new chapter; then lets
  // pending messages run. Nothing after an abort, nor while a page feed is
  // in progress; "016" without an open document; "025" on a layer and "027"
  // inside a path abandon the document.
  void NewPage(bool StartNewChapter = false);
  // The next page in the given orientation.
  void NewSection(TPrinterOrientation aOrientation, bool NewChapter);
  // Closes the document: the output file gets its name, the end is
  // recorded, and a document that wants its page count is produced again
  // (PlaySecondStage). Nothing without an open document; refused with
  // "002" like BeginDoc while the document feeds a page or closes.
  void EndDoc();
  // A whole document of one source file (a text, an image, a table ...):
  // the file names the output, the page gets margins of 20 and 15 mm when
  // it has none, and the file is put at the text position. A document that
  // fails is abandoned. "023" when there is no such file, "022" when the
  // output would replace it.
  void MakeDocFromFile(std::string_view aFileName);
  // Replays the recorded first pass into this component, with the final
  // page counters; "000" unless the component is idle with a recording and
  // no player. A failing replay abandons the document.
  virtual void PlaySecondStage();
  // Opens the finished PDF file with the desktop's application: "024"
  // without a name, "023" when there is no such file, "011" when the
  // desktop cannot be asked.
  virtual void ShowDoc();
  void Show() { ShowDoc(); }
  // Builds the output file's name (OutputFileName.h), stores it in
  // OutputFileName and returns it. An empty folder or name is not given.
  std::string BuildOutputFileName(std::string_view aFolder, std::string_view aName, std::string_view aDefaultExt,
                                  std::string_view aAcceptedExts);
  // The value of a built-in text parameter by its index (TBuiltInParam):
  // while the component replays with final counters, page and chapter
  // numbers are the replayed ones. "041" for an index outside the table.
  TQuibVariant BuiltInParamValue(int aIndex) const;
  // Where the output canvas writes the finished document: OutStream when
  // set, else the temporary file that takes OutputFileName's name when the
  // document ends. "000" when the document writes no file (no output, a
  // channel without files, the counting pass).
  std::ostream& OutputStream();

  // Abandons the open document: the canvas closes without completing it,
  // its output file never takes its name (an earlier file of that name is
  // left as it was), OnAbort fires (also in the component's own second
  // pass, not in a replay of another recording). Nothing when no document
  // is open.
  void Abort();
  // Abandons the open document (ignoring what that raises), then raises.
  [[noreturn]] void AbortWithError(TQuibMessage message, std::string_view param1 = {},
                                   std::string_view param2 = {}, std::string_view param3 = {});
  [[noreturn]] void AbortWithError(std::string_view text, std::string_view param1 = {},
                                   std::string_view param2 = {}, std::string_view param3 = {});

  // ---- Engine environment (process-wide) ---------------------------------
  static TQuibVariant GetEnvironment(std::string_view aVariableName) {
    return quib::GetEnvironment(aVariableName);
  }
  static void SetEnvironment(std::string_view aVariableName, const TQuibVariant& aValue) {
    quib::SetEnvironment(aVariableName, aValue);
  }
  static void LoadEnvironment(const std::string& aIniFileName, std::string_view aSection) {
    quib::LoadEnvironment(aIniFileName, aSection);
  }

  // ---- Encryption settings (QuibEncryption.cpp) -------------------
  // None of them may be called while a document is open ("033", which
  // abandons the document). A setting holds for the next document only.
  // Passwords of the standard security handler: enNone changes nothing;
  // "052" under PDF/A; "041" for enPublicKey (certificates choose it) and
  // for an empty owner password with a user password.
  void Encrypt(std::string_view aOwnerPassword, std::string_view aUserPassword, TEncryptionAlgorithm aAlgorithm,
               TUserPermissions aPermissions);
  // One password for owner and user, every permission, RC4 128-bit.
  void Encrypt(std::string_view aPassword);
  // Public-key encryption for one more recipient, the loaded certificate
  // of that index ("041" for another index; the algorithm is set anyway).
  void Encrypt(int aCertificate, TUserPermissions aPermissions);
  // The older interface, RC4 40-bit: the owner password (keeping the user
  // password and permissions set with RC4 40-bit before, else none and
  // printing only) ...
  void SetOwnerPassword(std::string_view aPassword);
  // ... and the user password with its four permissions (the owner
  // password set with RC4 40-bit before, else this one).
  void SetUserPassword(std::string_view aPassword, bool CanPrint, bool CanCopy, bool CanAnnotate, bool CanEdit);
  // 5 bytes for RC4 40-bit, 16 for RC4 128-bit, 0 otherwise.
  int EncryptionKeyLength() const;
  const TPasswordEncryption& PasswordEncryption() const { return FPwdEncryption; }
  // The document key, as the PDF writer computed it.
  void SetEncryptionGlobalKey(std::string aKey) { FPwdEncryption.GlobalKey = std::move(aKey); }
  const TCertRecipients& CertEncryptionParams() const { return FCertEncryptionParams; }

  // ---- Certificates (QuibCertificates.cpp) -------------------------
  // Each binds the security library and opens the component's context
  // first. The texts (UTF-8) must be ANSI texts ("083"). The index of the
  // certificate, the same for a certificate loaded before.
  // From a PKCS#12 file: "023" when there is no such file, "021" when the
  // library cannot read it with the password.
  int LoadCertificate(std::string_view aFileName, std::string_view aPassword);
  // From a certificate store by issuer and subject ("041" for an empty
  // one); "021" when the store holds no such certificate.
  int LoadCertificate(std::string_view aStore, std::string_view aIssuerName, std::string_view aSubjectName);
  // From an ID as recorded (Certificates.h): the loaded certificate, or
  // loaded from its file or store; "000" for an ID of another form.
  int LoadCertificateFromID(std::u16string_view aID);
  // A parameter of a loaded certificate; empty when it has no such line.
  // "041" for an index out of range.
  std::u16string CertificateParam(int aCertIndex, std::u16string_view aParam) const;
  int CertificateCount() const { return static_cast<int>(FCertificates.Count()); }
  // Every parameter line of a loaded certificate; "041" for an index out
  // of range.
  const TParamLines& CertificateParams(int aCertIndex) const;
  // "041" for an index out of range.
  const std::u16string& GetCertificateID(int aCertIndex) const;

  // ---- Named styles, symbolic fonts, resources, areas (QuibServices.cpp)
  // The named style of that name (TNamedStyles::FindStyle).
  TRenderingManager* FindStyle(std::u16string_view aName, TFindStyleMode aMode);
  // Loads every named style ("014" for a circle of base styles), then
  // records them when the canvas records.
  void ResolveStyleSheet();
  // A font whose characters are symbols, not letters, for every document
  // the component makes from now on; "033" while a document of the
  // program's is open. Every document records the declared fonts with its
  // start. A replay declares the fonts of the document it replays for that
  // document only, never for the component's later ones.
  void DeclareSymbolicFont(std::u16string_view aFontName);
  // The fonts the program declared, besides the canvas's three defaults.
  const TSortedTexts& DeclaredSymbolicFonts() const { return FSymbolicFonts; }
  void DeleteUnusedResources() { FResources.DeleteUnused(); }
  void ResetResourcesInUse() { FResources.ResetInUse(); }
  // The resources in use of class T, in list order, with the names of the
  // named ones; sorted by name when asked and at least one is named.
  template <class T = TQuibResource>
  std::vector<TListedResource> ListResources(bool aSorted) const {
    return ListResourcesOf(
        FResources, [](const TQuibResource& resource) { return dynamic_cast<const T*>(&resource) != nullptr; },
        aSorted);
  }
  TQuibForbiddenAreas& ForbiddenAreas() { return FForbiddenAreas; }
  const TQuibForbiddenAreas& ForbiddenAreas() const { return FForbiddenAreas; }
  bool IsInForbiddenArea(const TRect& aRect, bool ForText) const { return FForbiddenAreas.Forbids(aRect, ForText); }
  // A file to delete when the component goes; an empty name is ignored.
  void AddTempFile(std::string_view aFileName) { FTempFiles.Add(aFileName); }
  const TTempFiles& TempFiles() const { return FTempFiles; }
  // The path as PDF writes file names (PdfFileNames.h).
  static std::u16string StandardFileSpec(std::u16string_view aPath);

  // ---- Services for the finished file (QuibFileServices.cpp) -----
  // Sends the output file to the recipients (separated by ";" outside
  // double quotes), with the title as subject when none is given; with
  // DisplayMail the user sees and sends the message. False when the user
  // cancels; "017" (abandoning an open document) when it cannot be sent.
  virtual bool EmailDoc(std::string_view aRecipients, std::string_view aSubject, std::string_view aBody,
                        bool DisplayMail);
  // Prints the finished PDF file with the print command registered for
  // ".pdf", on the printer of that name or the default one: "024"/"023" as
  // ShowDoc, "001" without a command, "011" when it cannot be started.
  void PrintDoc(std::string_view aPrinterName);
  void Print() { PrintDoc({}); }
  // Downloads an http, https or ftp address into a new temporary file
  // ("Download<n><extension>" in TempDir), deleted with the component, and
  // returns its name. "023" for another address, a server that has no
  // such file and a download that brings nothing; "045" when no
  // connection stands or the transfer breaks; "068" when the file cannot
  // be written.
  std::string DownloadUrl(std::string_view aAddress);
  // The spreadsheet application and the word processor, started on first
  // use and kept until the component goes ("011" when they cannot be).
  TSpreadsheetApplication& StartExcel();
  TWordProcessor& StartWord();

  // ---- Security library --------------------------------------------------
  // The component's context, opened by LoadQuibAdvSecurity on the first use
  // of certificates, signatures or encryption; declared before every other
  // field so that it is ended last when the component is destroyed.
  TQuibAdvSecurityContext hQuibAdvSecurityManager;

  // ---- Recorder ----------------------------------------------------------
  // The recorder the document calls are written to; nullptr until made.
  TQuibDocument* Recorder() const { return FRecorder.get(); }
  // Makes a new recorder bound to this component, freeing the previous one.
  virtual void CreateRecorder();

  // ---- Events ------------------------------------------------------------
  TQuibNotifyEvent OnStart;
  TQuibNotifyEvent OnEnd;
  TQuibNotifyEvent OnAbort;
  TQuibNotifyEvent OnNewPage;
  TQuibTopOfPageEvent OnTopOfPage;
  TQuibBottomOfPageEvent OnBottomOfPage;
  TQuibFileCloseEvent OnFileClose;
  TQuibBeforePutBandEvent BeforePutBand;
  TQuibAfterPutBandEvent AfterPutBand;

 protected:
  // Page-format steps of the document lifecycle.
  // Keeps the current format as the one to return to after the document.
  void SavePageFormat();
  // True when the next page's orientation, size or tray differs from the current one.
  bool PageSetupPending() const;
  // The next page's format becomes the current one.
  void ApplyPendingPageFormat();
  // Returns to the orientation the document started with.
  void RestoreSavedOrientation();

  // Lifecycle state.
  bool FActive = false;
  bool FAborted = false;
  std::int32_t FPageNumber = 0;
  std::int32_t FPageNumberInChapter = 0;
  std::int32_t FChapterNumber = 0;
  TDWordList FChapterPageCounters;
  std::int32_t FPageCount = 0;
  bool FPageCountersValid = false;
  std::string FOutputFileName;
  TEncryptionAlgorithm FEncryptionAlgorithm = TEncryptionAlgorithm::enNone;
  std::unique_ptr<TQuibDocument> FRecorder;
  // The document replaying into this component (not owned: see FOwnedPlayer).
  TQuibDocument* FPlayer = nullptr;
  // A page feed is in progress.
  bool FFeedingPage = false;
  // The pages the second pass replays: from FStartPage to FEndPage, 0
  // meaning to the end.
  std::int32_t FStartPage = 1;
  std::int32_t FEndPage = 0;
  // An encryption was set since the last document; it holds for the next
  // document only.
  bool FEncryptionParamsPending = false;

  // The canvas counts pages, frees the page's slide settings and ends the
  // document; the player attaches itself, resets the counters and takes
  // the recorded settings.
  friend class TQuibCanvas;
  friend class TPlaySession;

 private:
  // What the rooms below the component ask of it beyond its public face.
  TQuib& Component() override { return *this; }
  TPdfObjectWriter* PdfObjectWriter() const override;
  TRecordWriter* RecordWriter() const override;
  [[noreturn]] void AbortDocument(TQuibMessage message, std::string_view param1) override {
    AbortWithError(message, param1);
  }

  struct NoValueCheck {
    void operator()() const {}
  };

  // The common setter: the order described at the top of this file.
  // `check` raises for a value the setting refuses.
  template <typename T, typename Check = NoValueCheck>
  void ChangeSetting(T& field, T value, TQuibProperty property, Check&& check = {});
  // Its first half: false for an unchanged value; raises for a refused one.
  template <typename T, typename Check>
  bool AcceptChange(const T& field, const T& value, TQuibProperty property, Check&& check);
  // Its second half: stores and records.
  template <typename T>
  void StoreChange(T& field, T value, TQuibProperty property);

  // "064" through AbortWithError while a document is open, for a setting that refuses it.
  void CheckNotActive(TQuibProperty property);

  // Lifecycle steps (QuibDocLifecycle.cpp, QuibOutput.cpp).
  // The counters of a document not yet counted: not valid, one chapter of
  // no pages, no pages.
  void ResetPageCounters();
  // BeginDoc from the header record on, with the document open.
  void StartDocument(bool replaying);
  // What the end of a document does once its last pass is over.
  void FinishDocument();
  // True while a page feed or the close of the document is in progress,
  // when the lifecycle refuses to be entered again.
  bool LifecycleBusy() const;
  // Gives up the document after its close failed: the output file never
  // takes its name, the component is idle.
  void AbandonFailedDocument() noexcept;
  // The hourglass shown for the counting pass goes back to the arrow.
  void RestoreCursor() noexcept;
  // Makes the output file of a document that writes one.
  void PrepareOutputFile();
  // The PDF file the last document made, or would make, as the output
  // file's name rule gives it; OutputFileName stays as it is.
  std::string FinishedPdfFileName() const;
  // The finished output file takes its name; OnFileClose fires.
  void DeliverOutputFile();
  // The player's hold: aPlayer replays into this component from now on; when
  // it is this component's recorder, the component keeps it as its player
  // and records afresh into a new recorder when asked.
  void AttachPlayer(TQuibDocument& aPlayer, bool ResetRecorder);

  // Writes the changed setting into the recorded document.
  void RecordProperty(TQuibProperty property);
  // A page width or height for the next page: a custom size, with the value
  // on the paper side that lies along it under the pending orientation.
  void SetPendingPageSide(bool alongPageWidth, int value);
  // Converts a length from one unit to another through points.
  static int ConvertLength(int value, long double fromPointPerUnit, long double toPointPerUnit);
  // Reports a deprecated setting read from stored settings, which is not applied.
  static void WarnDeprecated(std::string_view property, std::string_view replacement,
                             std::string_view storedValue);

  bool FLoading = false;

  std::string FAuthor;
  std::string FKeywords;
  std::string FSubject;
  std::string FTitle;
  std::string FProducer;
  std::string FFileName;
  std::ostream* FOutStream = nullptr;
  bool FWantShow = false;
  std::string FTempDir;

  TCompressionPolicy FCompressionPolicy = TCompressionPolicy::cpNormal;
  TTextEncoding FTextEncoding = TTextEncoding::tcAnsi;
  bool FEmbedFonts = false;
  TPDFVersion FPDFVersion = TPDFVersion::vsPDF16;
  bool FPDF_A = false;
  bool FWantPageCount = false;
  bool FSynchronizeChannels = false;
  bool FAutoPageFeed = true;

  TLengthUnit FLengthUnit = TLengthUnit::luTenth;
  long double FPointPerUnit;

  // The current page's format, the next page's and the one the document
  // started with.
  TPageFormat FPage;
  TPageFormat FPendingPage;
  TPageFormat FSavedPage;

  TPdfCompressMode FImageCompressMode = TPdfCompressMode::cpJpeg;
  int FJpegQuality = DefaultJpegQuality;
  bool FSmartStretchDraw = true;

  bool FSlideShowAutoLoop = false;
  bool FSlideShowCanClick = true;
  TViewerExplorerLayout FViewerExplorerLayout = TViewerExplorerLayout::exNone;
  TDisplayFitMode FViewerFitMode = TDisplayFitMode::ftDefault;
  TViewerPageLayout FViewerPageLayout = TViewerPageLayout::pgSinglePage;
  TViewerPreferences FViewerPreferences;
  TViewerShowMode FViewerShowMode = TViewerShowMode::shNormal;
  std::unique_ptr<TSlideParams> FDefaultSlideParams;
  std::unique_ptr<TSlideParams> FCurrentSlideParams;

  // Freed after the canvas, whose content objects use them.
  TQuibResources FResources;
  // The output file of the open document, when it writes one.
  std::unique_ptr<TOutputFile> FOutputFile;
  // The component's former recorder while it is the player (its replay is
  // read from it, so it is kept until the replay is over).
  std::unique_ptr<TQuibDocument> FOwnedPlayer;
  // The hourglass is up for the counting pass of a two-pass document.
  bool FWaitCursorShown = false;
  // The component replays its own first pass.
  bool FPlayingSecondStage = false;
  // A replay's counting pass is going: the only replay that may end a
  // document on the counting output.
  bool FPlayingCountingPass = false;
  // The recorded component settings as the first pass began: the second
  // pass starts from them, so that its pages before a change show what the
  // first pass's pages showed.
  struct TRecordedComponentSettings {
    TPdfCompressMode ImageCompressMode = TPdfCompressMode::cpJpeg;
    int JpegQuality = DefaultJpegQuality;
    bool SmartStretchDraw = true;
    TPageNumberFormat PageNumberFormat = TPageNumberFormat::pf1;
    TPageNumberFormat ChapterNumberFormat = TPageNumberFormat::pf1;
  } FFirstPassSettings;
  TRecordedComponentSettings RecordedComponentSettings() const;
  // Back to settings taken before a pass, without recording.
  void TakeRecordedComponentSettings(const TRecordedComponentSettings& aSettings);

  // Made before the canvas, whose style is made in it, and freed after it.
  std::unique_ptr<TStyleContext> FStyleContext;
  std::unique_ptr<TQuibCanvas> FCanvas;

  TPageNumberFormat FPageNumberFormat = TPageNumberFormat::pf1;
  TPageNumberFormat FChapterNumberFormat = TPageNumberFormat::pf1;

  // The fonts the program declared symbolic, kept for every canvas.
  TSortedTexts FSymbolicFonts;

  // Services' state; the destructor frees it in its own order.
  TCertificates FCertificates;
  TCertRecipients FCertEncryptionParams;
  TPasswordEncryption FPwdEncryption;
  TQuibForbiddenAreas FForbiddenAreas;
  TTempFiles FTempFiles;
  std::unique_ptr<TSpreadsheetApplication> FExcelApp;
  std::unique_ptr<TWordProcessor> FWordApp;

  // Encrypt's checks that every form makes: "033" while active, "052"
  // under PDF/A.
  void CheckEncryptionAllowed();
  // The certificate the security library described in its output lines:
  // its index, "021" when the library failed or named no certificate.
  int AddLoadedCertificate(bool aLoaded, std::string_view aLines);
};

template <typename T, typename Check>
bool TQuib::AcceptChange(const T& field, const T& value, TQuibProperty property, Check&& check) {
  if (field == value) return false;
  check();
  CheckNotActive(property);
  return true;
}

template <typename T>
void TQuib::StoreChange(T& field, T value, TQuibProperty property) {
  field = std::move(value);
  RecordProperty(property);
}

template <typename T, typename Check>
void TQuib::ChangeSetting(T& field, T value, TQuibProperty property, Check&& check) {
  if (AcceptChange(field, value, property, check)) StoreChange(field, std::move(value), property);
}

}  // namespace quib
