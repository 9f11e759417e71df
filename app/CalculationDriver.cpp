// The calculation driver: reads every construction input into the records,
// runs the calculation of the models and hands the results to the displays.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <array>

#include "app/AppGlobals.h"
#include "app/ErrorReporting.h"
#include "app/GestureFilter.h"
#include "app/InputPrompt.h"
#include "app/LanguageStrings.h"
#include "app/MainWindow.h"
#include "app/NumberFormat.h"
#include "app/NumberInput.h"
#include "app/RadioGroup.h"
#include "app/ResultTexts.h"
#include "models/CalcState.h"
#include "models/Calculation.h"
#include "models/Facings.h"
#include "models/FloatFaults.h"

namespace dz {
namespace {

constexpr double kMillimetresPerMetre = 1000.0;

// What an empty thickness prompt offers, in millimetres.
const QString kDefaultLengthAnswer = QStringLiteral("50");

// A flow resistivity that is not above zero is taken as this, in Rayls/m.
constexpr double kLowestFlowResistivity = 10.0;

constexpr double kDefaultWallMass = 6.5;
constexpr double kDefaultOuterFlowRes = 10000.0;
constexpr double kDefaultInnerFlowRes = 7000.0;
constexpr double kDefaultClothFlowRes = 100.0;

// The facing of each absorber-type page, in page order.
constexpr std::array<TFacingKind, kAbsorberPageCount> kPageFacings{
    TFacingKind::fkPlain, TFacingKind::fkSlats, TFacingKind::fkPerforated, TFacingKind::fkSlots, TFacingKind::fkPanel};

// The construction records that the inputs fill.
struct TConstructionRecords {
  TPorousLayer FirstLayer;
  TPorousLayer SecondLayer;
  TLightWall LightWall;
  TFacingSet FacingSet;
};

QString NoValueMessage(const QString& field) { return MsgNoValueFor + field + MsgWouldYouLike; }

// The inputs of the plain page go by the names their prompts give them.
struct TPromptedInput {
  QLineEdit* TForm1::*Edit;
  const QString* Field;
};
const std::array<TPromptedInput, 7> kPromptedInputs{{
    {&TForm1::EdLWThickness, &MsgLWThickness},
    {&TForm1::EdLWMass, &MsgLWMass},
    {&TForm1::TxtThickness, &MsgSecondThickness},
    {&TForm1::TxtR1, &MsgSecondFlowRes},
    {&TForm1::EdInnerThickness, &MsgFirstThickness},
    {&TForm1::EdInnerR1, &MsgFirstFlowRes},
    {&TForm1::EdClothFRes, &MsgClothFlowRes},
}};

double PositiveFlowResistivity(double value) { return value > 0.0 ? value : kLowestFlowResistivity; }

QString OpenAreaText(double openArea) {
  return MsgOpenArea + QStringLiteral(" ") + OpenAreaPercentText(openArea) + QStringLiteral("%");
}

TFacingKind FacingKindOfPage(int pageIndex) {
  if (pageIndex < 0 || pageIndex >= kAbsorberPageCount) return TFacingKind::fkPlain;
  return kPageFacings[static_cast<std::size_t>(pageIndex)];
}

}  // namespace

QString TForm1::InputFieldName(const QLineEdit* edit) const {
  for (const TPromptedInput& input : kPromptedInputs) {
    if (this->*input.Edit == edit) return *input.Field;
  }
  // A facing input: the caption of its row, and the page, since the slat and
  // the slot pages both ask for a facing thickness.
  const auto* caption = AbsorberType->findChild<const QLabel*>(QStringLiteral("Lb") + edit->objectName());
  QString name = caption != nullptr ? caption->text() : edit->objectName();
  for (const QWidget* page = edit; page != nullptr; page = page->parentWidget()) {
    const int index = AbsorberType->indexOf(const_cast<QWidget*>(page));
    if (index >= 0) return name + QStringLiteral(" (") + AbsorberType->tabText(index) + QStringLiteral(")");
  }
  return name;
}

double TForm1::ReadNumberEdit(const QLineEdit* edit) const {
  const QString text = edit->text();
  try {
    return StrToFloat(text);
  } catch (const EConvertError& error) {
    throw EInputError(edit, text, InputFieldName(edit) + QStringLiteral(": ") + QString::fromStdString(error.what()));
  }
}

double TForm1::AtLeastZero(const QLineEdit* edit, double value) const {
  // A size or a mass below zero gives results that look valid and are not.
  if (value < 0.0) {
    throw EInputError(edit, edit->text(), InputFieldName(edit) + QStringLiteral(": ") + MsgNegativeValue.arg(edit->text()));
  }
  return value;
}

double TForm1::MetresOfMillimetreEdit(const QLineEdit* edit) const {
  return AtLeastZero(edit, ReadNumberEdit(edit)) / kMillimetresPerMetre;
}

QString TForm1::PromptForEmptyEdit(QLineEdit* edit, const QString& message, const QString& defaultAnswer) {
  const QString answer = InputBox(message, message, defaultAnswer);
  MarkJobChanged();
  edit->setText(answer);  // the edit's change handler runs
  return edit->text();
}

double TForm1::ReadLengthEdit(QLineEdit* edit, const QString& message) {
  if (edit->text().isEmpty()) PromptForEmptyEdit(edit, message, kDefaultLengthAnswer);
  return MetresOfMillimetreEdit(edit);
}

double TForm1::ReadValueEdit(QLineEdit* edit, const QString& message, double defaultValue) {
  if (edit->text().isEmpty()) PromptForEmptyEdit(edit, message, FloatToStrG(defaultValue));
  return ReadNumberEdit(edit);
}

void TForm1::Calculate() {
  try {
    CalculateFromInputs();
  } catch (...) {
    // What the displays showed belongs to other inputs than these.
    InputParameterChange();
    throw;
  }
}

void TForm1::CalculateFromInputs() {
  // Every input is read, whatever page is shown and whatever options are set,
  // into a copy: a text that is not a number changes none of the records.
  TConstructionRecords records{CalcState.FirstLayer, CalcState.SecondLayer, CalcState.LightWall, CalcState.FacingSet};

  TLightWall& wall = records.LightWall;
  wall.Depth = ReadLengthEdit(EdLWThickness, NoValueMessage(MsgLWThickness));
  wall.SurfaceMass = AtLeastZero(EdLWMass, ReadValueEdit(EdLWMass, NoValueMessage(MsgLWMass), kDefaultWallMass));
  wall.Insulated = CBLWIsPorous->isChecked();

  records.SecondLayer.Thickness = ReadLengthEdit(TxtThickness, NoValueMessage(MsgSecondThickness));
  records.SecondLayer.FlowResistivity =
      PositiveFlowResistivity(ReadValueEdit(TxtR1, NoValueMessage(MsgSecondFlowRes), kDefaultOuterFlowRes));
  records.FirstLayer.Thickness = ReadLengthEdit(EdInnerThickness, NoValueMessage(MsgFirstThickness));
  records.FirstLayer.FlowResistivity =
      PositiveFlowResistivity(ReadValueEdit(EdInnerR1, NoValueMessage(MsgFirstFlowRes), kDefaultInnerFlowRes));

  TFacingSet& facing = records.FacingSet;
  facing.ClothFlowResistance = ReadValueEdit(EdClothFRes, NoValueMessage(MsgClothFlowRes), kDefaultClothFlowRes);
  facing.PanelMass = AtLeastZero(TxtPanelMass, ReadNumberEdit(TxtPanelMass));

  TSlatFacing& slats = facing.Slats;
  slats.Thickness = MetresOfMillimetreEdit(EdSlatDl);
  slats.Gap = MetresOfMillimetreEdit(EdSlatd1);
  slats.Period = slats.Gap + MetresOfMillimetreEdit(EdSlatD2);
  slats.OpenArea = RealDivide(slats.Gap, slats.Period);

  TPerforatedFacing& perforated = facing.Perforated;
  perforated.Thickness = MetresOfMillimetreEdit(EdPerfDl);
  perforated.Radius = MetresOfMillimetreEdit(EdPerfDiam) / 2.0;
  perforated.Spacing = MetresOfMillimetreEdit(EdPerfD);
  perforated.Spacing2 = MetresOfMillimetreEdit(EdPerfd2);
  if (const int pattern = RGPerfPattern->ItemIndex(); pattern >= 0) {
    perforated.Pattern = static_cast<TPerforationPattern>(pattern);
  }
  PerforatedOpenArea(perforated);

  TSlotFacing& slotFacing = facing.Slots;
  slotFacing.Thickness = MetresOfMillimetreEdit(EdslotDl);
  slotFacing.PeriodAcross = MetresOfMillimetreEdit(EdSlotDy2);
  slotFacing.Width = MetresOfMillimetreEdit(EdSlotdy1);
  slotFacing.Length = MetresOfMillimetreEdit(EdSlotdx1);
  slotFacing.PeriodAlong = slotFacing.Length + MetresOfMillimetreEdit(EdSlotDmD);
  slotFacing.OpenArea = RealDivide(slotFacing.Length * slotFacing.Width, slotFacing.PeriodAlong * slotFacing.PeriodAcross);

  facing.PorousCloth = CBPorousCloth->isChecked();

  CalcState.FirstLayer = records.FirstLayer;
  CalcState.SecondLayer = records.SecondLayer;
  CalcState.LightWall = records.LightWall;
  CalcState.FacingSet = records.FacingSet;
  LbPercentageOpenArea->setText(OpenAreaText(slats.OpenArea));
  LbPercentageOpenAreaPerf->setText(OpenAreaText(perforated.OpenArea));
  LbPercentOpenAreaSlotted->setText(OpenAreaText(slotFacing.OpenArea));

  const TCalculationOptions options{FAbsorberModelIndex, CBdoublelayers->isChecked(), CBWallType->isChecked(),
                                    FacingKindOfPage(AbsorberType->currentIndex())};
  const TCalculationOutcome outcome = RunCalculation(CalcState, options);
  ClassLetter = outcome.Rating.ClassLetter;
  FShapeIndicators = QString::fromStdString(outcome.Rating.ShapeIndicators);

  ShowResults();
}

void TForm1::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const EInputError& error) {
    ShowInputError(error);
  } catch (...) {
    ShowCurrentException();
  }
  ReportNewProblems();
}

