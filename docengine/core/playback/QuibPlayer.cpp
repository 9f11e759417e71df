// TQuibDocument::Play: replaying a recorded call stream onto a component.
// Each record is decoded whole (RecordDecoder.h), then replayed by the case
// of its opcode: one case per opcode of the table, each calling on the
// component, its canvas or the current object the operation that wrote it.
// Records of pages before the start page are read and, when they draw,
// dropped; the others keep the state up to date.

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/settings/PageFormat.h"
#include "docengine/core/settings/SlideParams.h"
#include "docengine/core/styles/NamedStyles.h"
#include "docengine/core/styles/RenderingProperties.h"
#include "docengine/core/styles/StyleContext.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/values/EnumValues.h"
#include "docengine/core/objects/VisualObject.h"

namespace quib {
namespace {

// Operand positions of the records with layouts of their own.
namespace start2 {  // document start, format 2
constexpr std::size_t Author = 0, Keywords = 1, Producer = 2, Subject = 3, Title = 4;
constexpr std::size_t LengthUnit = 5, PDFVersion = 6, TextEncoding = 7, CompressionPolicy = 8;
constexpr std::size_t ExplorerLayout = 9, FitMode = 10, PageLayout = 11, ShowMode = 12;
constexpr std::size_t EmbedFonts = 13, WantPageCount = 14, Synchronize = 15, PDF_A = 16, AutoLoop = 17;
constexpr std::size_t CanClick = 18, ViewerPreferences = 19;
}  // namespace start2
namespace start1 {  // document start, format 1 (the second string is not used)
constexpr std::size_t Author = 0, Keywords = 2, Producer = 3, Subject = 4, Title = 5;
constexpr std::size_t LengthUnit = 6, EmbedFonts = 7, WantPageCount = 8;
}  // namespace start1
namespace page2 {  // new page, format 2
constexpr std::size_t PaperSize = 0, Width = 1, Height = 2, Orientation = 3, Tray = 4, NewChapter = 5, Style = 6;
}  // namespace page2
namespace page1 {  // new page, format 1: the page as drawn, no paper number
constexpr std::size_t Orientation = 0, First = 1, Second = 2, NewChapter = 5, Style = 6;
}  // namespace page1
namespace styleRecord {  // named styles and style definitions
constexpr std::size_t Name = 0, Params = 1, ExtraParams = 2;
constexpr std::size_t ParameterName = 1, Value = 2;
}  // namespace styleRecord

// The document settings a start record holds, read whole before any is taken.
struct TRecordedSettings {
  std::u16string Author, Keywords, Producer, Subject, Title;
  TLengthUnit LengthUnit = TLengthUnit::luTenth;
  TPDFVersion PDFVersion = TPDFVersion::vsPDF13;
  std::optional<TTextEncoding> TextEncoding;  // not in format 1
  TCompressionPolicy CompressionPolicy = TCompressionPolicy::cpNormal;
  TViewerExplorerLayout ExplorerLayout = TViewerExplorerLayout::exNone;
  TDisplayFitMode FitMode = TDisplayFitMode::ftDefault;
  TViewerPageLayout PageLayout = TViewerPageLayout::pgSinglePage;
  TViewerShowMode ShowMode = TViewerShowMode::shNormal;
  bool EmbedFonts = false;
  bool WantPageCount = false;
  bool Synchronize = false;
  bool PDF_A = false;
  bool AutoLoop = false;
  bool CanClick = false;
  TViewerPreferences ViewerPreferences;
};

// The page a new-page record starts, read whole before anything changes.
struct TRecordedPage {
  TPageFormat Format;
  bool NewChapter = false;
  std::u16string StyleDef;
};

template <TQuibOpCode Op>
struct TReplay;

// Marks a document as playing while a pass runs.
class TPlayingFlag {
 public:
  explicit TPlayingFlag(bool& aFlag) : FFlag(aFlag) { FFlag = true; }
  ~TPlayingFlag() { FFlag = false; }
  TPlayingFlag(const TPlayingFlag&) = delete;
  TPlayingFlag& operator=(const TPlayingFlag&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

// One replay: the document read, the component played into, the page range
// and the object the records apply to. The replays of content records that
// the content library holds are handed the session (ContentReplays.h).
class TPlaySession final : public TContentReplay {
 public:
  TPlaySession(TQuibDocument& aDocument, TQuib& aQuib, std::int32_t aStartPage, std::int32_t aEndPage, bool aDoEndDoc)
      : FDocument(aDocument),
        FQuib(aQuib),
        FCanvas(aQuib.Canvas()),
        FStartPage(aStartPage),
        // An end page before the first page means no end page: to the end;
        // BeforeFirstPage stops before the first page.
        FEndPage(aEndPage == TQuibDocument::BeforeFirstPage ? 0
                 : aEndPage >= 1                            ? aEndPage
                                                            : std::numeric_limits<std::int32_t>::max()),
        FDoEndDoc(aDoEndDoc) {}

  // A whole document that wants its page count, played into a component
  // whose counters do not hold the count, is played twice as the component
  // would make it: this first pass counts the pages and writes nothing.
  static bool NeedsCountingPass(const TQuibDocument& aDocument, const TQuib& aQuib, bool ResetPageCounters);
  // The counting pass; the component's recorder records nothing of it.
  // ResetRecorder is done here when the document is the component's
  // recorder, and is then no more to do.
  static void PlayCountingPass(TQuibDocument& aDocument, TQuib& aQuib, bool& ResetRecorder);

  void Start(bool ResetPlayer, bool ResetRecorder, bool ResetPageCounters);
  void Run();
  // "108" when the replay was to end the document and the code ran out
  // before it did: a recording cut short would otherwise leave the
  // document open, to be abandoned without a word.
  void CheckEnded() const;

  // ---- What the cases use ----------------------------------------------------
  TQuib& Quib() override { return FQuib; }
  TQuibCanvas& Canvas() { return FCanvas; }
  // The object the records apply to now; "108" when a record names none.
  TQuibRenderingObject& Current();
  // The current object as a content object; "108" when it is none.
  TQuibVisualObject& CurrentContent();
  // The content object a record names; "108" for the canvas, none or an
  // object this replay has not made or has freed.
  TQuibVisualObject& ContentOperand(const TDecodedRecord& r, std::size_t index);
  void CreateObject(const TDecodedRecord& r);
  // The record's page comes before the start page.
  bool OnSkippedPage() const { return FDocument.FPlayingPageNumber < FStartPage; }

  void StartDocument(const TDecodedRecord& r);
  void EndDocument(const TDecodedRecord& r);
  void NewPage(const TDecodedRecord& r, const TRecordedPage& page);
  // The paper of a new-page record: its own, or (older records) the current one.
  TRecordedPage ReadPage(const TDecodedRecord& r) const;
  void SetCurrentObject(const TDecodedRecord& r);
  // The text of a TextOut record falls into a forbidden area of the page
  // being continued.
  bool TextForbidden(const TDecodedRecord& r);

  // An enumeration held as a byte; "108" for a byte beyond its values.
  template <class E>
  E EnumOperand(const TDecodedRecord& r, std::size_t index) const;
  // The one operand of a style-value record as the property takes it.
  template <class T>
  TPropertyArg<T> PropertyValue(const TDecodedRecord& r) const;

  [[noreturn]] void RaiseDamaged(const TDecodedRecord& r, std::string_view detail) const;
  // "108" for a value of the record beyond what its operand may hold.
  [[noreturn]] void RaiseOutOfRange(const TDecodedRecord& r, std::int64_t value) const;
  [[noreturn]] void RaiseNotReplayed(const TDecodedRecord& r) const;

  // ---- What the content library's replays use ---------------------------------
  const TDecodedRecord& Record() const override { return *FRecord; }
  TQuibDocument& Document() override { return FDocument; }
  TQuibVisualObject& Object() override { return CurrentContent(); }
  TQuibVisualObject& ObjectOperand(std::size_t aIndex) override { return ContentOperand(*FRecord, aIndex); }
  [[noreturn]] void RaiseDamaged(std::string_view aDetail) const override { RaiseDamaged(*FRecord, aDetail); }

 private:
  void Dispatch(const TDecodedRecord& r);
  // The live content object the reference names; "108" for an index that
  // is unmade or was freed.
  TQuibVisualObject& Resolve(const TDecodedRecord& r, TRecordedObjectRef aRef) const;
  TRecordedSettings ReadSettings(const TDecodedRecord& r) const;
  void TakeSettings(const TRecordedSettings& settings);

  TQuibDocument& FDocument;
  TQuib& FQuib;
  TQuibCanvas& FCanvas;
  std::int32_t FStartPage;
  std::int32_t FEndPage;
  bool FDoEndDoc;
  bool FStopped = false;
  // Held by reference, never by address: resolved at each use, an object
  // freed meanwhile is refused instead of reached.
  TRecordedObjectRef FCurrent = TRecordedObjectRef::Canvas();
  const TDecodedRecord* FRecord = nullptr;  // the record being replayed, for messages
};

// ---- The session's work -------------------------------------------------------------

void TPlaySession::RaiseDamaged(const TDecodedRecord& r, std::string_view detail) const {
  RaiseQuibError(TQuibMessage::FileCorrupted, "TQuibDocument.Play",
                 "offset " + std::to_string(r.Offset) + ": " + std::string(detail));
}

void TPlaySession::RaiseOutOfRange(const TDecodedRecord& r, std::int64_t value) const {
  RaiseDamaged(r, std::string(r.Info->Name) + " value " + std::to_string(value) + " out of range");
}

void TPlaySession::RaiseNotReplayed(const TDecodedRecord& r) const {
  RaiseQuibError(TQuibMessage::InternalError, "TQuibDocument.Play|" + std::string(r.Info->Name),
                 "opcode " + std::to_string(r.OpCodeByte) + " is not replayed by this engine");
}

template <class E>
E TPlaySession::EnumOperand(const TDecodedRecord& r, std::size_t index) const {
  const std::uint8_t value = r.Byte(index);
  if (value > static_cast<std::uint8_t>(LastValue<E>())) RaiseOutOfRange(r, value);
  return static_cast<E>(value);
}

template <class T>
TPropertyArg<T> TPlaySession::PropertyValue(const TDecodedRecord& r) const {
  if constexpr (std::is_same_v<T, bool>) {
    return r.Boolean(0);
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    return r.String(0);
  } else if constexpr (std::is_enum_v<T>) {
    return EnumOperand<T>(r, 0);
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    const std::int32_t value = r.Integer(0);
    if (r.Info->Range == TValueRange::UpTo65535 && value > std::numeric_limits<std::uint16_t>::max()) {
      RaiseOutOfRange(r, value);
    }
    return value;
  } else {
    const std::int32_t value = r.Integer(0);
    const bool nonNegative = r.Info->Range == TValueRange::NonNegative;
    if (value < 0 && (nonNegative || sizeof(T) < sizeof(value))) RaiseOutOfRange(r, value);
    if (std::cmp_greater(value, std::numeric_limits<T>::max())) RaiseOutOfRange(r, value);
    // Colours keep their bits: system colours are stored as negative numbers.
    return static_cast<T>(value);
  }
}

TQuibRenderingObject& TPlaySession::Current() {
  if (FCurrent.IsCanvas()) return FCanvas;
  if (FCurrent.IsNone()) RaiseDamaged(*FRecord, std::string(FRecord->Info->Name) + " for no object");
  return Resolve(*FRecord, FCurrent);
}

TQuibVisualObject& TPlaySession::CurrentContent() {
  auto* object = dynamic_cast<TQuibVisualObject*>(&Current());
  if (object == nullptr) RaiseDamaged(*FRecord, std::string(FRecord->Info->Name) + " for no content object");
  return *object;
}

TQuibVisualObject& TPlaySession::Resolve(const TDecodedRecord& r, TRecordedObjectRef aRef) const {
  const auto index = static_cast<std::size_t>(aRef.Index());
  const TPlayingObjects& objects = FDocument.FPlayingVisualObjects;
  if (TQuibVisualObject* object = objects.Find(index)) return *object;
  const std::string name = std::string(r.Info->Name) + " for object " + std::to_string(index);
  if (objects.State(index) == TPlayingObjects::TState::psFreed) RaiseDamaged(r, name + ", which was freed");
  RaiseDamaged(r, name + ", which this replay has not made");
}

TQuibVisualObject& TPlaySession::ContentOperand(const TDecodedRecord& r, std::size_t index) {
  const TRecordedObjectRef ref = r.Object(index);
  if (!ref.IsContent()) RaiseDamaged(r, std::string(r.Info->Name) + " of no content object");
  return Resolve(r, ref);
}

void TPlaySession::CreateObject(const TDecodedRecord& r) {
  const auto id = EnumOperand<TQuibVisualObjectClassID>(r, 0);
  const TQuibVisualObjectClass* cls = FindVisualObjectClass(id);
  if (cls == nullptr) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibDocument.Play|CreateObject",
                   "content class " + std::to_string(static_cast<int>(id)) + " is not made by this engine");
  }
  // The recording counts objects it made without a record of their own
  // (internal ones, and those whose making failed): their indexes stay
  // unmade, so that this object takes its recorded index. An index
  // already given is out of step with the stream.
  TPlayingObjects& objects = FDocument.FPlayingVisualObjects;
  const std::int32_t index = r.Integer(1);
  if (std::cmp_less(index, objects.Count())) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibDocument.Play|CreateObject",
                   "object " + std::to_string(index) + " made again");
  }
  // A parent that is no content object counts as none; one that names an
  // object this replay lacks is damage.
  const TRecordedObjectRef parentRef = r.Object(2);
  TQuibVisualObject* parent = parentRef.IsContent() ? &Resolve(r, parentRef) : nullptr;
  objects.SkipTo(static_cast<std::size_t>(index));
  FCanvas.CreateVisualObject(*cls, parent, r.Boolean(4), r.String(3));
}

