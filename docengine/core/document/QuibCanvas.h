#pragma once
// TQuibCanvas, the abstract page surface of the document component. A
// program draws a document by calling it; every public call checks its
// preconditions and records itself here, once, and then what must reach
// the output goes through a protected hook that each output canvas (PDF,
// metafile pages, printer, display) overrides. The base class draws
// nothing, and every drawing hook is pure: an output canvas writes out each
// one (an empty body where its channel draws nothing of that kind), so that
// a hook it forgets is a build error instead of a blank page.
//
// The canvas is a rendering object: its style is the current drawing style
// and the one new content objects inherit. It is also what styles measure
// on (the working bitmap, the font managers) and what every rendering object
// asks whether its calls are recorded now (the recording-state stack and the
// object the recorded calls currently apply to).
//
// One document at a time: OpenDocument, then pages (BeginPage ... EndPage),
// then CloseDocument. The font managers of the last document stay until the
// next one clears the state.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/document/AnnotationKinds.h"
#include "docengine/core/document/BrokenObjectHooks.h"
#include "docengine/core/document/CanvasKinds.h"
#include "docengine/core/document/FieldKinds.h"
#include "docengine/core/document/RubberStampKinds.h"
#include "docengine/core/document/Triggers.h"
#include "docengine/core/values/DateTime.h"
#include "docengine/core/fonts/FontManagerList.h"
#include "docengine/core/settings/QuibEnums.h"
#include "docengine/core/errors/QuibMessages.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/core/values/QuibVariant.h"
#include "docengine/core/recording/RecordingSink.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/styles/RenderingObject.h"
#include "docengine/core/text/SortedTexts.h"
#include "docengine/core/styles/StyleContext.h"
#include "platform/fonts/FontDeviceContext.h"

namespace platform {
class TBitmap;
class TBitmapDeviceContext;
}  // namespace platform

namespace quib {

class TGraphic;
class TQuibBookmark;
class TQuibBand;
class TQuibButton;
class TQuibCheck;
class TQuibCombo;
class TQuibControl;
class TQuibEdit;
class TQuibGrid;
class TQuibImage;
class TQuibInteractiveOutput;
class TQuibLayer;
class TQuibAttachment;
class TQuibMediaClip;
class TQuibNote;
class TQuibLayerGroupResource;
class TQuibLayerResource;
class TQuibList;
class TQuibMemo;
class TQuibNamedResource;
class TQuibRadioGroup;
class TQuibResource;
class TQuibSignature;
class TQuibSignatureParts;
class TQuibSignatureResource;
class TQuibSourceObject;
class TQuibTable;
class TQuibVisualObject;
class TQuibText;
class TQuibVectorImage;
class TQuibBarcode;
struct TQuibVisualObjectClass;
enum class TQuibVisualObjectSourceKind : std::uint8_t;

// The managers a signature's appearance names; see SetPaintingSignature.
using TFontManagerRefs = std::vector<std::shared_ptr<TFontManager>>;

class TQuibCanvas : public TQuibRenderingObject, public TRecordingSink, public TStyleCanvas {
 public:
  // A canvas for aQuib, which installs it as its canvas (TQuib::SetCanvas).
  // The canvas registers with the component's style context, so that styles
  // measure on it.
  explicit TQuibCanvas(TQuib& aQuib);
  // Frees the document state as Clear does while closing, then the rest.
  ~TQuibCanvas() override;

  // ---- Rendering object ----------------------------------------------------
  TRecordingSink* RecordingSink() const override;
  TRecordedObjectRef RecordedObject() const override { return TRecordedObjectRef::Canvas(); }
  // Applies the style text, then keeps the next paragraph below the
  // style's top margin.
  void SetStyle(std::u16string_view aValue) override;

  // ---- Virtual operations ----------------------------------------------------
  // Resets the per-document state: frees the font managers, then (unless
  // the canvas is closing) puts the style, the counters, the recording
  // states and the page settings back to what a new document starts with.
  virtual void Clear();
  // A node of the bookmark tree below aParent (nullptr for the root); each
  // output canvas makes the node class that writes or shows its tree. The
  // parent takes the node into its children.
  virtual std::unique_ptr<TQuibBookmark> CreateBookmark(TQuibBookmark* aParent, std::int32_t aX, std::int32_t aY,
                                                        std::u16string aText, bool WantOpenAtStart);
  // The file extensions the channel accepts, as one text (".pdf"); empty
  // for a channel without a file.
  virtual std::string FileExtensions() const { return {}; }
  // Starts a page: counts it, makes the canvas the current object, drops
  // the page's slide settings and puts the text position at the margins.
  // aPageSetupChanged: orientation, paper or tray differ from the last page.
  virtual void BeginPage(bool aPageSetupChanged);
  // Clears the document state, notes the start time and computes the
  // units per pixel. Output canvases set their resolution before.
  virtual void OpenDocument();
  // Ends a page: counts it for the page count and draws the page's random
  // slide transition.
  virtual void EndPage();
  virtual bool CanClose() { return true; }
  // The extension an output file gets by default; empty without a file.
  virtual std::string DefaultFileExt() const { return {}; }

  // ---- Life cycle ------------------------------------------------------------
  // Ends the open document through DoCloseDocument; Closing is set while it
  // runs, also when it fails. TQuib::EndDoc passes True, TQuib::Abort False.
  void CloseDocument(bool Completed);
  bool Closing() const { return FClosing; }
  // Ends the page and starts the next one (TQuib::NewPage).
  void NewPage(bool StartNewChapter = false);
  // Output is on and this is not the counting pass of a document produced
  // twice.
  bool CanOutput() const { return FEnableOutput && !FDummyOutput; }
  bool IsPlaying() const;
  // Abandons the open document and raises.
  [[noreturn]] void AbortWithError(TQuibMessage aMessage, std::string_view aParam1 = {},
                                   std::string_view aParam2 = {}) const;
  // The component's OnFileClose for a file an output canvas has written.
  void DoFileClose(const std::string& aFileName) const;
  TDateTime TimeAtStart() const { return FTimeAtStart; }

  // ---- Recording state -------------------------------------------------------
  // True when the component has a recorder and recording is on. A True
  // answer for an object other than the current one first records that
  // object as the current one (nullptr never changes it).
  bool IsRecording(const TQuibRenderingObject* aObject) override;
  // The object the recorded calls apply to now.
  const TQuibRenderingObject* CurrentObject() const { return FCurrentObject; }
  // Called by a rendering object as it goes: when it was the current
  // object, the next record names its object again, even one made later
  // at the same address.
  void ObjectFreed(const TQuibRenderingObject& aObject) {
    if (FCurrentObject == &aObject) FCurrentObject = nullptr;
  }
  // Push 0, push 1, pop (always paired; TRecordingScope pairs them).
  void DisableRecording() { FRecordingStates.Push(false); }
  void EnableRecording() { FRecordingStates.Push(true); }
  void RestoreRecording() { FRecordingStates.Pop(); }
  TRecordingStates& RecordingStates() { return FRecordingStates; }
  const TRecordingStates& RecordingStates() const { return FRecordingStates; }

