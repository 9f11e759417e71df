// TQuibCanvas: form fields found by name, and the painting of a field's
// title.

#include <string>

#include "docengine/content/Control.h"
#include "docengine/content/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/resources/PdfObjectWriter.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/text/TextUtils.h"

namespace quib {
namespace {

// Finds a form field's control by name and paints a control's title. A plain name is looked up
// directly among the canvas's persistent objects; a name with a dot leads first to its group's
// control and then to one of that control's children. The title is drawn by a temporary text
// object under a borrowed canvas style. Recording is off meanwhile, and both the text and the
// style are given back on success and on failure.
constexpr platform::TColor Silver = 0xC0C0C0;

// The part of a field name before its first "." without surrounding
// blanks: a radio button's group; the whole name without ".".
std::u16string GroupNameOf(std::u16string_view aFieldName) { return HeadBefore(aFieldName, u'.'); }

TQuibControl* FindNamedControl(const TQuibCanvas& aCanvas, std::u16string_view aName) {
  // The cast yields nullptr when nothing is registered under the name and when the object found is
  // no control, so callers need one test only.
  return dynamic_cast<TQuibControl*>(aCanvas.FindPersistentObjectByFullName(u"Control:" + std::u16string(aName)));
}

}  // namespace

TQuibControl* TQuibCanvas::FindControl(std::u16string_view aName, bool MustExist) const {
  TQuibControl* control = nullptr;
  if (aName.find(u'.') == std::u16string_view::npos) {
    control = FindNamedControl(*this, aName);
  } else if (TQuibControl* group = FindNamedControl(*this, GroupNameOf(aName))) {
    // Children carry the full dotted name: for "Pay.Card" the group is "Pay" and the child sought
    // is named "Pay.Card", not "Card". The first match ends the loop.
    for (std::int32_t i = 0; i < group->ChildrenCount() && control == nullptr; ++i) {
      auto* child = dynamic_cast<TQuibControl*>(group->GetChildren(i));
      if (child != nullptr && SameText(child->Name(), aName)) control = child;
    }
  }
  if (control == nullptr && MustExist) RaiseQuibError(TQuibMessage::ObjectNotFound, UnicodeToUtf8(aName));
  return control;
}

void TQuibCanvas::PaintControlTitle(TQuibControl& aControl, const TRect& aRect) {
  DoPaintControlTitle(aControl, aRect, dynamic_cast<TPdfObjectWriter*>(this) != nullptr);
}

void TQuibCanvas::DoPaintControlTitle(TQuibControl& aControl, const TRect& aRect, bool ForPdf) {
  const TRecordingScope notRecorded(FRecordingStates, false);
  SaveStyle();
  try {
    // The title's own style is loaded first, because the brush and pen settings below have to
    // override what it brings.
    RenderingManager().LoadFromRenderingManager(aControl.TitleRenderingManager());
    SetBrushStyle(platform::TBrushStyle::bsClear);
    SetPenColor(Silver);
    SetPenStyle(platform::TPenStyle::psSolid);
    SetPenWidth(1);
    auto& text = static_cast<TQuibText&>(CreateVisualObject(TQuibText::ClassInfo, nullptr, false, {}));
    // The inner block frees the text before the outer one restores the style, whichever call
    // fails.
    try {
      text.SetWrapable(false);
      text.SetMargins(0);
      text.SetBorderStyle(TQuibBorderStyle::brNone);
      text.SetBrushStyle(platform::TBrushStyle::bsClear);
      if (!ForPdf) {
        text.SetFontColor(Silver);
        // The circle follows the control's own client rectangle, while the title goes into aRect.
        if (aControl.ClassID() == TQuibVisualObjectClassID::voQuibRadioButton) Ellipse(aControl.ClientRect());
      }
      if (aControl.WantsTitleText()) {
        text.Assign(TQuibVariant::UString(TQuibRenderingObject::NoFile(aControl.Title())));
        text.Put(aRect);
      }
    } catch (...) {
      text.Free();
      throw;
    }
    text.Free();
  } catch (...) {
    RestoreStyle();
    throw;
  }
  RestoreStyle();
}

}  // namespace quib
