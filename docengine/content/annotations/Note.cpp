// TQuibNote and its driver: the note's settings and their records, its
// load, its size on the page, its annotation and popup; the hint and bubble
// layouts; the class's descriptor.

#include "docengine/content/annotations/Note.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "docengine/content/images/Image.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/TextSourceObjects.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/values/VariantConversions.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfColors.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// The icons' sizes in screen pixels and their PDF names.
constexpr std::array<TAnnotationIcon, 7> IconRows = {{
    {28, 31, "Note"},
    {31, 28, "Comment"},
    {31, 31, "Help"},
    {30, 26, "Insert"},
    {27, 26, "Key"},
    {19, 30, "NewParagraph"},
    {17, 31, "Paragraph"},
}};

// Only the first seven values have a row in IconRows. Callers test this before they index the
// table; icNone and icDirect are handled apart.
bool IsIcon(TNoteIcon aIcon) { return static_cast<std::size_t>(aIcon) < IconRows.size(); }

// A hint line holds at most this many characters.
constexpr std::size_t HintLineLength = 50;
// A line may end after any of these; the character itself stays at the end of its line.
constexpr std::u16string_view HintBreakCharacters = u" !*+,-./:;=?";

// In tenths of a millimetre.
constexpr long double DefaultBubbleWidthTenths = 700;
constexpr long double DefaultBubbleHeightTenths = 450;
// Used by WritePdf for a bubble whose width or height is 0: 60 mm wide, 40 mm high. A new note
// starts with the 70 by 45 mm above instead.
constexpr long double ZeroBubbleWidthTenths = 600;
constexpr long double ZeroBubbleHeightTenths = 400;

// Gives aHalves halves of aValue, rounded to a whole unit. In the default rounding mode ties go to
// the even neighbour: 5 with 3 halves is 7.5 and gives 8, 5 with 1 half is 2.5 and gives 2.
std::int32_t NearestHalfSteps(std::int32_t aValue, int aHalves) {
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(aValue) * aHalves / 2));
}

// The same five kinds that Bind accepts; a kind added to one belongs in the other, or a bound
// field could bring a value that finds no driver.
bool TakesNoteValue(const TQuibVariant& aValue) {
  switch (VariantKind(aValue)) {
    case TValueKind::vkString:
    case TValueKind::vkInteger:
    case TValueKind::vkFloat:
    case TValueKind::vkDateTime:
    case TValueKind::vkBoolean:
      return true;
    default:
      return false;
  }
}

TQuibVisualObjectClass NoteClassInfo() {
  TQuibVisualObjectClass info;
  info.Name = "TQuibNote";
  info.ID = TQuibVisualObjectClassID::voQuibNote;
  info.Create = MakeVisualObject<TQuibNote>;
  info.NamePrefix = u"Note";
  info.FindValueDriver = TQuibNote::FindValueDriver;
  info.FindFileDriver = TQuibNote::FindFileDriver;
  info.FindObjectDriver = TQuibNote::FindObjectDriver;
  return info;
}

}  // namespace

const TQuibVisualObjectClass TQuibNote::ClassInfo = NoteClassInfo();
const TQuibVisualObjectDriverClass TQuibNoteDriver::ClassInfo{
    "TQuibNoteDriver", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibNoteDriver>(aObject);
    }};

// ---- Layouts --------------------------------------------------------------------------------

std::u16string NoteHint(std::u16string_view aText) {
  // Only the text before the first carriage return goes into the hint; without one the whole text
  // is used. An empty first paragraph gives an empty hint.
  std::u16string_view rest = aText.substr(0, aText.find(u'\r'));
  std::u16string hint;
  while (!rest.empty()) {
    std::size_t cut = rest.size();
    if (rest.size() > HintLineLength) {
      // Only the first 50 characters are searched. With 60 characters left and the last break at
      // index 44, the cut is 45 and 15 characters remain; with no break the line is cut hard at
      // 50. The cut is at least 1, so the loop always ends.
      const std::size_t lastBreak = rest.substr(0, HintLineLength).find_last_of(HintBreakCharacters);
      cut = lastBreak == std::u16string_view::npos ? HintLineLength : lastBreak + 1;
    }
    if (!hint.empty()) hint += u"\r\n";
    hint += rest.substr(0, cut);
    rest.remove_prefix(cut);
  }
  return hint;
}