  // ---- Text state ------------------------------------------------------------
  TPoint TextPos() const { return FTextPos; }
  std::int32_t TextX() const { return FTextPos.X; }
  std::int32_t TextY() const { return FTextPos.Y; }
  // Moving sideways starts the paragraph; the next paragraph then starts a
  // line below. Recorded as the text state.
  void SetTextPos(TPoint aPoint);
  void SetTextX(std::int32_t aX) { SetTextPos({aX, FTextPos.Y}); }
  void SetTextY(std::int32_t aY) { SetTextPos({FTextPos.X, aY}); }
  // Stores and records the four values unless they are all unchanged.
  void AssignTextState(std::int32_t aX, std::int32_t aY, bool ParaStarted, std::int32_t NewParaY);
  void RecordTextState();
  std::int32_t NewParaY() const { return FNewParaY; }
  bool ParaStarted() const { return FParaStarted; }
  std::int32_t ParaNumber() const { return FParaNumber; }
  void SetParaNumber(std::int32_t aValue) { FParaNumber = aValue; }
  const std::u16string& NextParaName() const { return FNextParaName; }
  void SetNextParaName(std::u16string aName) { FNextParaName = std::move(aName); }
  // The tab stops of the canvas style: one more (kept ascending), or none.
  void DefineTab(std::int32_t aX);
  void ClearTabs();

  // ---- Styles ----------------------------------------------------------------
  // Pushes a copy of the canvas style.
  void SaveStyle();
  // Pushes the style in use and draws with aStyle, which the canvas borrows
  // and never frees, until RestoreStyle.
  void SwitchStyle(TRenderingManager& aStyle) override;
  // Takes back the top entry: a saved copy is loaded back into the canvas
  // style, a switched style gives way to the one it replaced. "000" on an
  // empty history.
  void RestoreStyle() override;
  std::size_t StyleHistoryDepth() const { return FStyleHistory.size(); }
  // One parameter of a named style (made when missing); an empty value
  // defines nothing. Recorded while a document is open.
  void DefineStyle(std::u16string_view aStyleName, std::u16string_view aParameterName, const TQuibVariant& aValue);
  // A whole named style (made when missing) from a definition text.
  void DefineStyle(std::u16string_view aStyleName, std::u16string_view aStyleDef);
  // Replaces the named styles by those of an INI style sheet ("023", "012"
  // abort the document); recorded when the canvas records.
  void LoadStyleSheet(const std::string& aStyleSheetName);
  // The text of a style parameter of the canvas style, or with "TAB" and a
  // number n the position of its tab stop n (from 0; "0" past the last).
  // "043" for "TAB" and no number, "044" for any other name.
  std::u16string StyleParameter(std::u16string_view aParameterName);

  // ---- Named locations and bookmarks -------------------------------------------
  // A named location at (aX, aY) on the current page, for links and the
  // viewer. "025" on a layer; "019" for a name already defined (letter case
  // ignored). Ends a pending NameNextPara.
  void DefineName(std::int32_t aX, std::int32_t aY, std::u16string_view aName);
  // A bookmark at (aX, aY) on the current page: level 1 a top entry, level
  // n below the last entry of level n - 1. The text is cut at 255
  // characters. "025" on a layer; "003" through an abort for a level below
  // 1 or without an entry of the level above.
  void SetBookmark(std::int32_t aX, std::int32_t aY, std::u16string_view aText, std::int32_t aLevel,
                   bool WantOpenAtStart);
  // Writes the text at (aX, aY) and sets a bookmark of that text there.
  // "025" on a layer, before anything is written.
  void WriteBookmark(std::int32_t aX, std::int32_t aY, std::u16string_view aText, std::int32_t aLevel,
                     bool WantOpenAtStart);
  void PrintBookmark(std::int32_t aX, std::int32_t aY, std::u16string_view aText, std::int32_t aLevel,
                     bool WantOpenAtStart) {
    WriteBookmark(aX, aY, aText, aLevel, WantOpenAtStart);
  }
  // The root of the bookmark tree: no text, open at start, never shown.
  TQuibBookmark& RootBookmark();

  // ---- Link areas -----------------------------------------------------------------
  // A link area on the current page between the corners (aX1, aY1) and
  // (aX2, aY2) to aLink: a page action (NextPage, PrevPage, FirstPage,
  // LastPage), an address (http:, https:, ftp:, mailto:), a file with an
  // optional parameter after "|", or a destination in the document (a
  // defined name, a name and "|" and a fit word, or "PAGE" and a number).
  // In PDF/A a link that opens a file is refused ("052" with "Link to " and
  // the link). Recorded; the output canvas makes the link.
  void SetLink(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::u16string_view aLink);
  void SetLink(const TRect& aRect, std::u16string_view aLink) {
    SetLink(aRect.Left, aRect.Top, aRect.Right, aRect.Bottom, aLink);
  }
  // Writes the text at (aX, aY) and makes the area it covers a link.
  void WriteLink(std::int32_t aX, std::int32_t aY, std::u16string_view aText, std::u16string_view aLink);
  // Whether a PDF/A file may hold the action: a link within the document
  // or to an address. "052" with "Link to " and the target for a link that
  // starts an existing file, "052" with the action's name for the other
  // actions. Callers test PDF/A mode first.
  void CheckPdfAAction(TQuibAction aActionType, std::u16string_view aTarget) const;
  // Whether the file exists: an absolute name as it is, a relative one in
  // the folder of the output file, where a reader of the file looks for it.
  bool IsExistingFile(std::u16string_view aName) const;
  // A text that starts with a style in braces ("{Bold}Chapter 2"): the
  // style and the rest. "{{" at the start stands for one brace of the text.
  struct TStylePrefixSplit {
    std::u16string Style;
    std::u16string Rest;
  };
  static TStylePrefixSplit SplitStylePrefix(std::u16string_view aText);
  // Turns the link destinations requested in the document into locations
  // in use: a defined name, a defined name followed by "|" and a fit word,
  // or "PAGE" and a page of the document; a warning ("047") for any other,
  // except in the counting pass of a document produced twice, which the
  // written pass repeats. Called by the PDF canvas as it closes a document.
  void CheckRequiredLocations();
  // The first resource of the class aClass accepts whose name is aName
  // (letter case ignored); nullptr when none is.
  TQuibNamedResource* FindNamedResource(std::u16string_view aName,
                                        bool (*aClass)(const TQuibNamedResource&)) const;
  template <class TResource>
  TResource* FindNamedResource(std::u16string_view aName) const {
    return static_cast<TResource*>(FindNamedResource(aName, [](const TQuibNamedResource& resource) {
      return dynamic_cast<const TResource*>(&resource) != nullptr;
    }));
  }

