// TQuibInteractiveObject: the settings every annotation has, their records
// and replays, the PDF/A refusals, the painting; and the annotation entries
// its driver writes.

#include "docengine/content/annotations/InteractiveObject.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "docengine/content/annotations/EmbeddedFile.h"
#include "docengine/content/layers/Layer.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/resources/LayerResource.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfColors.h"
#include "docengine/pdf/PdfLayerResource.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// Compared in two places: under PDF/A a load refuses any other fill, and elsewhere only another
// fill is written as the annotation's "/C" entry.
constexpr platform::TColor White = 0xFFFFFF;

// The annotation flags.
constexpr std::int32_t PrintFlag = 4;
// This flag and NoViewFlag are the inverse of the settings behind them: they are set when Zoomable
// or Visible is false.
constexpr std::int32_t NoZoomFlag = 8;
constexpr std::int32_t NoViewFlag = 32;
constexpr std::int32_t ReadOnlyFlag = 64;

}  // namespace

// Zoomable starts false under PDF/A because CheckAndLoad refuses a zoomable object there.
// Printable still starts false, so a PDF/A caller has to switch it on before the object loads.
TQuibInteractiveObject::TQuibInteractiveObject(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle,
                                               bool WantPersistent)
    : TQuibVisualObject(aQuib, aParent, aStyle, WantPersistent), FZoomable(!aQuib.PDF_A()) {}

void TQuibInteractiveObject::CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef,
                                      bool KeepStyle) {
  TQuibVisualObject::CopyFrom(aSource, aStyleDef, KeepStyle);
  // The cast is unchecked: the caller must pass a source that is itself an interactive object.
  const auto& source = static_cast<const TQuibInteractiveObject&>(aSource);
  // The copy itself is recorded; these follow it in a replay by themselves.
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  SetAutoOpen(source.FAutoOpen);
  // Assigned directly, unlike its neighbours: CompressEmbeddedFile would also run the base
  // Compress. The setters around it still apply their lock check when a value differs.
  FCompressionScheme = source.FCompressionScheme;
  SetDescription(source.FDescription);
  SetPrintable(source.FPrintable);
  SetReadOnly(source.FReadOnly);
  SetTitle(source.FTitle);
  SetVisible(source.FVisible);
  SetZoomable(source.FZoomable);
}

void TQuibInteractiveObject::SetLink(std::u16string_view /*aValue*/) {
  RaiseQuibError(TQuibMessage::CannotSetLink, UnicodeToUtf8(GetDescription()));
}

// ---- Settings ---------------------------------------------------------------------------

template <TQuibOpCode Op>
void TQuibInteractiveObject::ChangeFlag(bool& aField, bool aValue) {
  // The comparison comes before the lock check, so setting the value a locked object already has
  // passes silently and writes no record.
  if (aField == aValue) return;
  if (IsLocked(false)) RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  aField = aValue;
  // Op is the link to the replay: each opcode recorded this way needs its case in ReplayRecord and
  // its entry in ReplayedOpCodes, and both sides must agree on the one argument.
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<Op>(aValue);
}

// Works as ChangeFlag does, but with the looser text comparison: changing "Note" to "NOTE" counts
// as no change, so the old spelling stays and nothing is recorded.
template <TQuibOpCode Op>
void TQuibInteractiveObject::ChangeText(std::u16string& aField, std::u16string_view aValue) {
  if (SameText(aField, aValue)) return;
  if (IsLocked(false)) RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  aField = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<Op>(aValue);
}

void TQuibInteractiveObject::SetAutoOpen(bool aValue) { ChangeFlag<TQuibOpCode::AutoOpen>(FAutoOpen, aValue); }
void TQuibInteractiveObject::SetDescription(std::u16string_view aValue) {
  ChangeText<TQuibOpCode::Description>(FDescription, aValue);
}
void TQuibInteractiveObject::SetPrintable(bool aValue) { ChangeFlag<TQuibOpCode::Printable>(FPrintable, aValue); }
void TQuibInteractiveObject::SetReadOnly(bool aValue) { ChangeFlag<TQuibOpCode::ReadOnly>(FReadOnly, aValue); }
void TQuibInteractiveObject::SetTitle(std::u16string_view aValue) { ChangeText<TQuibOpCode::Title>(FTitle, aValue); }
void TQuibInteractiveObject::SetVisible(bool aValue) { ChangeFlag<TQuibOpCode::Visible>(FVisible, aValue); }
void TQuibInteractiveObject::SetZoomable(bool aValue) { ChangeFlag<TQuibOpCode::Zoomable>(FZoomable, aValue); }

