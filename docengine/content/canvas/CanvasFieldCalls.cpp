// TQuibCanvas: form fields defined, put, set and given actions by name,
// found by name, and the painting of a field's title; the replays of older
// streams' records of those calls.

#include <string>
#include <vector>

#include "docengine/content/canvas/CanvasFieldCalls.h"
#include "docengine/content/forms/Control.h"
#include "docengine/content/forms/ControlButtons.h"
#include "docengine/content/forms/ControlEdits.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/resources/PdfObjectWriter.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/text/TextUtils.h"
#include "docengine/core/values/EnumValues.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib {
namespace {

// Handles form fields by name. DefineField makes a control and names it, SetField and SetAction
// find it again to change its properties or give it an action, and PutField settles its look and
// places it on the page. A field must be defined before the other calls name it, since they raise
// an error for a name FindControl cannot find. DefineField leaves a marker in the parameters of a
// styled field, and PutField reads it to choose between the style's look and the canvas's. Title
// painting stands apart from this path: it draws through a short-lived text object with recording
// off. The replay at the end feeds recorded operands back into the same four calls.
constexpr platform::TColor Silver = 0xC0C0C0;

// The part of a field name before its first "." without surrounding
// blanks: a radio button's group; the whole name without ".".
std::u16string GroupNameOf(std::u16string_view aFieldName) { return HeadBefore(aFieldName, u'.'); }

// Gives nullptr both when nothing has the name and when the object found is no control, because
// the cast fails quietly in either case.
TQuibControl* FindNamedControl(const TQuibCanvas& aCanvas, std::u16string_view aName) {
  return dynamic_cast<TQuibControl*>(aCanvas.FindPersistentObjectByFullName(u"Control:" + std::u16string(aName)));
}

// A field defined with a style takes its look from it, not from the
// canvas, when it is put.
constexpr std::u16string_view StyledFieldKey = u"V3_Style";

constexpr platform::TColor White = 0xFFFFFF;

// A Boolean of a style parameter's text: a number is True unless 0.
bool ParamBoolean(std::u16string_view aText) {
  // The number is tried first, so "2" gives True and "0" False; text that does not convert to a
  // number is left to VariantToBool.
  std::int32_t number = 0;
  if (TryVariantToInt(TQuibVariant::UString(std::u16string(aText)), number)) return number != 0;
  return VariantToBool(TQuibVariant::UString(std::u16string(aText)));
}

// The form-field parameters of the field's style, applied to the field.
void ApplyFieldParams(TQuibControl& aField) {
  // The style is expanded into "key=value" lines, which are applied in order, so the later of two
  // lines with the same key wins. Keys not named below are passed over without an error, which
  // lets a style carry parameters meant for other uses.
  TParamLines params;
  aField.RenderingManager().MakeFullExtraParams(params);
  TRenderingManager& title = aField.TitleRenderingManager();
  for (const std::u16string& line : params.Lines()) {
    const auto [key, text] = SplitAt(line, u'=');
    const TQuibVariant value = TQuibVariant::UString(text);
    if (SameText(key, u"AllowOutOfList")) aField.SetAllowOutOfList(ParamBoolean(text));
    else if (SameText(key, u"CanExport")) aField.SetExportable(ParamBoolean(text));
    else if (SameText(key, u"CanPrint")) aField.SetPrintable(ParamBoolean(text));
    else if (SameText(key, u"CheckMark")) {
      // Only a check box keeps its mark in the format; for other kinds of field the parameter is
      // passed over so that their format stays as it was.
      if (aField.ClassID() == TQuibVisualObjectClassID::voQuibCheck) aField.SetFormat(text);
    } else if (SameText(key, u"LabelFontBold")) title.SetFontBold(ParamBoolean(text));
    else if (SameText(key, u"LabelFontCharset")) title.SetFontCharset(static_cast<TFontCharset>(VariantToInt(value)));
    else if (SameText(key, u"LabelFontColor")) title.SetFontColor(VariantToColor(value));
    else if (SameText(key, u"LabelFontItalic")) title.SetFontItalic(ParamBoolean(text));
    else if (SameText(key, u"LabelFontName")) title.SetFontName(text);
    else if (SameText(key, u"LabelFontSize")) title.SetFontSize(VariantToInt(value));
    else if (SameText(key, u"MaxLength")) aField.SetMaxLength(VariantToInt(value));
    else if (SameText(key, u"Password")) aField.SetIsPassword(ParamBoolean(text));
    else if (SameText(key, u"ReadOnly")) aField.SetReadOnly(ParamBoolean(text));
    else if (SameText(key, u"Required")) aField.SetRequired(ParamBoolean(text));
    else if (SameText(key, u"Visible")) aField.SetVisible(ParamBoolean(text));
  }
}

// The border styles SetField's numbers stand for.
constexpr std::array<TQuibBorderStyle, 5> FieldBorderStyles = {TQuibBorderStyle::brRect, TQuibBorderStyle::brDashed,
                                                               TQuibBorderStyle::brBeveled, TQuibBorderStyle::brInset,
                                                               TQuibBorderStyle::brBottom};

// Puts a line break between lines and none after the last: "a" and "b" give "a\r\nb", and no lines
// give an empty text. The test is on the index, not on the text so far, so an empty first line
// still keeps its break.
std::u16string JoinedLines(const std::vector<std::u16string>& aLines) {
  std::u16string text;
  for (std::size_t i = 0; i < aLines.size(); ++i) {
    if (i > 0) text += u"\r\n";
    text += aLines[i];
  }
  return text;
}

}  // namespace