  // ---- Layer groups and document triggers ------------------------------------------
  // The layer group of that name (letter case ignored); the built-in groups
  // "Print only" and "Display only" are made the first time they are asked
  // for. "057" with the name for any other name that no group has.
  TQuibLayerGroupResource& FindLayerGroup(std::u16string_view aGroupName);
  // A layer group the document's layers can belong to and its actions
  // switch, under the topic aTopic (empty for none; "057" for a topic not
  // defined), shown when the file opens or not. Recorded.
  virtual void DefineLayerGroup(std::u16string_view aGroupName, std::u16string_view aTopic, bool WantShowAtStart);
  // A topic the viewer lists layer groups under; with exclusive groups, at
  // most one of them shows at a time. Recorded.
  void DefineLayerTopic(std::u16string_view aTopic, bool WantExclusiveGroups);
  // An action the viewer runs on an event of the document or of the
  // current page, after those made before for the same event. "051" below
  // PDF 1.4; in PDF/A ("052") the actions CheckPdfAAction refuses, and any
  // action but a link on any event but the opening. Recorded.
  void Trigger(TDocumentEvent aEvent, TQuibAction aAction, std::u16string_view aParameter);
  // The actions on the events of the document and of the current page, in
  // the order they were made; the PDF canvas writes them, and frees those
  // of a page as the page ends.
  TDocumentTriggers& DocumentTriggers() { return FDocumentTriggers; }
  const TDocumentTriggers& DocumentTriggers() const { return FDocumentTriggers; }
  // The first trigger of the event, the one its chain starts with; nullptr
  // when the event has none.
  TDocumentTrigger* FindDocumentTrigger(TDocumentEvent aEvent) const { return FDocumentTriggers.Find(aEvent); }

  // ---- Measuring ---------------------------------------------------------------
  std::shared_ptr<TFontManager> FindFontManager(const platform::TFont& aFont) override;
  const TFontManagerList& FontManagers() const { return FFontManagers; }
  platform::FontDeviceContext& WorkingBitmap() override { return FWorkingBitmap; }
  double WorkingBitmapXYPerPixel() const override { return FWorkingBitmapXYPerPixel; }
  std::int32_t WorkingBitmapRes() const { return FWorkingBitmapRes; }
  // The height of the text in the canvas style, in document units; 1 after
  // an abort, "016" without an open document.
  int TextHeight(std::u16string_view aText) override;
  // The width of the text in the canvas style, in document units, as the
  // channel lays it out: PDF widths from the font manager for chPDF, whole
  // pixels of the working bitmap for the others; chNone stands for the
  // component's channel (chDisplay when it has none). An empty text is 0;
  // 1 after an abort; "016" without an open document.
  int TextWidth(std::u16string_view aText, TOutputChannel aChannel = TOutputChannel::chNone);
  // TextWidth in the component's channel and TextHeight.
  platform::TSize TextExtent(std::u16string_view aText);
  // The width a layout must give the text: with SynchronizeChannels the
  // larger of its PDF and display widths, so that it fits both.
  int MeasureTextWidth(std::u16string_view aText);
  // Font names treated as symbol fonts ("Symbol", "Wingdings", "Webdings",
  // those the program declared and those the replayed document declares).
  TSortedTexts& SymbolicFonts() { return FSymbolicFonts; }
  const TSortedTexts& SymbolicFonts() const { return FSymbolicFonts; }
  // While a signature's appearance is painted, every font manager found
  // goes (once) into aSignatureFonts, the font list of the signature's
  // resource, so that the appearance can name it; nullptr ends that.
  void SetPaintingSignature(TFontManagerRefs* aSignatureFonts) { FSignatureFonts = aSignatureFonts; }
  bool PaintingSignature() const { return FSignatureFonts != nullptr; }

  // ---- Units -------------------------------------------------------------------
  std::int32_t TenthToUnit(double x) const;
  double UnitToInch(std::int32_t x) const;
  double UnitToPoint(std::int32_t x) const;
  // Document units to device pixels; "006" for a result beyond an integer.
  std::int32_t XToPixels(std::int32_t x) const;
  std::int32_t WidthToPixels(std::int32_t x) const { return XToPixels(x); }
  std::int32_t YToPixels(std::int32_t y) const;
  std::int32_t HeightToPixels(std::int32_t y) const { return YToPixels(y); }
  double PixelToPoint(double x) const;
  // Screen pixels (those of the working bitmap) to document units.
  std::int32_t ScreenPixelToUnit(std::int32_t n) const;
  std::int32_t ResX() const { return FResX; }
  std::int32_t ResY() const { return FResY; }
  double XPerPixel() const { return FXPerPixel; }
  double YPerPixel() const { return FYPerPixel; }

  // ---- Drawing (document units) ---------------------------------------------------
  // Each call checks the document and its arguments, records itself, marks
  // the page as drawn on and lets the output canvas draw (the Do...
  // operations below, called only while CanOutput). After an abort the
  // shapes do nothing; without an open document they raise "016" through
  // an abort. Rectangles of shapes are put in order and recorded so; an
  // empty one raises "007".
  void Arc(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
           std::int32_t aY3, std::int32_t aX4, std::int32_t aY4);
  void Chord(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
             std::int32_t aY3, std::int32_t aX4, std::int32_t aY4);
  void Pie(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
           std::int32_t aY3, std::int32_t aX4, std::int32_t aY4);
  void Ellipse(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2);
  void Ellipse(const TRect& aRect) { Ellipse(aRect.Left, aRect.Top, aRect.Right, aRect.Bottom); }
  void Rectangle(TRect aRect);
  void Rectangle(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2) {
    Rectangle(TRect{aX1, aY1, aX2, aY2});
  }
  void RoundRect(TRect aRect, std::int32_t aRadiusX, std::int32_t aRadiusY);
  void RoundRect(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
                 std::int32_t aY3) {
    RoundRect(TRect{aX1, aY1, aX2, aY2}, aX3, aY3);
  }
  // Recorded as given, also empty; "027" inside a path.
  void FillRect(const TRect& aRect);
  void FrameRect(const TRect& aRect);
  // The pen position becomes (aX, aY) once the output canvas has drawn.
  void MoveTo(std::int32_t aX, std::int32_t aY);
  void LineTo(std::int32_t aX, std::int32_t aY);
  // "006" through an abort unless there are 3n + 1 points.
  void PolyBezier(std::span<const TPoint> aPoints);
  // "006" through an abort for fewer than 2 points.
  void Polygon(std::span<const TPoint> aPoints);
  void Polyline(std::span<const TPoint> aPoints);
  // From the pen position through the points; the pen ends on the last one.
  void PolyBezierTo(std::span<const TPoint> aPoints);
  void PolylineTo(std::span<const TPoint> aPoints);
  void SetPenPos(TPoint aPoint) { MoveTo(aPoint.X, aPoint.Y); }
  void SetPenX(std::int32_t aX) { MoveTo(aX, FPenPos.Y); }
  void SetPenY(std::int32_t aY) { MoveTo(FPenPos.X, aY); }

