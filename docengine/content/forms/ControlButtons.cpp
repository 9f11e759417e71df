// Check boxes, radio groups with their buttons, and push buttons: their
// sources, sizes, layouts, loads, titles and PDF entries; the classes'
// descriptors and the canvas's factories of them.

#include "docengine/content/forms/ControlButtons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/resources/PdfObjectWriter.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/values/VariantConversions.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNames.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// Sizes in tenths of a millimetre.
constexpr double BoxSize = 40;
// The natural size of a group, 30 mm by 40 mm, turned into the canvas's units by TenthToUnit when
// it is asked for.
constexpr double GroupWidth = 300;
constexpr double GroupHeight = 400;
// The natural size of a push button: 30 mm by 10 mm.
constexpr double ButtonWidth = 300;
constexpr double ButtonHeight = 100;

// The field flags of the kinds.
constexpr std::uint32_t RadioFlag = 0x8000;
// A PDF button field with neither this flag nor RadioFlag is a check box, which is why the check
// box driver sets no flag of its kind.
constexpr std::uint32_t PushbuttonFlag = 0x10000;

// Positions from a recorded stream may lie anywhere: a result beyond the
// coordinates stops at their edge.
std::int32_t Nearest(double x) { return NearestCoordinate(x); }

// The part of a descriptor that the four kinds share. It sets no driver finders; the check box and
// the radio group add theirs afterwards. The prefix must stay equal to ControlNamePrefix in
// Control.cpp, which builds the full names it searches for from it.
template <class T>
TQuibVisualObjectClass ButtonClassInfo(std::string_view aName, TQuibVisualObjectClassID aID) {
  TQuibVisualObjectClass info;
  info.Name = aName;
  info.ID = aID;
  info.Create = MakeVisualObject<T>;
  info.NamePrefix = u"Control";
  return info;
}

TQuibVisualObjectClass CheckClassInfo() {
  TQuibVisualObjectClass info = ButtonClassInfo<TQuibCheck>("TQuibCheck", TQuibVisualObjectClassID::voQuibCheck);
  info.FindValueDriver = TQuibCheck::FindValueDriver;
  info.FindObjectDriver = TQuibCheck::FindObjectDriver;
  return info;
}

TQuibVisualObjectClass RadioGroupClassInfo() {
  TQuibVisualObjectClass info =
      ButtonClassInfo<TQuibRadioGroup>("TQuibRadioGroup", TQuibVisualObjectClassID::voQuibRadioGroup);
  info.FindValueDriver = TQuibRadioGroup::FindValueDriver;
  info.FindObjectDriver = TQuibRadioGroup::FindObjectDriver;
  return info;
}

template <class T>
TQuibVisualObjectDriverClass DriverClassInfo(std::string_view aName) {
  // The descriptor pairs a name with a factory, so a driver can be made for an object by code that
  // knows only the descriptor and not the driver's type.
  return {aName, [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
            return std::make_unique<T>(aObject);
          }};
}

bool IsOnCanvasWithPdf(const TQuibCanvas& aCanvas) { return dynamic_cast<const TPdfCanvas*>(&aCanvas) != nullptr; }

// "/CA " and the first character of the format, or aDefault without one,
// as a literal string of the characteristics dictionary.
void WriteMarkCaption(TPdfCanvas& aPdf, const TQuibControl& aControl, std::int32_t aObjNo, std::string_view aDefault) {
  const std::u16string& format = aControl.Format();
  // Only the first UTF-16 unit of the format counts: "8x" gives "8". The drawn mark is chosen from
  // the same format, so the defaults given here must name the same shape as the default marks
  // passed in the drivers' WritePdf.
  const std::string mark = format.empty() ? std::string(aDefault) : UnicodeToAnsi(format.substr(0, 1));
  aPdf.EmitLine("/CA " + aPdf.PdfLiteralString(mark, aObjNo));
}

}  // namespace

// The descriptors hold the finders as functions and the finders use only the addresses of the
// driver descriptors defined below, so the order of these definitions does not matter.
const TQuibVisualObjectClass TQuibCheck::ClassInfo = CheckClassInfo();
const TQuibVisualObjectClass TQuibRadioGroup::ClassInfo = RadioGroupClassInfo();
const TQuibVisualObjectClass TQuibRadioButton::ClassInfo =
    ButtonClassInfo<TQuibRadioButton>("TQuibRadioButton", TQuibVisualObjectClassID::voQuibRadioButton);
const TQuibVisualObjectClass TQuibButton::ClassInfo =
    ButtonClassInfo<TQuibButton>("TQuibButton", TQuibVisualObjectClassID::voQuibButton);