// Replays through the public setters, so the rules for equal values and locked objects hold here
// as well. A load record goes to ReplayResource instead, since its identifier must first be turned
// into a resource.
void TQuibInteractiveObject::ReplayRecord(TContentReplay& aReplay) {
  TQuibInteractiveObject& object = aReplay.ObjectAs<TQuibInteractiveObject>();
  const TDecodedRecord& record = aReplay.Record();
  switch (record.OpCode()) {
    case TQuibOpCode::AutoOpen: object.SetAutoOpen(record.Boolean(0)); return;
    case TQuibOpCode::Description: object.SetDescription(record.String(0)); return;
    case TQuibOpCode::Printable: object.SetPrintable(record.Boolean(0)); return;
    case TQuibOpCode::ReadOnly: object.SetReadOnly(record.Boolean(0)); return;
    case TQuibOpCode::Title: object.SetTitle(record.String(0)); return;
    case TQuibOpCode::Visible: object.SetVisible(record.Boolean(0)); return;
    case TQuibOpCode::Zoomable: object.SetZoomable(record.Boolean(0)); return;
    case TQuibOpCode::Resource: object.ReplayResource(aReplay); return;
    default: aReplay.RaiseDamaged("a record of another class");
  }
}

// ---- Embedded file -----------------------------------------------------------------------

TQuibInteractiveObjectResource* TQuibInteractiveObject::GetResource() const {
  // Gives nullptr both when there is no resource and when the one held is of an unrelated class.
  return dynamic_cast<TQuibInteractiveObjectResource*>(Resource());
}

// Looks for the identifier in three places in turn: the files stored in the document, the
// document's own resources, then those of the recording component. An empty identifier skips the
// search and leaves the resource null, which AssignFromResource takes as an empty object.
void TQuibInteractiveObject::ReplayResource(TContentReplay& aReplay) {
  const std::u16string resID = aReplay.Record().String(0);
  const TInteractiveResourceClass* resourceClass = ResourceClass();
  if (resourceClass == nullptr) aReplay.RaiseDamaged("a loaded file for an object that embeds none");
  TQuibInteractiveObjectResource* resource = nullptr;
  if (!resID.empty()) {
    TQuibDocument& document = aReplay.Document();
    // A document loaded from a file stores the file itself.
    if (const std::optional<TStoredEmbeddedFile> stored = document.GetStoredEmbeddedFile(resID)) {
      // The adopted resource already belongs to this object's component, so the sharing step
      // further down is not needed.
      AssignFromResource(&AdoptStoredFile(*this, *stored));
      return;
    }
    TQuibResource* found = document.GetInteractiveResource(resID, resourceClass->IsInstance);
    // A recording kept in memory has no resources of its own: the
    // component that recorded it holds them.
    if (found == nullptr && document.RecordingQuib() != nullptr) {
      // This lookup goes by identifier alone, so the class is tested afterwards; a match of
      // another class counts as not found.
      found = document.RecordingQuib()->Resources().FindByID(resID);
      if (found != nullptr && !resourceClass->IsInstance(*found)) found = nullptr;
    }
    if (found == nullptr) RaiseQuibError(TQuibMessage::FileCorrupted, UnicodeToUtf8(resID));
    // The static cast relies on both lookups having accepted only instances of the object's
    // resource class.
    resource = static_cast<TQuibInteractiveObjectResource*>(found);
    // A replay onto another component writes its own copy of the file.
    if (&resource->Quib() != &Quib()) resource = &ShareResourceIn(*this, *resource);
  }
  AssignFromResource(resource);
}

// Takes the resource first, then picks the driver by file name, then notifies that driver.
// ResourceLoaded reads the resource back from the object, so SetResource has to come before it.
void TQuibInteractiveObject::AssignFromResource(TQuibInteractiveObjectResource* aResource) {
  SetResource(aResource);
  const TQuibVisualObjectDriverClass* driverClass = nullptr;
  const std::u16string fileName = aResource != nullptr ? aResource->FileName() : std::u16string();
  const TQuibVisualObjectClass& cls = Class();
  // With a null resource the condition stops at its first test, so no driver is looked up and
  // driverClass stays null. With a resource, a class that has no FindFileDriver is an error, just
  // like a file no driver takes.
  if (aResource != nullptr &&
      (cls.FindFileDriver == nullptr || !cls.FindFileDriver(fileName, TQuibVariant(), driverClass, false))) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibInteractiveObject.AssignFromResource");
  }
  // An empty object keeps the driver it was given.
  if (driverClass != nullptr) UseDriverOfClass(*driverClass);
  // Fetched only now, because UseDriverOfClass may have changed the driver. An empty object must
  // already have one, or this raises.
  TQuibInteractiveObjectDriver* driver = GetDriver();
  if (driver == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibInteractiveObject.AssignFromResource");
  // Called for null too: that sets the driver's held flag, which tells a replayed empty object
  // from one that was never replayed.
  driver->SetReplayedResource(aResource);
  driver->ResourceLoaded();
}