void TQuibCanvas::DefineField(std::u16string_view aFieldName, TPdfFieldType aFieldType, std::u16string_view aLabelText,
                              std::u16string_view aTooltip, std::u16string_view aStyle) {
  // These settings stay on the canvas after the call. An unstyled field that is put next copies
  // them, and so gets a white, clear brush unless the caller sets another brush in between.
  SetBrushColor(White);
  SetFillColor(White);
  SetBrushStyle(platform::TBrushStyle::bsClear);
  TQuibControl* field = nullptr;
  switch (aFieldType) {
    case TPdfFieldType::ftPushButton: field = &CreateButton(aStyle); break;
    case TPdfFieldType::ftEditBox: field = &CreateEditBox(aStyle); break;
    case TPdfFieldType::ftMemoBox: field = &CreateMemoBox(aStyle); break;
    case TPdfFieldType::ftListBox: field = &CreateListBox(aStyle); break;
    case TPdfFieldType::ftComboBox: field = &CreateComboBox(aStyle); break;
    case TPdfFieldType::ftCheckBox: field = &CreateCheckBox(aStyle); break;
    case TPdfFieldType::ftRadioButton: {
      // "Size.Large" belongs to the group "Size". A name such as ".Large" has no group part and is
      // refused before anything is created.
      const std::u16string groupName = GroupNameOf(aFieldName);
      if (groupName.empty()) RaiseQuibError(TQuibMessage::InvalidMethodCall, "DefineField");
      auto* group = dynamic_cast<TQuibRadioGroup*>(FindNamedControl(*this, groupName));
      // The first button of a group creates the group, and later buttons join it. The tooltip
      // describes the group and is taken from that first button only; those of later buttons are
      // not used.
      if (group == nullptr) {
        group = &CreateRadioGroup(aStyle);
        group->SetName(groupName);
        // The group is later put over the whole page, so a border or a filled brush of its own
        // would show across the page's content.
        group->SetBorderStyle(TQuibBorderStyle::brNone);
        group->SetBrushStyle(platform::TBrushStyle::bsClear);
        group->SetDescription(aTooltip);
      }
      field = &group->CreateRadioButton(aStyle);
      break;
    }
    // Raising here means that a field has been created whenever the code below the switch is
    // reached, so the pointer needs no null check there.
    default:
      RaiseQuibError(TQuibMessage::InvalidMethodCall, "DefineField");
  }
  // A radio button keeps its full name, group part included, because FindControl compares a
  // child's name with the whole of "Size.Large".
  field->SetName(aFieldName);
  // PutField reads this marker. Without it the canvas's font and brush would replace the look the
  // style gave.
  if (!aStyle.empty()) field->RenderingManager().Params().SetValue(StyledFieldKey, u"1");
  field->SetTitle(aLabelText.empty() ? std::u16string_view(u" ") : aLabelText);
  if (aFieldType != TPdfFieldType::ftRadioButton) field->SetDescription(aTooltip);
}