const TQuibVisualObjectDriverClass TQuibCheckDriver::ClassInfo = DriverClassInfo<TQuibCheckDriver>("TQuibCheckDriver");
const TQuibVisualObjectDriverClass TQuibRadioButtonDriver::ClassInfo =
    DriverClassInfo<TQuibRadioButtonDriver>("TQuibRadioButtonDriver");
const TQuibVisualObjectDriverClass TQuibRadioGroupDriver::ClassInfo =
    DriverClassInfo<TQuibRadioGroupDriver>("TQuibRadioGroupDriver");
const TQuibVisualObjectDriverClass TQuibButtonDriver::ClassInfo =
    DriverClassInfo<TQuibButtonDriver>("TQuibButtonDriver");

TQuibCheck& TQuibCanvas::CreateCheckBox(std::u16string_view aStyle) { return CreateTypedObject<TQuibCheck>(aStyle); }
TQuibRadioGroup& TQuibCanvas::CreateRadioGroup(std::u16string_view aStyle) {
  return CreateTypedObject<TQuibRadioGroup>(aStyle);
}
TQuibButton& TQuibCanvas::CreateButton(std::u16string_view aStyle) { return CreateTypedObject<TQuibButton>(aStyle); }

// ---- Check boxes ------------------------------------------------------------------------------

TQuibCheck::TQuibCheck(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibControl(aQuib, aParent, aStyle, WantPersistent), FSize(aQuib.TenthToUnit(BoxSize)) {
  // Each kind calls this in its own constructor: during the base's constructor a virtual call
  // would not yet reach the overrides of the kind.
  MakeDefaultName();
}

TQuibCheck& TQuibCheck::CreateClone(std::u16string_view aStyle) {
  return static_cast<TQuibCheck&>(TQuibVisualObject::CreateClone(aStyle));
}

bool TQuibCheck::FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& /*aSelection*/,
                                 const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  const TValueKind kind = VariantKind(aValue);
  // The kinds accepted here must match the cases of TQuibCheckDriver::Load, which raises for any
  // other. On refusal aDriverClass is left untouched.
  if (kind != TValueKind::vkInteger && kind != TValueKind::vkBoolean) return false;
  aDriverClass = &TQuibCheckDriver::ClassInfo;
  return true;
}

bool TQuibCheck::FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& /*aSelection*/,
                                  const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  if (dynamic_cast<const TQuibCheckBoxSource*>(&aObject) == nullptr) return false;
  aDriverClass = &TQuibCheckDriver::ClassInfo;
  return true;
}

void TQuibCheck::CheckAndLoad() {
  // This comes before the base's load, so that a box put without a source is loaded as an
  // unchecked one. A box with a source of its own keeps it.
  AssignDefaultSource(TQuibVariant::Boolean(false));
  TQuibControl::CheckAndLoad();
}

TTextDirection TQuibCheck::GetRealTextDirection() const {
  const TTextDirection direction = RenderingManager().TextDirection();
  // A direction set in the style wins; only an automatic one is derived from the text of the
  // title.
  if (direction != TTextDirection::diAuto) return direction;
  return TitleRenderingManager().FindRealTextDirection(Title());
}

void TQuibCheck::FitClientRect() { ScaleAndAlignClientRect(FSize, FSize, 2); }

void TQuibCheck::DrawTitle() {
  TRenderingManager& title = TitleRenderingManager();
  const TRect& c = ClientRect();
  // The title's first baseline is brought level with a line FSize below the top of the box. With a
  // box top of 1000, a size of 40 and an ascent value of 3000, the title starts at 1000 + 40 - 30
  // = 1010 and its baseline lies at 1040. The sum is taken in 64 bits and clamped, as a replayed
  // position may be extreme.
  const std::int32_t top = ClampCoordinate(std::int64_t{c.Top} + FSize - Nearest(title.GetFontAscent100() / 100.0));
  const std::int32_t bottom = ClampCoordinate(std::int64_t{top} + title.LineHeight(true));
  // The gap is measured from the far edge of the box, so it includes the box: at a size of 40 it
  // is 60, which leaves 20 between box and text.
  const std::int64_t gap = Nearest(1.5 * FSize);
  const TRect margins = MarginsRect();
  // The two layouts mirror each other: the title lies between the box and the margin on the side
  // towards which the text runs.
  const TRect rect = GetRealTextDirection() == TTextDirection::diRightToLeft
                         ? TRect{margins.Left, top, ClampCoordinate(c.Right - gap), bottom}
                         : TRect{ClampCoordinate(c.Left + gap), top, margins.Right, bottom};
  Canvas().PaintControlTitle(*this, rect);
}

// ---- Radio groups -----------------------------------------------------------------------------

TQuibRadioGroup::TQuibRadioGroup(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle,
                                 bool WantPersistent)
    : TQuibControl(aQuib, aParent, aStyle, WantPersistent) {
  MakeDefaultName();
}

