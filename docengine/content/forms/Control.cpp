// TQuibControl: the field's default name, its options with their records
// and replays, its actions, its load, layout and drawing, and its end.

#include "docengine/content/forms/Control.h"

#include <algorithm>
#include <string>
#include <utility>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// Every kind of field shares this prefix, so that names are unique among
// all the fields of a document.
constexpr std::u16string_view ControlNamePrefix = u"Control";

// The key joins the shared prefix and the name with a colon, so a field named "Box1" is looked up
// as "Control:Box1". The search covers persistent objects only, so the name of a field that is not
// persistent does not count as taken.
bool IsControlName(const TQuibCanvas& aCanvas, std::u16string_view aName) {
  return aCanvas.FindPersistentObjectByFullName(std::u16string(ControlNamePrefix) + u":" + std::u16string(aName)) !=
         nullptr;
}

}  // namespace

TQuibControl::TQuibControl(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibInteractiveObject(aQuib, aParent, aStyle, WantPersistent),
      FTitleRenderingManager(std::make_unique<TRenderingManager>(aQuib.StyleContext())) {
  // What the constructor sets is no choice of the caller, so it stays out of the record. The scope
  // lasts to the end of the constructor and covers the title style too.
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  SetPrintable(true);
  LoadTitleStyle();
}

TQuibControl::~TQuibControl() {
  TQuib& quib = Quib();
  // Once the document is no longer active, a field may go without further ado; this is the
  // ordinary way out.
  if (!quib.Active()) return;
  // The document's form would lose a field it may already name: the
  // document is abandoned, and the error shown, since nothing may be
  // raised from here.
  try {
    quib.Abort();
  } catch (...) {
    // The document is over whatever its closing raised.
  }
  // The report has a try block of its own, so that it is still made after an abort that raised.
  try {
    ShowWarning(TQuibMessage::ControlsDestroyedBeforeEndDoc, UnicodeToUtf8(Name()));
  } catch (...) {
    // Nothing to report the failure of the report to.
  }
}

void TQuibControl::MakeDefaultName() {
  const std::u16string base = Utf8ToUnicode(ClassBaseName());
  // The first free number is taken, counting from 1: with numbers 1 and 3 in use the new name ends
  // in 2. The loop has no upper limit and ends only on a free name.
  for (int n = 1;; ++n) {
    const std::u16string name = base + Utf8ToUnicode(std::to_string(n));
    if (IsControlName(Canvas(), name)) continue;
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    SetName(name);
    return;
  }
}

void TQuibControl::CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) {
  TQuibInteractiveObject::CopyFrom(aSource, aStyleDef, KeepStyle);
  // The cast is unchecked: the caller must pass a source that is itself a field.
  const auto& source = static_cast<const TQuibControl&>(aSource);
  // The setters below would each write a record for a value that differs; the scope keeps the copy
  // from being recorded option by option. They still check the lock, so copying a differing option
  // into a locked field raises, with the options before it already copied.
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  SetAllowOutOfList(source.FAllowOutOfList);
  SetExportable(source.FExportable);
  FItems = source.FItems;
  SetMaxLength(source.FMaxLength);
  SetIsPassword(source.FIsPassword);
  SetRequired(source.FRequired);
  // The old triggers go first, so the copy replaces the list instead of adding to it. Each one is
  // made anew for this field and its canvas rather than shared with the source.
  FTriggers.Clear();
  for (const auto& trigger : source.FTriggers) {
    FTriggers.Make(*this, Canvas(), trigger->Event(), trigger->Action(), trigger->Value());
  }
}

// ---- Options ------------------------------------------------------------------------------

void TQuibControl::CheckChangeable() const {
  if (IsLocked(false)) RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
}

// The opcode is a template argument, so one body serves every plain flag while each writes its own
// kind of record. Equality is tested before the lock, so setting the present value passes even on
// a locked field.
template <TQuibOpCode Op>
void TQuibControl::ChangeFlag(bool& aField, bool aValue) {
  if (aField == aValue) return;
  CheckChangeable();
  aField = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<Op>(aValue);
}

void TQuibControl::SetAllowOutOfList(bool aValue) {
  ChangeFlag<TQuibOpCode::AllowOutOfList>(FAllowOutOfList, aValue);
}
void TQuibControl::SetExportable(bool aValue) { ChangeFlag<TQuibOpCode::Exportable>(FExportable, aValue); }
void TQuibControl::SetIsPassword(bool aValue) { ChangeFlag<TQuibOpCode::IsPassword>(FIsPassword, aValue); }
void TQuibControl::SetRequired(bool aValue) { ChangeFlag<TQuibOpCode::Required>(FRequired, aValue); }