// Looks for a place beside the note first and goes above or below it only when the bubble would
// overlap it sideways. The sums are done in 64 bits so that doubled sizes can't overflow. On a
// 2100 by 2970 page, a 700 by 450 bubble for a note at 100, 100, 128, 131 comes out at 828, 0,
// 1528, 450.
TRect NoteBubbleRect(const TRect& aNote, std::int32_t aWidth, std::int32_t aHeight, std::int32_t aPageWidth,
                     std::int32_t aPageHeight) {
  const std::int64_t w = aWidth;
  const std::int64_t h = aHeight;
  const std::int64_t w15 = NearestHalfSteps(aWidth, 3);
  const std::int64_t h05 = NearestHalfSteps(aHeight, 1);
  const std::int64_t h15 = NearestHalfSteps(aHeight, 3);
  std::int64_t left;
  // The right side is tried before the left, each first with a gap of a full bubble width, then
  // against the page edge with at least half a width between. On a page 2100 wide with a bubble of
  // 700, a note ending at 700 puts it at 1400, one ending at 900 also at 1400 but against the
  // edge, and a note from 1500 to 1528 puts it at 100.
  if (aNote.Right <= aPageWidth - 2 * w) {
    left = aNote.Right + w;
  } else if (aNote.Right <= aPageWidth - w15) {
    left = aPageWidth - w;
  } else if (aNote.Left >= 2 * w) {
    left = aNote.Left - 2 * w;
  } else if (aNote.Left >= w15) {
    left = 0;
  } else {
    left = aPageWidth - w;
  }
  const std::int64_t right = left + w;
  std::int64_t top;
  // Clear of the note sideways, the bubble starts half its height above the note's top, but not
  // above the page. Otherwise it goes above with a gap of half its height: with a height of 450
  // and the note's top at 1000, from 325 to 775. Failing that it goes below, or to the page's top
  // when there is no room below either.
  if (left > aNote.Right || right < aNote.Left) {
    top = std::max<std::int64_t>(aNote.Top - h05, 0);
  } else if (aNote.Top >= h15) {
    top = aNote.Top - h15;
  } else if (aNote.Bottom > aPageHeight - h15) {
    top = 0;
  } else {
    top = aNote.Bottom + h05;
  }
  // A bubble that would reach past the page's bottom or right edge comes
  // back onto it, the top left corner first.
  top = std::max<std::int64_t>(0, std::min(top, aPageHeight - h));
  // The outer maximum wins for a bubble wider than the page: 700 on a page of 500 starts at 0 and
  // reaches past the right edge.
  left = std::max<std::int64_t>(0, std::min(left, aPageWidth - w));
  const auto clamp32 = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {clamp32(left), clamp32(top), clamp32(left + w), clamp32(top + h)};
}

// ---- TQuibNote ------------------------------------------------------------------------------

TQuibNote::TQuibNote(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibInteractiveObject(aQuib, aParent, aStyle, WantPersistent),
      FBubbleHeight(aQuib.TenthToUnit(DefaultBubbleHeightTenths)),
      FBubbleWidth(aQuib.TenthToUnit(DefaultBubbleWidthTenths)) {
  // Recording is off for the defaults set here, so making a note leaves no records for its title
  // or its printable flag.
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  SetPrintable(true);
  SetTitle(u"Note");
  Canvas().SetHasNotes();
}

void TQuibNote::Bind(const TQuibVariant& aFieldID) {
  DoBind(aFieldID, {TValueKind::vkString, TValueKind::vkInteger, TValueKind::vkFloat, TValueKind::vkDateTime,
                    TValueKind::vkBoolean});
}

// aSource has to be a TQuibNote, since the cast is unchecked. The setters raise on a locked note,
// but only for a setting that differs from the source's.
void TQuibNote::CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) {
  TQuibInteractiveObject::CopyFrom(aSource, aStyleDef, KeepStyle);
  const auto& source = static_cast<const TQuibNote&>(aSource);
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  SetBubbleHeight(source.FBubbleHeight);
  SetBubbleWidth(source.FBubbleWidth);
  SetIcon(source.FIcon);
}

// Only a note without a parent can be cloned; one made on an image, a text or another object
// raises.
TQuibNote& TQuibNote::CreateClone(std::u16string_view aStyle) {
  if (Parent() != nullptr) RaiseQuibError(TQuibMessage::CannotCreateObject, UnicodeToUtf8(GetDescription()));
  return static_cast<TQuibNote&>(TQuibVisualObject::CreateClone(aStyle));
}