TQuibRadioGroup& TQuibRadioGroup::CreateClone(std::u16string_view aStyle) {
  return static_cast<TQuibRadioGroup&>(TQuibVisualObject::CreateClone(aStyle));
}

TQuibRadioButton& TQuibRadioGroup::CreateRadioButton(std::u16string_view aStyle) {
  // The group passes itself as the parent; the button's constructor refuses any other kind of
  // parent.
  return static_cast<TQuibRadioButton&>(Canvas().CreateVisualObject(TQuibRadioButton::ClassInfo, this, false, aStyle));
}

TQuibRadioButton& TQuibRadioGroup::Button(std::int32_t aIndex) const {
  // Any child that is not a radio button, and a null result, end in an internal error, so the
  // reference returned is always a real button. Callers keep the index between 0 and ButtonCount()
  // - 1.
  auto* button = dynamic_cast<TQuibRadioButton*>(GetChildren(aIndex));
  if (button == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibRadioGroup.Button");
  return *button;
}

// The first match wins and -1 means no such button. The index found is the form in which the
// group's driver keeps its value, so the order of the buttons must not change after the load.
std::int32_t TQuibRadioGroup::IndexOfButton(std::u16string_view aName) const {
  for (std::int32_t i = 0; i < ButtonCount(); ++i) {
    if (SameText(Button(i).Name(), aName)) return i;
  }
  return -1;
}

void TQuibRadioGroup::SetColCount(std::int32_t aValue) {
  if (aValue == FColCount) return;
  if (IsLocked(false)) RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  // FitClientRect divides by the column count, so zero must never be stored.
  if (aValue < 1) RaiseQuibError(TQuibMessage::InvalidPropertyValue, "ColCount");
  FColCount = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::ColCount>(aValue);
}

bool TQuibRadioGroup::FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& /*aSelection*/,
                                      const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  const TValueKind kind = VariantKind(aValue);
  // Only the kind of the value is tested here. Whether a string names a button, or an integer lies
  // within the group, is settled in TQuibRadioGroupDriver::Load.
  if (kind != TValueKind::vkString && kind != TValueKind::vkInteger && kind != TValueKind::vkBoolean) return false;
  aDriverClass = &TQuibRadioGroupDriver::ClassInfo;
  return true;
}

bool TQuibRadioGroup::FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& /*aSelection*/,
                                       const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  // A check box can feed a group too: the driver takes unchecked as the first button and checked
  // as the second.
  if (dynamic_cast<const TQuibRadioGroupSource*>(&aObject) == nullptr &&
      dynamic_cast<const TQuibCheckBoxSource*>(&aObject) == nullptr) {
    return false;
  }
  aDriverClass = &TQuibRadioGroupDriver::ClassInfo;
  return true;
}

void TQuibRadioGroup::CheckAndLoad() {
  // The default of -1 means that no button is chosen.
  AssignDefaultSource(TQuibVariant::Integer(-1));
  // The buttons are loaded before the group, as they get their drivers there and the group's PDF
  // entries need a driver for each button. The lock is put back also when a button raises.
  TempUnlock(true);
  try {
    for (std::int32_t i = 0; i < ButtonCount(); ++i) Button(i).CheckAndLoad();
  } catch (...) {
    TempUnlock(false);
    throw;
  }
  TempUnlock(false);
  // Buttons placed one by one cannot be worked out again from the column count, so their
  // rectangles are recorded, in button order. This happens before the base's load, so the layout
  // precedes what that load records. A button without a place yet is recorded with the rectangle
  // it has.
  if (!FAutoLayout) {
    if (TRecordWriter* recorder = ActiveRecorder()) {
      std::vector<TRect> places;
      for (std::int32_t i = 0; i < ButtonCount(); ++i) places.push_back(Button(i).ClientRect());
      recorder->WriteRecord<TQuibOpCode::RadioLayout>(places);
    }
  }
  TQuibControl::CheckAndLoad();
}

TTextDirection TQuibRadioGroup::GetRealTextDirection() const {
  const TTextDirection direction = RenderingManager().TextDirection();
  if (direction != TTextDirection::diAuto) return direction;
  return TitleRenderingManager().FindRealTextDirection(Title());
}

std::int32_t TQuibRadioGroup::GetDefaultWidth() const { return Canvas().TenthToUnit(GroupWidth); }
std::int32_t TQuibRadioGroup::GetDefaultHeight() const { return Canvas().TenthToUnit(GroupHeight); }

