// TQuibVisualObject: its life, its source and driver, its statuses and
// locking, and its recorded properties. The put engine and the geometry are
// in VisualObjectPut.cpp.

#include "docengine/core/objects/VisualObject.h"

#include <algorithm>
#include <string>
#include <utility>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/styles/StyleContext.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// A description shows this much of its source text.
constexpr std::size_t DescriptionSourceLength = 60;

// The type is compared before the text, so the number 1 and the text "1" count as different
// sources although both convert to the same characters.
bool SameSourceValue(const TQuibVariant& a, const TQuibVariant& b) {
  return a.VarType() == b.VarType() && VariantToStr(a) == VariantToStr(b);
}

}  // namespace

// ---- Life -------------------------------------------------------------------------------

TQuibVisualObject::TQuibVisualObject(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle,
                                     bool WantPersistent)
    : TQuibRenderingObject(aQuib.StyleContext()),
      FCanvas(aQuib.Canvas()),
      FParent(aParent),
      FPersistent(WantPersistent) {
  // The style is built in one of three ways. A top-level object loads aStyle over the canvas
  // style; a child of a parent without a children style loads it over the parent's style;
  // otherwise the children style is loaded first and aStyle goes on top of it.
  TRenderingManager& style = RenderingManager();
  if (aParent == nullptr) {
    style.LoadFromStyleDef(aStyle, &FCanvas.RenderingManager());
    return;
  }
  const TRenderingManager& parentStyle = aParent->RenderingManager();
  if (parentStyle.ChildrenStyle().empty()) {
    style.LoadFromStyleDef(aStyle, &parentStyle);
    return;
  }
  style.LoadFromStyleDef(parentStyle.ChildrenStyle(), &parentStyle);
  if (!aStyle.empty()) {
    // This copy is the base for the second load, because style itself is what that load writes to
    // and cannot serve as its own starting point.
    TRenderingManager childrenStyle(aQuib.StyleContext());
    childrenStyle.LoadFromRenderingManager(style);
    style.LoadFromStyleDef(aStyle, &childrenStyle);
  }
}

// The canvas and a replaying document drop their pointers to the object first, while its members
// are still whole. The children are cleared inside the body because members would otherwise be
// destroyed after notRecorded had ended, and the end of each child would no longer be covered by
// it.
TQuibVisualObject::~TQuibVisualObject() {
  TQuibCanvas& canvas = Canvas();
  canvas.ObjectFreed(*this);
  // A broken object that goes before its page ends is no longer continued.
  if (canvas.BrokenObject() == this) canvas.SetBrokenObject(nullptr);
  if (TQuibDocument* player = Quib().Player()) player->ForgetPlayingVisualObject(this);
  const TRecordingScope notRecorded(canvas.RecordingStates(), false);
  FChildren.Clear();
  FDriver.reset();
}

void TQuibVisualObject::Initialize() {
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  DoClear();
}