TRecordedSettings TPlaySession::ReadSettings(const TDecodedRecord& r) const {
  TRecordedSettings s;
  if (r.FormatVersion == OlderFormatVersion) {
    s.Author = r.String(start1::Author);
    s.Keywords = r.String(start1::Keywords);
    s.Producer = r.String(start1::Producer);
    s.Subject = r.String(start1::Subject);
    s.Title = r.String(start1::Title);
    s.LengthUnit = EnumOperand<TLengthUnit>(r, start1::LengthUnit);
    s.EmbedFonts = r.Boolean(start1::EmbedFonts);
    s.WantPageCount = r.Boolean(start1::WantPageCount);
    return s;
  }
  s.Author = r.String(start2::Author);
  s.Keywords = r.String(start2::Keywords);
  s.Producer = r.String(start2::Producer);
  s.Subject = r.String(start2::Subject);
  s.Title = r.String(start2::Title);
  s.LengthUnit = EnumOperand<TLengthUnit>(r, start2::LengthUnit);
  s.PDFVersion = EnumOperand<TPDFVersion>(r, start2::PDFVersion);
  s.TextEncoding = EnumOperand<TTextEncoding>(r, start2::TextEncoding);
  s.CompressionPolicy = EnumOperand<TCompressionPolicy>(r, start2::CompressionPolicy);
  s.ExplorerLayout = EnumOperand<TViewerExplorerLayout>(r, start2::ExplorerLayout);
  s.FitMode = EnumOperand<TDisplayFitMode>(r, start2::FitMode);
  s.PageLayout = EnumOperand<TViewerPageLayout>(r, start2::PageLayout);
  s.ShowMode = EnumOperand<TViewerShowMode>(r, start2::ShowMode);
  s.EmbedFonts = r.Boolean(start2::EmbedFonts);
  s.WantPageCount = r.Boolean(start2::WantPageCount);
  s.Synchronize = r.Boolean(start2::Synchronize);
  s.PDF_A = r.Boolean(start2::PDF_A);
  s.AutoLoop = r.Boolean(start2::AutoLoop);
  s.CanClick = r.Boolean(start2::CanClick);
  const std::int32_t preferences = r.Integer(start2::ViewerPreferences);
  if (preferences < 0 || preferences > std::numeric_limits<std::uint8_t>::max()) {
    RaiseDamaged(r, "ViewerPreferences value " + std::to_string(preferences) + " out of range");
  }
  s.ViewerPreferences = TViewerPreferences::FromByte(static_cast<std::uint8_t>(preferences));
  return s;
}