// 0 is stored as it is and replaced by the fallback size only when the popup is written, so the
// getter still returns 0. The current value is accepted even while the note is locked.
void TQuibNote::SetBubbleHeight(std::int32_t aValue) {
  if (aValue == FBubbleHeight) return;
  if (IsLocked(false)) RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  FBubbleHeight = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::BubbleHeight>(aValue);
}

void TQuibNote::SetBubbleWidth(std::int32_t aValue) {
  if (aValue == FBubbleWidth) return;
  if (IsLocked(false)) RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  FBubbleWidth = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::BubbleWidth>(aValue);
}

void TQuibNote::SetIcon(TNoteIcon aValue) {
  if (aValue == FIcon) return;
  if (IsLocked(false)) RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  FIcon = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) {
    recorder->WriteRecord<TQuibOpCode::NoteIcon>(static_cast<std::uint8_t>(aValue));
  }
}

TQuibNoteDriver* TQuibNote::Driver() const { return dynamic_cast<TQuibNoteDriver*>(TQuibVisualObject::Driver()); }

// Called by the driver's Load with what replay needs: the source value itself, or the text read
// from a file or object.
void TQuibNote::RecordNoteSource(const TQuibVariant& aValue) {
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::NoteSource>(aValue);
}

// The PDF/A test sees the icon the caller chose, before a parent changes it. On an image or text
// the note becomes a highlight over its parent; the field is set directly, so this makes no record
// and passes the lock. The icon has to be settled before the base call, which comes last.
void TQuibNote::CheckAndLoad() {
  if (Quib().PDF_A() && FIcon == TNoteIcon::icNone) RaiseQuibError(TQuibMessage::NotInPdfA, "Icon=icNone");
  AssignFieldValue();
  if (Parent() != nullptr && (dynamic_cast<const TQuibCustomImage*>(Parent()) != nullptr ||
                              dynamic_cast<const TQuibText*>(Parent()) != nullptr)) {
    FIcon = TNoteIcon::icNone;
  }
  TQuibInteractiveObject::CheckAndLoad();
}

void TQuibNote::ReplayRecord(TContentReplay& aReplay) {
  TQuibNote& note = aReplay.ObjectAs<TQuibNote>();
  const TDecodedRecord& record = aReplay.Record();
  switch (record.OpCode()) {
    case TQuibOpCode::NoteSource: {
      // The text as it was loaded: the replay needs neither file nor object.
      const TRecordingScope notRecorded(note.Canvas().RecordingStates(), false);
      // The unlocking has to be undone on both ways out, hence the catch that locks again and
      // rethrows. Assigning as srValue sends the driver through its value branch, whatever the
      // source was when recorded.
      note.TempUnlock(true);
      try {
        note.DoAssign(record.Variant(0), nullptr, &TQuibNoteDriver::ClassInfo, TQuibVariant(),
                      TQuibVisualObjectSourceKind::srValue);
      } catch (...) {
        note.TempUnlock(false);
        throw;
      }
      note.TempUnlock(false);
      return;
    }
    case TQuibOpCode::BubbleHeight: note.SetBubbleHeight(record.Integer(0)); return;
    case TQuibOpCode::BubbleWidth: note.SetBubbleWidth(record.Integer(0)); return;
    case TQuibOpCode::NoteIcon: note.SetIcon(aReplay.EnumOperand<TNoteIcon>(0)); return;
    default: aReplay.RaiseDamaged("a record of another class");
  }
}

bool TQuibNote::FindFileDriver(std::u16string_view aFileName, const TQuibVariant& /*aSelection*/,
                               const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) {
  // Nearly any file name would be accepted as text, so the note claims none while the canvas is
  // only probing. Rich text is refused even when a note is asked for directly.
  if (Probing) return false;
  if (UpperCaseExtension(aFileName) == u".RTF") return false;
  aDriverClass = &TQuibNoteDriver::ClassInfo;
  return true;
}

// Only string lists and text controls can be read as a note's text; for any other object
// aDriverClass is left untouched.
bool TQuibNote::FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& /*aSelection*/,
                                 const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  if (dynamic_cast<const TQuibStringsSource*>(&aObject) == nullptr &&
      dynamic_cast<const TQuibTextControlSource*>(&aObject) == nullptr) {
    return false;
  }
  aDriverClass = &TQuibNoteDriver::ClassInfo;
  return true;
}

bool TQuibNote::FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& /*aSelection*/,
                                const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  if (!TakesNoteValue(aValue)) return false;
  aDriverClass = &TQuibNoteDriver::ClassInfo;
  return true;
}