void TQuibRadioGroup::FitClientRect() {
  const std::int32_t count = ButtonCount();
  // A group without buttons has no rows to lay out.
  if (count == 0) return;
  const TRect& c = ClientRect();
  // The division rounds up, so that a last, partly filled column gets its place: 5 buttons in 2
  // columns give (5 + 2 - 1) / 2 = 3 rows.
  const std::int32_t rows = (count + FColCount - 1) / FColCount;
  const std::int32_t left = BorderLeftMargin();
  const std::int32_t right = BorderRightMargin();
  const std::int32_t top = BorderTopMargin();
  // The differences are taken as doubles, since coordinates at opposite ends of the range would
  // overflow 32 bits. A width of 600 with margins of 10 on both sides and 2 columns gives 290 for
  // each column.
  const std::int32_t columnWidth =
      Nearest((static_cast<double>(c.Right) - c.Left - left - right) / static_cast<double>(FColCount));
  const std::int32_t rowHeight =
      Nearest((static_cast<double>(c.Bottom) - c.Top - top - BorderBottomMargin()) / static_cast<double>(rows));
  // A row must hold at least one line in the group's own style. If it does not, the status reports
  // the failure and the method ends before any button is moved.
  if (rowHeight < RenderingManager().LineHeight(true)) {
    SetStatus(TStatus::stTooHigh);
    return;
  }
  const bool rightToLeft = GetRealTextDirection() == TTextDirection::diRightToLeft;
  for (std::int32_t i = 0; i < count; ++i) {
    TQuibRadioButton& button = Button(i);
    const TRect& place = button.ClientRect();
    // A button with a real rectangle was placed earlier and stays where it is. Its index still
    // uses up a cell of the grid, so the other buttons do not move up into the gap.
    if (place.Right > place.Left && place.Bottom > place.Top) continue;
    // The grid is filled column by column. With 5 buttons in 3 rows, buttons 0 to 2 stand in the
    // first column and button 4 gets column 4 / 3 = 1 and row 4 % 3 = 1.
    const std::int32_t column = i / rows;
    const std::int32_t row = i % rows;
    const std::int64_t offset = std::int64_t{columnWidth} * column;
    // The edge is the side of the button where its column begins: the left side, or in
    // right-to-left text the right side, with the columns going leftwards. For a right edge of
    // 600, a margin of 10 and columns of 290, the second column begins at 600 - 10 - 290 = 300.
    const std::int32_t edge = ClampCoordinate(rightToLeft ? std::int64_t{c.Right} - right - offset
                                                          : std::int64_t{c.Left} + left + offset);
    const std::int32_t rowTop = ClampCoordinate(std::int64_t{c.Top} + top + std::int64_t{rowHeight} * row);
    const std::int64_t size = button.Size();
    // The button keeps its own size at the top of its row; a higher row only adds space below it.
    const std::int32_t rowBottom = ClampCoordinate(rowTop + size);
    button.Place(rightToLeft ? TRect{ClampCoordinate(edge - size), rowTop, edge, rowBottom}
                             : TRect{edge, rowTop, ClampCoordinate(edge + size), rowBottom});
  }
}

void TQuibRadioGroup::Draw() {
  // The status is read before the base draws, because the base's Draw moves it on from prepared
  // and the test below would then never hold.
  const bool prepared = Status() == TStatus::stPrepared;
  TQuibControl::Draw();
  const bool inCell = Parent() != nullptr && Parent()->ClassID() == TQuibVisualObjectClassID::voQuibCell;
  // The group has no widget of its own on the PDF canvas whose appearance could show a frame, so
  // the border is painted into the page. It is left out in a table cell, like the background.
  if (prepared && !Forbidden() && !inCell && IsOnCanvasWithPdf(Canvas())) {
    Canvas().PaintBorder(BorderRect(), RenderingManager());
  }
}

void TQuibRadioGroup::DrawTitle() {
  // The title takes one line directly above the border: with the border's top at 500 and a line
  // height of 45 it reaches from 455 to 500.
  const std::int32_t height = TitleRenderingManager().LineHeight(true);
  const TRect& b = BorderRect();
  Canvas().PaintControlTitle(*this, TRect{b.Left, ClampCoordinate(std::int64_t{b.Top} - height), b.Right, b.Top});
  // The buttons' titles are painted by the group. As the base's Draw calls this method only for a
  // visible field, a hidden group shows no button titles either.
  for (std::int32_t i = 0; i < ButtonCount(); ++i) Button(i).PaintTitle();
}

void TQuibRadioGroup::PutPlacedGroups(TQuibCanvas& aCanvas) {
  for (TQuibVisualObject* object : aCanvas.PersistentObjects(ClassInfo)) {
    auto* group = dynamic_cast<TQuibRadioGroup*>(object);
    // Only groups whose buttons were placed one by one are put here. A group laid out by the
    // engine waits for a put of its own, and one already put must not be put again, as that
    // raises.
    if (group == nullptr || group->FAutoLayout || group->IsPut()) continue;
    TQuib& quib = group->Quib();
    // One column for each button makes a single row: with 4 buttons (4 + 4 - 1) / 4 = 1. The row
    // is then as high as the page allows, so the check of the row height in FitClientRect has the
    // most room to pass. The lower limit of 1 serves a group without buttons, since SetColCount
    // refuses 0.
    group->SetColCount(std::max<std::int32_t>(group->ButtonCount(), 1));
    // The group takes the whole page as its rectangle, while the buttons with places keep them.
    group->Put(0, 0, quib.PageWidth(), quib.PageHeight());
  }
}