  // ---- Graphic paths ---------------------------------------------------------------
  // The shapes between BeginPath and EndPath make one path, which EndPath
  // paints, clips with or drops. "027" for BeginPath and ResetClippingPath
  // inside a path, "060" for CloseFigure and EndPath outside one.
  void BeginPath();
  void CloseFigure();
  void EndPath(TPathEndMode aMode);
  // "025" on a layer.
  void ResetClippingPath();

  // ---- Text --------------------------------------------------------------------------
  // Draws the text with its top left corner at (aX, aY) in the canvas
  // style. A leading mark of a value source (NoFile) is not part of the
  // text. Text that does not run left to right is laid out by a text object.
  void TextOut(std::int32_t aX, std::int32_t aY, std::u16string_view aText);
  void PdfTextOut(std::int32_t aX, std::int32_t aY, std::u16string_view aText) { TextOut(aX, aY, aText); }

  // ---- Annotations -------------------------------------------------------------------
  // A stamp in the rectangle: the stamp's word in red capitals in a red
  // frame, as large as the rectangle takes. A style prefix of aText
  // ("{Style}") is dropped. "052" in PDF/A, "007" for a rectangle without
  // width or height. Recorded once drawn.
  void RubberStamp(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::u16string_view aText,
                   TRubberStampType aStampType);
  // A note at (aX, aY) shown as the icon of aAnnotationType, its text
  // aText less a style prefix; the text position stays where it was
  // (content/canvas/CanvasAnnotationCalls.cpp). The note records itself.
  void Annotation(std::int32_t aX, std::int32_t aY, std::u16string_view aText, TAnnotationType aAnnotationType);

  // ---- Colours -------------------------------------------------------------------------
  // Sets the extended colour of the canvas style's brush, pen or font,
  // chosen by the object given: coColor takes aComponent1 as a platform
  // colour (system colours resolved), the other systems the components of
  // that colour space ("035" out of range). Anything else, nullptr
  // included, raises "041".
  void SetColorEx(const platform::TBrush* aObject, TColorSystem aColorSystem, std::int32_t aComponent1,
                  std::int32_t aComponent2 = 0, std::int32_t aComponent3 = 0, std::int32_t aComponent4 = 0);
  void SetColorEx(const platform::TPen* aObject, TColorSystem aColorSystem, std::int32_t aComponent1,
                  std::int32_t aComponent2 = 0, std::int32_t aComponent3 = 0, std::int32_t aComponent4 = 0);
  void SetColorEx(const platform::TFont* aObject, TColorSystem aColorSystem, std::int32_t aComponent1,
                  std::int32_t aComponent2 = 0, std::int32_t aComponent3 = 0, std::int32_t aComponent4 = 0);
  void SetColorEx(std::nullptr_t aObject, TColorSystem aColorSystem, std::int32_t aComponent1,
                  std::int32_t aComponent2 = 0, std::int32_t aComponent3 = 0, std::int32_t aComponent4 = 0);

  // ---- Background and border of content objects ------------------------------------------
  // Drawn for an object whose put is recorded, so nothing here is.
  // The background in aStyle's brush: a round rectangle for a round border,
  // else the rectangle; nothing for an empty rectangle or a clear brush.
  void PaintBackground(const TRect& aRect, TRenderingManager& aStyle);
  // The border aStyle describes, in its border colour and width; the
  // canvas's pen and brush are left as they were.
  void PaintBorder(const TRect& aRect, TRenderingManager& aStyle);

  // ---- Content objects (objects/CanvasObjects.cpp) ------------------------------
  // The one maker of content objects: checks the document and the class,
  // numbers the object, makes it (the child of aParent, or a top-level
  // object the canvas owns), registers it with a replay and records its
  // making. "016" through an abort without an open document; "051", "052",
  // "025", "036" for a class the document cannot take.
  TQuibVisualObject& CreateVisualObject(const TQuibVisualObjectClass& aClass, TQuibVisualObject* aParent,
                                        bool WantPersistent, std::u16string_view aStyle);
  // For a class an application derives from a content class: made as
  // aClass, checked and recorded as the first class of the class table it
  // derives from (a replay builds that one); persistent, without parent.
  // "084" when aClass derives from no registered content class.
  TQuibVisualObject& CreateDerivedObject(const TQuibVisualObjectClass& aClass, std::u16string_view aStyle = {});
  // A content object for a bare source (a value, a file name or an object):
  // the source is settled (CheckSource), then the text, image, vector-image,
  // table and media-clip classes are asked in this order which of them
  // takes it; the first that does makes a temporary object (the child of
  // aCell when given) that takes the source. "070" with the source's text
  // when none does.
  TQuibVisualObject& CreateObjectForSource(const TQuibVariant& aSource, TQuibSourceObject* aSourceObject,
                                           std::u16string_view aStyle, TQuibVisualObject* aCell,
                                           const TQuibVariant& aSelection, TQuibVisualObjectSourceKind aSourceKind);
  // Puts a bare source at once through the object CreateObjectForSource
  // makes, which is freed after its put: on a new line at the text
  // position, at a point, or into a rectangle.
  void Put(const TQuibVariant& aSource, std::u16string_view aStyle = {});
  void Put(TQuibSourceObject& aSource, std::u16string_view aStyle = {});
  void Put(std::int32_t aX, std::int32_t aY, const TQuibVariant& aSource, std::u16string_view aStyle = {});
  void Put(std::int32_t aX, std::int32_t aY, TQuibSourceObject& aSource, std::u16string_view aStyle = {});
  void Put(const TRect& aRect, const TQuibVariant& aSource, std::u16string_view aStyle = {});
  void Put(const TRect& aRect, TQuibSourceObject& aSource, std::u16string_view aStyle = {});
  void Put(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, const TQuibVariant& aSource,
           std::u16string_view aStyle = {});
  void Put(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, TQuibSourceObject& aSource,
           std::u16string_view aStyle = {});
  // The typed factories (CreateText, CreateImage, ...) are declared here
  // and defined with their classes, each through this: a persistent,
  // top-level object of the class T, which names its descriptor ClassInfo.
  template <class T>
  T& CreateTypedObject(std::u16string_view aStyle) {
    return static_cast<T&>(CreateVisualObject(T::ClassInfo, nullptr, true, aStyle));
  }
  // A persistent text object (content/text/Text.cpp).
  TQuibText& CreateText(std::u16string_view aStyle = {});
  TQuibImage& CreateImage(std::u16string_view aStyle = {});
  // A persistent vector image (content/vectors/VectorImage.cpp).
  TQuibVectorImage& CreateVectorImage(std::u16string_view aStyle = {});
  // A persistent barcode (content/barcodes/Barcode.cpp).
  TQuibBarcode& CreateBarcode(std::u16string_view aStyle = {});
  // A standalone band of cells (content/tables/Band.cpp).
  TQuibBand& CreateBand(std::u16string_view aStyle = {});
  // A layer that takes the drawing from now on until it is completed
  // (content/layers/Layer.cpp); "027" inside a graphic path.
  TQuibLayer& CreateLayer();
  // A table of a data source's records (content/tables/Table.cpp).
  TQuibTable& CreateTable(std::u16string_view aStyle = {});
  // A note, a file attachment and a media clip (content/annotations/Note.cpp,
  // Attachment.cpp, MediaClip.cpp).
  TQuibNote& CreateNote(std::u16string_view aStyle = {});
  TQuibAttachment& CreateAttachment(std::u16string_view aStyle = {});
  TQuibMediaClip& CreateMediaClip(std::u16string_view aStyle = {});