void TForm1::CalculateGuarded() { RunCommand([this] { Calculate(); }); }

void TForm1::CalculateInPassing() {
  try {
    Calculate();
  } catch (const EInputError& error) {
    // The user is told once about an entry; clicking about the window while
    // it stays as it is says nothing more.
    if (error.Input() != FShownInputError.Input || error.Text() != FShownInputError.Text) ShowInputError(error);
  } catch (...) {
    ShowCurrentException();
  }
  ReportNewProblems();
}

void TForm1::ShowInputError(const EInputError& error) {
  FShownInputError = {error.Input(), error.Text()};
  ShowErrorMessage(QString::fromStdString(error.what()));
}

void TForm1::ConnectCalculateTriggers() {
  auto* triggers =
      new TGestureFilter(this, [this] { CalculateInPassing(); }, [this](int key) { return EdModelKeyDown(key); });
  for (QLineEdit* edit : AbsorberType->findChildren<QLineEdit*>()) {
    triggers->WatchKeys(edit);
    triggers->WatchClicks(edit);
  }
  for (QAbstractButton* option : AbsorberType->findChildren<QAbstractButton*>()) {
    if (qobject_cast<QCheckBox*>(option) != nullptr || qobject_cast<QRadioButton*>(option) != nullptr) {
      triggers->WatchKeys(option);
    }
  }
  connect(SBCalculate, &QToolButton::clicked, this, [this] { CalculateGuarded(); });
  connect(Calc1, &QAction::triggered, this, [this] { CalculateGuarded(); });
  connect(OctTable, &QTableWidget::cellClicked, this, [this] { CalculateInPassing(); });
  // A page the user chooses; the pages a job file selects are calculated once the file is read.
  connect(AbsorberType, &QTabWidget::currentChanged, this, [this] {
    if (FProgramUpdates == 0) CalculateInPassing();
  });
}

bool TForm1::EdModelKeyDown(int key) { return CalculateFromKey(key); }

bool TForm1::CalculateFromKey(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_F9) return false;
  CalculateGuarded();
  return true;
}

void TForm1::ClickPerfPattern() {
  SetPerfPattern();
  Calculate();
}

}  // namespace dz