void TQuibCanvas::PutField(std::u16string_view aFieldName, std::int32_t aX, std::int32_t aY, std::int32_t aWidth,
                           std::int32_t aHeight) {
  TQuibControl& field = *FindControl(aFieldName, true);
  // Zero asks for the natural size, separately for each direction: a width of 0 with a height of
  // 50 gives the natural width and a height of 50.
  const std::int32_t height = aHeight == 0 ? field.NaturalHeight() : aHeight;
  const std::int32_t width = aWidth == 0 ? field.NaturalWidth() : aWidth;
  if (field.RenderingManager().Params().Value(StyledFieldKey) != u"1") {
    // The look of the canvas at this moment.
    field.SetFontName(FontName());
    field.SetFontSize(FontSize());
    field.SetFontCharset(FontCharset());
    field.SetFontColor(FontColor());
    field.SetFontStyle(FontStyle());
    field.SetBrushColor(BrushColor());
    field.SetBrushStyle(BrushStyle());
  } else {
    // Applied at the put and not at the definition, so a key the style holds, such as ReadOnly,
    // replaces a value SetField gave the field earlier.
    ApplyFieldParams(field);
  }
  // ApplyFieldParams and SetField's label properties change only the title's rendering manager.
  // Its style definition is handed to the field here, after those changes, so that they are part
  // of it.
  field.SetTitleStyle(field.TitleRenderingManager().StyleDef());
  // A name without "." can find a radio group itself. A group is not put by this call; only its
  // buttons are given places.
  if (field.ClassID() == TQuibVisualObjectClassID::voQuibRadioGroup) {
    RaiseQuibError(TQuibMessage::InvalidMethodCall, "PutField");
  }
  if (auto* button = dynamic_cast<TQuibRadioButton*>(&field)) {
    // Its group is put over the whole page as the page ends.
    button->Place(TRect{aX, aY, aX + width, aY + height});
    // Each button has been given its own rectangle, so the group must not lay them out itself.
    button->Group().SetAutoLayout(false);
    return;
  }
  // Put takes two corners, not a size: x 100, y 50, width 300 and height 40 become 100, 50, 400,
  // 90.
  field.Put(aX, aY, aX + width, aY + height);
}