void TQuibInteractiveObject::CompressEmbeddedFile(TCompressionScheme aCompressionScheme,
                                                  std::int32_t aCompressionParam) {
  if (aCompressionScheme == FCompressionScheme) return;
  if (aCompressionScheme != TCompressionScheme::csAuto && aCompressionScheme != TCompressionScheme::csNone &&
      aCompressionScheme != TCompressionScheme::csZlib) {
    RaiseQuibError(TQuibMessage::InvalidCompression, UnicodeToUtf8(GetDescription()));
  }
  // Runs before the scheme is stored, so if the base call raises, the object keeps its former
  // scheme.
  TQuibVisualObject::Compress(aCompressionScheme, aCompressionParam);
  FCompressionScheme = aCompressionScheme;
}

void TQuibInteractiveObject::RecordResourceLoaded(std::u16string_view aResID) {
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::Resource>(aResID);
}

// Only an object still at stAssigned is loaded. ResourceLoaded moves it on to stLoaded or stEmpty,
// so a later put in either state does not load it again. The PDF/A checks in CheckAndLoad run at
// this point too.
bool TQuibInteractiveObject::BeforePut() {
  if (ResourceClass() != nullptr && Status() == TStatus::stAssigned) CheckAndLoad();
  return TQuibVisualObject::BeforePut();
}

// ---- Put ---------------------------------------------------------------------------------

TQuibInteractiveObjectDriver* TQuibInteractiveObject::GetDriver() const {
  return dynamic_cast<TQuibInteractiveObjectDriver*>(Driver());
}

