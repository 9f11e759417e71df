#pragma once
// TPdfCanvas, the output canvas of the PDF channel. It builds the whole
// file in memory as the document is drawn and hands it to the component's
// output when the document ends (whole or not at all).
//
// Every PDF writer of the engine writes through its object operations:
// object numbers are given in writing order; a number that something refers
// to before its object is written is reserved ahead (NewObjNo) and its
// object written later (BeginReservedObject); the cross-reference table is
// made from the offsets when the document closes. Lines end with a single
// line feed. In the counting pass of a document produced twice numbers are
// given and every writer runs, but nothing reaches the buffer and nothing
// is delivered.
//
// The file: the header, the document information dictionary, then per page
// its content stream and page object; at the end the shared resources that
// are in use, the outline, the catalog, the one page-tree node, the shared
// resources dictionary (every page inherits it), the cross-reference table
// and the trailer.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "docengine/core/values/DateTime.h"
#include "docengine/core/resources/PdfObjectWriter.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/streams/QuibDeflater.h"
#include "docengine/core/settings/QuibEnums.h"
#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/pdf/PdfClosingObjects.h"
#include "docengine/pdf/PdfColors.h"
#include "docengine/pdf/PdfObjectTable.h"
#include "docengine/pdf/PdfOutputBuffer.h"
#include "docengine/pdf/PdfSecurityHandler.h"
#include "docengine/pdf/PdfStreamCompression.h"
#include "docengine/pdf/PdfXObject.h"

namespace quib {

class TPdfFunction;
class TPdfGraphicStateDictionary;

// A fixed start time and file identifier, so that a test's file is the
// same byte for byte on every run (the creation date, the trailer's
// identifier). Never set outside tests: identifiers feed encryption keys.
struct TPdfFixedIdentity {
  TDateTime TimeAtStart = 0;
  std::string FileIdentifier;
};

class TPdfCanvas : public TQuibCanvas, public TPdfObjectWriter {
 public:
  // The page content stream grows in steps of this many bytes and is reused
  // from page to page.
  static constexpr int PageCodeAllocUnit = 10000;

  explicit TPdfCanvas(TQuib& aQuib);
  ~TPdfCanvas() override;

  // ---- Canvas operations -------------------------------------------------------
  // Also frees the functions and graphic-state dictionaries and forgets the
  // objects, pages, fields and annotations of the last document.
  void Clear() override;
  // Outline items that write themselves into the file.
  std::unique_ptr<TQuibBookmark> CreateBookmark(TQuibBookmark* aParent, std::int32_t aX, std::int32_t aY,
                                                std::u16string aText, bool WantOpenAtStart) override;
  // Starts the file: identifier, header, the viewer's open action, the
  // information dictionary (the sRGB colour space in PDF/A), and the
  // numbers of the page tree and the shared resources.
  void OpenDocument() override;
  // Reserves the page's number; in PDF/A the page draws in sRGB.
  void BeginPage(bool aPageSetupChanged) override;
  // Writes the page's content stream and page object.
  void EndPage() override;
  std::string FileExtensions() const override { return ".pdf"; }
  std::string DefaultFileExt() const override { return ".pdf"; }
  // The group's optional-content object is written at once, at the number
  // it reserved (PdfOptionalContent.cpp).
  void DefineLayerGroup(std::u16string_view aGroupName, std::u16string_view aTopic, bool WantShowAtStart) override;
  // A layer's resource here holds its drawing (PdfLayerResource.cpp).
  TQuibLayerResource& CreateLayerResource(TQuibLayer& aLayer, std::u16string aDescription) override;
  // The signature's resource here paints into an appearance stream of its
  // own (PdfSignatureResource.cpp).
  TQuibSignatureResource& CreateSignatureResource(TQuibSignatureParts& aSignature) override;
  // The appearance resources dictionary of the document's signature, when
  // it has one.
  void WriteSignatureResources();

  // The entries of a link's action dictionary (PdfLinks.cpp): a named page
  // action, an address, another PDF file at a destination (GoToR), a file
  // to open (Launch), or a destination in this document, which is
  // requested as a named location. Strings are aObjNo's. Nothing for an
  // empty link.
  void WriteLinkAction(std::u16string_view aLink, std::int32_t aObjNo) override;