void TQuibCanvas::SetField(std::u16string_view aFieldName, TPdfFieldProp aProp, const TQuibVariant& aValue) {
  TQuibControl& field = *FindControl(aFieldName, true);
  TRenderingManager& title = field.TitleRenderingManager();
  switch (aProp) {
    case TPdfFieldProp::fpVisible: field.SetVisible(VariantToBool(aValue)); return;
    case TPdfFieldProp::fpReadOnly: field.SetReadOnly(VariantToBool(aValue)); return;
    case TPdfFieldProp::fpRequired: field.SetRequired(VariantToBool(aValue)); return;
    // A property that does not suit the field's kind is ignored without an error, here and for the
    // list, length and check mark properties below.
    case TPdfFieldProp::fpPassword:
      if (dynamic_cast<TQuibEdit*>(&field) != nullptr) field.SetIsPassword(VariantToBool(aValue));
      return;
    case TPdfFieldProp::fpCanExport: field.SetExportable(VariantToBool(aValue)); return;
    case TPdfFieldProp::fpCanPrint: field.SetPrintable(VariantToBool(aValue)); return;
    case TPdfFieldProp::fpAllowOutOfList:
      if (dynamic_cast<TQuibCombo*>(&field) != nullptr) field.SetAllowOutOfList(VariantToBool(aValue));
      return;
    case TPdfFieldProp::fpMaxLength:
      if (dynamic_cast<TQuibCustomEdit*>(&field) != nullptr) field.SetMaxLength(VariantToInt(aValue));
      return;
    case TPdfFieldProp::fpAlignment: {
      const std::int32_t alignment = VariantToInt(aValue);
      // Checked before the cast, which would otherwise let through a number that is no alignment.
      if (alignment < 0 || alignment > static_cast<std::int32_t>(LastValue<THorzAlignment>())) {
        RaiseQuibError(TQuibMessage::InvalidPropertyValue, "Alignment");
      }
      field.SetAlignment(static_cast<THorzAlignment>(alignment));
      return;
    }
    case TPdfFieldProp::fpBorderStyle: {
      // Only the remainder counts: 130 gives 2, the beveled border. A remainder beyond the table,
      // such as 5, or a negative one, as from -1, leaves the border unchanged.
      const std::int32_t style = VariantToInt(aValue) % 128;
      if (style >= 0 && static_cast<std::size_t>(style) < FieldBorderStyles.size()) {
        field.SetBorderStyle(FieldBorderStyles[static_cast<std::size_t>(style)]);
      }
      return;
    }
    case TPdfFieldProp::fpBorderColor: field.SetBorderColor(static_cast<TColor>(VariantToInt(aValue))); return;
    case TPdfFieldProp::fpBorderWidth: field.SetBorderWidth(VariantToInt(aValue)); return;
    case TPdfFieldProp::fpCheckMark:
      if (field.ClassID() == TQuibVisualObjectClassID::voQuibCheck) field.SetFormat(VariantToStr(aValue));
      return;
    case TPdfFieldProp::fpLabelFontName: title.SetFontName(VariantToStr(aValue)); return;
    case TPdfFieldProp::fpLabelFontSize: title.SetFontSize(VariantToInt(aValue)); return;
    case TPdfFieldProp::fpLabelFontColor: title.SetFontColor(static_cast<TColor>(VariantToInt(aValue))); return;
    case TPdfFieldProp::fpLabelFontBold: title.SetFontBold(VariantToBool(aValue)); return;
    case TPdfFieldProp::fpLabelFontItalic: title.SetFontItalic(VariantToBool(aValue)); return;
    case TPdfFieldProp::fpLabelFontCharset:
      title.SetFontCharset(static_cast<TFontCharset>(VariantToInt(aValue)));
      return;
    case TPdfFieldProp::fpItems: {
      const std::u16string text = VariantToStr(aValue);
      // Text that already has line breaks is taken as it is, and a "|" in it stays part of an
      // item. Otherwise "|" separates the items, so "Red|Green" becomes two lines, assigned
      // together with the field's current selection.
      if (text.find_first_of(u"\r\n") != std::u16string::npos) {
        field.Assign(aValue);
      } else {
        field.Assign(TQuibVariant::UString(JoinedLines(SplitQuoted(text, u'|'))), field.Selection());
      }
      return;
    }
    case TPdfFieldProp::fpDefault:
      // The choice is held by the group, as the index of the chosen button among its children, so
      // the value passed in is not used.
      if (auto* button = dynamic_cast<TQuibRadioButton*>(&field)) {
        button->Group().Assign(TQuibVariant::Integer(button->ChildIndex()));
      } else if (auto* list = dynamic_cast<TQuibCustomList*>(&field)) {
        // Assign would replace a list's items, as fpItems does above, so the default is selected
        // among them instead.
        list->SelectValue(aValue);
      } else {
        field.Assign(aValue);
      }
      return;
  }
  // Reached only by a property without a case, since each case above returns.
  RaiseQuibError(TQuibMessage::InvalidPropertyValue, "SetField");
}

void TQuibCanvas::SetAction(std::u16string_view aFieldName, TControlEvent aEvent, TQuibAction aActionType,
                            std::u16string_view aActionDef) {
  FindControl(aFieldName, true)->Trigger(aEvent, aActionType, aActionDef);
}