void TQuibVisualObject::Free() {
  // The record is written while the object still exists, since it is written for this object and
  // the lines below destroy it.
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::DestroyObject>();
  // Ownership moves from the parent or canvas into self, so resetting self runs the destructor of
  // this very object. No member may be touched after that. A null result means the supposed owner
  // did not hold the object.
  std::unique_ptr<TQuibVisualObject> self =
      FParent != nullptr ? FParent->ReleaseChild(*this) : Canvas().ReleaseVisualObject(*this);
  if (self == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibVisualObject.Free");
  self.reset();
}

// ---- Class and descriptions -----------------------------------------------------------

std::u16string TQuibVisualObject::GetDescription() const {
  // With a class base name of Image, the file a.png gives a line break and Image (a.png), while
  // the value a.png gives Image ("a.png"). Other source kinds give the class name alone.
  std::u16string text = u"\r\n" + Utf8ToUnicode(ClassBaseName());
  if (FSourceKind != TQuibVisualObjectSourceKind::srValue && FSourceKind != TQuibVisualObjectSourceKind::srFile) {
    return text;
  }
  std::u16string source = VariantToStr(FSource);
  // The cut comes before the quotes are added, so the closing quote survives it: a value of 61
  // characters becomes 60 characters, three dots and two quotes, 65 in all.
  if (source.size() > DescriptionSourceLength) source = source.substr(0, DescriptionSourceLength) + u"...";
  if (FSourceKind == TQuibVisualObjectSourceKind::srValue) source = u"\"" + source + u"\"";
  return text + u" (" + source + u")";
}

std::string TQuibVisualObject::DescriptionText() const { return UnicodeToUtf8(GetDescription()); }

std::u16string TQuibVisualObject::FullName() const {
  if (FName.empty()) return {};
  return std::u16string(Class().NamePrefix) + u":" + FName;
}

// The test runs from aObject's class up to this one, so a base class object may copy from a
// derived one but not the other way round.
bool TQuibVisualObject::IsInstanceOfOwnClass(const TQuibVisualObject& aObject) const {
  // An object of a class derived from this one is an object of this class.
  return aObject.Class().InheritsFrom(Class());
}

// ---- Family -----------------------------------------------------------------------------

TRecordingSink* TQuibVisualObject::RecordingSink() const { return &Canvas(); }

std::int32_t TQuibVisualObject::ChildIndex() const {
  return FParent == nullptr ? -1 : static_cast<std::int32_t>(FParent->FChildren.IndexOf(*this));
}

TQuibVisualObject* TQuibVisualObject::GetChildren(std::int32_t aIndex) const {
  // The range check also serves FirstChild and LastChild on an object without children: LastChild
  // then asks for index -1 and gets nullptr.
  if (aIndex < 0 || aIndex >= ChildrenCount()) return nullptr;
  return &FChildren[static_cast<std::size_t>(aIndex)];
}

void TQuibVisualObject::AdoptChild(std::unique_ptr<TQuibVisualObject> aChild) { FChildren.Add(std::move(aChild)); }

std::unique_ptr<TQuibVisualObject> TQuibVisualObject::ReleaseChild(const TQuibVisualObject& aChild) {
  return FChildren.Release(aChild);
}

void TQuibVisualObject::MoveChildren(std::int32_t aFrom, std::int32_t aCount, std::int32_t aTo) {
  // Negative values are refused before the casts below, which would turn -1 into a huge unsigned
  // position.
  if (aFrom < 0 || aCount < 0 || aTo < 0) throw std::out_of_range("TQuibVisualObject::MoveChildren");
  FChildren.Move(static_cast<std::size_t>(aFrom), static_cast<std::size_t>(aCount), static_cast<std::size_t>(aTo));
}

TQuibOwnerTable* TQuibVisualObject::GetOwnerTable() const {
  // The question climbs from parent to parent until an override answers it; a top-level object
  // without an override ends the climb with nullptr.
  return FParent != nullptr ? FParent->GetOwnerTable() : nullptr;
}

// ---- Source -----------------------------------------------------------------------------

void TQuibVisualObject::Assign(const TQuibVariant& aSource) {
  // The object is unbound before DoAssign runs, so a status reset in there takes the branch for
  // unbound objects and keeps the object from returning to stNull to wait for a field value.
  FFieldIndex = -1;
  DoAssign(aSource, nullptr, nullptr, TQuibVariant(), TQuibVisualObjectSourceKind::srUnknown);
}

void TQuibVisualObject::Assign(const TQuibVariant& aSource, const TQuibVariant& aSelection) {
  // FFieldIndex is left alone here, which lets AssignFieldValue feed a bound object through this
  // overload without unbinding it.
  DoAssign(aSource, nullptr, nullptr, aSelection, TQuibVisualObjectSourceKind::srUnknown);
}

void TQuibVisualObject::Assign(TQuibSourceObject& aSourceObject) {
  DoAssign(TQuibVariant(), &aSourceObject, nullptr, TQuibVariant(), TQuibVisualObjectSourceKind::srObject);
}

void TQuibVisualObject::Assign(TQuibSourceObject& aSourceObject, const TQuibVariant& aSelection) {
  DoAssign(TQuibVariant(), &aSourceObject, nullptr, aSelection, TQuibVisualObjectSourceKind::srObject);
}

void TQuibVisualObject::AssignOwned(std::unique_ptr<TQuibSourceObject> aSourceObject) {
  if (aSourceObject == nullptr) return;
  TQuibSourceObject& object = *aSourceObject;
  // DoAssign stores the pointer as not owned, so ownership can be settled only after it returns
  // and FSourceObject shows which object was really taken.
  DoAssign(TQuibVariant(), &object, nullptr, TQuibVariant(), TQuibVisualObjectSourceKind::srObject);
  // Owned once the object has taken it: a refused source stays the caller's.
  if (FSourceObject == &object) {
    FOwnedSourceObject = std::move(aSourceObject);
    FMustFreeSourceObject = true;
  }
}

void TQuibVisualObject::SetSourceObject(TQuibSourceObject* aObject, bool MustFree) {
  // Setting the owned object again must not free it. Any other pointer, nullptr included, ends the
  // ownership of the old one.
  if (aObject != FOwnedSourceObject.get()) FOwnedSourceObject.reset();
  FSourceObject = aObject;
  FMustFreeSourceObject = MustFree && aObject != nullptr;
}

void TQuibVisualObject::DoAssign(const TQuibVariant& aSource, TQuibSourceObject* aSourceObject,
                                 const TQuibVisualObjectDriverClass* aDriverClass, const TQuibVariant& aSelection,
                                 TQuibVisualObjectSourceKind aSourceKind) {
  // The checks that can refuse the source come before anything is changed: the lock first, then
  // kinship when the source is a content object.
  CheckUnlocked(true);
  // An object is no source of its own: taking itself would clear what it
  // is about to take.
  if (aSourceObject == this) return;
  if (const auto* content = dynamic_cast<const TQuibVisualObject*>(aSourceObject)) RefuseCopyOfKin(*content);
  // An object that has already been laid out, broken or drawn goes back to where a new put starts,
  // because its layout belongs to the old source.
  if (FStatus == TStatus::stPrepared || FStatus == TStatus::stBroken || FStatus == TStatus::stOk) ResetStatus();
  // With nothing to take, an unbound object keeps its present source and driver and no record is
  // written. Copying from an object that has no source ends here too.
  if (!VariantAssigned(aSource) && aSourceObject == nullptr) return;
  FDriver.reset();

  // Local copies let the canvas settle the source, object and kind without touching the caller's
  // arguments. A given driver class skips that step, as when CopyFrom passes on a source that was
  // settled before.
  TQuibVariant source = aSource;
  TQuibSourceObject* sourceObject = aSourceObject;
  TQuibVisualObjectSourceKind kind = aSourceKind;
  if (aDriverClass == nullptr) Canvas().CheckSource(source, sourceObject, aSelection, kind);

  // The item count is dropped only when the source itself differs from the stored one. Assigning
  // the same file with another selection keeps the count; another file name sets it to 0, which
  // makes GetItemCount count afresh.
  const bool sourceChanged =
      ((FSourceKind == TQuibVisualObjectSourceKind::srValue || FSourceKind == TQuibVisualObjectSourceKind::srFile) &&
       !SameSourceValue(source, FSource)) ||
      (FSourceKind == TQuibVisualObjectSourceKind::srObject && sourceObject != FSourceObject);
  if (sourceChanged) FItemCount = 0;

  const TQuibVisualObjectDriverClass* driverClass = aDriverClass;
  // A content object is not kept as the source but copied: this object takes over its source,
  // children and driver class while keeping its own style.
  auto* contentSource = kind == TQuibVisualObjectSourceKind::srObject ? dynamic_cast<TQuibVisualObject*>(sourceObject)
                                                                      : nullptr;
  if (contentSource != nullptr && contentSource != this) {
    // Statuses below stEmpty mean the source is not loaded yet, so it is loaded before its content
    // is copied.
    if (contentSource->FStatus < TStatus::stEmpty) contentSource->CheckAndLoad();
    CopyFrom(*contentSource, {}, true);
    if (contentSource->FDriver != nullptr) driverClass = &contentSource->FDriver->Class();
  } else {
    FSource = source;
    SetSourceObject(sourceObject, false);
    FSourceKind = kind;
    FSelection = aSelection;
  }

  // No driver class was given or taken over from a content object, so the object's class looks for
  // one by the kind of source. A class may lack a finder; that counts the same as a finder that
  // finds nothing.
  if (driverClass == nullptr) {
    const TQuibVisualObjectClass& cls = Class();
    bool found = false;
    switch (FSourceKind) {
      case TQuibVisualObjectSourceKind::srValue:
        found = cls.FindValueDriver != nullptr && cls.FindValueDriver(FSource, FSelection, driverClass, false);
        if (!found) RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(VariantToStr(FSource)));
        break;
      case TQuibVisualObjectSourceKind::srFile:
        found = cls.FindFileDriver != nullptr &&
                cls.FindFileDriver(VariantToStr(FSource), FSelection, driverClass, false);
        if (!found) RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(VariantToStr(FSource)));
        break;
      case TQuibVisualObjectSourceKind::srObject:
        found = FSourceObject != nullptr && cls.FindObjectDriver != nullptr &&
                cls.FindObjectDriver(*FSourceObject, FSelection, driverClass, false);
        if (!found) RaiseQuibError(TQuibMessage::InvalidSource);
        break;
      default:
        RaiseQuibError(TQuibMessage::InternalError, "TQuibVisualObject.DoAssign");
    }
  }
  if (driverClass != nullptr) {
    // Setting stAssigned also lifts parents that are still in stNull.
    SetStatus(TStatus::stAssigned);
    // A copied content object has its driver already, made by the DoAssign that CopyFrom called.
    // Creating another here would replace it and open the source a second time.
    if (FDriver == nullptr) {
      FDriver = driverClass->Create(*this);
      FDriver->OpenSource();
    }
  }
  if (TRecordWriter* recorder = ActiveRecorder()) {
    // Index 0 stands for no driver, which is how ReplayDriverChoice reads it back.
    recorder->WriteRecord<TQuibOpCode::AssignDriver>(FDriver != nullptr ? FDriver->ClassIndex() : std::uint8_t{0});
  }
}

