// TQuibControlDriver: a field's value and load, and what it writes on the
// PDF canvas: its actions, its widget and field entries with the field
// flags, its appearance characteristics, and its place in the form.

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "docengine/content/forms/Control.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/values/VariantConversions.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfColors.h"
#include "docengine/pdf/PdfTextStrings.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

constexpr platform::TColor White = 0xFFFFFF;

// The field flags of the options.
constexpr std::uint32_t ReadOnlyFlag = 1;
constexpr std::uint32_t RequiredFlag = 2;
constexpr std::uint32_t NoExportFlag = 4;
constexpr std::uint32_t PasswordFlag = 0x2000;
constexpr std::uint32_t EditFlag = 0x40000;
constexpr std::uint32_t FileSelectFlag = 0x100000;
constexpr std::uint32_t MultiSelectFlag = 0x200000;

// The key of each event's chain in the additional actions, in
// TControlEvent order.
constexpr std::array<std::string_view, 9> ControlEventKeys = {"V", "E", "X", "F", "Fo", "K", "Bl", "D", "U"};

}  // namespace

TQuibControlDriver::TQuibControlDriver(TQuibVisualObject& aVisualObject)
    : TQuibInteractiveObjectDriver(aVisualObject) {}

TQuibControl& TQuibControlDriver::Control() const { return ObjectOfClass<TQuibControl>(); }

// The driver of a kind sets FDefaultValue before it calls this method. A value left unassigned is
// not recorded, yet the control still counts as loaded.
void TQuibControlDriver::Load() {
  TQuibControl& control = Control();
  control.SetStatus(TStatus::stLoaded);
  if (VariantAssigned(FDefaultValue)) control.RecordDefaultValue(FDefaultValue);
}

std::u16string TQuibControlDriver::Hint() const { return Control().Description(); }

// Collects only the flags that come from the control's options; the kind's own flags are added in
// WriteFieldEntries. Exportable is the one option that is inverted: a read-only field that is not
// exportable gives 1 | 4 = 5.
std::uint32_t TQuibControlDriver::OptionFlags(const TQuibControl& aControl) {
  std::uint32_t flags = 0;
  if (aControl.ReadOnly()) flags |= ReadOnlyFlag;
  if (aControl.Required()) flags |= RequiredFlag;
  if (!aControl.Exportable()) flags |= NoExportFlag;
  if (aControl.IsPassword()) flags |= PasswordFlag;
  if (aControl.AllowOutOfList()) flags |= EditFlag;
  if (aControl.FileSelect()) flags |= FileSelectFlag;
  if (aControl.MultiSelect()) flags |= MultiSelectFlag;
  return flags;
}

// Reserves the numbers that WriteWidgetEntries refers to before their objects are written. A
// control with an appearance object of its own stops early: it gets no characteristics number
// here, and no text appearance is reserved.
void TQuibControlDriver::ReserveObjNo() {
  TQuibInteractiveObjectDriver::ReserveObjNo();
  TPdfCanvas& pdf = PdfCanvas("TQuibControlDriver.ReserveObjNo");
  if (AppearanceObjNo() != 0) return;
  if (FIsPdfField) {
    FAppCharObjNo = pdf.NewObjNo();
  } else {
    // A widget that is no field of its own (a radio button) shows its
    // group's characteristics.
    const TQuibVisualObject* parent = Control().Parent();
    const auto* group = parent != nullptr ? dynamic_cast<const TQuibControl*>(parent) : nullptr;
    const TQuibControlDriver* groupDriver = group != nullptr ? group->GetDriver() : nullptr;
    // Copies the number the group has at this moment, so the group must have reserved its own
    // first. With 0 the widget is written without an /MK entry.
    FAppCharObjNo = groupDriver != nullptr ? groupDriver->FAppCharObjNo : 0;
  }
  if (ShowsText()) FTextAppearance.Reserve(pdf);
}

std::optional<TFieldBorder> TQuibControlDriver::WidgetBorder() const {
  const TQuibControl& control = Control();
  return FieldBorder(control.Quib(), control.RenderingManager(), false);
}