  // ---- Texts in a rectangle (content/canvas/CanvasTextCalls.cpp) ---------------------------
  // aText through a temporary text with no border or background, the two
  // alignments, lines not trimmed, always shown and named by the pending
  // paragraph name, put into the rectangle with automatic page feed off
  // (as it was afterwards, also on failure). aY1 0 is the text position's
  // line, aY2 0 the page's height. Answers how many characters did not fit;
  // the text position goes to the start of the next paragraph's line.
  std::int32_t DrawText(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                        THorzAlignment aAlignment, TVertAlignment aVertAlignment, std::u16string_view aText);
  std::int32_t PdfDrawText(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                           THorzAlignment aAlignment, TVertAlignment aVertAlignment, std::u16string_view aText) {
    return DrawText(aX1, aY1, aX2, aY2, aAlignment, aVertAlignment, aText);
  }
  // "aLeftTag{counter}aMiddleTag{counter}aRightTag" from aX1 to aX2 (0: the
  // page's width) at aY1 (0: the text position's line): the counters are
  // fields the text fills in when it is drawn, numbered in the component's
  // page- or chapter-number format; aMiddleTag and the second counter only
  // when aRightCounter is one. A new paragraph follows.
  void DrawPageCounter(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, THorzAlignment aAlignment,
                       std::u16string_view aLeftTag, TPageCounter aLeftCounter, std::u16string_view aMiddleTag,
                       TPageCounter aRightCounter, std::u16string_view aRightTag);
  // The text of a page counter (DrawPageCounter).
  std::u16string PageCounterText(std::u16string_view aLeftTag, TPageCounter aLeftCounter,
                                 std::u16string_view aMiddleTag, TPageCounter aRightCounter,
                                 std::u16string_view aRightTag) const;
  // The text position at the leading margin, aSpaceBefore below the next
  // paragraph's line, no paragraph started.
  void NewPara(std::int32_t aSpaceBefore);

  // ---- Grids by name (content/canvas/CanvasGridCalls.cpp) ----------------------------------
  // A new persistent grid named aGridName (one of that name before goes),
  // placed by aAlignment when drawn, InnerMargin inside its cells' edges.
  // "040" for a name that cannot be one.
  void DefineGrid(std::u16string_view aGridName, TAlignment aAlignment, std::int32_t aInnerMargin);
  // The grid's operations of the same names (content/tables/Grid.h); "057" with
  // the name when no grid has it.
  void DefineCol(std::u16string_view aGridName, std::int32_t aWidth, TAlignment aAlignment,
                 TVertAlignment aVertAlignment, bool aMultiLine);
  void DrawGrid(std::u16string_view aGridName, std::int32_t aX, std::int32_t aY);
  void DrawRow(std::u16string_view aGridName, std::int32_t aRowHeight);
  void TextToCell(std::u16string_view aGridName, std::int32_t aCol, std::int32_t aRow, std::u16string_view aText);
  std::int32_t CellX(std::u16string_view aGridName, std::int32_t aCol, std::int32_t aRow, std::int32_t aCorner);
  std::int32_t CellY(std::u16string_view aGridName, std::int32_t aCol, std::int32_t aRow, std::int32_t aCorner);
  std::int32_t CellTextHeight(std::u16string_view aGridName, std::int32_t aCol, std::u16string_view aText);
  // The persistent grid named aName (letter case ignored); nullptr when
  // none is, or "057" with the name when it must exist.
  TQuibGrid* FindGrid(std::u16string_view aName, bool MustExist) const;
  // ---- Form fields (content/forms/Control*.cpp, content/canvas/CanvasFieldCalls.cpp) ----------
  // Persistent fields of each kind (content/forms/ControlEdits.cpp).
  TQuibEdit& CreateEditBox(std::u16string_view aStyle = {});
  // The document's one signature ("036" for a second).
  TQuibSignature& CreateSignature(std::u16string_view aStyle = {});
  TQuibMemo& CreateMemoBox(std::u16string_view aStyle = {});
  TQuibCombo& CreateComboBox(std::u16string_view aStyle = {});
  TQuibList& CreateListBox(std::u16string_view aStyle = {});
  // (content/forms/ControlButtons.cpp)
  TQuibCheck& CreateCheckBox(std::u16string_view aStyle = {});
  TQuibRadioGroup& CreateRadioGroup(std::u16string_view aStyle = {});
  TQuibButton& CreateButton(std::u16string_view aStyle = {});
  // A persistent field named aFieldName of the kind, its title aLabelText
  // (a blank for none) and its description aTooltip, on a white, clear
  // background. A radio button named "group.button" joins the radio group
  // named before the "." (made when missing); "043" for an empty group
  // name and for ftRadioGroup. A field given a style takes its look from
  // it when put.
  void DefineField(std::u16string_view aFieldName, TPdfFieldType aFieldType, std::u16string_view aLabelText,
                   std::u16string_view aTooltip, std::u16string_view aStyle = {});
  // Puts the field at (aX, aY), aWidth by aHeight (0: its natural size); a
  // radio button only takes its place, and its group is put over the page
  // as the page ends. "043" for a radio group, "057" for no such field.
  void PutField(std::u16string_view aFieldName, std::int32_t aX, std::int32_t aY, std::int32_t aWidth,
                std::int32_t aHeight);
  // One property of the field (TPdfFieldProp); "057" for no such field.
  void SetField(std::u16string_view aFieldName, TPdfFieldProp aProp, const TQuibVariant& aValue);
  // An action on an event of the field; "057" for no such field.
  void SetAction(std::u16string_view aFieldName, TControlEvent aEvent, TQuibAction aActionType,
                 std::u16string_view aActionDef);
  // The persistent field named aName (letter case ignored); a name with a
  // "." names a radio group before it and the group's button of the whole
  // name. nullptr when none is, or "057" with the name when it must exist.
  TQuibControl* FindControl(std::u16string_view aName, bool MustExist) const;
  // Paints a field's title into aRect through DoPaintControlTitle, for the
  // PDF file or for the other channels as the canvas writes one or not.
  void PaintControlTitle(TQuibControl& aControl, const TRect& aRect);
  // The persistent objects of the class (or derived from it), in the order
  // they were made.
  std::vector<TQuibVisualObject*> PersistentObjects(const TQuibVisualObjectClass& aClass) const;
  // ---- Flowing paragraphs (content/canvas/CanvasParagraphCalls.cpp) ---------------------
  // Each part is a temporary text of the canvas style, lines not trimmed,
  // put at the text position and freed (also on failure); a text that does
  // not fit the page runs on over the next pages. A non-empty aStyle is
  // first applied to the canvas style and stays for what follows.
  // BeginPara starts a new line ("086" while the component synchronises
  // its channels) and takes the pending paragraph name; the Append calls
  // continue the current line, AppendLinkPara making its text a link to
  // aLink, AppendTabPara after a tab.
  void BeginPara(std::u16string_view aText, std::u16string_view aStyle = {});
  void AppendPara(std::u16string_view aText, std::u16string_view aStyle = {});
  void AppendLinkPara(std::u16string_view aText, std::u16string_view aStyle, std::u16string_view aLink);
  void AppendTabPara(std::u16string_view aText, std::u16string_view aStyle = {});
  // AppendPara, then the text position goes to the leading margin of the
  // next paragraph's line, no paragraph started.
  void EndPara(std::u16string_view aText = {}, std::u16string_view aStyle = {});
  // A whole paragraph (one blank for an empty text).
  void WritePara(std::u16string_view aText, std::u16string_view aStyle = {});
  // The text position moves to the next tab stop of the canvas style from
  // the margin the text starts at, or to a new line when that stop lies
  // beyond the margins; nothing when the style's direction is automatic.
  void NewTab();
  // The next paragraph, text block or rich text defines the named
  // destination aName at its top left corner.
  void NameNextPara(std::u16string_view aName) { FNextParaName = aName; }
  // The height aText takes as a paragraph in the width inside the canvas
  // style's margins; measured without recording.
  std::int32_t ParaHeight(std::u16string_view aText);
  // ---- Rich text (content/canvas/CanvasRichTextCalls.cpp) ----------------------------------
  // aRichText (RTF, or plain text) as a paragraph at the start of the next
  // line, lines not trimmed, named by the pending paragraph name; a
  // non-empty aStyle becomes the canvas style first. The text position then
  // waits below it, no paragraph started (recorded).
  void WriteRichText(std::u16string_view aRichText, std::u16string_view aStyle = {});
  // The RTF file (an address is downloaded first) laid out from aX1 to aX2
  // in whole screen pixels and twips: when its height fits between aY1 and
  // aY2 (0: the page's height) it is drawn there and the text position's
  // line goes one line below it (recorded); a text that does not fit is not
  // drawn. Answers whether it fitted; "023" for a missing file; "012" for
  // one that cannot be read, which gives up the document.
  bool DrawRichTextFromFile(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                            std::u16string_view aFileName);