void TQuibControl::SetFileSelect(bool aValue) {
  if (aValue == FFileSelect) return;
  CheckChangeable();
  // The version is required before the value is stored, so a refusal leaves the option as it was.
  // The test runs for any change, also one back to false.
  Quib().RequirePdfVersion(TPDFVersion::vsPDF14, "FileSelect");
  FFileSelect = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::FileSelect>(aValue);
}

void TQuibControl::SetMultiSelect(bool aValue) {
  if (aValue == FMultiSelect) return;
  CheckChangeable();
  Quib().RequirePdfVersion(TPDFVersion::vsPDF14, "MultiSelect");
  FMultiSelect = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::MultiSelect>(aValue);
}

void TQuibControl::SetMaxLength(std::int32_t aValue) {
  if (aValue == FMaxLength) return;
  CheckChangeable();
  // A negative limit is refused before anything is stored or recorded, so the old limit stays in
  // force.
  if (aValue < 0) RaiseQuibError(TQuibMessage::InvalidPropertyValue, "MaxLength");
  FMaxLength = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::MaxLength>(aValue);
}

// ---- Actions -------------------------------------------------------------------------------

void TQuibControl::Trigger(TControlEvent aEvent, TQuibAction aAction, std::u16string_view aParameter) {
  // A field of a PDF/A file runs no actions at all.
  if (Quib().PDF_A()) RaiseQuibError(TQuibMessage::NotInPdfA, "Trigger");
  // The trigger is made before it is recorded: should making it raise, the record holds no action
  // that the field lacks.
  FTriggers.Make(*this, Canvas(), aEvent, aAction, std::u16string(aParameter));
  if (TRecordWriter* recorder = ActiveRecorder()) {
    recorder->WriteRecord<TQuibOpCode::ControlTrigger>(aEvent, aAction, aParameter);
  }
}

// The result is nullptr in two cases: the field has no driver, or its driver is not derived from
// TQuibControlDriver.
TQuibControlDriver* TQuibControl::GetDriver() const { return dynamic_cast<TQuibControlDriver*>(Driver()); }

void TQuibControl::RecordDefaultValue(const TQuibVariant& aValue) {
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::DefaultValue>(aValue);
}

void TQuibControl::ReplayRecord(TContentReplay& aReplay) {
  // The replay goes through the public setters, so a recorded value meets the same lock, version
  // and range checks as one set by a program.
  TQuibControl& control = aReplay.ObjectAs<TQuibControl>();
  const TDecodedRecord& record = aReplay.Record();
  switch (record.OpCode()) {
    case TQuibOpCode::DefaultValue: {
      // The value as it was loaded: the replay needs no source of its own.
      const TQuibVariant& value = record.Variant(0);
      // A driver that the field already has decides the class. Only without one is the class's
      // value lookup asked, and it fills driverClass when it succeeds; so the pointer is set by
      // the time it is dereferenced below.
      const TQuibVisualObjectDriverClass* driverClass =
          control.Driver() != nullptr ? &control.Driver()->Class() : nullptr;
      const TQuibVisualObjectClass& cls = control.Class();
      if (driverClass == nullptr &&
          (cls.FindValueDriver == nullptr || !cls.FindValueDriver(value, TQuibVariant(), driverClass, false))) {
        aReplay.RaiseDamaged("a field value its kind does not take");
      }
      control.AssignValueSource(value, *driverClass, TQuibVariant());
      return;
    }
    case TQuibOpCode::AllowOutOfList: control.SetAllowOutOfList(record.Boolean(0)); return;
    case TQuibOpCode::Exportable: control.SetExportable(record.Boolean(0)); return;
    case TQuibOpCode::FileSelect: control.SetFileSelect(record.Boolean(0)); return;
    case TQuibOpCode::MaxLength: control.SetMaxLength(record.Integer(0)); return;
    case TQuibOpCode::MultiSelect: control.SetMultiSelect(record.Boolean(0)); return;
    case TQuibOpCode::IsPassword: control.SetIsPassword(record.Boolean(0)); return;
    case TQuibOpCode::Required: control.SetRequired(record.Boolean(0)); return;
    case TQuibOpCode::ControlTrigger:
      // The operands stand in the order in which Trigger writes them: event, action, parameter. A
      // change of one side needs the same change of the other.
      control.Trigger(aReplay.EnumOperand<TControlEvent>(0), aReplay.EnumOperand<TQuibAction>(1), record.String(2));
      return;
    default: aReplay.RaiseDamaged("a record of another class");
  }
}

