/*
 * Copies the window's controls and the calculation state into one TReportInputs, so that the
 * layout later works on values that no longer follow the window. Header fields, choices and edit
 * texts come from the form as it stands at the call; open areas, NRC and the band and octave
 * coefficients come from the state. The edits travel as one array, filled here through a table of
 * member pointers and read back by TReportEdit value.
 */
#include "reports/ReportInputs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include "app/AppGlobals.h"
#include "app/LanguageStrings.h"
#include "app/MainWindow.h"
#include "app/RadioGroup.h"
#include "models/CalcState.h"

namespace dz {
namespace {

// The edit of each TReportEdit, in the same order.
constexpr std::array<QLineEdit* TForm1::*, kReportEditCount> kEditOf{
    &TForm1::EdInnerThickness, &TForm1::TxtThickness, &TForm1::EdInnerR1,  &TForm1::TxtR1,
    &TForm1::EdClothFRes,      &TForm1::EdLWThickness, &TForm1::EdLWMass,  &TForm1::EdSlatDl,
    &TForm1::EdSlatd1,         &TForm1::EdSlatD2,      &TForm1::EdPerfDl,  &TForm1::EdPerfDiam,
    &TForm1::EdPerfD,          &TForm1::EdPerfd2,      &TForm1::EdslotDl,  &TForm1::EdSlotdx1,
    &TForm1::EdSlotDmD,        &TForm1::EdSlotdy1,     &TForm1::EdSlotDy2, &TForm1::TxtPanelMass,
};

}  // namespace

TReportInputs ReportInputsOf(const TForm1& form, const TCalculationState& state, QDate today) {
  TReportInputs in;
  in.VersionText = VersionText;
  // The header as the Header page shows it, typed since the last save or not.
  in.JobName = form.TxtJobName->text();
  in.JobNo = form.TxtJobNo->text();
  in.Initials = form.TxtInitials->text();
  in.JobFileName = form.JobFileName().isEmpty() ? QString() : QFileInfo(form.JobFileName()).fileName();
  in.Today = today;

  in.AbsorberPage = form.AbsorberType->currentIndex();
  // Without a selected pattern the calculation kept the previous one.
  const int pattern = form.RGPerfPattern->ItemIndex();
  in.PerfPattern = pattern >= 0 ? pattern : static_cast<int>(state.FacingSet.Perforated.Pattern);
  in.TwoLayers = form.CBdoublelayers->isChecked();
  in.PorousCloth = form.CBPorousCloth->isChecked();
  in.LightWall = form.CBWallType->isChecked();
  in.LightWallPorous = form.CBLWIsPorous->isChecked();
  // Edits[i] has to hold the edit that TReportEdit value i names, because Edit() indexes by that
  // value; index 3 is TxtR1 in both lists. A table shorter than kReportEditCount would still
  // compile and end in null member pointers.
  for (std::size_t i = 0; i < kReportEditCount; ++i) in.Edits[i] = (form.*kEditOf[i])->text();

  in.SlatOpenArea = state.FacingSet.Slats.OpenArea;
  in.PerforatedOpenArea = state.FacingSet.Perforated.OpenArea;
  in.SlotOpenArea = state.FacingSet.Slots.OpenArea;
  in.MsgOpenArea = MsgOpenArea;

  in.NrcShown = form.SBNRC_Aw->isChecked();
  in.NRC = state.NRC;
  in.AlphaWCaption = form.LbAw->text();
  in.ClassCaption = form.Label17->text();
  in.AlphaRandom = state.AlphaRandom;
  in.OctaveAlpha = state.OctaveAlpha;
  return in;
}

}  // namespace dz