  // ---- Images (content/canvas/CanvasImageCalls.cpp) ---------------------------------------
  // A graphic or an image file through a temporary image, compressed as the
  // component's ImageCompressMode says, without border or background: at
  // its natural size with its top left corner at (aX, aY), or in the
  // rectangle, kept in proportion and aligned by SmartHorzAlignment and
  // SmartVertAlignment under SmartStretchDraw, else filling it. A rectangle
  // whose right side is its left puts the natural size. The text state
  // stays as it was.
  void Draw(std::int32_t aX, std::int32_t aY, TGraphic& aGraphic);
  void DrawFromFile(std::int32_t aX, std::int32_t aY, std::u16string_view aFileName);
  void StretchDraw(const TRect& aRect, TGraphic& aGraphic);
  // The graphic filling the rectangle whatever SmartStretchDraw says, as a
  // metafile's bitmaps fill their destinations.
  void StretchDrawFilling(const TRect& aRect, TGraphic& aGraphic);
  void StretchDraw(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, TGraphic& aGraphic);
  void StretchDrawFromFile(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                           std::u16string_view aFileName);
  void StretchDrawFromFile(const TRect& aRect, std::u16string_view aFileName);
  // The pixels of aSource (pixels of the platform bitmap aCanvas, clipped
  // to it) copied into a bitmap of the same size and drawn with
  // StretchDraw into aDest (document units).
  void CopyRect(const TRect& aDest, const platform::TBitmap& aCanvas, const TRect& aSource);
  // The block aSource of the device context (block transfer, source copy)
  // in a bitmap of aSource's size, drawn as the first form draws a whole
  // bitmap.
  void CopyRect(const TRect& aDest, const platform::TBitmapDeviceContext& aDeviceContext, const TRect& aSource);
  // Gives up a top-level object (TQuibVisualObject::Free); nullptr when the
  // canvas does not own it.
  std::unique_ptr<TQuibVisualObject> ReleaseVisualObject(const TQuibVisualObject& aObject);
  // How many top-level objects the canvas owns.
  std::size_t OwnedObjectCount() const { return FVisualObjects.size(); }
  // The first persistent object of the class named aName (letter case
  // ignored); nullptr when none is.
  TQuibVisualObject* FindPersistentObject(const TQuibVisualObjectClass& aClass, std::u16string_view aName) const;
  TQuibVisualObject* FindPersistentObjectByFullName(std::u16string_view aFullName) const;
  // Settles what a source is: an object, a value or the name of an
  // existing file (a text naming no file but an http or https address is
  // downloaded into a temporary file first); "070" for a source of no kind
  // a content object takes or of a kind other than the one asked for.
  void CheckSource(TQuibVariant& aSource, TQuibSourceObject*& aSourceObject, const TQuibVariant& aSelection,
                   TQuibVisualObjectSourceKind& aSourceKind) const;
  // In PDF/A a link that starts another file is refused ("052").
  void CheckPdfALink(std::u16string_view aLink) const;

