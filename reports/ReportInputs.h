#pragma once
// What the report reads from the main window and the calculation state,
// taken at one moment, so that the layout is a function of plain values.

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>

#include "models/Bands.h"

namespace dz {

class TForm1;
struct TCalculationState;

// The input edits whose texts label the construction drawing, by component name.
enum class TReportEdit : std::uint8_t {
  EdInnerThickness,
  TxtThickness,
  EdInnerR1,
  TxtR1,
  EdClothFRes,
  EdLWThickness,
  EdLWMass,
  EdSlatDl,
  EdSlatd1,
  EdSlatD2,
  EdPerfDl,
  EdPerfDiam,
  EdPerfD,
  EdPerfd2,
  EdslotDl,
  EdSlotdx1,
  EdSlotDmD,
  EdSlotdy1,
  EdSlotDy2,
  TxtPanelMass,
};
inline constexpr std::size_t kReportEditCount = 20;

struct TReportInputs {
  QString VersionText;
  QString JobName;
  QString JobNo;
  QString Initials;
  QString JobFileName;  // without folder
  QDate Today;

  int AbsorberPage = 0;  // 0 plain, 1 slats, 2 perforated, 3 slots, 4 panel
  int PerfPattern = 0;   // 0 square, 1 diamond square, 2 diamond rectangle
  bool TwoLayers = false;
  bool PorousCloth = false;
  bool LightWall = false;
  bool LightWallPorous = false;
  std::array<QString, kReportEditCount> Edits;  // as typed

  // Open areas of the facings, fractions.
  double SlatOpenArea = 0.0;
  double PerforatedOpenArea = 0.0;
  double SlotOpenArea = 0.0;
  QString MsgOpenArea;

  bool NrcShown = false;  // the NRC rather than the weighted coefficient
  double NRC = 0.0;
  QString AlphaWCaption;  // the weighted coefficient with its shape indicators
  QString ClassCaption;   // the absorption class

  TBandReal AlphaRandom{};
  TOctaveReal OctaveAlpha{};

  const QString& Edit(TReportEdit edit) const { return Edits[static_cast<std::size_t>(edit)]; }
  QString& Edit(TReportEdit edit) { return Edits[static_cast<std::size_t>(edit)]; }
};

// The window's state as the report needs it: the job header as its edits show
// it, the construction and the results of the last calculation.
TReportInputs ReportInputsOf(const TForm1& form, const TCalculationState& state, QDate today);

}  // namespace dz