void TQuibRadioGroup::ReplayRecord(TContentReplay& aReplay) {
  auto& group = aReplay.ObjectAs<TQuibRadioGroup>();
  const TDecodedRecord& record = aReplay.Record();
  switch (record.OpCode()) {
    case TQuibOpCode::ColCount:
      group.SetColCount(record.Integer(0));
      return;
    case TQuibOpCode::RadioLayout: {
      // The group is marked as placed by hand, so that its own load records the rectangles and
      // PutPlacedGroups picks it up.
      group.FAutoLayout = false;
      const std::vector<TRect>& places = record.Rects(0);
      // Places and buttons are matched by index, so the buttons must have been made again in their
      // old order before this record is replayed. If the counts differ, the surplus on either side
      // is passed over: 3 places for 5 buttons leave the last two as they are.
      for (std::int32_t i = 0; i < group.ButtonCount() && static_cast<std::size_t>(i) < places.size(); ++i) {
        group.Button(i).Place(places[static_cast<std::size_t>(i)]);
      }
      return;
    }
    default: aReplay.RaiseDamaged("a record of another class");
  }
}

// ---- Radio buttons ----------------------------------------------------------------------------

TQuibRadioButton::TQuibRadioButton(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle,
                                   bool WantPersistent)
    : TQuibControl(aQuib, aParent, aStyle, WantPersistent), FSize(aQuib.TenthToUnit(BoxSize)) {
  // This test must come before the default name is made, since that calls Group(), which casts the
  // parent without a check.
  if (dynamic_cast<TQuibRadioGroup*>(aParent) == nullptr) {
    RaiseQuibError(TQuibMessage::InvalidMethodCall, "TQuibRadioButton");
  }
  MakeDefaultName();
}

// The cast rests on the constructor's test of the parent.
TQuibRadioGroup& TQuibRadioButton::Group() const { return static_cast<TQuibRadioGroup&>(*Parent()); }

void TQuibRadioButton::MakeDefaultName() {
  const TQuibRadioGroup& group = Group();
  for (int n = 1;; ++n) {
    // The name is built from the group's: the first button of a group named "Pay" becomes "Pay_1",
    // and if that is taken "Pay_2".
    const std::u16string name = group.Name() + u"_" + Utf8ToUnicode(std::to_string(n));
    // The name must be free among the group's buttons and among the canvas's controls. Within the
    // group it serves as the on-state of the button's widget and as the group's value, so two
    // equal names could not be told apart.
    if (group.IndexOfButton(name) >= 0 || Canvas().FindControl(name, false) != nullptr) continue;
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    SetName(name);
    return;
  }
}

void TQuibRadioButton::CheckAndLoad() {
  // The load of a button leaves no record of its own; the scope covers the whole method.
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  // A button has no source from which a driver could be found, so its driver class is named
  // directly. One that already has a driver keeps it.
  if (Driver() == nullptr) ReplayDriverChoice(TQuibRadioButtonDriver::RegistryIndex);
  SetStatus(TStatus::stLoaded);
  LoadTitleStyle();
  const TQuibRadioGroup& group = Group();
  // Alignment and direction follow the group, whatever the button's title style says. They must be
  // set after LoadTitleStyle, which makes the style anew.
  TitleRenderingManager().SetAlignment(group.GetRealAlignment());
  TitleRenderingManager().SetTextDirection(group.GetRealTextDirection());
}

TTextDirection TQuibRadioButton::GetRealTextDirection() const { return Group().GetRealTextDirection(); }

void TQuibRadioButton::PaintTitle() {
  const TRect& c = ClientRect();
  const TRect& g = Group().ClientRect();
  // The title is centred on the height of the box by half the difference between the two. Text
  // higher than the box starts above it: a size of 40 and a text height of 50 give an offset of
  // -5.
  const std::int32_t top = ClampCoordinate(std::int64_t{c.Top} + Nearest((FSize - Canvas().TextHeight(u"A")) / 2.0));
  const std::int32_t bottom = ClampCoordinate(std::int64_t{top} + TitleRenderingManager().LineHeight(true));
  const std::int64_t gap = Nearest(1.5 * FSize);
  // The title starts one and a half box sizes from the button's far edge and may run to the edge
  // of the group on the side towards which the text goes.
  const TRect rect = GetRealTextDirection() == TTextDirection::diRightToLeft
                         ? TRect{g.Left, top, ClampCoordinate(c.Right - gap), bottom}
                         : TRect{ClampCoordinate(c.Left + gap), top, g.Right, bottom};
  Canvas().PaintControlTitle(*this, rect);
}