  // ---- Objects -------------------------------------------------------------------
  // The next object number, reserved: its object is written later with
  // BeginReservedObject. A number never written still gets an object (null)
  // when the file ends.
  std::int32_t NewObjNo() override;
  // "n 0 obj" and "<<"; n.
  std::int32_t BeginObject() override;
  // "n 0 obj" and aFirstLine (an empty line when it is empty), for objects
  // that are not dictionaries; n.
  std::int32_t BeginObjectWithLine(std::string_view aFirstLine);
  // The reserved object aObjNo starts here: "n 0 obj" and "<<". "000" for
  // a number not given or written before.
  std::int32_t BeginReservedObject(std::int32_t aObjNo) override;
  // aLastLine unless empty, then "endobj".
  void EndObject(std::string_view aLastLine);
  void EndDictObject() override { EndObject(">>"); }
  // The line and a line feed, while the canvas outputs. A failing write
  // abandons the document with "068".
  void EmitLine(std::string_view aLine) override;
  // Ends a stream object whose "n 0 obj", "<<" and own entries are written:
  // the length (and the filter when aCompress deflates the data), "stream",
  // the data (encrypted under object aObjNo's key when the file is),
  // "endstream", "endobj". The data is the stream's bytes up to its size;
  // the stream is rewound, not freed.
  void WriteStreamObject(TQuibMemoryStream& aStream, std::int32_t aObjNo, bool aCompress);
  // Whether streams of this kind are deflated under the component's policy.
  bool CompressesStream(TPdfStreamKind aKind) const;
  // The number of objects so far, the highest number given.
  std::int32_t ObjectCount() const { return FObjectAddresses.Count(); }
  // Where object aObjNo starts in the file; for a reserved one not written
  // yet, where it was reserved.
  std::size_t ObjectAddress(std::int32_t aObjNo) const { return FObjectAddresses.Address(aObjNo); }

  // ---- Values ----------------------------------------------------------------------
  // A length in document units as a PDF number of points.
  std::string PdfLength(std::int32_t x) const override;
  // The same for a length worked out in 64 bits: the extent of a rectangle
  // whose corners lie at opposite ends of the coordinates.
  std::string PdfExtent(std::int64_t x) const;
  // A y in document units (from the top) as points from the bottom of the page.
  std::string PdfY(std::int32_t y) const override;
  using TPdfObjectWriter::PdfPoint;
  std::string PdfPoint(TPoint aPoint) const;
  // The values taken as pairs (x1, y1, x2, y2, ...), each a point, the
  // points separated by blanks; an odd last value is left out.
  std::string PdfPointList(std::span<const std::int32_t> aValues) const;
  std::string PdfPoints(std::span<const TPoint> aPoints) const;
  // The colour operands and operator of an extended colour (PdfColors.h),
  // in the sRGB space of the page in PDF/A.
  std::string PdfColor(TColorEx aColorEx, TPdfColorUse aUse) const;
  // A literal string "(...)": encrypted with object aObjNo's key first when
  // the file is encrypted and aObjNo is above 0 (content streams pass 0),
  // then backspace, tab, line feed, form feed and carriage return written
  // as escapes and "(", ")" and "\" escaped.
  std::string PdfLiteralString(std::string_view aBytes, std::int32_t aObjNo) const override;
  // The same literal string appended to aText.
  void AppendPdfLiteralString(std::string& aText, std::string_view aBytes, std::int32_t aObjNo) const;
  // A text for outside content streams (PdfTextStrings.h): for Ansi text
  // in PDFDocEncoding, or in UTF-16 when that lacks a character of it; for
  // Unicode text always UTF-16 big-endian after FE FF.
  std::string PdfTextString(std::u16string_view aText, std::int32_t aObjNo) const override;
  std::string PdfNameTextString(std::u16string_view aName, std::int32_t aObjNo) const override;
  // A name that links and name trees match byte for byte (a destination,
  // an embedded file's key): in the system's code page where it holds
  // every character, else in UTF-16 (PdfTextStrings.h).
  std::string PdfNameString(std::u16string_view aName, std::int32_t aObjNo) const;
  // A web address as a URI: beyond ASCII percent-encoded UTF-8.
  std::string PdfUriString(std::u16string_view aAddress, std::int32_t aObjNo) const;
  // The strings that name a file in object aObjNo: F, the bytes the system
  // names the file by, and UF, the name as a text string that readers show
  // and save under; UF only for a name beyond ASCII (for an ASCII name F
  // alone says everything).
  struct TFileSpecStrings {
    std::string F;
    std::string UF;
  };
  TFileSpecStrings PdfFileSpecStrings(std::u16string_view aFileName, std::int32_t aObjNo) const;
  // A file named as a value: the F string alone for an ASCII name, else a
  // file dictionary (/Type /Filespec) with F and UF.
  std::string PdfFileSpecification(std::u16string_view aFileName, std::int32_t aObjNo) const;
  // "(D:yyyymmddhhnnss)" in local time.
  std::string PdfDate(TDateTime aDateTime, std::int32_t aObjNo) const;