void TQuibVisualObject::ReplayDriverChoice(std::uint8_t aIndex) {
  FDriver.reset();
  SetStatus(TStatus::stAssigned);
  if (aIndex != 0) {
    const TQuibVisualObjectDriverClass* driverClass = FindDriverClass(aIndex);
    if (driverClass == nullptr) {
      RaiseQuibError(TQuibMessage::InternalError, "TQuibDocument.Play|AssignDriver",
                     "driver " + std::to_string(aIndex) + " is not made by this engine");
    }
    // Unlike DoAssign, the replay does not open a source: it restores the choice of driver and the
    // status, nothing more.
    FDriver = driverClass->Create(*this);
  }
  if (TRecordWriter* recorder = ActiveRecorder()) {
    recorder->WriteRecord<TQuibOpCode::AssignDriver>(FDriver != nullptr ? FDriver->ClassIndex() : std::uint8_t{0});
  }
}

void TQuibVisualObject::UseDriverOfClass(const TQuibVisualObjectDriverClass& aClass) {
  // Driver classes are told apart by the address of their class object, so two equal descriptions
  // at different addresses would count as different classes.
  if (FDriver != nullptr && &FDriver->Class() == &aClass) return;
  FDriver = aClass.Create(*this);
}

void TQuibVisualObject::CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) {
  if (!IsInstanceOfOwnClass(aSource)) RaiseQuibError(TQuibMessage::InternalError, "TQuibVisualObject.CopyFrom");
  CheckUnlocked(true);
  // Copying itself keeps what it has: clearing first would free the very
  // source, children and driver it is about to take.
  if (&aSource == this) return;
  RefuseCopyOfKin(aSource);
  // Clearing comes after all the checks, so a refused copy leaves the object as it was.
  DoClear();
  {
    // The single CopyFrom record below stands for the whole copy. Without this scope the nested
    // assignment and the making of the children would write records too, and a replay would do the
    // work twice.
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    // The fields are set directly rather than through their setters. The name is not taken over,
    // since SetName keeps names of persistent objects of a class distinct.
    FBreakable = aSource.FBreakable;
    FFieldIndex = aSource.FFieldIndex;
    FFormat = aSource.FFormat;
    FLink = aSource.FLink;
    FResource = aSource.FResource;
    // The source is no kin of this object, so loading this style leaves
    // the source's untouched: it is read in place.
    if (!aStyleDef.empty() || !KeepStyle) RenderingManager().LoadFromStyleDef(aStyleDef, &aSource.RenderingManager());
    // Passing the source's driver class makes DoAssign skip the search for one. The copy refers to
    // the same source object as aSource and does not own it.
    DoAssign(aSource.FSource, aSource.FSourceObject,
             aSource.FDriver != nullptr ? &aSource.FDriver->Class() : nullptr, aSource.FSelection,
             aSource.FSourceKind);
    // A children style set on the copy wins over the style each source child had. Either way the
    // child's CopyFrom loads it over the source child's full style.
    const std::u16string& childrenStyle = RenderingManager().ChildrenStyle();
    for (std::size_t i = 0; i < aSource.FChildren.Count(); ++i) {
      const TQuibVisualObject& sourceChild = aSource.FChildren[i];
      TQuibVisualObject& child = Canvas().CreateVisualObject(sourceChild.Class(), this, false, {});
      child.CopyFrom(sourceChild, childrenStyle.empty() ? sourceChild.Style() : childrenStyle, false);
    }
  }
  if (TRecordWriter* recorder = ActiveRecorder()) {
    recorder->WriteRecord<TQuibOpCode::CopyFrom>(aSource.RecordedObject(), aStyleDef, KeepStyle);
  }
}