// Must come before WritePdf, which writes under the number reserved here. As the two steps are
// separate, the number can be referred to before the annotation itself is written.
void TQuibInteractiveObject::ReserveObjNo() {
  TQuibInteractiveObjectDriver* driver = GetDriver();
  if (driver == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibInteractiveObject.ReserveObjNo");
  driver->ReserveObjNo();
}

void TQuibInteractiveObject::WritePdf() {
  TQuibInteractiveObjectDriver* driver = GetDriver();
  if (driver == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibInteractiveObject.WritePdf");
  driver->WritePdf();
}

void TQuibInteractiveObject::CheckAndLoad() {
  if (Quib().PDF_A()) {
    // Raises at once, so only the first offending property is named. A new PDF/A object with white
    // fill fails on "not Printable" until SetPrintable(true); its zoom setting already passes.
    const auto refuse = [](std::string_view aProperty) { RaiseQuibError(TQuibMessage::NotInPdfA, aProperty); };
    if (RenderingManager().FillColor() != White) refuse("FillColor");
    if (!FPrintable) refuse("not Printable");
    if (FZoomable) refuse("Zoomable");
    if (!FVisible) refuse("not Visible");
    if (FReadOnly) refuse("ReadOnly");
  }
  TQuibVisualObject::CheckAndLoad();
}

void TQuibInteractiveObject::Prepare(bool Continuing, bool NewLine) {
  TQuibVisualObject::Prepare(Continuing, NewLine);
  // Tells Draw that the annotation is still to be painted.
  SetStatus(TStatus::stPrepared);
}

void TQuibInteractiveObject::Draw() {
  TQuibCanvas& canvas = Canvas();
  const bool inCell = Parent() != nullptr && Parent()->ClassID() == TQuibVisualObjectClassID::voQuibCell;
  if (!Forbidden() && !inCell) canvas.PaintBackground(BorderRect(), RenderingManager());
  // Painting happens once per Prepare: the status moves to stOk, so a second Draw repeats
  // background and border but not the annotation. A forbidden object moves on as well, without
  // being painted.
  if (Status() == TStatus::stPrepared) {
    if (!Forbidden()) PaintInteractiveObject(*this);
    SetStatus(TStatus::stOk);
  }
  if (!Forbidden() && !inCell) canvas.PaintBorder(BorderRect(), RenderingManager());
  PlaceTextBeside();
  // The embedded file of an object shown is in use; an empty one is none.
  if (TQuibResource* resource = Resource(); resource != nullptr && Status() == TStatus::stOk) {
    resource->SetInUse(true);
  }
}

// ---- The annotation ---------------------------------------------------------------------

TQuibInteractiveObject& TQuibInteractiveObjectDriver::InteractiveObject() const {
  return ObjectOfClass<TQuibInteractiveObject>();
}

// aOperation serves only as the text of the error, so callers pass their own qualified name.
TPdfCanvas& TQuibInteractiveObjectDriver::PdfCanvas(std::string_view aOperation) const {
  auto* pdf = dynamic_cast<TPdfCanvas*>(&Canvas());
  if (pdf == nullptr) RaiseQuibError(TQuibMessage::InternalError, aOperation);
  return *pdf;
}

void TQuibInteractiveObjectDriver::ResourceLoaded() {
  TQuibInteractiveObject& object = InteractiveObject();
  TQuibInteractiveObjectResource* resource = object.GetResource();
  // The null test must come first, as it guards the FileSize call. A file of zero bytes is treated
  // like no file: status stEmpty and an empty identifier in the record, which replays as an object
  // without resource.
  const bool empty = resource == nullptr || resource->FileSize() == 0;
  // An empty file is never shown, so it is not embedded either.
  if (!empty) resource->SetInUse(true);
  object.SetStatus(empty ? TStatus::stEmpty : TStatus::stLoaded);
  object.RecordResourceLoaded(empty ? std::u16string_view() : std::u16string_view(resource->ResID()));
}

void TQuibInteractiveObjectDriver::ReserveObjNo() {
  // Each call takes a new number and overwrites the one held before.
  FInteractiveObjNo = PdfCanvas("TQuibInteractiveObjectDriver.ReserveObjNo").NewObjNo();
}

// A printable, visible object that is not zoomable gives 4 + 8 = 12, the only value PDF/A lets
// through. Hiding it adds 32 for 44, and ReadOnly adds 64 for 108, but only if WithReadOnly is
// true. The defaults outside PDF/A give 0, and WritePdf then leaves out "/F".
std::int32_t TQuibInteractiveObjectDriver::AnnotationFlags(const TQuibInteractiveObject& aObject,
                                                           bool WithReadOnly) {
  std::int32_t flags = 0;
  if (aObject.Printable()) flags |= PrintFlag;
  if (!aObject.Zoomable()) flags |= NoZoomFlag;
  if (!aObject.Visible()) flags |= NoViewFlag;
  if (WithReadOnly && aObject.ReadOnly()) flags |= ReadOnlyFlag;
  return flags;
}

void TQuibInteractiveObjectDriver::WritePdf() {
  // Fetched before anything is written, so a wrong canvas raises without leaving a half-written
  // object.
  TPdfCanvas& pdf = PdfCanvas("TQuibInteractiveObjectDriver.WritePdf");
  const TQuibInteractiveObject& object = InteractiveObject();
  pdf.BeginReservedObject(FInteractiveObjNo);
  // When this is false, the reserved object holds just the subtype's entries and is not put on the
  // page's annotation list.
  if (FIsPdfAnnotation) {
    pdf.CurrentPageAnnotObjNos().push_back(FInteractiveObjNo);
    pdf.EmitLine("/Type/Annot");
    const platform::TColor fill = object.RenderingManager().FillColor();
    if (fill != White) pdf.EmitLine("/C[" + PdfRgbValues(fill) + "]");
    if (const std::int32_t flags = AnnotationFlags(object, true); flags != 0) {
      pdf.EmitLine("/F " + std::to_string(flags));
    }
    if (const std::u16string contents = GetContentsText(); !contents.empty()) {
      pdf.EmitLine("/Contents" + pdf.PdfTextString(contents, FInteractiveObjNo));
    }
    if (const TQuibLayer* layer = Canvas().ActiveLayer()) {
      // A layer whose resource is not the PDF kind adds no entry.
      if (const auto* resource = dynamic_cast<const TQuibLayerResource_PDF*>(&layer->LayerResource())) {
        resource->WriteOptionalContent(pdf);
      }
    }
  }
  // Runs while the object's dictionary is still open, so overrides should emit entries only; the
  // closing call below ends the object.
  WriteSubtypeEntries();
  pdf.EndDictObject();
}

}  // namespace quib