  // ---- Page content ------------------------------------------------------------------
  // The stream drawing goes to: the active layer's, else the signature
  // appearance's while it is painted, else the page's content stream.
  // "000" for an active layer or a signature without such a resource.
  TQuibMemoryStream& CurrentPdfCode();
  // The ascent of the canvas style's font at its size, in document units.
  std::int32_t CurrentFontAscent();
  // "q" into the current stream; every state saved on a page is restored
  // before the page ends.
  void SaveGraphicState();
  // One "Q" per saved state, on one line (an empty line when none is open).
  void RestoreGraphicStates();
  // The texts of those operators for a line the caller writes: "q", one
  // state more; "Q" for one state (aOnlyOne) or for every open state, as
  // many fewer.
  std::string GraphicStateSaveText();
  std::string GraphicStateRestoreText(bool aOnlyOne);
  int GraphicStateCount() const { return FGraphicStateCount; }
  // Annotations of the page being drawn, written as its "/Annots".
  std::vector<std::int32_t>& CurrentPageAnnotObjNos() { return FCurrentPageAnnotObjNos; }
  std::int32_t CurrentPageObjNo() const { return FCurrentPageObjNo; }
  // The document's form fields, for the interactive form.
  std::vector<std::int32_t>& FieldObjNos() { return FFieldObjNos; }
  // An embedded file's name object, for the names dictionary's
  // embedded-file tree: under aName, or under the first of "name (2).ext",
  // "name (3).ext", ... that no earlier file of the document took, since
  // the tree's keys must differ.
  void AddEmbeddedFile(std::u16string_view aName, std::int32_t aFileSpecObjNo);

  // ---- Paths and shapes (PdfPaths.cpp, PdfShapes.cpp) ------------------------------------
  // What PaintPath does with a path: close its last figure, stroke it with
  // the pen, fill it with the brush, clip to it.
  static constexpr unsigned ppClose = 1;
  static constexpr unsigned ppStroke = 2;
  static constexpr unsigned ppFill = 4;
  static constexpr unsigned ppClip = 8;
  // Path text, written nowhere. A move to the point ("x y m "), or nothing
  // when the path is already there; the path is then there.
  std::string PathMoveTo(TPoint aPoint);
  // A line to the point ("x y l "); the path is then there.
  std::string PathLineTo(TPoint aPoint);
  // The same texts appended to aText, which the lines of borders and
  // tables build without a text for each point.
  void AppendPathMoveTo(std::string& aText, TPoint aPoint);
  void AppendPathLineTo(std::string& aText, TPoint aPoint);
  // The rectangle as given ("x y w h re" from its left bottom corner), or
  // the line from its left top to its right bottom corner when it has no
  // width or height.
  std::string RectPath(const TRect& aRect);
  // The arc of the ellipse inscribed in aRect from the radial point aStart
  // to the radial point aEnd in the canvas's ArcDirection: a move to its
  // start, then one curve per quarter of the ellipse it touches.
  std::string ArcPath(const TRect& aRect, TPoint aStart, TPoint aEnd);
  // Inside a graphic path, adds the text to the path. Otherwise writes the
  // path as one line of the current content stream with the pen and brush
  // settings it needs and its painting (and clipping) operator; a path
  // neither stroked, filled nor clipped to is ended without painting. The
  // pen strokes unless clear or of width 0, the brush fills unless clear.
  void PaintPath(std::string_view aPathText, unsigned aFlags);

