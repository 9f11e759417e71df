// TQuibText as a composite text: made of child texts, by a program
// (CreateText, NewPara, NewTab) or from its Format, whose parts are made
// again for every put.

#include <memory>
#include <utility>
#include <vector>

#include "docengine/content/text/Text.h"
#include "docengine/content/text/TextDrivers.h"
#include "docengine/content/text/TextFormat.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/styles/RenderingManager.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

}  // namespace

// ---- Composite texts ---------------------------------------------------------------------

void TQuibText::BeforeCreateChild(const TQuibVisualObjectClass& aClass) {
  // The document must be active before any child is made. A child of the text class first turns
  // this text composite, so that a source it already holds becomes a child ahead of the new one.
  if (!Quib().Active()) RaiseQuibError(TQuibMessage::DocumentNotOpened);
  if (aClass.ID == TQuibVisualObjectClassID::voQuibText) UseCompositeDriver();
}

// Swaps in the composite driver while keeping what the text held: source, selection, kind and
// driver class are copied out before ReplayDriverChoice replaces the driver, then assigned to a
// new child. A text that is already composite returns at once, so repeated calls change nothing.
void TQuibText::UseCompositeDriver() {
  if (Driver() != nullptr && &Driver()->Class() == &TQuibTextDriver_Composite::ClassInfo) return;
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  const bool hadSource = Status() > TStatus::stNull && Driver() != nullptr;
  const TQuibVariant source = Source();
  TQuibSourceObject* const sourceObject = SourceObject();
  const TQuibVariant selection = Selection();
  const TQuibVisualObjectSourceKind kind = SourceKind();
  const TQuibVisualObjectDriverClass* const driverClass = hadSource ? &Driver()->Class() : nullptr;
  ReplayDriverChoice(TQuibTextDriver_Composite::RegistryIndex);
  SetStatus(TStatus::stNull);
  if (hadSource) {
    // The text's own source becomes its first child.
    TQuibText& first = CreateText({});
    first.RenderingManager().LoadFromRenderingManager(RenderingManager());
    first.SetBreakable(Breakable());
    first.SetLink(Link());
    first.SetLocationName(LocationName());
    first.DoAssign(source, sourceObject, driverClass, selection, kind);
    // The child is made first among the children.
    if (std::unique_ptr<TQuibVisualObject> moved = ReleaseChild(first)) {
      // Taking the others out front to back keeps their order behind the moved child: A, B, first
      // becomes first, A, B.
      std::vector<std::unique_ptr<TQuibVisualObject>> others;
      while (ChildrenCount() > 0) others.push_back(ReleaseChild(*FirstChild()));
      AdoptChild(std::move(moved));
      for (auto& other : others) AdoptChild(std::move(other));
    }
  }
}

// Hands the pending paragraph space and tab count to the new text, then resets them to -1 (no new
// paragraph) and 0 so that they apply once. A child of another class leaves them pending.
void TQuibText::AfterCreateChild(TQuibVisualObject& aChild) {
  auto* child = dynamic_cast<TQuibText*>(&aChild);
  if (child == nullptr) return;
  child->FNewParaSpaceBefore = FNewParaSpaceBefore;
  child->FNewTabCount = FNewTabCount;
  FNewParaSpaceBefore = -1;
  FNewTabCount = 0;
}

void TQuibText::BuildFromFormat() {
  // Parsing comes first, so a Format that raises leaves the driver and children untouched.
  const std::vector<TTextFormatStep> steps = ParseTextFormat(Format());
  UseCompositeDriver();
  FBuiltFromFormat = true;
  bool first = true;
  for (const TTextFormatStep& step : steps) {
    switch (step.Kind) {
      case TTextFormatStep::TKind::Tab:
        ++FNewTabCount;
        break;
      case TTextFormatStep::TKind::Para:
        // A pending -1 becomes 0, a new paragraph without extra space; a larger space is kept.
        // Tabs counted before the paragraph are dropped.
        FNewParaSpaceBefore = std::max(0, FNewParaSpaceBefore);
        FNewTabCount = 0;
        break;
      case TTextFormatStep::TKind::Part: {
        std::unique_ptr<TQuibText> made = MakeUnnumberedText(Quib(), this, step.Style);
        TQuibText& child = *made;
        AdoptChild(std::move(made));
        // MakeUnnumberedText does not hand over the pending tabs and paragraph, so this call does.
        AfterCreateChild(child);
        child.Assign(TQuibVariant::UString(NoFile(step.Text)));
        child.SetBreakable(Breakable());
        child.SetLink(Link());
        if (first) child.SetLocationName(LocationName());
        first = false;
        break;
      }
    }
  }
}

// Children made by a program stay, because only BuildFromFormat sets the flag. For the others,
// releasing each child into a local pointer destroys it at the end of the pass.
void TQuibText::AfterPut() {
  // A broken text keeps its parts for the pages that continue it.
  if (!FBuiltFromFormat || Status() == TStatus::stBroken) return;
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  while (ChildrenCount() > 0) {
    std::unique_ptr<TQuibVisualObject> child = ReleaseChild(*LastChild());
  }
  FBuiltFromFormat = false;
  SetStatus(TStatus::stNull);
}

void TQuibText::PutChild(TQuibVisualObject& aChild) {
  // Only a text inside another text that has been laid out has segments to place a child by;
  // otherwise the base class places it.
  const auto* text = ParentText() != nullptr ? this : nullptr;
  if (text == nullptr || FFirstSegment == nullptr || FLastSegment == nullptr) {
    TQuibVisualObject::PutChild(aChild);
    return;
  }
  const TRect span{FFirstSegment->X(), FFirstSegment->Y(), FLastSegment->Right(), FLastSegment->Bottom()};
  aChild.DoPut(RectangleOrigin, span, false, false);
}

std::unique_ptr<TQuibText> TQuibText::MakeUnnumberedText(TQuib& aQuib, TQuibVisualObject* aParent,
                                                          std::u16string_view aStyle) {
  std::unique_ptr<TQuibVisualObject> made = ClassInfo.Create(aQuib, aParent, aStyle, false);
  made->Initialize();
  return std::unique_ptr<TQuibText>(static_cast<TQuibText*>(made.release()));
}

}  // namespace quib
