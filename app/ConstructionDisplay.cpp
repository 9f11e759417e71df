// Keeping the inputs, the mirror labels and the construction pictures of the
// absorber-type pages in step with the construction records and the options.

#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "app/LanguageStrings.h"
#include "app/MainWindow.h"
#include "app/NumberFormat.h"
#include "app/PageGeometry.h"
#include "app/RadioGroup.h"
#include "models/CalcState.h"

namespace dz {
namespace {

constexpr double kMillimetresPerMetre = 1000.0;

// The records hold metres and the edits show millimetres, so 0.05 becomes 50.
QString Millimetres(double metres) { return FloatToStrG(kMillimetresPerMetre * metres); }

QString WithMm(const QLineEdit* edit) { return edit->text() + QStringLiteral(" mm"); }

void SetVisible(const std::vector<QWidget*>& widgets, bool visible) {
  for (QWidget* widget : widgets) widget->setVisible(visible);
}

}  // namespace

// Pairs each edit with the text of its record value. Some edits show a derived size: with a slat
// period of 0.06 and a gap of 0.01, EdSlatD2 shows 50, and a hole radius of 0.004 appears in
// EdPerfDiam as the diameter 8. Code that reads these edits back has to reverse the same steps.
std::vector<TForm1::TInputText> TForm1::InputTextsOf(const TCalculationState& state) const {
  const TFacingSet& facing = state.FacingSet;
  return {
      {EdLWThickness, Millimetres(state.LightWall.Depth)},
      {EdLWMass, FloatToStrG(state.LightWall.SurfaceMass)},
      {TxtThickness, Millimetres(state.SecondLayer.Thickness)},
      {TxtR1, FloatToStrG(state.SecondLayer.FlowResistivity)},
      {EdInnerThickness, Millimetres(state.FirstLayer.Thickness)},
      {EdInnerR1, FloatToStrG(state.FirstLayer.FlowResistivity)},
      {EdClothFRes, FloatToStrG(facing.ClothFlowResistance)},
      // Every digit the record holds: the next calculation reads the text
      // shown, so a shorter one would change the construction.
      {TxtPanelMass, FloatToStrG(facing.PanelMass)},
      {EdSlatDl, Millimetres(facing.Slats.Thickness)},
      {EdSlatd1, Millimetres(facing.Slats.Gap)},
      {EdSlatD2, Millimetres(facing.Slats.Period - facing.Slats.Gap)},
      {EdPerfDl, Millimetres(facing.Perforated.Thickness)},
      {EdPerfDiam, Millimetres(2.0 * facing.Perforated.Radius)},
      {EdPerfD, Millimetres(facing.Perforated.Spacing)},
      {EdPerfd2, Millimetres(facing.Perforated.Spacing2)},
      {EdslotDl, Millimetres(facing.Slots.Thickness)},
      {EdSlotdx1, Millimetres(facing.Slots.Length)},
      {EdSlotDmD, Millimetres(facing.Slots.PeriodAlong - facing.Slots.Length)},
      {EdSlotdy1, Millimetres(facing.Slots.Width)},
      {EdSlotDy2, Millimetres(facing.Slots.PeriodAcross)},
  };
}

// Carries the construction records and the three options to the pages. The order matters: the
// edits are filled first, then the change methods copy their texts to the mirror labels, and the
// check boxes are set before the Set methods that read them.
void TForm1::DisplayModelData(bool isDbLayer, bool isPorousCloth, bool isLightWall) {
  const TCalculationState& state = CalcState;
  // The whole list of texts is built before the first edit changes, so a handler that runs during
  // setText() cannot alter the texts still to come.
  for (const TInputText& input : InputTextsOf(state)) input.Edit->setText(input.Text);
  LWThicknessChange();
  LWMassChange();
  // Set before SetWallType() below, which chooses the wall picture by this box.
  CBLWIsPorous->setChecked(state.LightWall.Insulated);
  FlowResChange();
  ThicknessChange();
  InnerFlowResChange();
  InnerThicknessChange();
  SetMirrorText(&TMirrorLabels::Cloth, EdClothFRes->text());

  const int pattern = static_cast<int>(state.FacingSet.Perforated.Pattern);
  // A pattern outside 0 to 2 leaves the radio group at its former choice.
  if (pattern >= 0 && pattern <= 2) RGPerfPattern->SetItemIndex(pattern);

  CBdoublelayers->setChecked(isDbLayer);
  CBPorousCloth->setChecked(isPorousCloth);
  CBWallType->setChecked(isLightWall);
  // The perforated picture depends on pattern and cloth together. SetPerfPattern() and
  // SetPorousCloth() both load it from the same two controls, so either may run first.
  SetPerfPattern();
  SetDbLayer();
  SetPorousCloth();
  SetWallType();
}

// Takes the number of layers from the check box, so the box must have its new state before the
// call. Inputs, mirror labels and material pictures follow it on all pages.
void TForm1::SetDbLayer() {
  const bool twoLayers = CBdoublelayers->isChecked();
  SetVisible(FSecondLayerInputs, twoLayers);
  ShowMirrorLabels({&TMirrorLabels::OuterThickness, &TMirrorLabels::OuterFlowRes, &TMirrorLabels::OuterFlowResUnit},
                   twoLayers);
  for (const TPagePictures& pictures : PagePictures) {
    FPictures.Load(*pictures.Material,
                   twoLayers ? TConstructionPicture::Mat2Layers : TConstructionPicture::Mat1Layer);
  }
  // The inner thickness stays visible in both cases and only changes its place, since the
  // one-layer construction uses it too.
  const TInnerThicknessPlace& place = twoLayers ? kTwoLayersPlace : kOneLayerPlace;
  MoveInnerThickness(place.Edit, place.Unit, place.Mirror);
  InputParameterChange();
}

// The cloth is part of the facing picture, so each page needs its own pair of pictures, chosen by
// the check box. The perforated page also depends on the pattern, which is why SetPerfPattern()
// repeats that choice.
void TForm1::SetPorousCloth() {
  using enum TConstructionPicture;
  const bool cloth = CBPorousCloth->isChecked();
  FPictures.Load(*PagePictures[static_cast<int>(TAbsorberPage::Plain)].Facing, cloth ? FacTNoFac : FacNoFac);
  FPictures.Load(*PagePictures[static_cast<int>(TAbsorberPage::Slat)].Facing, cloth ? FacTSlat : FacSlat);
  FPictures.Load(*PagePictures[static_cast<int>(TAbsorberPage::Slot)].Facing, cloth ? FacTSlot : FacSlot);
  FPictures.Load(*PagePictures[static_cast<int>(TAbsorberPage::Perforated)].Facing,
                 PerforatedPicture(RGPerfPattern->ItemIndex(), cloth));
  SetVisible(FClothInputs, cloth);
  ShowMirrorLabels({&TMirrorLabels::Cloth, &TMirrorLabels::ClothUnit}, cloth);
  InputParameterChange();
}

void TForm1::SetWallType() {
  const bool lightWall = CBWallType->isChecked();
  TConstructionPicture back = TConstructionPicture::BackConcrete;
  if (lightWall) {
    // The captions name what a click selects.
    const bool insulated = CBLWIsPorous->isChecked();
    // Insulation affects the picture only behind a light wall; with concrete the state of
    // CBLWIsPorous is kept but not looked at.
    back = insulated ? TConstructionPicture::BackLightWallP : TConstructionPicture::BackLightWall;
    CBLWIsPorous->setText(insulated ? MsgEmpty : MsgInsulation);
    CBWallType->setText(MsgConcrete);
  } else {
    CBWallType->setText(MsgLightWall);
  }
  for (const TPagePictures& pictures : PagePictures) FPictures.Load(*pictures.Back, back);
  SetVisible(FLightWallInputs, lightWall);
  ShowMirrorLabels({&TMirrorLabels::WallDepth, &TMirrorLabels::WallMass, &TMirrorLabels::WallMassUnit}, lightWall);
  InputParameterChange();
}

// Shows the facing for the chosen pattern. An index of -1, when nothing is chosen, gets the square
// picture from the default case of PerforatedPicture() and hides the second spacing.
void TForm1::SetPerfPattern() {
  constexpr int kDiamondRectangle = 2;
  const int pattern = RGPerfPattern->ItemIndex();
  FPictures.Load(*PagePictures[static_cast<int>(TAbsorberPage::Perforated)].Facing,
                 PerforatedPicture(pattern, CBPorousCloth->isChecked()));
  // Only the diamond rectangle has two different spacings; the other patterns are described by the
  // first one.
  SetVisible(FSecondSpacingInputs, pattern == kDiamondRectangle);
}

void TForm1::InnerThicknessChange() {
  // The edit holds the bare number, and the label adds the unit: 50 becomes "50 mm".
  SetMirrorText(&TMirrorLabels::InnerThickness, WithMm(EdInnerThickness));
  InputParameterChange();
}

void TForm1::ThicknessChange() {
  SetMirrorText(&TMirrorLabels::OuterThickness, WithMm(TxtThickness));
  InputParameterChange();
}

void TForm1::LWThicknessChange() {
  SetMirrorText(&TMirrorLabels::WallDepth, WithMm(EdLWThickness));
  InputParameterChange();
}

void TForm1::EdClothFResChange() {
  SetMirrorText(&TMirrorLabels::Cloth, EdClothFRes->text());
  InputParameterChange();
}

void TForm1::InnerFlowResChange() {
  SetMirrorText(&TMirrorLabels::InnerFlowRes, EdInnerR1->text());
  InputParameterChange();
}

void TForm1::FlowResChange() {
  // The text is copied without a unit because that stands in a label of its own, OuterFlowResUnit,
  // which SetDbLayer() shows and hides along with this one.
  SetMirrorText(&TMirrorLabels::OuterFlowRes, TxtR1->text());
  InputParameterChange();
}

void TForm1::LWMassChange() {
  SetMirrorText(&TMirrorLabels::WallMass, EdLWMass->text());
  InputParameterChange();
}

// The pointer to member names one kind of label, and the loop applies it to the label set of each
// page. A page without that label holds null there and is skipped, so callers need not know which
// pages have it.
void TForm1::SetMirrorText(QLabel* TMirrorLabels::*label, const QString& text) {
  for (const TMirrorLabels& labels : MirrorLabels) {
    if (QLabel* target = labels.*label) target->setText(text);
  }
}

// Goes through all pages for each kind of label given, skipping null entries as SetMirrorText()
// does. A number and its unit should be passed together so that neither stays behind alone.
void TForm1::ShowMirrorLabels(std::initializer_list<QLabel* TMirrorLabels::*> labels, bool visible) {
  for (const TMirrorLabels& page : MirrorLabels) {
    for (QLabel* TMirrorLabels::*label : labels) {
      if (QLabel* target = page.*label) target->setVisible(visible);
    }
  }
}

// Only the left edges change; each widget keeps its own y, so the row stays where the page layout
// put it.
void TForm1::MoveInnerThickness(int editLeft, int unitLeft, int mirrorLeft) {
  EdInnerThickness->move(editLeft, EdInnerThickness->y());
  LbInnerThicknessUnit->move(unitLeft, LbInnerThicknessUnit->y());
  for (const TMirrorLabels& labels : MirrorLabels) {
    if (QLabel* mirror = labels.InnerThickness) mirror->move(mirrorLeft, mirror->y());
  }
}

}  // namespace dz