void TQuibVisualObject::RefuseCopyOfKin(const TQuibVisualObject& aSource) const {
  // A descendant goes with the children the copy clears first; an ancestor
  // holds this object among the children it would copy, over and over.
  const auto descends = [](const TQuibVisualObject& aObject, const TQuibVisualObject& aAncestor) {
    // The walk starts at the parent, so only true ancestors match. Siblings pass, which
    // CreateClone needs, because its clone has the same parent as the original.
    for (const TQuibVisualObject* p = aObject.FParent; p != nullptr; p = p->FParent) {
      if (p == &aAncestor) return true;
    }
    return false;
  };
  if (descends(*this, aSource) || descends(aSource, *this)) {
    RaiseQuibError(TQuibMessage::CircularChaining, DescriptionText());
  }
}

TQuibVisualObject& TQuibVisualObject::CreateClone(std::u16string_view aStyleDef) {
  // The clone starts without a style of its own; CopyFrom then loads aStyleDef over this object's
  // style, as KeepStyle is false.
  TQuibVisualObject& clone = Canvas().CreateVisualObject(Class(), FParent, FParent == nullptr, {});
  clone.CopyFrom(*this, aStyleDef, false);
  return clone;
}

void TQuibVisualObject::CheckAndLoad() {
  // This relies on the order of the status values: stEmpty and everything after it count as
  // loaded, so a repeated call costs nothing.
  if (FStatus >= TStatus::stEmpty) return;
  if (FDriver == nullptr) RaiseQuibError(TQuibMessage::SourceNotAssigned, DescriptionText());
  FDriver->Load();
}