  // ---- Page and document state ---------------------------------------------------
  bool IsBlank() const { return FIsBlank; }
  void SetIsBlank(bool aValue) { FIsBlank = aValue; }
  bool EnableOutput() const { return FEnableOutput; }
  // "064" through an abort while a document is open.
  void SetEnableOutput(bool aValue);
  bool DummyOutput() const { return FDummyOutput; }
  void SetDummyOutput(bool aValue) { FDummyOutput = aValue; }
  bool PathActive() const { return FPathActive; }
  TQuibLayer* ActiveLayer() const { return FActiveLayer; }
  void SetActiveLayer(TQuibLayer* aLayer) { FActiveLayer = aLayer; }
  // The resource a new layer's drawing and placement go to, one of the
  // component's resources, described in messages as aDescription. An output
  // canvas that collects the drawing itself makes a kind of its own.
  virtual TQuibLayerResource& CreateLayerResource(TQuibLayer& aLayer, std::u16string aDescription);
  // The top-level object broken at the bottom of the page, which the next
  // page continues; nullptr when none is.
  TQuibVisualObject* BrokenObject() const { return FBrokenObject; }
  TBrokenObjectHooks* BrokenObjectHooks() const { return FBrokenObjectHooks; }
  void SetBrokenObject(TQuibVisualObject* aObject, TBrokenObjectHooks* aHooks = nullptr) {
    FBrokenObject = aObject;
    FBrokenObjectHooks = aObject != nullptr ? aHooks : nullptr;
  }
  TQuibSignature* Signature() const { return FSignature; }
  void SetSignature(TQuibSignature* aSignature) { FSignature = aSignature; }
  // The resource the document's signature paints its appearance with, one
  // of the component's resources; the PDF canvas makes one that paints
  // into an appearance stream of its own.
  virtual TQuibSignatureResource& CreateSignatureResource(TQuibSignatureParts& aSignature);
  bool HasAttachments() const { return FHasAttachments; }
  void SetHasAttachments() { FHasAttachments = true; }
  bool HasNotes() const { return FHasNotes; }
  void SetHasNotes() { FHasNotes = true; }
  bool HasLayerGroups() const { return FHasLayerGroups; }
  void SetHasLayerGroups() { FHasLayerGroups = true; }
  // Content objects made in the document; the next one's index.
  std::int32_t VisualObjectCount() const { return FVisualObjectCount; }
  std::int32_t TakeVisualObjectIndex() { return FVisualObjectCount++; }
  // Link destinations waiting to be checked at the end of the document.
  TSortedTexts& ReqLocations() { return FReqLocations; }
  const TSortedTexts& ReqLocations() const { return FReqLocations; }

  // Drawing settings: each setter stores and records, changed or not.
  TArcDirection ArcDirection() const { return FArcDirection; }
  void SetArcDirection(TArcDirection aValue);
  TPathFillMode PathFillMode() const { return FPathFillMode; }
  void SetPathFillMode(TPathFillMode aValue);
  // Dots per inch of metafiles rendered as images; "042" beyond 0 to 65535.
  std::uint16_t MetafileRes() const { return FMetafileRes; }
  void SetMetafileRes(std::int32_t aValue);
  bool StoreRepeatedImages() const { return FStoreRepeatedImages; }
  void SetStoreRepeatedImages(bool aValue);
  TAlignment SmartHorzAlignment() const { return FSmartHorzAlignment; }
  void SetSmartHorzAlignment(TAlignment aValue);
  TVertAlignment SmartVertAlignment() const { return FSmartVertAlignment; }
  void SetSmartVertAlignment(TVertAlignment aValue);
  TPoint PenPos() const { return FPenPos; }
  std::int32_t PenX() const { return FPenPos.X; }
  std::int32_t PenY() const { return FPenPos.Y; }

 protected:
  // What the font managers of this canvas take from it. Output canvases
  // that write PDF widths at once (the PDF canvas) set LoadGlyphWidths.
  virtual TFontManagerSettings FontManagerSettings() const;
  // A manager the canvas draws with that FindFontManager did not give (the
  // wide manager of an Ansi font): a signature's appearance being painted
  // names it too.
  void NoteFontManagerUsed(const std::shared_ptr<TFontManager>& aManager);
  // The device resolution in pixels per inch; "000" for one not above 0.
  void SetResolution(std::int32_t aResX, std::int32_t aResY);
  // The point the last MoveTo or LineTo reached; the canvas keeps it, an
  // output canvas sets it where its own drawing moves the pen.
  void SetPenPosition(TPoint aPoint) { FPenPos = aPoint; }

  // Ends the document: warnings for an open layer or path, the last
  // bottom-of-page event and the last page when Completed; then the
  // component is no longer active. An output canvas that writes the
  // document out at its end calls this first.
  virtual void DoCloseDocument(bool Completed);

  // ---- Painting hooks --------------------------------------------------------------
  // Output of interactive objects, images and layers, and of plain text at
  // a point (document units). TextOut calls DoTextOut once it has checked
  // and recorded the call; content objects paint through these hooks as
  // their put, which is recorded, draws them (see the friend below).
  virtual void DoPaintInteractiveObject(TQuibInteractiveOutput& aObject) = 0;
  virtual void DoPaintGraphic(TQuibResource* aResource, TGraphic& aGraphic, const TRect& aRect) = 0;
  virtual void DoPaintLayer(TQuibLayer& aLayer) = 0;
  virtual void DoTextOut(std::int32_t aX, std::int32_t aY, std::u16string_view aText) = 0;
  // A field's title text into aRect in the field's title style, under a
  // clear brush and a silver pen, through a temporary text; off the PDF
  // file (ForPdf False) in silver, a radio button with its circle. Nothing
  // of it is recorded. The content library registers the painting
  // (ControlTitlePainting.h, content/canvas/CanvasFieldCalls.cpp).
  virtual void DoPaintControlTitle(TQuibControl& aControl, const TRect& aRect, bool ForPdf);

  // ---- Drawing hooks -------------------------------------------------------------
  // What an output canvas draws once the public call has checked and
  // recorded it; called only while CanOutput.
  // Rectangles of Arc, Chord, Pie, Ellipse, Rectangle and RoundRect come in
  // order and never empty; those of FillRect and FrameRect as given. In
  // DoMoveTo and DoLineTo, PenPos is still the point the pen comes from.
  virtual void DoArc(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
                     std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) = 0;
  virtual void DoChord(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
                       std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) = 0;
  virtual void DoPie(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
                     std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) = 0;
  virtual void DoEllipse(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2) = 0;
  virtual void DoRectangle(const TRect& aRect) = 0;
  virtual void DoRoundRect(const TRect& aRect, std::int32_t aRadiusX, std::int32_t aRadiusY) = 0;
  virtual void DoFillRect(const TRect& aRect) = 0;
  virtual void DoFrameRect(const TRect& aRect) = 0;
  virtual void DoMoveTo(std::int32_t aX, std::int32_t aY) = 0;
  virtual void DoLineTo(std::int32_t aX, std::int32_t aY) = 0;
  virtual void DoPolyBezier(std::span<const TPoint> aPoints) = 0;
  virtual void DoPolygon(std::span<const TPoint> aPoints) = 0;
  virtual void DoPolyline(std::span<const TPoint> aPoints) = 0;
  // PathActive is already set in DoBeginPath and already cleared in
  // DoEndPath, which ends the path the shapes since DoBeginPath made.
  virtual void DoBeginPath() = 0;
  virtual void DoCloseFigure() = 0;
  virtual void DoEndPath(TPathEndMode aMode) = 0;
  virtual void DoResetClippingPath() = 0;
  // The link area of SetLink.
  virtual void DoSetLink(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                         std::u16string_view aLink) = 0;

 private:
  // The base of content objects, which paints them through the painting
  // hooks when their put draws them.
  friend class TQuibVisualObject;

  struct TStyleHistoryEntry {
    // SaveStyle: a copy to load back.
    std::unique_ptr<TRenderingManager> Copy;
    // SwitchStyle: the style in use before, and whether it was the own one.
    TRenderingManager* Switched = nullptr;
    bool SwitchedOwn = false;
  };