void TPlaySession::TakeSettings(const TRecordedSettings& s) {
  TQuib& q = FQuib;
  // The settings went together when they were recorded, but one at a time
  // they may pass through a combination a setter refuses (a PDF/A
  // component taking a later version, Unicode text taking fonts that are
  // not embedded): what such a setter guards is left first.
  if (!s.PDF_A) q.SetPDF_A(false);
  if (s.TextEncoding == TTextEncoding::tcAnsi) q.SetTextEncoding(TTextEncoding::tcAnsi);

  q.SetAuthor(UnicodeToUtf8(s.Author));
  q.SetLengthUnit(s.LengthUnit);
  q.SetEmbedFonts(s.EmbedFonts);
  // A replay never turns the page count off.
  if (s.WantPageCount) q.SetWantPageCount(true);
  q.SetKeywords(UnicodeToUtf8(s.Keywords));
  q.SetProducer(UnicodeToUtf8(s.Producer));
  q.SetSubject(UnicodeToUtf8(s.Subject));
  q.SetTitle(UnicodeToUtf8(s.Title));
  q.SetPDFVersion(s.PDFVersion);
  if (s.TextEncoding) q.SetTextEncoding(*s.TextEncoding);
  q.SetCompressionPolicy(s.CompressionPolicy);
  q.SetViewerExplorerLayout(s.ExplorerLayout);
  q.SetViewerFitMode(s.FitMode);
  q.SetViewerPageLayout(s.PageLayout);
  q.SetViewerShowMode(s.ShowMode);
  q.SetSynchronizeChannels(s.Synchronize);
  q.SetPDF_A(s.PDF_A);
  // Taken as recorded: the version they need was checked when they were
  // set, and the version may have been lowered since without them.
  q.FSlideShowAutoLoop = s.AutoLoop;
  q.FSlideShowCanClick = s.CanClick;
  q.SetViewerPreferences(s.ViewerPreferences);
}