// A note placed on its own or in a cell records its placing; one on any other parent, such as an
// image or a text, does not.
bool TQuibNote::MustRecordPut() const {
  return Parent() == nullptr || Parent()->ClassID() == TQuibVisualObjectClassID::voQuibCell;
}

// A source that was assigned but not loaded yet is loaded now, so that the base work starts from a
// loaded or empty note.
bool TQuibNote::BeforePut() {
  if (Status() == TStatus::stAssigned) CheckAndLoad();
  return TQuibInteractiveObject::BeforePut();
}

// An icon keeps its proportions within the available rectangle, 28 to 31 for the first row of
// IconRows. Without an icon the note covers the whole available rectangle.
bool TQuibNote::ComputeClientRect() {
  SetClientRect(GetAvailableRect());
  if (IsIcon(FIcon)) {
    const TAnnotationIcon& icon = IconRows[static_cast<std::size_t>(FIcon)];
    ScaleAndAlignClientRect(icon.Width, icon.Height, 1);
  }
  return TQuibInteractiveObject::ComputeClientRect();
}

// ---- Factories --------------------------------------------------------------------------------

TQuibNote& TQuibCanvas::CreateNote(std::u16string_view aStyle) { return CreateTypedObject<TQuibNote>(aStyle); }

// The image becomes the note's parent, which makes CheckAndLoad turn the icon into icNone. PDF/A
// output does not take that icon, so the call is refused here already.
TQuibNote& TQuibCustomImage::CreateNote(std::u16string_view aStyle) {
  if (Quib().PDF_A()) RaiseQuibError(TQuibMessage::NotInPdfA, "CreateNote on Image object");
  return static_cast<TQuibNote&>(Canvas().CreateVisualObject(TQuibNote::ClassInfo, this, false, aStyle));
}

TQuibNote& TQuibText::CreateNote(std::u16string_view aStyle) {
  if (Quib().PDF_A()) RaiseQuibError(TQuibMessage::NotInPdfA, "CreateNote on Text object");
  return static_cast<TQuibNote&>(Canvas().CreateVisualObject(TQuibNote::ClassInfo, this, false, aStyle));
}

// ---- TQuibNoteDriver ------------------------------------------------------------------------

TQuibNote& TQuibNoteDriver::Note() const { return ObjectOfClass<TQuibNote>(); }

// A value is recorded unformatted, so replay formats it again with the note's format; a file or
// object is recorded as the text read from it. A source of any other kind, or a missing object,
// raises before the status is set or a record written.
void TQuibNoteDriver::Load() {
  TQuibNote& note = Note();
  TQuibVariant recorded;
  switch (note.SourceKind()) {
    case TQuibVisualObjectSourceKind::srValue:
      FText = FormatVariant(note.Source(), note.Format());
      recorded = note.Source();
      break;
    case TQuibVisualObjectSourceKind::srFile: {
      const TDriverText loaded = LoadFromTextFile(VariantToStr(note.Source()), note.Selection());
      FText = loaded.Text;
      note.SetItemCount(loaded.ItemCount);
      recorded = TQuibVariant::UString(FText);
      break;
    }
    case TQuibVisualObjectSourceKind::srObject: {
      if (note.SourceObject() == nullptr) RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(note.GetDescription()));
      const TDriverText loaded = LoadFromTextObject(*note.SourceObject(), note.Selection());
      FText = loaded.Text;
      note.SetItemCount(loaded.ItemCount);
      recorded = TQuibVariant::UString(FText);
      break;
    }
    default:
      RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(note.GetDescription()));
  }
  // A source without text is not an error: the note becomes stEmpty, and its source is recorded
  // all the same.
  note.SetStatus(FText.empty() ? TStatus::stEmpty : TStatus::stLoaded);
  note.RecordNoteSource(recorded);
}