  // ---- Document ----------------------------------------------------------------------
  std::span<const std::int32_t> PageObjNos() const override { return FPageObjNos; }
  std::int32_t PageTreeObjNo() const { return FPageTreeObjNo; }
  std::int32_t ResourceObjNo() const { return FResourceObjNo; }
  // 0 in PDF/A, which has none.
  std::int32_t InfoObjNo() const { return FInfoObjNo; }
  // The ICC-based sRGB colour space and its profile stream; 0 unless PDF/A.
  std::int32_t SrgbColorSpaceObjNo() const { return FSrgbColorSpaceObjNo; }
  std::int32_t SrgbProfileObjNo() const { return FSrgbProfileObjNo; }
  std::int32_t MetadataObjNo() const { return FMetadataObjNo; }
  void SetMetadataObjNo(std::int32_t aObjNo) { FMetadataObjNo = aObjNo; }
  const std::string& FileIdentifier() const { return FFileIdentifier; }
  // Functions and graphic-state dictionaries of the document, written when
  // it ends (functions first).
  TPdfClosingObjects& Functions() { return FFunctions; }
  TPdfClosingObjects& GraphicStateDics() { return FGraphicStateDics; }
  // The function of that identifier and the graphic-state
  // dictionary of that name ("Gs:Op50"); nullptr when the document has none.
  TPdfFunction* FindFunction(std::string_view aFunctionID) const;
  TPdfGraphicStateDictionary* FindGraphicStateDictionary(std::string_view aResID) const;
  // The handler that encrypts this document; nullptr for a file in clear.
  const TPdfSecurityHandler* SecurityHandler() const { return FSecurity.get(); }
  void SetSecurityHandler(std::unique_ptr<TPdfSecurityHandler> aHandler) { FSecurity = std::move(aHandler); }
  // The file built so far.
  TPdfOutputBuffer& MemOutStream() { return FMemOutStream; }
  const TPdfOutputBuffer& MemOutStream() const { return FMemOutStream; }
  // "Pramolis " + the component's product title + " version " + the
  // component version; the creator is the component's Producer, or the
  // product text when that is empty.
  std::string ProductText() const;
  std::string CreatorText() const;
  // The document's start time, or the fixed one.
  TDateTime DocumentTime() const;
  // Test mode: the next documents use this time and identifier.
  void SetFixedIdentity(std::optional<TPdfFixedIdentity> aIdentity) { FFixedIdentity = std::move(aIdentity); }

 protected:
  // PDF widths are written from the managers, so they load them at once.
  TFontManagerSettings FontManagerSettings() const override;
  // When Completed, writes the rest of the file and delivers it.
  void DoCloseDocument(bool Completed) override;

  // Page content of text, images, layers and interactive objects
  // (PdfTextOut.cpp, PdfGraphics.cpp).
  // The object's resource writes itself, then its driver its annotation.
  void DoPaintInteractiveObject(TQuibInteractiveOutput& aObject) override;
  // The image resource (a TPdfImageXObject, else "000") scaled into the
  // rectangle less one unit each way, in a graphic state of its own.
  void DoPaintGraphic(TQuibResource* aResource, TGraphic& aGraphic, const TRect& aRect) override;
  // The layer's resource (its shadow first) through the graphic state of
  // its opacity and mask, shifted to where the layer was put; a shadow in
  // the state its own form sets.
  void DoPaintLayer(TQuibLayer& aLayer) override;
  // One text run with its top left corner at (aX, aY), in the canvas
  // style's font, size, colour, spacing and angle, underlined and struck
  // out as the style says; its characters count as used in the font.
  void DoTextOut(std::int32_t aX, std::int32_t aY, std::u16string_view aText) override;
  // A link annotation on the page (PdfLinks.cpp).
  void DoSetLink(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                 std::u16string_view aLink) override;