void TPlaySession::StartDocument(const TDecodedRecord& r) {
  // A replay into an open document continues it.
  if (FQuib.Active()) return;
  TakeSettings(ReadSettings(r));
  FQuib.BeginDoc();
  FCurrent = TRecordedObjectRef::Canvas();
}

void TPlaySession::EndDocument(const TDecodedRecord& r) {
  FStopped = true;
  if (FDoEndDoc) {
    FQuib.EndDoc();
  } else {
    FDocument.SetPosition(r.Offset);
  }
}

TRecordedPage TPlaySession::ReadPage(const TDecodedRecord& r) const {
  TRecordedPage page;
  page.Format.PaperTray = FQuib.PaperTray();
  if (r.OpCode() == TQuibOpCode::OldNewPage) {
    page.Format.Orientation = EnumOperand<TPrinterOrientation>(r, 0);
    page.Format.PaperSize = FQuib.PaperSize();
    page.Format.PaperWidth = FQuib.PaperWidth();
    page.Format.PaperHeight = FQuib.PaperHeight();
    page.StyleDef = FCanvas.RenderingManager().StyleDef();
    return page;
  }
  if (r.FormatVersion == OlderFormatVersion) {
    // The page as drawn: turned for landscape.
    page.Format.Orientation = EnumOperand<TPrinterOrientation>(r, page1::Orientation);
    const bool landscape = page.Format.Orientation == TPrinterOrientation::poLandscape;
    page.Format.PaperSize = FQuib.PaperSize();
    page.Format.PaperWidth = r.Integer(landscape ? page1::Second : page1::First);
    page.Format.PaperHeight = r.Integer(landscape ? page1::First : page1::Second);
    page.NewChapter = r.Boolean(page1::NewChapter);
    page.StyleDef = r.String(page1::Style);
    return page;
  }
  page.Format.PaperSize = r.Integer(page2::PaperSize);
  page.Format.PaperWidth = r.Integer(page2::Width);
  page.Format.PaperHeight = r.Integer(page2::Height);
  page.Format.Orientation = EnumOperand<TPrinterOrientation>(r, page2::Orientation);
  const TQuibVariant& tray = r.Variant(page2::Tray);
  switch (VarTypeToValueKind(tray.BaseType())) {
    case TValueKind::vkInteger:
      if (tray.IntegerValue() < std::numeric_limits<std::int32_t>::min() ||
          tray.IntegerValue() > std::numeric_limits<std::int32_t>::max()) {
        RaiseDamaged(r, "paper tray out of range");
      }
      page.Format.PaperTray = static_cast<std::int32_t>(tray.IntegerValue());
      break;
    case TValueKind::vkString:
      page.Format.PaperTray = tray.BaseType() == varString ? UnicodeToUtf8(AnsiToUnicode(tray.AnsiTextValue()))
                                               : UnicodeToUtf8(tray.TextValue());
      break;
    default:
      RaiseDamaged(r, "paper tray neither number nor name");
  }
  page.NewChapter = r.Boolean(page2::NewChapter);
  page.StyleDef = r.String(page2::Style);
  return page;
}