// ---- Push buttons -----------------------------------------------------------------------------

TQuibButton::TQuibButton(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibControl(aQuib, aParent, aStyle, WantPersistent) {
  MakeDefaultName();
}

TQuibButton& TQuibButton::CreateClone(std::u16string_view aStyle) {
  return static_cast<TQuibButton&>(TQuibVisualObject::CreateClone(aStyle));
}

void TQuibButton::CheckAndLoad() {
  // The base's CheckAndLoad is not called, as a push button has no value to load, so the test for
  // a second put has to be repeated here.
  if (IsPut()) RaiseQuibError(TQuibMessage::ControlAlreadyPut, UnicodeToUtf8(Name()));
  {
    // The scope ends with the inner block: only the choice of the driver is kept out of the
    // record.
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    ReplayDriverChoice(TQuibButtonDriver::RegistryIndex);
  }
  SetStatus(TStatus::stLoaded);
  LoadTitleStyle();
  // The caption is centred both ways in the button. This has to follow LoadTitleStyle, which would
  // replace the two settings.
  TitleRenderingManager().SetAlignment(THorzAlignment::haCenter);
  TitleRenderingManager().SetVertAlignment(TVertAlignment::vaCenter);
}

// The font is that of the title style, since the title is the only text a push button shows.
std::shared_ptr<TFontManager> TQuibButton::GetFontManager() { return TitleRenderingManager().GetFontManager(); }

bool TQuibButton::WantsTitleText() const { return !IsOnCanvasWithPdf(Canvas()); }

std::int32_t TQuibButton::GetDefaultWidth() const { return Canvas().TenthToUnit(ButtonWidth); }
std::int32_t TQuibButton::GetDefaultHeight() const { return Canvas().TenthToUnit(ButtonHeight); }

// The title gets the whole client rectangle; the centring set in CheckAndLoad places it within.
void TQuibButton::DrawTitle() { Canvas().PaintControlTitle(*this, ClientRect()); }

// ---- Drivers ----------------------------------------------------------------------------------

TQuibCheckDriver::TQuibCheckDriver(TQuibVisualObject& aVisualObject) : TQuibControlDriver(aVisualObject) {
  SetPdfFieldType("Btn");
}

void TQuibCheckDriver::Load() {
  const TQuibControl& control = Control();
  bool checked = false;
  switch (control.SourceKind()) {
    case TQuibVisualObjectSourceKind::srValue:
      // The two kinds handled are those that FindValueDriver admits. Any integer other than 0
      // counts as checked, so -1 does as well as 1.
      switch (VariantKind(control.Source())) {
        case TValueKind::vkInteger: checked = VariantToInt(control.Source()) != 0; break;
        case TValueKind::vkBoolean: checked = VariantToBool(control.Source()); break;
        default: RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(VariantToStr(control.Source())));
      }
      break;
    case TQuibVisualObjectSourceKind::srObject: {
      const auto* box = dynamic_cast<const TQuibCheckBoxSource*>(control.SourceObject());
      if (box == nullptr) RaiseQuibError(TQuibMessage::InvalidSource);
      checked = box->Control().Checked();
      break;
    }
    default:
      RaiseQuibError(TQuibMessage::InvalidSource);
  }
  // The value is reduced to a boolean whatever the source was, as Checked() relies on it. It has
  // to be in place before the base's load, which records it.
  SetDefaultValue(TQuibVariant::Boolean(checked));
  TQuibControlDriver::Load();
}

bool TQuibCheckDriver::Checked() const {
  // A value that is not a boolean, as before the load, reads as unchecked instead of being
  // converted.
  return VariantKind(DefaultValue()) == TValueKind::vkBoolean && VariantToBool(DefaultValue());
}

void TQuibCheckDriver::ReserveObjNo() {
  TQuibControlDriver::ReserveObjNo();
  // The numbers of the two forms must be reserved before the widget is written, because its
  // entries refer to them.
  FAppearances.Reserve(PdfCanvas("TQuibCheckDriver.ReserveObjNo"));
}

void TQuibCheckDriver::WritePdf() {
  TQuibControlDriver::WritePdf();
  const TQuibControl& box = Control();
  // The forms follow the widget that names them, which works because their numbers were reserved
  // beforehand.
  FAppearances.Write(PdfCanvas("TQuibCheckDriver.WritePdf"),
                     {box, box.RenderingManager(), TFrameShape::fsRectangle, box.Format(), TButtonMark::bmCheck});
}

std::optional<TFieldBorder> TQuibCheckDriver::WidgetBorder() const {
  const TQuibControl& box = Control();
  return FieldBorder(box.Quib(), box.RenderingManager(), true);
}