bool TQuibVisualObject::UsesRichInfo() const { return !FIgnoreRichInfo && FDriver != nullptr && FDriver->HasRichInfo(); }

void TQuibVisualObject::IgnoreRichInfo() {
  // Passing false means that even TempUnlock does not let this change through during a put.
  CheckUnlocked(false);
  FIgnoreRichInfo = true;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::IgnoreRichInfo>();
}

std::int32_t TQuibVisualObject::GetItemCount() {
  if (FStatus == TStatus::stAssigned) CheckAndLoad();
  // 0 doubles as "not counted yet", so a source that really has no items is counted again on each
  // call.
  if (FItemCount == 0 && FDriver != nullptr) FDriver->CountItems();
  return FItemCount;
}

void TQuibVisualObject::PaintGraphic(TQuibResource* aResource, TGraphic& aGraphic, const TRect& aRect) {
  if (Canvas().CanOutput()) Canvas().DoPaintGraphic(aResource, aGraphic, aRect);
}

void TQuibVisualObject::PlaceTextBeside() {
  const TRecordingScope notRecorded(FCanvas.RecordingStates(), false);
  const std::int32_t x = GetRealTextDirection() == TTextDirection::diRightToLeft ? FBorderRect.Left : FBorderRect.Right;
  // The sum is made in 64 bits and clamped, so a border near the end of the range cannot wrap
  // round: a bottom of 2147483000 with 1000 after it gives 2147484000, which is held at
  // 2147483647.
  const std::int64_t nextParaY = std::int64_t{FBorderRect.Bottom} + RenderingManager().SpaceAfter();
  FCanvas.AssignTextState(x, FClientRect.Top, true,
                          static_cast<std::int32_t>(std::clamp<std::int64_t>(nextParaY, INT32_MIN, INT32_MAX)));
}