  // Checks the document and aClass, makes the object as aMadeClass (aClass
  // or a class derived from it), registers it with a replay and records its
  // making under aClass.
  TQuibVisualObject& MakeVisualObject(const TQuibVisualObjectClass& aClass, const TQuibVisualObjectClass& aMadeClass,
                                      TQuibVisualObject* aParent, bool WantPersistent, std::u16string_view aStyle);
  // Put's work: the object for the source, put once at aPoint or into
  // aRect, then freed.
  void PutForSource(const TQuibVariant& aSource, TQuibSourceObject* aSourceObject, TPoint aPoint, const TRect& aRect,
                    std::u16string_view aStyle);

  void ComputeUnitsPerPixel();
  // The symbol fonts every document starts with: the three defaults and
  // those the program declared, none a replayed document declared.
  void ResetSymbolicFonts();
  // The checks of the drawing calls, each call taking its own in its own
  // order. StartDrawing, the abort test then the document test: false after
  // an abort, "016" through an abort without an open document.
  // CheckDocumentOpen, the document test alone: "016" after an abort too.
  bool StartDrawing() const;
  void CheckDocumentOpen() const;
  void CheckNoPath(std::string_view aOperation) const;
  static void CheckRect(std::int32_t& aX1, std::int32_t& aY1, std::int32_t& aX2, std::int32_t& aY2);
  // Writes the canvas call's record while the canvas records.
  template <TQuibOpCode Op, typename... Operands>
  void RecordCall(const Operands&... aOperands) {
    if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<Op>(aOperands...);
  }
  // Arc, Chord and Pie: the same checks and operands, their own record
  // and drawing hook.
  using TArcFigureHook = void (TQuibCanvas::*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                               std::int32_t, std::int32_t, std::int32_t);
  template <TQuibOpCode Op>
  void DrawArcFigure(TArcFigureHook aHook, std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                     std::int32_t aX3, std::int32_t aY3, std::int32_t aX4, std::int32_t aY4);
  // The text reads left to right as stored: the style runs left to right,
  // or finds the text to when its direction is automatic.
  bool RunsLeftToRight(std::u16string_view aText) const;
  // Text of TextOut that does not run left to right needs a temporary text
  // object to lay it out; "000" while the canvas has none.
  void CheckTextObjectLayout(std::u16string_view aText) const;
  enum class TColorTarget : std::uint8_t { Brush, Pen, Font };
  void ApplyColorEx(TColorTarget aTarget, TColorSystem aColorSystem, std::int32_t aComponent1,
                    std::int32_t aComponent2, std::int32_t aComponent3, std::int32_t aComponent4);
  // The text's width in whole pixels of the working bitmap, in document units.
  int DisplayTextWidth(std::u16string_view aText);
  void SelectWorkingFont(const platform::TFont& aFont);
  void DrawRandomSlideTransition();
  // The image calls' one road (content/canvas/CanvasImageCalls.cpp): a graphic, or
  // else the file, put at (aX1, aY1) at natural size when aX2 = aX1, else
  // into the rectangle (filling it when aFilling).
  void DoDraw(std::int32_t aX1, std::int32_t aY1, std::u16string_view aFileName, TGraphic* aGraphic,
              std::int32_t aX2, std::int32_t aY2, bool aFilling = false);
  void CheckStyleName(std::u16string_view aStyleName) const;
  // The paragraph calls' one road: a temporary text of aText linked to
  // aLink (none when empty), put on a new line or on the current one.
  void PutParagraph(std::u16string_view aText, std::u16string_view aStyle, std::u16string_view aLink,
                    bool WantNewLine);

  // Fields in the order of the canvas's description; those of content
  // objects, triggers and bookmarks come with their classes.
  TQuibLayer* FActiveLayer = nullptr;
  TArcDirection FArcDirection = TArcDirection::diCounterClockWise;
  TQuibVisualObject* FBrokenObject = nullptr;
  TBrokenObjectHooks* FBrokenObjectHooks = nullptr;
  bool FClosing = false;
  const TQuibRenderingObject* FCurrentObject = nullptr;
  TDocumentTriggers FDocumentTriggers;
  bool FDummyOutput = false;
  bool FEnableOutput = true;
  TFontManagerList FFontManagers;
  bool FHasAttachments = false;
  bool FHasNotes = false;
  bool FHasLayerGroups = false;
  bool FIsBlank = true;
  std::uint16_t FMetafileRes = 600;
  std::u16string FNextParaName;
  std::int32_t FNewParaY = 0;
  TFontManagerRefs* FSignatureFonts = nullptr;
  std::int32_t FParaNumber = 1;
  bool FParaStarted = false;
  bool FPathActive = false;
  TPathFillMode FPathFillMode = TPathFillMode::pfWinding;
  TRecordingStates FRecordingStates;
  TSortedTexts FReqLocations;
  std::int32_t FResX = platform::FontDeviceContext::DefaultPixelsPerInch;
  std::int32_t FResY = platform::FontDeviceContext::DefaultPixelsPerInch;
  // Made at its first use, so that an output canvas's CreateBookmark makes it.
  std::unique_ptr<TQuibBookmark> FRootBookmark;
  TQuibSignature* FSignature = nullptr;
  TAlignment FSmartHorzAlignment = TAlignment::taCenter;
  TVertAlignment FSmartVertAlignment = TVertAlignment::vaCenter;
  bool FStoreRepeatedImages = false;
  std::vector<TStyleHistoryEntry> FStyleHistory;
  TSortedTexts FSymbolicFonts;
  TPoint FTextPos;
  TDateTime FTimeAtStart = 0;
  std::int32_t FVisualObjectCount = 0;
  platform::FontDeviceContext FWorkingBitmap;
  std::int32_t FWorkingBitmapRes;
  double FWorkingBitmapXYPerPixel = 0;
  double FXPerPixel = 0;
  double FYPerPixel = 0;
  TPoint FPenPos;
  // The top-level content objects the canvas owns, held by their base so
  // that the canvas frees them without knowing their classes: the
  // persistent ones until the next document, the temporary ones until their
  // maker frees them (or, when it does not, the next document).
  std::vector<std::unique_ptr<TQuibRenderingObject>> FVisualObjects;

  // Draws the random slide transitions of the pages.
  std::mt19937 FRandom;
};

// Draws with a style for the lifetime of the scope (SwitchStyle) and gives
// the canvas its style back when the scope ends, however it ends.
class TSwitchedCanvasStyle {
 public:
  TSwitchedCanvasStyle(TQuibCanvas& aCanvas, TRenderingManager& aStyle);
  ~TSwitchedCanvasStyle();
  TSwitchedCanvasStyle(const TSwitchedCanvasStyle&) = delete;
  TSwitchedCanvasStyle& operator=(const TSwitchedCanvasStyle&) = delete;

 private:
  TQuibCanvas& FCanvas;
  std::size_t FDepth;
};

}  // namespace quib