// A name without "." is looked up directly. With one, the part before it finds the group, and the
// group's children are then compared with the whole name; the first match ends the search. A
// missing control gives nullptr, or an error carrying the name when MustExist is set.
TQuibControl* TQuibCanvas::FindControl(std::u16string_view aName, bool MustExist) const {
  TQuibControl* control = nullptr;
  if (aName.find(u'.') == std::u16string_view::npos) {
    control = FindNamedControl(*this, aName);
  } else if (TQuibControl* group = FindNamedControl(*this, GroupNameOf(aName))) {
    for (std::int32_t i = 0; i < group->ChildrenCount() && control == nullptr; ++i) {
      auto* child = dynamic_cast<TQuibControl*>(group->GetChildren(i));
      if (child != nullptr && SameText(child->Name(), aName)) control = child;
    }
  }
  if (control == nullptr && MustExist) RaiseQuibError(TQuibMessage::ObjectNotFound, UnicodeToUtf8(aName));
  return control;
}

void TQuibCanvas::PaintControlTitle(TQuibControl& aControl, const TRect& aRect) {
  // The kind of output is read from the canvas object itself: one that is also a PDF object writer
  // is painting for PDF.
  DoPaintControlTitle(aControl, aRect, dynamic_cast<TPdfObjectWriter*>(this) != nullptr);
}

void PaintControlTitleText(TQuibCanvas& aCanvas, TQuibControl& aControl, const TRect& aRect, bool ForPdf) {
  // Keeps the style changes and the temporary text out of the recording. It is declared before the
  // style is saved and lives until the function ends, so restoring the style goes unrecorded too,
  // even after an exception.
  const TRecordingScope notRecorded(aCanvas.RecordingStates(), false);
  aCanvas.SaveStyle();
  try {
    // Loaded before the brush and pen are set, as it would otherwise overwrite them.
    aCanvas.RenderingManager().LoadFromRenderingManager(aControl.TitleRenderingManager());
    aCanvas.SetBrushStyle(platform::TBrushStyle::bsClear);
    aCanvas.SetPenColor(Silver);
    aCanvas.SetPenStyle(platform::TPenStyle::psSolid);
    aCanvas.SetPenWidth(1);
    auto& text = static_cast<TQuibText&>(aCanvas.CreateVisualObject(TQuibText::ClassInfo, nullptr, false, {}));
    // The inner block frees the text on failure and the outer one restores the style, so both are
    // undone in reverse order and the exception still reaches the caller.
    try {
      text.SetWrapable(false);
      text.SetMargins(0);
      text.SetBorderStyle(TQuibBorderStyle::brNone);
      text.SetBrushStyle(platform::TBrushStyle::bsClear);
      // Outside PDF the title is grey, and a radio button gets a circle drawn with the silver pen
      // and clear brush set above. The circle does not depend on whether the title text is wanted.
      if (!ForPdf) {
        text.SetFontColor(Silver);
        if (aControl.ClassID() == TQuibVisualObjectClassID::voQuibRadioButton) aCanvas.Ellipse(aControl.ClientRect());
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
    aCanvas.RestoreStyle();
    throw;
  }
  aCanvas.RestoreStyle();
}

// ---- Older streams' records ------------------------------------------------------------------

void TCanvasFieldCallReplays::ReplayRecord(TContentReplay& aReplay) {
  const TDecodedRecord& r = aReplay.Record();
  TQuibCanvas& canvas = aReplay.Quib().Canvas();
  switch (r.OpCode()) {
    case TQuibOpCode::DefineField:
      // The record's operand order differs from the call's: the field type is operand 0 and the
      // name operand 1.
      canvas.DefineField(r.String(1), aReplay.EnumOperand<TPdfFieldType>(0), r.String(2), r.String(3), r.String(4));
      return;
    case TQuibOpCode::PutField:
      canvas.PutField(r.String(0), r.Integer(1), r.Integer(2), r.Integer(3), r.Integer(4));
      return;
    case TQuibOpCode::SetField:
      canvas.SetField(r.String(0), aReplay.EnumOperand<TPdfFieldProp>(1), r.Variant(2));
      return;
    case TQuibOpCode::SetAction:
      // The action's definition is operand 1, ahead of the event and the action type, though the
      // call takes it last.
      canvas.SetAction(r.String(0), aReplay.EnumOperand<TControlEvent>(2), aReplay.EnumOperand<TQuibAction>(3),
                       r.String(1));
      return;
    default:
      aReplay.RaiseDamaged(std::string(r.Info->Name) + " is no form-field call");
  }
}

}  // namespace quib