void TQuibVisualObject::PaintLayer(TQuibLayer& aLayer) {
  if (Canvas().CanOutput()) Canvas().DoPaintLayer(aLayer);
}

void TQuibVisualObject::PaintInteractiveObject(TQuibInteractiveOutput& aObject) {
  if (Canvas().CanOutput()) Canvas().DoPaintInteractiveObject(aObject);
}

// ---- Data fields ------------------------------------------------------------------------

void TQuibVisualObject::Bind(const TQuibVariant& /*aFieldID*/) {
  RaiseQuibError(TQuibMessage::CannotBindObject, DescriptionText());
}

void TQuibVisualObject::DoBind(const TQuibVariant& aFieldID, std::initializer_list<TValueKind> AllowedKinds) {
  // The old content and binding go first. If the field is then refused, the object stays empty and
  // unbound, because FFieldIndex is set only in the last line.
  DoClear();
  TQuibOwnerTable* table = GetOwnerTable();
  const std::string fieldText = UnicodeToUtf8(VariantToStr(aFieldID));
  if (table == nullptr) RaiseQuibError(TQuibMessage::InvalidDataFieldId, fieldText);
  // The records are loaded before the field is looked up, so that the table knows its fields and
  // their kinds.
  table->LoadRecords();
  TValueKind kind = TValueKind::vkUnknown;
  const std::int32_t index = table->FindFieldIndex(aFieldID, kind);
  if (index < 0 || std::find(AllowedKinds.begin(), AllowedKinds.end(), kind) == AllowedKinds.end()) {
    RaiseQuibError(TQuibMessage::InvalidDataFieldId, fieldText);
  }
  FFieldIndex = index;
}

// A table that keeps this default sends AssignFieldValue down the path for plain values, so its
// fields are not asked for pictures.
TValueKind TQuibOwnerTable::FieldKind(std::int32_t /*aFieldIndex*/) { return TValueKind::vkUnknown; }

std::unique_ptr<TGraphic> TQuibOwnerTable::GetFieldPicture(std::int32_t /*aFieldIndex*/) { return nullptr; }

void TQuibVisualObject::AssignFieldValue() {
  // ResetStatus returns a bound object to stNull, which is what lets the next put fetch the value
  // of the then current record. In any other status the value already assigned stays.
  if (FFieldIndex < 0 || FStatus != TStatus::stNull) return;
  TQuibOwnerTable* table = GetOwnerTable();
  if (table == nullptr) return;
  // A picture field's picture is the object shown; a record without one
  // shows an empty picture.
  std::unique_ptr<TGraphic> picture;
  TQuibVariant value;
  if (table->FieldKind(FFieldIndex) == TValueKind::vkGraphic) {
    picture = table->GetFieldPicture(FFieldIndex);
    if (picture == nullptr) picture = std::make_unique<TBitmap>();
  } else {
    value = table->GetFieldValue(FFieldIndex);
    // A null field becomes an empty text, the counterpart of the empty picture above.
    if (value.BaseType() == varNull) value = TQuibVariant::UString(u"");
  }
  // The put may already hold the lock, and DoAssign would refuse the change without this. The
  // catch below ends the unlock on failure too; left on, it would make the next TempUnlock(true)
  // raise an error.
  TempUnlock(true);
  try {
    if (picture != nullptr) {
      AssignOwned(std::move(picture));
    } else {
      // The overload with a selection is used on purpose: the one without it would set FFieldIndex
      // to -1 and unbind the object after its first record.
      Assign(value, TQuibVariant());
    }
  } catch (...) {
    TempUnlock(false);
    throw;
  }
  TempUnlock(false);
}

// ---- Status -----------------------------------------------------------------------------