  // Shapes and graphic paths as PDF path operators (PdfShapes.cpp, PdfPaths.cpp).
  void DoArc(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3, std::int32_t aY3,
             std::int32_t aX4, std::int32_t aY4) override;
  void DoChord(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
               std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) override;
  void DoPie(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3, std::int32_t aY3,
             std::int32_t aX4, std::int32_t aY4) override;
  void DoEllipse(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2) override;
  void DoRectangle(const TRect& aRect) override;
  void DoRoundRect(const TRect& aRect, std::int32_t aRadiusX, std::int32_t aRadiusY) override;
  void DoFillRect(const TRect& aRect) override;
  void DoFrameRect(const TRect& aRect) override;
  void DoMoveTo(std::int32_t aX, std::int32_t aY) override;
  void DoLineTo(std::int32_t aX, std::int32_t aY) override;
  void DoPolyBezier(std::span<const TPoint> aPoints) override;
  void DoPolygon(std::span<const TPoint> aPoints) override;
  void DoPolyline(std::span<const TPoint> aPoints) override;
  void DoBeginPath() override;
  void DoCloseFigure() override;
  void DoEndPath(TPathEndMode aMode) override;
  void DoResetClippingPath() override;

 private:
  // The action the viewer runs as the document opens, from the viewer
  // settings: a page fit, or a full-screen script. It starts the chain of
  // the document's open actions; the triggers on the opening follow it.
  struct TOpenAction {
    std::int32_t ObjNo = 0;
    TDisplayFitMode FitMode = TDisplayFitMode::ftDefault;
    std::string Script;
  };

  // ---- Opening (PdfDocumentStart.cpp) ----
  // The standard security handler's values for RC4 encryption; none for
  // a file in clear or one the security library encrypts.
  void InitStandardSecurity();
  void WriteHeader();
  void MakeViewerOpenAction();
  void WriteInformationDictionary();
  void WriteColorSpaceDictionary();

  // ---- Pages (PdfPages.cpp) ----
  void CloseOpenGraphicStates();
  void WritePageObject(std::int32_t aContentObjNo);

  // ---- Triggers (PdfTriggers.cpp) ----
  // The action dictionaries of the triggers on page events (aPageEvents)
  // or on the document's events.
  void WriteDocumentTriggers(bool aPageEvents) const;
  // The page's additional actions, which start the chains of its events.
  void WritePageTriggerEntries();
  // The page's triggers belong to it alone: they go as it ends.
  void FreePageTriggers();
  // The catalog's open action and its additional actions.
  void WriteCatalogTriggerEntries();

  // ---- Closing (PdfDocumentEnd.cpp, PdfCatalog.cpp, PdfResourceDictionary.cpp) ----
  void WriteOpenAction();
  void WriteResourcesInUse();
  std::int32_t WriteOutlines();
  // The names dictionary with the destination tree of the locations in use
  // (PdfNameTrees.cpp); 0 without any.
  std::int32_t WriteNames();
  // The interactive form dictionary of the fields written (PdfAcroForm.cpp);
  // 0 without fields.
  std::int32_t WriteAcroForm();
  // The viewer preferences set (PdfViewerPreferences.cpp); 0 without any.
  std::int32_t WriteViewerPreferences();
  // The catalog's page mode and page layout of the viewer settings.
  void WriteCatalogViewerEntries();
  // The XMP packet of a PDF/A document (PdfMetadata.cpp); its number goes
  // to FMetadataObjNo.
  void WriteMetadata();
  std::int32_t WriteCatalog(std::int32_t aOutlinesObjNo, std::int32_t aAcroFormObjNo, std::int32_t aNamesObjNo,
                            std::int32_t aViewerPreferencesObjNo);
  // The optional-content properties of the layer groups in use, their
  // topics and how they show at start (PdfOptionalContent.cpp); its number
  // goes to FOCPropertiesObjNo, 0 without groups in use.
  void WriteOCProperties();
  void WritePageTree();
  void WriteResourceDictionary();
  void WriteFontResources();
  void WriteXObjectResources();
  void WriteUnwrittenObjects();
  void WriteCrossReference(std::int32_t aCatalogObjNo, std::int32_t aEncryptObjNo);
  void Deliver();

  // ---- Security library (PdfAdvSecurity.cpp) ----
  // With AES or public-key encryption, or a signature written into the
  // file, the finished file goes through the security library, which may
  // replace it; "026" when it fails.
  void ApplyAdvSecurity();
  // The encryption the library applies: the algorithm with the passwords
  // and permissions, or the recipients' certificates with theirs. "000"
  // when the library refuses them.
  void AssignAdvEncryptionParams();
  // The resource of the document's signature; nullptr without one, and
  // (WrittenSignature) until it was written into the file.
  TPdfSignatureAppearance* SignatureAppearance() const;
  TPdfSignatureAppearance* WrittenSignature() const;

