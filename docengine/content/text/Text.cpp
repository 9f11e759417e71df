// TQuibText: its properties and recorded calls, loading, parameters, the
// vertical layout, drawing and the measures. Composite texts are in
// TextComposite.cpp, the laying out of blocks into lines in TextLayout.cpp.

#include "docengine/content/text/Text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "docengine/content/text/TextDrivers.h"
#include "docengine/content/text/TextParams.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/settings/BuiltInParams.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/text/TextUtils.h"
#include "docengine/core/values/QuibRect.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// A bookmark shows at most this much of the text.
constexpr std::size_t BookmarkTextLength = 255;

// The built-in parameters whose values only a second pass knows.
bool IsCountParam(TBuiltInParam aParam) {
  switch (aParam) {
    case TBuiltInParam::bpPageCount:
    case TBuiltInParam::bpPageCountInChapter:
    case TBuiltInParam::bpChapterCount:
    case TBuiltInParam::bpFrontCount:
    case TBuiltInParam::bpFrontCountInChapter:
      return true;
    default:
      return false;
  }
}

std::int32_t Nearest(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

// Heights and positions are summed in 64 bits and brought back here, so a sum beyond the 32-bit
// range stops at its limit instead of wrapping round.
std::int32_t Clamp32(std::int64_t x) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---- Life --------------------------------------------------------------------------------

TQuibText::TQuibText(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibVisualObject(aQuib, aParent, aStyle, WantPersistent) {}

TQuibText::~TQuibText() = default;

TQuibText& TQuibCanvas::CreateText(std::u16string_view aStyle) { return CreateTypedObject<TQuibText>(aStyle); }

// The lines and the segment pointers go together, since the pointers own nothing. The flags
// FAlwaysShow, FWrapable and FMustTrimLines are not reset here.
void TQuibText::DoClear() {
  TQuibVisualObject::DoClear();
  FLines.clear();
  FParamNames.clear();
  FParamValues.clear();
  FBrokenLineIndex = -1;
  FBrokenPos = 0;
  FBuiltFromFormat = false;
  ClearFirstAndLastSegments();
}

// Null both without a parent and when the parent is something else, such as a cell. CheckNotChild,
// the parameters and the text direction all take null to mean that the text stands for itself.
TQuibText* TQuibText::ParentText() const { return dynamic_cast<TQuibText*>(Parent()); }

// Children that are not texts do not count, so a text with only such children can still be built
// from its Format in CheckAndLoad.
bool TQuibText::HasTextChildren() const {
  for (std::int32_t i = 0; i < ChildrenCount(); ++i) {
    if (dynamic_cast<const TQuibText*>(GetChildren(i)) != nullptr) return true;
  }
  return false;
}

// Null without a driver and also for a driver that is not a text driver, so callers test the
// result before using it.
TQuibTextDriver* TQuibText::TextDriver() const { return dynamic_cast<TQuibTextDriver*>(Driver()); }

std::u16string TQuibText::PlainText() const {
  const TQuibTextDriver* driver = TextDriver();
  return driver != nullptr ? driver->GetPlainText() : std::u16string();
}

// ---- Recorded calls ----------------------------------------------------------------------

void TQuibText::CheckNotChild(std::string_view aMethod) const {
  if (ParentText() != nullptr) RaiseQuibError(TQuibMessage::InvalidMethodCall, aMethod);
}

void TQuibText::CheckSetter(bool ForSourceChange) const {
  if (IsLocked(ForSourceChange)) {
    RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  }
}

// The cast needs no check, as the Create function in ClassInfo makes a TQuibText.
TQuibText& TQuibText::CreateText(std::u16string_view aStyle) {
  return static_cast<TQuibText&>(Canvas().CreateVisualObject(ClassInfo, this, false, aStyle));
}

// A pending space below 0 means that no new paragraph is waiting. From -1, NewPara(200) gives 200
// and a further NewPara(100) gives 300; NewPara(0) gives 0, which still starts a paragraph.
void TQuibText::NewPara(std::int32_t aSpaceBefore) {
  CheckNotChild("NewPara");
  UseCompositeDriver();
  // The spaces of several calls add up; a recorded stream may give any.
  FNewParaSpaceBefore = ClampCoordinate(std::int64_t{std::max(0, FNewParaSpaceBefore)} + aSpaceBefore);
  // Tabs counted before the paragraph break are dropped; only those asked for after it go before
  // the next child.
  FNewTabCount = 0;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::NewPara>(aSpaceBefore);
}

void TQuibText::NewTab() {
  CheckNotChild("NewTab");
  UseCompositeDriver();
  ++FNewTabCount;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::NewTab>();
}

// The tab stop belongs to the style and not to the sequence of children, so unlike NewPara and
// NewTab this neither refuses a child text nor makes the text composite.
void TQuibText::DefineTab(std::int32_t aX) {
  RenderingManager().DefineTab(aX);
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::TextDefineTab>(aX);
}

void TQuibText::SetParam(std::u16string_view aParamName, const TQuibVariant& aValue) {
  CheckSetter(false);
  CheckNotChild("SetParam");
  // Recorded first: a value the recording cannot hold leaves the text as it
  // was, never with a parameter its recording lacks.
  if (TRecordWriter* recorder = ActiveRecorder()) {
    recorder->WriteRecord<TQuibOpCode::SetParam>(std::u16string(aParamName), aValue);
  }
  const auto found = std::find_if(FParamNames.begin(), FParamNames.end(),
                                  [&](const std::u16string& name) { return UpperCase(name) == UpperCase(aParamName); });
  // The two vectors run in parallel: the value at an index belongs to the name at that index, so
  // they must grow together.
  if (found == FParamNames.end()) {
    FParamNames.emplace_back(aParamName);
    FParamValues.push_back(aValue);
  } else {
    // Only the value is replaced. After "Price", setting "PRICE" changes the same entry, which
    // keeps its first spelling and its place.
    FParamValues[static_cast<std::size_t>(found - FParamNames.begin())] = aValue;
  }
}

// Each line passes through SetParam and is checked and recorded on its own, so an error part way
// leaves the earlier lines set. The values are stored as strings: "Count=12" holds the text 12,
// not a number.
void TQuibText::SetParams(const std::vector<std::u16string>& aParams) {
  for (const std::u16string& line : aParams) {
    const auto [name, value] = SplitAt(line, u'=');
    SetParam(name, TQuibVariant::UString(value));
  }
}

void TQuibText::SetParams(std::u16string_view aParams) { SetParams(StringToList(aParams)); }

void TQuibText::SetAlwaysShow(bool aValue) {
  // The comparison comes before the lock check, so setting the value the text already has raises
  // nothing even on a locked text, and writes no record. The two setters below do the same.
  if (aValue == FAlwaysShow) return;
  CheckSetter(false);
  FAlwaysShow = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::AlwaysShow>(aValue);
}

void TQuibText::SetWrapable(bool aValue) {
  if (aValue == FWrapable) return;
  // Wrapping is checked as a change of the source, while the other two flags pass false.
  CheckSetter(true);
  FWrapable = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::Wrapable>(aValue);
}

void TQuibText::SetMustTrimLines(bool aValue) {
  if (aValue == FMustTrimLines) return;
  CheckSetter(false);
  FMustTrimLines = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::MustTrimLines>(aValue);
}

void TQuibText::RecordSource(const TQuibVariant& aValue) {
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::TextSource>(aValue);
}

void TQuibText::ReplayRecord(TContentReplay& aReplay) {
  aReplay.ObjectAs<TQuibText>().ReplayClassRecord(aReplay.Record());
}

// Records are replayed through the public methods, so the same checks apply and a recorder that is
// active writes the calls again.
void TQuibText::ReplayClassRecord(const TDecodedRecord& aRecord) {
  switch (aRecord.OpCode()) {
    case TQuibOpCode::TextSource: {
      // The source as recorded, read by the driver the stream chose.
      const TQuibVisualObjectDriverClass* driverClass =
          Driver() != nullptr ? &Driver()->Class() : &TQuibTextDriver_Plain::ClassInfo;
      {
        // The driver choice was recorded again by its own record.
        const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
        // The inner block ends right after this call because CheckAndLoad below must run with
        // recording back in its former state; otherwise the source would be missing from the new
        // stream.
        DoAssign(aRecord.Variant(0), nullptr, driverClass, TQuibVariant(), TQuibVisualObjectSourceKind::srValue);
      }
      // Loaded where the recording loaded it, which records the source
      // again in the same place, so that a document loaded and saved keeps
      // its bytes. The part of a composite text is loaded by its text's
      // own load, as it was when recorded.
      if (ParentText() == nullptr) CheckAndLoad();
      return;
    }
    case TQuibOpCode::TextDefineTab: DefineTab(aRecord.Integer(0)); return;
    case TQuibOpCode::NewPara: NewPara(aRecord.Integer(0)); return;
    case TQuibOpCode::NewTab: NewTab(); return;
    case TQuibOpCode::SetParam: SetParam(aRecord.String(0), aRecord.Variant(1)); return;
    case TQuibOpCode::MustTrimLines: SetMustTrimLines(aRecord.Boolean(0)); return;
    case TQuibOpCode::AlwaysShow: SetAlwaysShow(aRecord.Boolean(0)); return;
    case TQuibOpCode::Wrapable: SetWrapable(aRecord.Boolean(0)); return;
    // An opcode added to ReplayedOpCodes needs a case above as well, or its replay ends here.
    default: RaiseQuibError(TQuibMessage::InternalError, "TQuibText.ReplayClassRecord");
  }
}

void TQuibText::Bind(const TQuibVariant& aFieldID) {
  DoBind(aFieldID, {TValueKind::vkString, TValueKind::vkInteger, TValueKind::vkFloat, TValueKind::vkDateTime,
                    TValueKind::vkBoolean});
}

void TQuibText::CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) {
  TQuibVisualObject::CopyFrom(aSource, aStyleDef, KeepStyle);
  if (&aSource == this) return;
  // The cast is not checked here, so the source has to be a text. The parameters, FAlwaysShow and
  // FWrapable are not among the fields copied below.
  const auto& source = static_cast<const TQuibText&>(aSource);
  FMustTrimLines = source.FMustTrimLines;
  FNewParaSpaceBefore = source.FNewParaSpaceBefore;
  FNewTabCount = source.FNewTabCount;
}

// ---- Loading -----------------------------------------------------------------------------

void TQuibText::CheckAndLoad() {
  // This relies on the order of the status values: those before stEmpty stand for a text still to
  // be loaded. TextHeight makes the same test.
  if (Status() < TStatus::stEmpty) {
    // A new load: the lines laid out before belong to the source and the
    // driver there were then (their styles may have gone with the driver),
    // and an empty text lays out none.
    FLines.clear();
    ClearFirstAndLastSegments();
  }
  if (FontDegreeAngle() != 0) {
    // Angled text is one unbroken line.
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    // Set directly and not through SetWrapable, which would raise on a locked text.
    FWrapable = false;
    RenderingManager().SetBorderStyle(TQuibBorderStyle::brNone);
    RenderingManager().SetAlignment(THorzAlignment::haLeft);
    RenderingManager().SetVertAlignment(TVertAlignment::vaTop);
  }
  AssignFieldValue();
  // A starting value taken from the style's direction. It is set before the base class loads the
  // source, because a driver can replace it through SetSourceAlignment, and setting it later would
  // undo that.
  FSourceAlignment =
      TextDirection() == TTextDirection::diRightToLeft ? THorzAlignment::haRight : THorzAlignment::haLeft;
  // Only a text that stands alone or directly in a cell forgets the direction found earlier; any
  // other keeps what was set for it.
  if (Parent() == nullptr || Parent()->ClassID() == TQuibVisualObjectClassID::voQuibCell) {
    FSourceTextDirection = TTextDirection::diAuto;
  }
  // The Format is used only when the text has no source and no child texts; children that were
  // added by calls take precedence over it.
  if (Status() == TStatus::stNull && !Format().empty() && !HasTextChildren()) {
    // The children a Format describes are made again for every put, from
    // the Format alone: a replay makes the same ones without a record.
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    BuildFromFormat();
    // Loaded inside this block, and not by the call at the end, so that loading the built children
    // is left out of the recording too.
    TQuibVisualObject::CheckAndLoad();
    return;
  }
  TQuibVisualObject::CheckAndLoad();
}

// The first answer that applies wins: the parent text's, the style's own, left to right for a text
// with nothing in it, and last the direction found in the source.
TTextDirection TQuibText::GetRealTextDirection() const {
  if (const TQuibText* parent = ParentText()) return parent->GetRealTextDirection();
  if (TextDirection() != TTextDirection::diAuto) return TextDirection();
  if (Status() == TStatus::stNull || Status() == TStatus::stEmpty) return TTextDirection::diLeftToRight;
  // The direction of the source is known only after loading, so this const getter may load the
  // text and thereby change its status and record its source.
  if (Status() == TStatus::stAssigned) const_cast<TQuibText*>(this)->CheckAndLoad();
  // A direction still automatic after loading counts as left to right.
  return FSourceTextDirection == TTextDirection::diRightToLeft ? TTextDirection::diRightToLeft
                                                                : TTextDirection::diLeftToRight;
}

// Works like GetRealTextDirection and may load the text as well, but does not ask a parent text: a
// child answers with its own alignment.
THorzAlignment TQuibText::GetRealAlignment() const {
  if (Alignment() != THorzAlignment::haAuto) return Alignment();
  if (Status() == TStatus::stNull || Status() == TStatus::stEmpty) return TQuibVisualObject::GetRealAlignment();
  if (Status() == TStatus::stAssigned) const_cast<TQuibText*>(this)->CheckAndLoad();
  return FSourceAlignment;
}

bool TQuibText::BeforePut() {
  // Loaded before it is placed, so that its direction is known, and while
  // the put is recorded, so that the loaded source is in the stream before
  // the put that shows it.
  if (Status() == TStatus::stNull || Status() == TStatus::stAssigned) {
    // A text without driver, Format or bound field has nothing to load and keeps its status.
    if (Driver() != nullptr || !Format().empty() || FieldIndex() >= 0) CheckAndLoad();
  }
  FLocationPending = true;
  return true;
}

// ---- Parameters --------------------------------------------------------------------------

TSubstitutedText TQuibText::SubstituteTextParams(std::u16string_view aBlock) const {
  // A child text of a composite takes the parameters of its parent.
  const TQuibText& owner = ParentText() != nullptr ? *ParentText() : *this;
  TQuib& quib = Quib();
  // The qualified name is needed, since inside this member the plain name would find the member
  // and hide the free function.
  return quib::SubstituteTextParams(
      aBlock, [&](std::u16string_view aName, std::u16string_view aFormat) -> std::optional<std::u16string> {
        const std::u16string name = UpperCase(aName);
        // The text's own parameters are searched first, so one named like a built-in parameter
        // hides it.
        for (std::size_t i = 0; i < owner.FParamNames.size(); ++i) {
          if (UpperCase(owner.FParamNames[i]) == name) return FormatVariant(owner.FParamValues[i], aFormat);
        }
        // The index into the names is cast to TBuiltInParam, so the names must stay in the order
        // of that enumeration.
        for (std::size_t i = 0; i < BuiltInParamNames.size(); ++i) {
          if (UpperCase(Utf8ToUnicode(BuiltInParamNames[i])) != name) continue;
          // Without a second pass the counts cannot be known while the text is laid out, so a
          // placeholder is shown in place of a wrong number.
          if (IsCountParam(static_cast<TBuiltInParam>(i)) && !quib.WantPageCount()) return u"???";
          return FormatVariant(quib.BuiltInParamValue(static_cast<int>(i)), aFormat);
        }
        return std::nullopt;
      });
}

// ---- Layout ------------------------------------------------------------------------------

TQuibTextLine& TQuibText::NewLine(bool StartNewPara) {
  // Each line is allocated separately, so the reference returned stays valid when FLines grows,
  // until the lines are cleared.
  FLines.push_back(std::make_unique<TQuibTextLine>(*this, Canvas().RenderingManager(), StartNewPara));
  return *FLines.back();
}

// Spacing goes between lines only: three lines of 300 with a spacing of 20 give 300 + 320 + 320 =
// 940. A count beyond the last line is cut to the lines there are.
std::int32_t TQuibText::RunningHeight(std::size_t aCount) const {
  std::int64_t height = 0;
  const std::int32_t spacing = RenderingManager().LineSpacing();
  for (std::size_t i = 0; i < aCount && i < FLines.size(); ++i) {
    height += FLines[i]->FullHeight();
    if (i > 0) height += spacing;
  }
  return Clamp32(height);
}

void TQuibText::ComputeBoundingRect(TPoint aPoint, TRect aRect, bool& NewLine, bool Continuing,
                                    std::int32_t aMinWidth) {
  // With synchronized channels a text may not be appended to the line at the current position. A
  // new line, another position or the continuation of a broken text is accepted.
  if (Quib().SynchronizeChannels() && aPoint == CurrentPosition && !NewLine && !Continuing) {
    RaiseQuibError(TQuibMessage::SameLineAppendForbidden);
  }
  TQuibVisualObject::ComputeBoundingRect(aPoint, aRect, NewLine, Continuing, aMinWidth);
}

void TQuibText::Prepare(bool Continuing, bool NewLineWanted) {
  TQuibVisualObject::Prepare(Continuing, NewLineWanted);
  // The children's segment pointers refer to segments held by this text's lines, so they are
  // dropped before the lines are freed.
  for (std::int32_t i = 0; i < ChildrenCount(); ++i) {
    if (auto* child = dynamic_cast<TQuibText*>(GetChildren(i))) child->ClearFirstAndLastSegments();
  }
  FLines.clear();
  if (Continuing) {
    // A continued text is laid out from where the last drawn line ended; FSkipPos below takes the
    // same value, so that what is already on a page is passed over.
    FAbsPos = FBrokenPos;
  } else {
    FBrokenPos = 0;
    FAbsPos = 0;
  }
  FSkipPos = FAbsPos;
  FBrokenLineIndex = 0;
  FNewParaSpaceBefore = -1;
  FNewTabCount = 0;
  FOffsetX = BoundingOffset().X;
  FFirstBlock = true;
  // The driver answers with calls of AddBlock, which fill FLines, so all the state above has to be
  // reset first.
  if (TQuibTextDriver* driver = TextDriver()) driver->LoadBlock(NewLineWanted);
  // Marked before the heights are taken, because the end of a paragraph brings the style's space
  // after it.
  if (!FLines.empty()) FLines.back()->SetParaEnd(true);
  if (FMustTrimLines && FLines.size() > 1) {
    for (auto& line : FLines) line->TrimTrailingSpace();
  }
  // A status set during the layout, such as stTooWide, is left standing, and FRequiredHeight then
  // keeps its former value.
  if (Status() != TStatus::stLoaded) return;

  FRequiredHeight = RunningHeight(FLines.size());
  const TRect bounds = BoundingRect();
  const std::int64_t height = std::int64_t{bounds.Bottom} - bounds.Top;
  const std::int32_t offsetY = BoundingOffset().Y;
  // The offset counts as used height: in a rectangle 1000 high, a text needing 980 at an offset of
  // 50 does not fit, as 1030 exceeds 1000.
  if (height < std::int64_t{FRequiredHeight} + offsetY) {
    const bool firstFits = !FLines.empty() && std::int64_t{FLines.front()->FullHeight()} + offsetY <= height;
    // A row of fixed height keeps its height whatever its texts need: a
    // text there shows the lines that fit, or nothing when not even its
    // first line does, and the row is drawn all the same.
    const bool inFixedRow = Parent() != nullptr && Parent()->IsCellOfFixedHeight();
    if (Breakable() && firstFits) {
      SetStatus(IsFullyBreakable() || inFixedRow ? TStatus::stPrepared : TStatus::stTooHigh);
    } else if (inFixedRow) {
      SetStatus(TStatus::stEmpty);
    } else if (FAlwaysShow) {
      SetStatus(TStatus::stPrepared);
      // The rectangle grows downwards to hold the whole text; its top and sides stay.
      SetBoundingRect({bounds.Left, bounds.Top, bounds.Right,
                       Clamp32(std::int64_t{bounds.Top} + offsetY + FRequiredHeight)});
    } else {
      SetStatus(TStatus::stTooHigh);
    }
  } else {
    SetStatus(TStatus::stPrepared);
  }
  if (FLines.size() == 1) FLines.front()->Arrange();
}

bool TQuibText::ComputeClientRect() {
  const TRect bounds = BoundingRect();
  const std::int64_t height = std::int64_t{bounds.Bottom} - bounds.Top;
  std::int64_t offsetY = BoundingOffset().Y;
  const std::int32_t spacing = RenderingManager().LineSpacing();

  std::int64_t running = 0;
  std::size_t visible = 0;
  // Counts the whole lines that fit. With a height of 1000, no offset, lines of 400 and a spacing
  // of 20, the sums are 400, 820 and 1240, so two lines are visible and running stays 820.
  for (; visible < FLines.size(); ++visible) {
    const std::int64_t next = running + FLines[visible]->FullHeight() + (visible > 0 ? spacing : 0);
    if (offsetY + next > height) break;
    running = next;
  }
  // A text that may not break is shown whole or not at all.
  if (visible < FLines.size() && !Breakable()) {
    visible = 0;
    running = 0;
  }
  FVisibleLineCount = static_cast<std::int32_t>(visible);
  // Bottom and centre replace the offset used for the fit. With 820 used of 1000, bottom starts at
  // 180 and centre at 90; the result is kept from going below 0.
  switch (VertAlignment()) {
    case TVertAlignment::vaBottom: offsetY = std::max<std::int64_t>(0, height - running); break;
    case TVertAlignment::vaCenter:
      offsetY = std::max<std::int64_t>(0, Nearest(static_cast<double>(height - running) / 2));
      break;
    default: break;
  }

  std::int64_t y = std::int64_t{bounds.Top} + offsetY;
  for (std::size_t i = 0; i < visible; ++i) {
    TQuibTextLine& line = *FLines[i];
    TRenderingManager& style = line.RenderingManager();
    // The space before a paragraph is added before the top is taken and the space after it once
    // the bottom is set, so the line's own extent covers its segments only.
    if (line.ParaStart()) y += std::int64_t{style.SpaceBefore()} + line.AdditionalSpaceBefore();
    const std::int64_t top = y;
    y += line.SegmentsHeight();
    line.SetVertical(Clamp32(top), Clamp32(y));
    if (line.ParaEnd()) y += style.SpaceAfter();
    y += spacing;
  }

  if (Status() != TStatus::stEmpty && visible > 0) {
    TRect client;
    // A single line gives the rectangle of its text, for which it must be arranged first; several
    // lines give the rectangle around all the visible ones.
    if (visible == 1) {
      FLines.front()->Arrange();
      client = FLines.front()->GetTextRect();
    } else {
      client = FLines.front()->ClientRect();
      for (std::size_t i = 1; i < visible; ++i) {
        client.Left = std::min(client.Left, FLines[i]->ClientRect().Left);
        client.Right = std::max(client.Right, FLines[i]->ClientRect().Right);
      }
      client.Bottom = FLines[visible - 1]->ClientRect().Bottom;
    }
    SetClientRect(client);
  } else {
    const TRect available = GetAvailableRect();
    // Nothing is shown, so the client rectangle shrinks to a point at the top left of the
    // available area.
    SetClientRect({available.Left, available.Top, available.Left, available.Top});
  }

  // Called once the client rectangle is set. The status is tested again afterwards, so that
  // FAlwaysShow can turn a text found too high or too wide back into one to be drawn.
  const bool forbidden = TQuibVisualObject::ComputeClientRect();
  if (FAlwaysShow && Status() != TStatus::stPrepared &&
      (Status() == TStatus::stTooHigh || Status() == TStatus::stTooWide)) {
    TRect extended = BoundingRect();
    extended.Bottom = Clamp32(std::int64_t{extended.Top} + FRequiredHeight + BoundingOffset().Y);
    if (Status() == TStatus::stTooWide) extended.Right = Quib().PageWidth();
    SetBoundingRect(extended);
    SetStatus(TStatus::stPrepared);
  }
  return forbidden;
}

std::int32_t TQuibText::FitToParentCell() {
  const std::int32_t shift = TQuibVisualObject::FitToParentCell();
  // The lines hold positions of their own, so they have to move by the same amount as the object.
  for (auto& line : FLines) line->Shift(shift);
  return shift;
}

// ---- Drawing -----------------------------------------------------------------------------

void TQuibText::Draw() {
  if (Status() != TStatus::stPrepared && Status() != TStatus::stBroken) return;
  TQuibCanvas& canvas = Canvas();
  const TRecordingScope notRecorded(canvas.RecordingStates(), false);
  // Text keeps out of the areas erased for text only too, wherever it is
  // drawn (a cell draws its texts itself).
  if (!Forbidden()) SetForbidden(Quib().IsInForbiddenArea(BorderRect(), true));
  const bool forbidden = Forbidden();
  TRect cell;
  const bool inCell = Parent() != nullptr && Parent()->CellContentRect(RenderingManager(), cell);
  const auto visible = static_cast<std::size_t>(FVisibleLineCount);

  for (std::size_t i = 0; i < visible; ++i) FLines[i]->Arrange();
  // The background comes first, then the lines, then the border, so that none is covered by an
  // earlier step. In a cell, neither background nor border is painted here.
  if (!forbidden && !inCell) canvas.PaintBackground(BorderRect(), RenderingManager());
  if (Status() == TStatus::stBroken) SetStatus(TStatus::stPrepared);
  if (const std::int32_t level = BookmarkLevel(); level > 0) {
    std::u16string text = PlainText();
    if (text.size() > BookmarkTextLength) text.resize(BookmarkTextLength);
    canvas.SetBookmark(ClientRect().Left, ClientRect().Top, text, level, false);
  }
  // Paint is called over an erased area too, since the text keeps its links and named location
  // there; the test of forbidden here covers only the background and the border.
  for (std::size_t i = 0; i < visible; ++i) FLines[i]->Paint();
  if (Breakable() && visible < FLines.size()) {
    SetStatus(TStatus::stBroken);
    FBrokenLineIndex = static_cast<std::int32_t>(visible);
    // When no line was drawn the position stays as it was, so the next part starts again from the
    // same place.
    if (visible > 0) FBrokenPos = FLines[visible - 1]->EndPos();
  } else {
    SetStatus(TStatus::stOk);
    // A negative index marks a text that did not break, for which RemainingTextLength gives 0.
    FBrokenLineIndex = -1;
  }
  if (!forbidden && !inCell) canvas.PaintBorder(BorderRect(), RenderingManager());
  PutNotes();
}

// ---- Measures ----------------------------------------------------------------------------

std::int32_t TQuibText::TextHeight(std::int32_t aWidth) {
  if (Status() < TStatus::stEmpty) CheckAndLoad();
  if (Status() == TStatus::stEmpty) return 0;
  if (Status() != TStatus::stLoaded) RaiseQuibError(TQuibMessage::InternalError, "TQuibText.TextHeight");
  const std::int32_t width = aWidth != 0 ? aWidth : MarginsRect().Right - MarginsRect().Left;
  // The rectangle has no height, so the text will usually be found too high. That does not matter,
  // as Prepare computes FRequiredHeight before it compares heights.
  SetBoundingRect({0, 0, width, 0});
  SetBoundingOffset({0, 0});
  // Recording is suspended only after the load above, so a source loaded for measuring still
  // reaches the stream.
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  Prepare(false, true);
  // Kept before the status is reset, because stTooWide is reported only after the text is back in
  // its loaded state.
  const TStatus status = Status();
  // Measured, not placed: the text is loaded for its next put.
  SetStatus(TStatus::stLoaded);
  if (status == TStatus::stTooWide) RaiseQuibError(TQuibMessage::ObjectTooWide, UnicodeToUtf8(GetDescription()));
  return FRequiredHeight;
}

std::int32_t TQuibText::RemainingTextLength() const {
  // Prepare sets the index to 0, so between layout and drawing this counts all the lines laid out.
  if (FBrokenLineIndex < 0) return 0;
  std::int64_t length = 0;
  for (std::size_t i = static_cast<std::size_t>(FBrokenLineIndex); i < FLines.size(); ++i) {
    length += FLines[i]->TextLength();
  }
  return Clamp32(length);
}

// ---- The canvas's text that does not run left to right --------------------------------------

void TQuibText::LayOutCanvasText(TQuibCanvas& aCanvas, std::int32_t aX, std::int32_t aY, std::u16string_view aText) {
  const TRecordingScope notRecorded(aCanvas.RecordingStates(), false);
  const std::unique_ptr<TQuibText> text =
      MakeUnnumberedText(aCanvas.Quib(), nullptr, u"Margins=0;BorderStyle=None;BrushStyle=Clear");
  text->Assign(TQuibVariant::UString(NoFile(aText)));
  // Trailing spaces are kept and long text is not broken. Both are set before Put, which lays the
  // text out.
  text->SetMustTrimLines(false);
  text->SetWrapable(false);
  text->Put(aX, aY);
}

// ---- Class -------------------------------------------------------------------------------

const TQuibVisualObjectClass TQuibText::ClassInfo = [] {
  // The lambda runs once, when the constant is initialized, so the fields can be filled by name
  // while ClassInfo stays const.
  TQuibVisualObjectClass cls;
  cls.Name = "TQuibText";
  cls.ID = TQuibVisualObjectClassID::voQuibText;
  cls.Create = MakeVisualObject<TQuibText>;
  cls.NamePrefix = u"Text";
  cls.FindValueDriver = FindTextValueDriver;
  cls.FindFileDriver = FindTextFileDriver;
  cls.FindObjectDriver = FindTextObjectDriver;
  return cls;
}();

}  // namespace quib