void TQuibVisualObject::SetStatus(TStatus aStatus) {
  FStatus = aStatus;
  if (aStatus != TStatus::stAssigned) return;
  // The climb stops at the first parent that is not in stNull. The parents' status is written
  // directly, since this loop already does the climbing.
  for (TQuibVisualObject* parent = FParent; parent != nullptr && parent->FStatus == TStatus::stNull;
       parent = parent->FParent) {
    parent->FStatus = TStatus::stAssigned;
  }
}

void TQuibVisualObject::ResetStatus() {
  // An unbound object keeps its source and driver and goes back to stAssigned, ready to load
  // again; stNull and stAssigned stay as they are.
  if (FFieldIndex < 0) {
    switch (FStatus) {
      case TStatus::stEmpty:
      case TStatus::stTooWide:
      case TStatus::stTooHigh:
      case TStatus::stPrepared:
      case TStatus::stBroken:
      case TStatus::stOk:
        FStatus = TStatus::stAssigned;
        break;
      default:
        break;
    }
  } else {
    // A bound object drops its source altogether, since the next put takes a new one from the
    // record. The driver goes before the source object it may be using.
    FDriver.reset();
    FResource = nullptr;
    FSource = TQuibVariant();
    SetSourceObject(nullptr, false);
    FStatus = TStatus::stNull;
  }
  // Each child is reset by its own binding, so bound and unbound children may stand side by side
  // under one parent.
  for (std::size_t i = 0; i < FChildren.Count(); ++i) FChildren[i].ResetStatus();
}

void TQuibVisualObject::RefreshChildStatus() {
  // The flags are a snapshot of the direct children. SetStatus does not update them, so this must
  // run again before ChildStatusExists is asked about later changes.
  FChildStatusExists.fill(false);
  for (std::size_t i = 0; i < FChildren.Count(); ++i) {
    FChildStatusExists[static_cast<std::size_t>(FChildren[i].FStatus)] = true;
  }
}

void TQuibVisualObject::ReleaseOwnedSources() {
  if (FMustFreeSourceObject) {
    // The plain pointer is cleared before the owned object is freed, so it is not left pointing at
    // a freed object.
    if (FSourceObject == FOwnedSourceObject.get()) FSourceObject = nullptr;
    FOwnedSourceObject.reset();
    FMustFreeSourceObject = false;
  }
  for (std::size_t i = 0; i < FChildren.Count(); ++i) FChildren[i].ReleaseOwnedSources();
}

bool TQuibVisualObject::IsFullyBreakable() const {
  for (const TQuibVisualObject* object = this; object != nullptr; object = object->FParent) {
    if (!object->FBreakable) return false;
  }
  return true;
}

bool TQuibVisualObject::IsLocked(bool ForSourceChange) const {
  // The temporary unlock counts for this object alone. It passes over the locks of its ancestors
  // as well, but children of this object stay locked.
  if (ForSourceChange && FTempUnlocked) return false;
  for (const TQuibVisualObject* object = this; object != nullptr; object = object->FParent) {
    if (object->FLocked) return true;
  }
  return false;
}

void TQuibVisualObject::CheckUnlocked(bool ForSourceChange) const {
  if (IsLocked(ForSourceChange)) RaiseQuibError(TQuibMessage::CannotChangeProperties, DescriptionText());
}

void TQuibVisualObject::TempUnlock(bool aValue) {
  // Unlocks do not nest: each TempUnlock(true) must be closed by one TempUnlock(false) before the
  // next.
  if (aValue && FTempUnlocked) RaiseQuibError(TQuibMessage::CannotChangeProperties, DescriptionText());
  if (!aValue && !FTempUnlocked) RaiseQuibError(TQuibMessage::InternalError, "TQuibVisualObject.TempUnlock");
  FTempUnlocked = aValue;
}

// ---- Clearing ---------------------------------------------------------------------------

void TQuibVisualObject::Clear() {
  DoClear();
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::Clear>();
}

void TQuibVisualObject::DoClear() {
  FChildren.Clear();
  FBorderRect = {};
  FBoundingRect = {};
  FClientRect = {};
  // AllowsBreakable is virtual, so an object of a class that can break starts out breakable.
  FBreakable = AllowsBreakable();
  FFieldIndex = -1;
  FLink.clear();
  FLocationName.clear();
  // The driver is freed before SetSourceObject below may free an owned source object, so no driver
  // outlives the source it was made for.
  FDriver.reset();
  FResource = nullptr;
  FSource = TQuibVariant();
  SetSourceObject(nullptr, false);
  FStatus = TStatus::stNull;
}