// ---- Load, layout and drawing -----------------------------------------------------------------

void TQuibControl::LoadTitleStyle() {
  FTitleRenderingManager->LoadFromStyleDef(RenderingManager().TitleStyle(), &RenderingManager());
}

void TQuibControl::CheckAndLoad() {
  if (FIsPut) RaiseQuibError(TQuibMessage::ControlAlreadyPut, UnicodeToUtf8(Name()));
  // The constructor made a title style already; it is made again here because the field's style
  // may have changed since.
  LoadTitleStyle();
  AssignFieldValue();
  TQuibInteractiveObject::CheckAndLoad();
}

void TQuibControl::AssignDefaultSource(const TQuibVariant& aValue) {
  // A field that has a source keeps it; only the null and the empty status let the default in.
  if (Status() != TStatus::stNull && Status() != TStatus::stEmpty) return;
  const TQuibVisualObjectClass& cls = Class();
  const TQuibVisualObjectDriverClass* driverClass = nullptr;
  if (cls.FindValueDriver == nullptr || !cls.FindValueDriver(aValue, TQuibVariant(), driverClass, false)) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibControl.AssignDefaultSource");
  }
  AssignValueSource(aValue, *driverClass, TQuibVariant());
}

void TQuibControl::AssignValueSource(const TQuibVariant& aValue, const TQuibVisualObjectDriverClass& aDriverClass,
                                     const TQuibVariant& aSelection) {
  // The unlock must be paired with the call that takes it back on both ways out, or a failed
  // assignment would leave the field open to changes.
  TempUnlock(true);
  try {
    DoAssign(aValue, nullptr, &aDriverClass, aSelection, TQuibVisualObjectSourceKind::srValue);
  } catch (...) {
    TempUnlock(false);
    throw;
  }
  TempUnlock(false);
}

bool TQuibControl::BeforePut() {
  if (FIsPut) RaiseQuibError(TQuibMessage::ControlAlreadyPut, UnicodeToUtf8(Name()));
  // A field loaded by an earlier call has another status by now and is not loaded a second time.
  if (Status() == TStatus::stNull || Status() == TStatus::stAssigned || Status() == TStatus::stEmpty) CheckAndLoad();
  return TQuibInteractiveObject::BeforePut();
}

bool TQuibControl::ComputeClientRect() {
  // The available rectangle is set first, because the kinds' FitClientRect starts from the client
  // rectangle. The border is copied last, once the base's computation is through.
  SetClientRect(GetAvailableRect());
  FitClientRect();
  const bool forbidden = TQuibInteractiveObject::ComputeClientRect();
  SetBorderRect(ClientRect());
  return forbidden;
}

void TQuibControl::DrawBackground() {
  if (dynamic_cast<TPdfCanvas*>(&Canvas()) == nullptr) return;
  Canvas().PaintBackground(BorderRect(), RenderingManager());
}

void TQuibControl::Draw() {
  TQuibCanvas& canvas = Canvas();
  // Painting happens once, on the way from prepared to ok. In any other status the call only moves
  // the text position below.
  if (Status() == TStatus::stPrepared) {
    if (!Forbidden()) {
      const bool inCell = Parent() != nullptr && Parent()->ClassID() == TQuibVisualObjectClassID::voQuibCell;
      if (!inCell) DrawBackground();
      PaintInteractiveObject(*this);
      if (Visible()) DrawTitle();
    }
    SetStatus(TStatus::stOk);
    // This stands outside the test for a forbidden field: a field that was not painted counts as
    // put as well, and a second put raises.
    FIsPut = true;
  }
  const TRecordingScope notRecorded(canvas.RecordingStates(), false);
  const TRect& border = BorderRect();
  // Text goes on at the side where reading continues: the left edge of the field in right-to-left
  // text, otherwise the right edge.
  const std::int32_t x = GetRealTextDirection() == TTextDirection::diRightToLeft ? border.Left : border.Right;
  // The sum is taken in 64 bits and then clamped: a bottom of 2147483600 and a space of 100 give
  // 2147483700, which becomes 2147483647 instead of overflowing.
  const std::int64_t nextParaY = std::int64_t{border.Bottom} + canvas.RenderingManager().SpaceAfter();
  canvas.AssignTextState(x, ClientRect().Top, true,
                         static_cast<std::int32_t>(std::clamp<std::int64_t>(nextParaY, INT32_MIN, INT32_MAX)));
}

}  // namespace quib