  // ---- Paths (PdfPaths.cpp, PdfShapes.cpp) ----
  std::string ArcPath(const TRect& aRect, TPoint aStart, TPoint aEnd, TArcDirection aDirection);
  std::string RoundRectPath(const TRect& aRect, std::int32_t aRadiusX, std::int32_t aRadiusY);
  // PaintPath, the written line starting with aLeadingText.
  void PaintPathAfter(std::string_view aLeadingText, std::string_view aPathText, unsigned aFlags);
  // Appends the colour, dash and width operators of the painting.
  void AppendPaintSettings(std::string& aText, bool aFill, bool aStroke) const;

  // ---- Placed content (PdfTextOut.cpp, PdfGraphics.cpp) ----
  // One straight line under, through or over a text run: from the run's
  // origin moved aOffset points per point of size up the text, as long as
  // the run, aThickness points per point of size wide.
  void WriteTextLine(double aX, double aY, double aAngle, int aSize, double aOffset, double aThickness,
                     double aLength);
  // The resource of a layer; "000" naming aOperation when it has none.
  TPdfLayerXObject& LayerXObject(const TQuibLayer* aLayer, std::string_view aOperation) const;
  void PaintLayer(TPdfLayerXObject& aLayer);
  // The name of the graphic state a layer is placed through, made when
  // the document has none of that name yet.
  std::string LayerGraphicState(const TPdfLayerXObject& aLayer);

  // "n 0 obj".
  void EmitObjectHeader(std::int32_t aObjNo);
  // Raw bytes of a stream, while the canvas outputs ("068" as EmitLine).
  void EmitBytes(std::span<const std::byte> aBytes);
  [[noreturn]] void AbortWriteError() const;

  // Fields in the order of the canvas's description.
  std::int32_t FSrgbColorSpaceObjNo = 0;
  std::vector<std::int32_t> FCurrentPageAnnotObjNos;
  std::int32_t FCurrentPageObjNo = 0;
  std::vector<std::int32_t> FFieldObjNos;
  // The symbol font viewers draw the marks of check boxes and radio
  // buttons with, named "ZaDb" in the form's resources; 0 without.
  std::int32_t FFormSymbolFontObjNo = 0;
  // The embedded files written so far: the key of each (its bytes, as
  // PdfNameStringBytes makes them) and its name object; and the names
  // taken as keys.
  std::vector<std::pair<std::string, std::int32_t>> FEmbeddedFiles;
  std::unordered_set<std::u16string> FEmbeddedFileNames;
  std::string FFileIdentifier;
  TPdfClosingObjects FFunctions;
  int FGraphicStateCount = 0;
  TPdfClosingObjects FGraphicStateDics;
  std::int32_t FInfoObjNo = 0;
  TPdfOutputBuffer FMemOutStream;
  std::int32_t FMetadataObjNo = 0;
  TPdfObjectTable FObjectAddresses;
  std::vector<std::int32_t> FPageObjNos;
  TQuibMemoryStream FPagePdfCode;
  std::int32_t FPageTreeObjNo = 0;
  // The path text collected between BeginPath and EndPath.
  std::string FPathDef;
  // Where the path text built so far ends; unset after every path written
  // and every closed figure, so that the next figure moves first.
  std::optional<TPoint> FPathPenPos;
  // Room the path text of a line and the painted line are built in: a
  // table draws thousands of border lines, and each would make its texts.
  std::string FLinePath;
  std::string FPaintedLine;
  std::int32_t FResourceObjNo = 0;

  std::int32_t FSrgbProfileObjNo = 0;
  std::optional<TOpenAction> FOpenAction;
  std::int32_t FOCPropertiesObjNo = 0;
  std::unique_ptr<TPdfSecurityHandler> FSecurity;
  std::optional<TPdfFixedIdentity> FFixedIdentity;
  // One compressor and one encryption buffer serve every stream of every
  // document of the canvas: made once, they are not given back to the
  // system and taken again for each page.
  TQuibDeflater FDeflater;
  std::vector<std::byte> FEncryptedData;
  // The codes and the lines of the text run being written.
  std::string FTextCodes;
  std::string FTextRun;
};

}  // namespace quib
