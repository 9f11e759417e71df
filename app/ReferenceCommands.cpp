// The comparison and reference curves of the absorption chart, and the
// clipboard commands of the main window.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTableWidget>
#include <QToolButton>

#include "app/ClipboardTexts.h"
#include "app/ErrorReporting.h"
#include "app/MainWindow.h"
#include "app/NumberFormat.h"
#include "app/NumberInput.h"
#include "app/ResultTexts.h"
#include "models/CalcState.h"

namespace dz {
namespace {

constexpr int kRefColumn = 3;
// Rows 1 to 24 of the table hold bands 4 to 27; rows 1 to 21 are shown.
constexpr int kBandOfFirstRow = kFirstChartBand;
constexpr int kAllReferenceRows = kLastBand - kBandOfFirstRow + 1;
constexpr int kShownReferenceRows = kLastTableBand - kBandOfFirstRow + 1;

const QString kNoReferenceValues = QStringLiteral(
    "No reference value could be read from the text on the Clipboard, so the reference is left as it was.\n"
    "Paste the reference as one number per line, from 50 Hz to 5 kHz.");

}  // namespace

std::vector<double> TForm1::ReadReferenceCells(int rows) const {
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(rows));
  for (int row = 1; row <= rows; ++row) {
    try {
      values.push_back(StrToFloat(ThirdOctTable->item(row, kRefColumn)->text()));
    } catch (const EConvertError& error) {
      // Which of the 24 cells it is: the column and the band of its row.
      const double frequency = BandFrequencies[static_cast<std::size_t>(row + kBandOfFirstRow - 1)];
      const QString cell = QString::fromLatin1(ThirdOctHeader[kRefColumn]) + QStringLiteral(" ") +
                           FloatToStrF(frequency, 0) + QStringLiteral(" Hz");
      throw EConvertError((cell + QStringLiteral(": ") + QString::fromStdString(error.what())).toStdString());
    }
  }
  return values;
}

void TForm1::ControlComparison() {
  const bool on = SBSetComp->isChecked();
  for (int band = kFirstChartBand; band <= kLastBand; ++band) {
    const auto k = static_cast<std::size_t>(band);
    CalcState.ComparisonSpectrum[k] = on ? CalcState.AlphaRandom[k] : kNoSpectrumValue;
  }
  Calculate();
}

void TForm1::SetComparison() {
  SBSetComp->setChecked(true);
  ControlComparison();
}

void TForm1::ClearComparison() {
  SBSetComp->setChecked(false);
  ControlComparison();
}

void TForm1::ControlReference() {
  if (SBSetRef->isChecked()) {
    // All cells are read before any band changes: a cell that is no number changes none.
    const std::vector<double> values = ReadReferenceCells(kAllReferenceRows);
    for (int row = 1; row <= kAllReferenceRows; ++row) {
      CalcState.ReferenceSpectrum[static_cast<std::size_t>(row + kBandOfFirstRow - 1)] =
          values[static_cast<std::size_t>(row - 1)];
    }
  } else {
    for (int band = kFirstChartBand; band <= kLastBand; ++band) {
      CalcState.ReferenceSpectrum[static_cast<std::size_t>(band)] = kClearedReferenceValue;
    }
  }
  Calculate();
}

void TForm1::SetReference() {
  SBSetRef->setChecked(true);
  ControlReference();
}

void TForm1::ClearReference() {
  SBSetRef->setChecked(false);
  ControlReference();
}

void TForm1::ClearReferenceFig() {
  for (int row = 1; row <= kAllReferenceRows; ++row) ThirdOctTable->item(row, kRefColumn)->setText(QStringLiteral("0"));
  ClearReference();
}

void TForm1::SBRefPasteClick() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) {
    ShowInformationMessage(QStringLiteral("There is no text on the Clipboard"));
    return;
  }
  const TPastedReference pasted = ParseReferenceText(data->text());
  // A text of other lines (the copied spectrum, with its frequencies) would
  // make a reference of zeros that looks like a measured one.
  if (pasted.NumbersRead == 0) {
    ShowInformationMessage(kNoReferenceValues);
    return;
  }
  for (int row = 1; row <= kShownReferenceRows; ++row) {
    const double value = pasted.Values[static_cast<std::size_t>(row - 1)];
    CalcState.ReferenceSpectrum[static_cast<std::size_t>(row + kBandOfFirstRow - 1)] = value;
    ThirdOctTable->item(row, kRefColumn)->setText(FloatToStrF(value, 2));
  }
  SBSetRef->setChecked(true);
  ControlReference();
}

// The spectra are copied as the inputs on the screen give them, as saving
// and the reports have them: an input changed since the last calculation
// would otherwise copy a spectrum of other inputs. A calculation that fails
// copies nothing.
void TForm1::SBCopyClick() {
  Calculate();
  QGuiApplication::clipboard()->setText(AbsorptionSpectrumText(CalcState));
}

void TForm1::SBCopyAdmittanceClick() {
  Calculate();
  QGuiApplication::clipboard()->setText(AdmittanceSpectrumText(CalcState));
}

void TForm1::ConnectReferenceCommands() {
  connect(SBSetComp, &QToolButton::clicked, this, Command(&TForm1::ControlComparison));
  connect(SBSetRef, &QToolButton::clicked, this, Command(&TForm1::ControlReference));
  connect(SetComparison1, &QAction::triggered, this, Command(&TForm1::SetComparison));
  connect(Setreference1, &QAction::triggered, this, Command(&TForm1::SetReference));
  connect(ClearComparison1, &QAction::triggered, this, Command(&TForm1::ClearComparison));
  connect(Clear1, &QAction::triggered, this, Command(&TForm1::ClearReference));
  connect(SpeedButton1, &QToolButton::clicked, this, Command(&TForm1::ClearReferenceFig));
  connect(SBPaste, &QToolButton::clicked, this, Command(&TForm1::SBRefPasteClick));
  connect(Paste1, &QAction::triggered, this, Command(&TForm1::SBRefPasteClick));
  connect(SBCopy, &QToolButton::clicked, this, Command(&TForm1::SBCopyClick));
  connect(Copy1, &QAction::triggered, this, Command(&TForm1::SBCopyClick));
  connect(SBCopyAdmittance, &QToolButton::clicked, this, Command(&TForm1::SBCopyAdmittanceClick));
}

}  // namespace dz