// The icon decides the annotation's subtype: icNone gives a highlight, icDirect a free text and
// the others a text annotation with a named icon.
void TQuibNoteDriver::WriteSubtypeEntries() {
  TPdfCanvas& pdf = PdfCanvas("TQuibNoteDriver.WriteSubtypeEntries");
  const TQuibNote& note = Note();
  const TNoteIcon icon = note.Icon();
  const TRect& c = note.ClientRect();
  if (note.AutoOpen()) pdf.EmitLine("/Open true");
  if (icon == TNoteIcon::icNone) {
    pdf.EmitLine("/Subtype/Highlight");
  } else if (icon == TNoteIcon::icDirect) {
    pdf.EmitLine("/Subtype/FreeText");
  } else {
    pdf.EmitLine("/Subtype/Text");
  }
  if (!note.Title().empty()) pdf.EmitLine("/T" + pdf.PdfTextString(note.Title(), InteractiveObjNo()));
  // With an icon the rectangle is only one unit high: a client rectangle from 100 to 131 is
  // written as 100 to 101. The other notes keep their full height.
  const std::int32_t bottom = IsIcon(icon) ? c.Top + 1 : c.Bottom;
  const std::array<std::int32_t, 4> rect = {c.Left, c.Top, c.Right, bottom};
  pdf.EmitLine("/Rect[" + pdf.PdfPointList(rect) + "]");
  if (IsIcon(icon)) pdf.EmitLine("/Name/" + std::string(IconRows[static_cast<std::size_t>(icon)].PdfName));
  if (icon == TNoteIcon::icNone) {
    // The corners run top left, top right, bottom left, bottom right, not around the rectangle;
    // readers expect the pairs in this order when they draw a highlight.
    const std::array<std::int32_t, 8> quad = {c.Left, c.Top, c.Right, c.Top, c.Left, c.Bottom, c.Right, c.Bottom};
    pdf.EmitLine("/QuadPoints[" + pdf.PdfPointList(quad) + "]");
    // PDF/A wants every annotation opaque.
    if (!note.Quib().PDF_A()) pdf.EmitLine("/CA 0");
  }
  if (icon == TNoteIcon::icDirect) {
    // Readers draw a free text from its default appearance: the note's
    // font size and colour, in the font every reader has.
    const TRenderingManager& style = note.RenderingManager();
    // A font size may be negative, so its absolute value is written: -12 gives /Helv 12 Tf.
    const std::string appearance = "/Helv " + PdfNumber(std::abs(style.FontSize())) + " Tf " +
                                   PdfRgbValues(style.FontColor()) + " rg";
    pdf.EmitLine("/DA" + pdf.PdfLiteralString(appearance, InteractiveObjNo()));
  }
  // A free text shows its words on the page and gets no popup. The 0 tells WritePdf to stop after
  // the annotation; otherwise the number is reserved here, since the popup is written only after
  // the annotation that names it.
  if (icon == TNoteIcon::icDirect) {
    FBubbleObjNo = 0;
  } else {
    FBubbleObjNo = pdf.NewObjNo();
    pdf.EmitLine("/Popup " + ObjRef(FBubbleObjNo));
  }
}

// The base call has to come first: the test of FBubbleObjNo depends on WriteSubtypeEntries having
// set it for this annotation.
void TQuibNoteDriver::WritePdf() {
  TQuibInteractiveObjectDriver::WritePdf();
  if (FBubbleObjNo == 0) return;
  TPdfCanvas& pdf = PdfCanvas("TQuibNoteDriver.WritePdf");
  const TQuibNote& note = Note();
  TQuib& quib = note.Quib();
  // Width and height fall back separately, so a bubble with only its width at 0 keeps its own
  // height.
  const std::int32_t width = note.BubbleWidth() != 0 ? note.BubbleWidth() : quib.TenthToUnit(ZeroBubbleWidthTenths);
  const std::int32_t height =
      note.BubbleHeight() != 0 ? note.BubbleHeight() : quib.TenthToUnit(ZeroBubbleHeightTenths);
  const TRect bubble = NoteBubbleRect(note.ClientRect(), width, height, quib.PageWidth(), quib.PageHeight());
  pdf.BeginReservedObject(FBubbleObjNo);
  // The popup is an annotation of its own and has to be listed with the page's annotations as
  // well. Its Parent entry leads back to the note, whose Popup entry leads here.
  pdf.CurrentPageAnnotObjNos().push_back(FBubbleObjNo);
  pdf.EmitLine("/Type/Annot");
  pdf.EmitLine("/Subtype/Popup");
  pdf.EmitLine("/Parent " + ObjRef(InteractiveObjNo()));
  const std::array<std::int32_t, 4> rect = {bubble.Left, bubble.Top, bubble.Right, bubble.Bottom};
  pdf.EmitLine("/Rect[" + pdf.PdfPointList(rect) + "]");
  if (const std::int32_t flags = AnnotationFlags(note, false); flags != 0) pdf.EmitLine("/F " + std::to_string(flags));
  pdf.EndDictObject();
}

}  // namespace quib