void TQuibCheckDriver::WriteSubtypeEntries() {
  TQuibControlDriver::WriteSubtypeEntries();
  TPdfCanvas& pdf = PdfCanvas("TQuibCheckDriver.WriteSubtypeEntries");
  const bool checked = Checked();
  if (checked) {
    // The value must be the same name as the on-state passed to WriteEntries below, or the field
    // and its widget would disagree. An unchecked box gets neither entry.
    pdf.EmitLine("/V/Yes");
    pdf.EmitLine("/DV/Yes");
  }
  // The state a reader shows is the widget's, not the field's value.
  FAppearances.WriteEntries(pdf, "Yes", checked);
}

void TQuibCheckDriver::WriteCaptionEntry() {
  // The default "4" is the caption of a check, in step with the bmCheck that WritePdf passes as
  // the default mark.
  WriteMarkCaption(PdfCanvas("TQuibCheckDriver.WriteCaptionEntry"), Control(), AppCharObjNo(), "4");
}

TQuibRadioButtonDriver::TQuibRadioButtonDriver(TQuibVisualObject& aVisualObject) : TQuibControlDriver(aVisualObject) {
  // The button writes no field entries of its own; its field is the group, to which its widget
  // points with /Parent.
  SetIsPdfField(false);
}

// The button holds no value, since the choice belongs to the group, so the base's load with its
// record of a value is left out.
void TQuibRadioButtonDriver::Load() { Control().SetStatus(TStatus::stLoaded); }

void TQuibRadioButtonDriver::ReserveObjNo() {
  TQuibControlDriver::ReserveObjNo();
  FAppearances.Reserve(PdfCanvas("TQuibRadioButtonDriver.ReserveObjNo"));
}

void TQuibRadioButtonDriver::WritePdf() {
  TQuibControlDriver::WritePdf();
  // The frame and the mark are the group's, whose characteristics the
  // button shows.
  const auto& button = ObjectOfClass<TQuibRadioButton>();
  const TQuibRadioGroup& group = button.Group();
  FAppearances.Write(PdfCanvas("TQuibRadioButtonDriver.WritePdf"),
                     {button, group.RenderingManager(), TFrameShape::fsCircle, group.Format(), TButtonMark::bmCircle});
}

std::optional<TFieldBorder> TQuibRadioButtonDriver::WidgetBorder() const {
  const TQuibRadioGroup& group = ObjectOfClass<TQuibRadioButton>().Group();
  return FieldBorder(group.Quib(), group.RenderingManager(), true);
}

void TQuibRadioButtonDriver::WriteSubtypeEntries() {
  TQuibControlDriver::WriteSubtypeEntries();
  TPdfCanvas& pdf = PdfCanvas("TQuibRadioButtonDriver.WriteSubtypeEntries");
  const auto& button = ObjectOfClass<TQuibRadioButton>();
  // The group must have its driver and its object number before any of its buttons is written, as
  // the next entries take the parent's number and the chosen index from it.
  const TQuibControlDriver* group = button.Group().GetDriver();
  if (group == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibRadioButtonDriver.WriteSubtypeEntries");
  pdf.EmitLine("/Parent " + ObjRef(group->InteractiveObjNo()));
  // The on-state is the button's name, the group's value when it is chosen;
  // the state shown is the chosen button's, "Off" for the others.
  const bool chosen = VariantToInt(group->DefaultValue()) == button.ChildIndex();
  // The name is escaped in the same way as in the group's /V entry, so that the value and the
  // on-state match also for names with special characters.
  FAppearances.WriteEntries(pdf, EscapePdfName(button.Name()), chosen);
}

TQuibRadioGroupDriver::TQuibRadioGroupDriver(TQuibVisualObject& aVisualObject) : TQuibControlDriver(aVisualObject) {
  SetPdfFieldType("Btn");
  SetPdfFieldFlags(RadioFlag);
  // The group is a field without a place on the page: its buttons are the widgets, listed in its
  // /Kids.
  SetIsPdfAnnotation(false);
}

void TQuibRadioGroupDriver::Load() {
  const auto& group = ObjectOfClass<TQuibRadioGroup>();
  const TQuibVariant& source = group.Source();
  const auto invalid = [&source] { RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(VariantToStr(source))); };
  // The index stays -1, no button chosen, unless the source gives another.
  std::int32_t index = -1;
  switch (group.SourceKind()) {
    case TQuibVisualObjectSourceKind::srValue:
      switch (VariantKind(source)) {
        case TValueKind::vkInteger: index = VariantToInt(source); break;
        // A boolean picks one of the first two buttons: false is button 0, true is button 1.
        case TValueKind::vkBoolean: index = VariantToBool(source) ? 1 : 0; break;
        case TValueKind::vkString:
          // A name that no button has is an error, whereas an integer out of range merely leaves
          // the group without a choice further down.
          index = group.IndexOfButton(VariantToStr(source));
          if (index < 0) invalid();
          break;
        default: invalid();
      }
      break;
    case TQuibVisualObjectSourceKind::srObject:
      if (const auto* radio = dynamic_cast<const TQuibRadioGroupSource*>(group.SourceObject())) {
        index = radio->Control().ItemIndex();
      } else if (const auto* box = dynamic_cast<const TQuibCheckBoxSource*>(group.SourceObject())) {
        index = box->Control().Checked() ? 1 : 0;
      } else {
        RaiseQuibError(TQuibMessage::InvalidSource);
      }
      break;
    default:
      RaiseQuibError(TQuibMessage::InvalidSource);
  }
  // An index beyond the buttons becomes -1: 5 in a group of 3 chooses none. The boolean and object
  // sources pass through here too, so a checked box feeding a group of one button also chooses
  // none.
  if (index < -1 || index >= group.ButtonCount()) index = -1;
  // The integer form is what the buttons compare with their own index when they are written, so it
  // is stored whatever kind the source had.
  SetDefaultValue(TQuibVariant::Integer(index));
  TQuibControlDriver::Load();
}