// ---- Properties -------------------------------------------------------------------------

void TQuibVisualObject::SetBreakable(bool aValue) {
  // This comes before the check of the class, so setting false on an object that cannot break
  // passes quietly, while setting true raises the error.
  if (aValue == FBreakable) return;
  if (!AllowsBreakable()) {
    RaiseQuibError(TQuibMessage::ReadOnlyProperty, "Breakable", std::string(ClassBaseName()));
  }
  CheckUnlocked(true);
  FBreakable = aValue;
  // Only true is handed down. False needs no handing down, because IsFullyBreakable fails as soon
  // as one ancestor is not breakable.
  if (aValue) {
    // The children's changes are not recorded, as replaying this object's own record repeats them.
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    for (std::size_t i = 0; i < FChildren.Count(); ++i) {
      if (FChildren[i].AllowsBreakable()) FChildren[i].SetBreakable(true);
    }
  }
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::Breakable>(aValue);
}

template <TQuibOpCode Op>
void TQuibVisualObject::ChangeText(std::u16string& aField, std::u16string_view aValue) {
  // An unchanged value returns before the lock check, so it raises no error even during a put.
  if (aValue == aField) return;
  CheckUnlocked(false);
  aField = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<Op>(aValue);
}

void TQuibVisualObject::SetFormat(std::u16string_view aValue) { ChangeText<TQuibOpCode::Format>(FFormat, aValue); }

void TQuibVisualObject::SetLink(std::u16string_view aValue) {
  // The canvas checks the link before it is stored, so a refused link leaves the old one in place.
  // For a locked object the check is skipped and ChangeText raises the lock error instead.
  if (aValue != FLink && !IsLocked(false)) Canvas().CheckPdfALink(aValue);
  ChangeText<TQuibOpCode::Link>(FLink, aValue);
}

void TQuibVisualObject::SetLocationName(std::u16string_view aValue) {
  ChangeText<TQuibOpCode::LocationName>(FLocationName, aValue);
}

void TQuibVisualObject::SetName(std::u16string_view aValue) {
  if (aValue.empty() || aValue == FName) return;
  CheckUnlocked(false);
  // The search uses the prefix as well as the name, so objects whose classes have different
  // prefixes may share a name.
  const std::u16string fullName = std::u16string(Class().NamePrefix) + u":" + std::u16string(aValue);
  if (const TQuibVisualObject* named = Canvas().FindPersistentObjectByFullName(fullName);
      named != nullptr && named != this) {
    RaiseQuibError(TQuibMessage::NameExists, UnicodeToUtf8(aValue));
  }
  ChangeText<TQuibOpCode::Name>(FName, aValue);
}

void TQuibVisualObject::Compress(TCompressionScheme aCompressionScheme, std::int32_t aCompressionParam) {
  CheckUnlocked(false);
  if (Quib().PDF_A()) {
    if (aCompressionScheme == TCompressionScheme::csLZW) RaiseQuibError(TQuibMessage::NotInPdfA, "LZW");
    if (aCompressionScheme == TCompressionScheme::csJpeg2000) RaiseQuibError(TQuibMessage::NotInPdfA, "Jpeg2000");
  }
  // Schemes other than the two below accept no parameter but 0. A parameter of 150 passes for
  // csJpeg2000, whose limit is 1000, and is refused for csJpeg, whose limit is 100.
  std::int32_t highest = 0;
  if (aCompressionScheme == TCompressionScheme::csJpeg) highest = 100;
  if (aCompressionScheme == TCompressionScheme::csJpeg2000) highest = 1000;
  if (aCompressionParam < 0 || aCompressionParam > highest) {
    RaiseQuibError(TQuibMessage::InvalidArgument, "CompressionParam", "Compress");
  }
  if (TRecordWriter* recorder = ActiveRecorder()) {
    recorder->WriteRecord<TQuibOpCode::Compress>(aCompressionScheme, aCompressionParam);
  }
}

}  // namespace quib