void TPlaySession::NewPage(const TDecodedRecord& r, const TRecordedPage& page) {
  TQuibDocument& d = FDocument;
  if (d.FPlayingPageNumber == FEndPage) {
    // Left on this record, so that the next replay starts this page.
    d.SetPosition(r.Offset);
    FStopped = true;
    if (FDoEndDoc) FQuib.EndDoc();
    return;
  }
  ++d.FPlayingPageNumber;
  if (page.NewChapter) {
    ++d.FPlayingChapterNumber;
    d.FPlayingPageNumberInChapter = 1;
  } else {
    ++d.FPlayingPageNumberInChapter;
  }
  if (OnSkippedPage()) {
    FCanvas.SetStyle(page.StyleDef);
  } else {
    FQuib.SetPendingPaperSize(page.Format.PaperSize, page.Format.PaperWidth, page.Format.PaperHeight);
    FQuib.SetOrientation(page.Format.Orientation);
    // The page's tray too: a document edited by replay keeps its trays.
    FQuib.SetPaperTray(page.Format.PaperTray);
    FCanvas.RenderingManager().LoadFromStyleDef(page.StyleDef, nullptr);
    FCanvas.NewPage(page.NewChapter);
  }
  // A page starts with the canvas as the current object, without a record.
  FCurrent = TRecordedObjectRef::Canvas();
  // The areas erased from the document hold on the page it is continued on.
  FQuib.ForbiddenAreas().SetActive(FQuib.ForbiddenAreas().Count() > 0 && d.FPlayingPageNumber == FEndPage);
}

void TPlaySession::SetCurrentObject(const TDecodedRecord& r) {
  const TRecordedObjectRef ref = r.Object(0);
  // An object this replay lacks is refused at once.
  if (ref.IsContent()) Resolve(r, ref);
  // Not recorded again here: what the records after it record again names
  // its object by itself (IsRecording), under the index the object has in
  // the new recording. Written here too, a record whose replay records
  // nothing of its own (a source loaded again only at the put) would leave
  // its object named once more each time a document is loaded and saved.
  FCurrent = ref;
}

bool TPlaySession::TextForbidden(const TDecodedRecord& r) {
  if (!FQuib.ForbiddenAreas().Active()) return false;
  const std::int32_t x = r.Integer(0);
  const std::int32_t y = r.Integer(1);
  // A recorded position may lie anywhere; the far sides stop at the edge of the coordinates.
  const auto farSide = [](std::int32_t side, std::int32_t extent) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{side} + extent, INT32_MIN, INT32_MAX));
  };
  const TRect area{x, y, farSide(x, FCanvas.TextWidth(r.String(2), TOutputChannel::chNone)),
                   farSide(y, FCanvas.TextHeight(u"A"))};
  return FQuib.IsInForbiddenArea(area, true);
}

// ---- One case per opcode ------------------------------------------------------------