// Builds the /DA string: the font name, the size, Tf, then the operators of the text colour. Under
// PDF/A the sRGB colour space is selected first, for filling and stroking. A control without a
// font manager raises an internal error.
std::string TQuibControlDriver::DefaultAppearance(TPdfCanvas& aPdf) const {
  TQuibControl& control = Control();
  const bool pdfA = control.Quib().PDF_A();
  std::string text = pdfA ? "/sRGB cs /sRGB CS " : "";
  const std::shared_ptr<TFontManager> font = control.GetFontManager();
  if (font == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibControlDriver.DefaultAppearance");
  text += font->PdfFontName();
  text += ' ';
  // The sign of the font size is dropped, so a size of -12 is written as 12.
  text += std::to_string(std::abs(control.RenderingManager().FontSize()));
  text += " Tf ";
  text += aPdf.PdfColor(control.RenderingManager().FontColorEx(), TPdfColorUse::cuFilling);
  return text;
}

// The order matters: FAppString has to be filled before WriteWidgetEntries puts it in the /DA
// entry. The characteristics and the text appearance are objects of their own, so they are written
// after the control's object and not inside it.
void TQuibControlDriver::WritePdf() {
  TPdfCanvas& pdf = PdfCanvas("TQuibControlDriver.WritePdf");
  const TQuibControl& control = Control();
  for (const auto& trigger : control.Triggers()) trigger->WritePdf();
  FAppString = DefaultAppearance(pdf);
  TQuibInteractiveObjectDriver::WritePdf();
  // Only a field writes the characteristics. A radio button's widget merely borrows its group's
  // number, and writing here would define that object twice.
  if (FIsPdfField && FAppCharObjNo != 0) WriteAppearanceCharacteristics(pdf);
  if (ShowsText() && AppearanceObjNo() == 0) FTextAppearance.Write(pdf, Control(), ShownText());
  if (FIsPdfField) pdf.FieldObjNos().push_back(InteractiveObjNo());
}

void TQuibControlDriver::WriteAppearanceCharacteristics(TPdfCanvas& aPdf) {
  const TQuibControl& control = Control();
  const TRenderingManager& style = control.RenderingManager();
  aPdf.BeginReservedObject(FAppCharObjNo);
  // A clear pen leaves /BC out, which in PDF means no border colour. The arrays take bare colour
  // operands, unlike /DA, which needs the operators as well.
  if (style.PenStyle() != platform::TPenStyle::psClear) {
    aPdf.EmitLine("/BC [" + aPdf.PdfColor(style.BorderColorEx(), TPdfColorUse::cuOperands) + "]");
  }
  if (style.FillColor() != White) {
    aPdf.EmitLine("/BG [" + aPdf.PdfColor(style.FillColor(), TPdfColorUse::cuOperands) + "]");
  }
  WriteCaptionEntry();
  aPdf.EndDictObject();
}

// One control may be widget and field at once; both sets of entries then go into the same
// dictionary, as PDF allows for a field with a single widget.
void TQuibControlDriver::WriteSubtypeEntries() {
  TPdfCanvas& pdf = PdfCanvas("TQuibControlDriver.WriteSubtypeEntries");
  if (IsPdfAnnotation()) WriteWidgetEntries(pdf);
  if (FIsPdfField) WriteFieldEntries(pdf);
}

void TQuibControlDriver::WriteWidgetEntries(TPdfCanvas& aPdf) {
  const TQuibControl& control = Control();
  const TRect& c = control.ClientRect();
  aPdf.EmitLine("/Subtype/Widget");
  const std::array<std::int32_t, 4> rect = {c.Left, c.Top, c.Right, c.Bottom};
  aPdf.EmitLine("/Rect[" + aPdf.PdfPointList(rect) + "]");
  if (FAppCharObjNo != 0) aPdf.EmitLine("/MK " + ObjRef(FAppCharObjNo));
  // An appearance object of the control's own wins over the generated text appearance. WritePdf
  // and ReserveObjNo test the same condition, so a reference is written only for an appearance
  // that is reserved and written too.
  if (const std::int32_t appearance = AppearanceObjNo(); appearance != 0) {
    aPdf.EmitLine("/AP<</N " + ObjRef(appearance) + ">>");
  } else if (ShowsText()) {
    FTextAppearance.WriteEntry(aPdf);
  }
  aPdf.EmitLine("/DA" + aPdf.PdfLiteralString(FAppString, InteractiveObjNo()));
  if (const std::optional<TFieldBorder> border = WidgetBorder()) aPdf.EmitLine(FieldBorderEntry(*border));
  if (!control.Triggers().Empty()) {
    aPdf.EmitLine("/AA<<");
    for (const auto& trigger : control.Triggers()) {
      // The others of the event follow the first one by /Next.
      if (trigger->HasPredecessor()) continue;
      // The event's ordinal is the index into ControlEventKeys, so the enumeration and the array
      // must keep the same order. An ordinal past the array's end makes at() throw.
      aPdf.EmitLine("/" + std::string(ControlEventKeys.at(static_cast<std::size_t>(trigger->Event()))) + " " +
                    ObjRef(trigger->PdfObjNo()));
    }
    aPdf.EmitLine(">>");
  }
}

void TQuibControlDriver::WriteFieldEntries(TPdfCanvas& aPdf) {
  const TQuibControl& control = Control();
  aPdf.EmitLine("/FT/" + FPdfFieldType);
  if (!control.Name().empty()) {
    // The name is a text string too: readers show it and match it.
    aPdf.EmitLine("/T" + aPdf.PdfLiteralString(PdfTextStringBytes(control.Name()), InteractiveObjNo()));
  }
  if (!control.Description().empty()) {
    aPdf.EmitLine("/TU" + aPdf.PdfTextString(control.Description(), InteractiveObjNo()));
  }
  if (!control.Items().empty()) {
    aPdf.EmitLine("/Opt [");
    for (const std::u16string& item : control.Items()) aPdf.EmitLine(aPdf.PdfTextString(item, InteractiveObjNo()));
    aPdf.EmitLine("]");
  }
  // Adds the options to the flags SetUpKind set for the kind. A required combo box that takes
  // other values gives 0x20000 | 2 | 0x40000 = 0x60002, written as 393218. Without flags the entry
  // is left out, as 0 is its default.
  FPdfFieldFlags |= OptionFlags(control);
  if (FPdfFieldFlags != 0) aPdf.EmitLine("/Ff " + std::to_string(FPdfFieldFlags));
}

}  // namespace quib