void TQuibRadioGroupDriver::WritePdf() {
  const auto& group = ObjectOfClass<TQuibRadioGroup>();
  // The buttons are reserved and written before the group's own dictionary, because its /Kids
  // array lists their object numbers. Reserving each one directly before writing it is enough, as
  // a button refers to the group and not to its siblings.
  for (std::int32_t i = 0; i < group.ButtonCount(); ++i) {
    TQuibRadioButton& button = group.Button(i);
    button.ReserveObjNo();
    button.WritePdf();
  }
  TQuibControlDriver::WritePdf();
}

void TQuibRadioGroupDriver::WriteSubtypeEntries() {
  TQuibControlDriver::WriteSubtypeEntries();
  TPdfCanvas& pdf = PdfCanvas("TQuibRadioGroupDriver.WriteSubtypeEntries");
  const auto& group = ObjectOfClass<TQuibRadioGroup>();
  pdf.EmitLine("/Kids[");
  for (std::int32_t i = 0; i < group.ButtonCount(); ++i) {
    const TQuibControlDriver* button = group.Button(i).GetDriver();
    // A button without a driver was never loaded and has no object to refer to.
    if (button == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibRadioGroupDriver.WriteSubtypeEntries");
    pdf.EmitLine(ObjRef(button->InteractiveObjNo()));
  }
  pdf.EmitLine("]");
  const std::int32_t index = VariantToInt(DefaultValue());
  // With no button chosen the index is -1 and both entries are left out.
  if (index >= 0 && index < group.ButtonCount()) {
    // The group's value is the name of the chosen button, which is also the on-state of that
    // button's widget.
    const std::string name = EscapePdfName(group.Button(index).Name());
    pdf.EmitLine("/V/" + name);
    pdf.EmitLine("/DV/" + name);
  }
}

void TQuibRadioGroupDriver::WriteCaptionEntry() {
  // The caption stands in the group's characteristics, which its buttons share. The default "l" is
  // a disc, in step with the bmCircle passed when a button writes its forms.
  WriteMarkCaption(PdfCanvas("TQuibRadioGroupDriver.WriteCaptionEntry"), Control(), AppCharObjNo(), "l");
}

TQuibButtonDriver::TQuibButtonDriver(TQuibVisualObject& aVisualObject) : TQuibControlDriver(aVisualObject) {
  SetPdfFieldType("Btn");
  SetPdfFieldFlags(PushbuttonFlag);
}

// A push button keeps no value, so no source is looked at and no value is recorded.
void TQuibButtonDriver::Load() { Control().SetStatus(TStatus::stLoaded); }

void TQuibButtonDriver::WriteCaptionEntry() {
  TQuibControl& button = Control();
  // A button without a title gets no caption entry at all rather than an empty one.
  if (button.Title().empty()) return;
  TPdfCanvas& pdf = PdfCanvas("TQuibButtonDriver.WriteCaptionEntry");
  // On the PDF canvas the title is not painted as page text, so its characters are made known to
  // the font here, before the caption is written. A title style without a font manager skips this
  // step.
  if (const std::shared_ptr<TFontManager> font = button.GetFontManager()) font->RegisterCharacters(button.Title());
  pdf.EmitLine("/CA " + pdf.PdfTextString(button.Title(), AppCharObjNo()));
}

TFieldText TQuibButtonDriver::ShownText() const {
  TFieldText shown;
  shown.Kind = TFieldText::TKind::Caption;
  // The appearance shows the same title that goes into the /CA entry, so both give one caption.
  shown.Text = Control().Title();
  return shown;
}

}  // namespace quib