namespace {

// The replay of an opcode whose call the core does not make: the one the
// content library holds for it, or none yet.
template <TQuibOpCode Op>
struct TReplay {
  static constexpr bool Built = false;
  static void Apply(TPlaySession& s, const TDecodedRecord& r) {
    const TContentReplayFunction replay = FindContentReplay(Op);
    if (replay == nullptr) s.RaiseNotReplayed(r);
    replay(s);
  }
};

// Declares the replay of an opcode; the body follows.
#define QUIB_REPLAY(op)                                          \
  template <>                                                    \
  struct TReplay<TQuibOpCode::op> {                              \
    static constexpr bool Built = true;                          \
    static void Apply(TPlaySession& s, const TDecodedRecord& r); \
  };                                                             \
  void TReplay<TQuibOpCode::op>::Apply([[maybe_unused]] TPlaySession& s, [[maybe_unused]] const TDecodedRecord& r)

// Document and pages.
QUIB_REPLAY(DocumentStart) { s.StartDocument(r); }
QUIB_REPLAY(OldNewPage) { s.NewPage(r, s.ReadPage(r)); }
QUIB_REPLAY(DocumentEnd) { s.EndDocument(r); }
QUIB_REPLAY(NewPage) { s.NewPage(r, s.ReadPage(r)); }

// Component settings.
QUIB_REPLAY(PageNumberFormats) {
  s.Quib().SetPageNumberFormat(s.EnumOperand<TPageNumberFormat>(r, 0), s.EnumOperand<TPageNumberFormat>(r, 1));
}
QUIB_REPLAY(SymbolicFont) { s.Quib().DeclareSymbolicFont(r.String(0)); }
QUIB_REPLAY(ImageCompressMode) { s.Quib().SetImageCompressMode(s.EnumOperand<TPdfCompressMode>(r, 0)); }
QUIB_REPLAY(JpegQuality) { s.Quib().SetJpegQuality(r.Integer(0)); }
QUIB_REPLAY(SmartStretchDraw) { s.Quib().SetSmartStretchDraw(r.Boolean(0)); }
QUIB_REPLAY(SlideShow) {
  s.Quib().SlideShow(r.Integer(0), s.EnumOperand<TSlideTransitionStyle>(r, 1),
                     s.EnumOperand<TSlideTransitionSpeed>(r, 2), r.Byte(3));
}

// Style values of the current object, each through its property setter,
// which records the change again when the component records.
#define QUIB_REPLAY_PROPERTY(name, type) \
  QUIB_REPLAY(name) { s.Current().Set##name(s.PropertyValue<type>(r)); }
QUIB_RENDERING_PROPERTIES(QUIB_REPLAY_PROPERTY)
#undef QUIB_REPLAY_PROPERTY
QUIB_REPLAY(Margins) { s.Current().SetMargins(r.Integer(0)); }
QUIB_REPLAY(Style) { s.Current().SetStyle(r.String(0)); }
// Older streams: the four font flags in one record, set one by one.
QUIB_REPLAY(FontStyle) {
  TQuibRenderingObject& object = s.Current();
  object.SetFontBold(r.Boolean(0));
  object.SetFontItalic(r.Boolean(1));
  object.SetFontUnderline(r.Boolean(2));
  object.SetFontStrikeOut(r.Boolean(3));
}

// Styles.
QUIB_REPLAY(DefineStyle) {
  const std::u16string& name = r.String(styleRecord::Name);
  const std::u16string& parameter = r.String(styleRecord::ParameterName);
  if (parameter.empty()) {
    s.Canvas().DefineStyle(name, r.String(styleRecord::Value));
  } else {
    s.Canvas().DefineStyle(name, parameter, TQuibVariant::UString(r.String(styleRecord::Value)));
  }
}
QUIB_REPLAY(NamedStyle) {
  const std::u16string& name = r.String(styleRecord::Name);
  // Every named style has a name, and "0" names the defaults, never a
  // style of its own: neither is recorded.
  if (name.empty() || name == u"0") s.RaiseDamaged(r, "named style without a name of its own");
  TRenderingManager& named = *s.Quib().StyleContext().NamedStyles().FindStyle(name, TFindStyleMode::fsCreate);
  named.Reset();
  named.Params().SetText(r.String(styleRecord::Params));
  if (r.FormatVersion != OlderFormatVersion) named.ExtraParams().SetText(r.String(styleRecord::ExtraParams));
}
QUIB_REPLAY(NamedStylesEnd) { s.Quib().StyleContext().NamedStyles().ResolveStyleSheet(); }

// Named locations and bookmarks.
QUIB_REPLAY(DefineName) { s.Canvas().DefineName(r.Integer(0), r.Integer(1), r.String(2)); }
QUIB_REPLAY(SetBookmark) {
  s.Canvas().SetBookmark(r.Integer(0), r.Integer(1), r.String(2), r.Integer(3), r.Boolean(4));
}
QUIB_REPLAY(SetLink) {
  s.Canvas().SetLink(r.Integer(0), r.Integer(1), r.Integer(2), r.Integer(3), r.String(4));
}

// Annotations, triggers and layer groups of the canvas.
QUIB_REPLAY(RubberStamp) {
  s.Canvas().RubberStamp(r.Integer(0), r.Integer(1), r.Integer(2), r.Integer(3), r.String(4),
                         s.EnumOperand<TRubberStampType>(r, 5));
}
// A document's triggers hold on every page; a page's belong to it alone,
// and a page before the start page is not written.
QUIB_REPLAY(Trigger) {
  const auto event = s.EnumOperand<TDocumentEvent>(r, 0);
  if (IsPageEvent(event) && s.OnSkippedPage()) return;
  s.Canvas().Trigger(event, s.EnumOperand<TQuibAction>(r, 1), r.String(2));
}
QUIB_REPLAY(DefineLayerGroup) { s.Canvas().DefineLayerGroup(r.String(0), r.String(1), r.Boolean(2)); }
QUIB_REPLAY(DefineLayerTopic) { s.Canvas().DefineLayerTopic(r.String(0), r.Boolean(1)); }

// Drawing on the canvas.
QUIB_REPLAY(Arc) {
  s.Canvas().Arc(r.Integer(0), r.Integer(1), r.Integer(2), r.Integer(3), r.Integer(4), r.Integer(5), r.Integer(6),
                 r.Integer(7));
}
QUIB_REPLAY(Chord) {
  s.Canvas().Chord(r.Integer(0), r.Integer(1), r.Integer(2), r.Integer(3), r.Integer(4), r.Integer(5), r.Integer(6),
                   r.Integer(7));
}
QUIB_REPLAY(Ellipse) { s.Canvas().Ellipse(r.Integer(0), r.Integer(1), r.Integer(2), r.Integer(3)); }
QUIB_REPLAY(FillRect) { s.Canvas().FillRect(r.Rect(0)); }
QUIB_REPLAY(FrameRect) { s.Canvas().FrameRect(r.Rect(0)); }
QUIB_REPLAY(LineTo) { s.Canvas().LineTo(r.Integer(0), r.Integer(1)); }
QUIB_REPLAY(MoveTo) { s.Canvas().MoveTo(r.Integer(0), r.Integer(1)); }
QUIB_REPLAY(Pie) {
  s.Canvas().Pie(r.Integer(0), r.Integer(1), r.Integer(2), r.Integer(3), r.Integer(4), r.Integer(5), r.Integer(6),
                 r.Integer(7));
}
QUIB_REPLAY(PolyBezier) { s.Canvas().PolyBezier(r.Points(0)); }
QUIB_REPLAY(Polygon) { s.Canvas().Polygon(r.Points(0)); }
QUIB_REPLAY(Polyline) { s.Canvas().Polyline(r.Points(0)); }
QUIB_REPLAY(Rectangle) { s.Canvas().Rectangle(r.Rect(0)); }
QUIB_REPLAY(RoundRect) { s.Canvas().RoundRect(r.Rect(0), r.Integer(1), r.Integer(2)); }
QUIB_REPLAY(TextOut) {
  if (!s.TextForbidden(r)) s.Canvas().TextOut(r.Integer(0), r.Integer(1), r.String(2));
}
// Older streams: an extended colour for the canvas's brush (1), pen (2) or
// font (3), which the canvas records as that object's colour.
QUIB_REPLAY(SetColorEx) {
  TQuibCanvas& canvas = s.Canvas();
  const TColorSystem system = s.EnumOperand<TColorSystem>(r, 1);
  const auto setColor = [&](const auto* object) {
    canvas.SetColorEx(object, system, r.Integer(2), r.Integer(3), r.Integer(4), r.Integer(5));
  };
  switch (r.Byte(0)) {
    case 1:
      setColor(&canvas.Brush());
      break;
    case 2:
      setColor(&canvas.Pen());
      break;
    case 3:
      setColor(&canvas.Font());
      break;
    default:
      RaiseQuibError(TQuibMessage::InternalError, "TQuibDocument.Play|SetColorEx");
  }
}

// Drawing settings and paths.
QUIB_REPLAY(MetafileRes) { s.Canvas().SetMetafileRes(s.PropertyValue<std::uint16_t>(r)); }
QUIB_REPLAY(StoreRepeatedImages) { s.Canvas().SetStoreRepeatedImages(r.Boolean(0)); }
QUIB_REPLAY(SmartHorzAlignment) { s.Canvas().SetSmartHorzAlignment(s.EnumOperand<TAlignment>(r, 0)); }
QUIB_REPLAY(SmartVertAlignment) { s.Canvas().SetSmartVertAlignment(s.EnumOperand<TVertAlignment>(r, 0)); }
QUIB_REPLAY(ArcDirection) { s.Canvas().SetArcDirection(s.EnumOperand<TArcDirection>(r, 0)); }
QUIB_REPLAY(PathFillMode) { s.Canvas().SetPathFillMode(s.EnumOperand<TPathFillMode>(r, 0)); }
QUIB_REPLAY(BeginPath) { s.Canvas().BeginPath(); }
QUIB_REPLAY(CloseFigure) { s.Canvas().CloseFigure(); }
QUIB_REPLAY(EndPath) { s.Canvas().EndPath(s.EnumOperand<TPathEndMode>(r, 0)); }
QUIB_REPLAY(ResetClippingPath) { s.Canvas().ResetClippingPath(); }

// Canvas state and objects.
QUIB_REPLAY(TextState) {
  const TPoint position = r.Point(0);
  s.Canvas().AssignTextState(position.X, position.Y, r.Boolean(2), r.Integer(1));
}
QUIB_REPLAY(DefineTab) { s.Canvas().DefineTab(r.Integer(0)); }
QUIB_REPLAY(ClearTabs) { s.Canvas().ClearTabs(); }
QUIB_REPLAY(CreateObject) { s.CreateObject(r); }
QUIB_REPLAY(CurrentObject) { s.SetCurrentObject(r); }

// The content-object base, on the current object.
QUIB_REPLAY(AssignDriver) {
  const std::uint8_t index = r.Byte(0);
  if (index > HighestDriverClassIndex) s.RaiseOutOfRange(r, index);
  s.CurrentContent().ReplayDriverChoice(index);
}
// The freed object leaves the replay's list; a later record naming it,
// as current object or operand, is refused.
QUIB_REPLAY(DestroyObject) { s.CurrentContent().Free(); }
QUIB_REPLAY(Clear) { s.CurrentContent().Clear(); }
QUIB_REPLAY(CopyFrom) { s.CurrentContent().CopyFrom(s.ContentOperand(r, 0), r.String(1), r.Boolean(2)); }
QUIB_REPLAY(Put) { s.CurrentContent().DoPut(r.Point(0), r.Rect(1), r.Boolean(2), false); }
QUIB_REPLAY(Breakable) { s.CurrentContent().SetBreakable(r.Boolean(0)); }
QUIB_REPLAY(Format) { s.CurrentContent().SetFormat(r.String(0)); }
QUIB_REPLAY(Link) { s.CurrentContent().SetLink(r.String(0)); }
QUIB_REPLAY(LocationName) { s.CurrentContent().SetLocationName(r.String(0)); }
QUIB_REPLAY(Name) { s.CurrentContent().SetName(r.String(0)); }
QUIB_REPLAY(IgnoreRichInfo) { s.CurrentContent().IgnoreRichInfo(); }
QUIB_REPLAY(Compress) {
  s.CurrentContent().Compress(s.EnumOperand<TCompressionScheme>(r, 0), r.Integer(1));
}


#undef QUIB_REPLAY

constexpr std::array<bool, QuibOpCodeCount> ReplayedOpCodes = {
#define QUIB_PLAYER_BUILT(number, name, target, use, page, range, layout, layout1) TReplay<TQuibOpCode::name>::Built,
    QUIB_OPCODES(QUIB_PLAYER_BUILT)
#undef QUIB_PLAYER_BUILT
};

}  // namespace

void TPlaySession::Dispatch(const TDecodedRecord& r) {
  switch (r.OpCode()) {
#define QUIB_PLAYER_CASE(number, name, target, use, page, range, layout, layout1) \
  case TQuibOpCode::name:                                                         \
    TReplay<TQuibOpCode::name>::Apply(*this, r);                                  \
    return;
    QUIB_OPCODES(QUIB_PLAYER_CASE)
#undef QUIB_PLAYER_CASE
  }
}

// ---- The replay ---------------------------------------------------------------------

void TPlaySession::Start(bool ResetPlayer, bool ResetRecorder, bool ResetPageCounters) {
  if (FQuib.LifecycleBusy()) RaiseQuibError(TQuibMessage::DocumentAlreadyOpen);
  FQuib.AttachPlayer(FDocument, ResetRecorder);
  FDocument.FPlayingQuib = &FQuib;
  FCanvas.RenderingManager().Reset();
  FQuib.ForbiddenAreas().SetActive(false);
  if (ResetPlayer) {
    FDocument.FPlayingVisualObjects.Clear();
    FDocument.SetPosition(0);
    FDocument.FPlayingPageNumber = 0;
    FDocument.FPlayingChapterNumber = 1;
    FDocument.FPlayingPageNumberInChapter = 0;
  }
  if (ResetPageCounters) FQuib.ResetPageCounters();
}

void TPlaySession::Run() {
  TRecordDecoder decoder = FDocument.Decoder();
  // An abort while replaying takes the component away from this replay.
  while (!FStopped && !FDocument.EndOfCode() && FQuib.Player() == &FDocument) {
    const TDecodedRecord record = decoder.Next();
    FDocument.SetPosition(decoder.Position());
    // A byte above the highest opcode is no record.
    if (!record.Known()) continue;
    if (record.Info->DropsOnSkippedPage() && OnSkippedPage()) continue;
    FRecord = &record;
    Dispatch(record);
    FRecord = nullptr;
  }
}

void TPlaySession::CheckEnded() const {
  if (!FDoEndDoc || FStopped || !FQuib.Active() || FQuib.Player() != &FDocument) return;
  RaiseQuibError(TQuibMessage::FileCorrupted, "TQuibDocument.Play",
                 "offset " + std::to_string(FDocument.CodeSize()) + ": the code ends before the document does");
}

bool TPlaySession::NeedsCountingPass(const TQuibDocument& aDocument, const TQuib& aQuib, bool ResetPageCounters) {
  if (aQuib.Active() || (aQuib.PageCountersValid() && !ResetPageCounters)) return false;
  TRecordDecoder decoder(aDocument.Code(), aDocument.DocumentFormatVersion());
  // The first record, past bytes above the opcodes, which are no records.
  while (!decoder.AtEnd()) {
    const TDecodedRecord first = decoder.Next();
    if (!first.Known()) continue;
    if (first.OpCode() != TQuibOpCode::DocumentStart) return false;
    // A replay never turns the page count off.
    const std::size_t wanted = first.FormatVersion == OlderFormatVersion ? start1::WantPageCount : start2::WantPageCount;
    return aQuib.WantPageCount() || first.Boolean(wanted);
  }
  return false;
}

void TPlaySession::PlayCountingPass(TQuibDocument& aDocument, TQuib& aQuib, bool& ResetRecorder) {
  const bool ownRecorder = aQuib.FRecorder.get() == &aDocument;
  // The player's hold keeps the component's own recorder aside; another
  // one waits here.
  struct TCountingPass {
    TQuib& quib;
    std::unique_ptr<TQuibDocument> recorder;
    TQuib::TRecordedComponentSettings settings;
    ~TCountingPass() {
      quib.FPlayingCountingPass = false;
      if (recorder != nullptr) quib.FRecorder = std::move(recorder);
      quib.RestoreCursor();
    }
  } pass{aQuib, ownRecorder ? nullptr : std::move(aQuib.FRecorder), aQuib.RecordedComponentSettings()};
  aQuib.FPlayingCountingPass = true;
  TPlaySession counting(aDocument, aQuib, 1, std::numeric_limits<std::int32_t>::max(), /*aDoEndDoc=*/true);
  counting.Start(/*ResetPlayer=*/true, /*ResetRecorder=*/false, /*ResetPageCounters=*/true);
  {
    const TPlayingFlag playing(aDocument.FPlaying);
    counting.Run();
    counting.CheckEnded();
  }
  // The writing pass starts from the settings the counting pass started from.
  aQuib.TakeRecordedComponentSettings(pass.settings);
  if (ownRecorder && ResetRecorder) aQuib.CreateRecorder();
  ResetRecorder = false;
}

void TQuibDocument::Play(TQuib& aPlayingQuib, std::int32_t aPlayingStartPage, std::int32_t aPlayingEndPage,
                         bool ResetPlayer, bool ResetRecorder, bool ResetPageCounters, bool DoEndDoc) {
  if (CodeSize() == 0) RaiseQuibError(TQuibMessage::DocumentNotOpened);
  // A replay that is to make a whole document makes it with its page count:
  // a document that starts counting would otherwise end its counting pass
  // with no file.
  if (ResetPlayer && DoEndDoc && TPlaySession::NeedsCountingPass(*this, aPlayingQuib, ResetPageCounters)) {
    TPlaySession::PlayCountingPass(*this, aPlayingQuib, ResetRecorder);
    // A counting pass the component abandoned leaves nothing to write.
    if (!aPlayingQuib.PageCountersValid()) return;
    ResetPageCounters = false;
  }
  TPlaySession session(*this, aPlayingQuib, aPlayingStartPage, aPlayingEndPage, DoEndDoc);
  session.Start(ResetPlayer, ResetRecorder, ResetPageCounters);
  const TPlayingFlag playing(FPlaying);
  session.Run();
  session.CheckEnded();
}

bool IsReplayedOpCode(TQuibOpCode aOpCode) {
  return ReplayedOpCodes[static_cast<std::size_t>(aOpCode)] || FindContentReplay(aOpCode) != nullptr;
}

}  // namespace quib
