// The results of a calculation handed to the displays of the main window:
// the octave table, the NRC and alpha-w panels, the one-third-octave table
// and the two charts; and what clicking on them does.

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QXYSeries>

#include "app/AbsorptionChart.h"
#include "app/AppGlobals.h"
#include "app/ChartMarker.h"
#include "app/ChartPoints.h"
#include "app/GestureFilter.h"
#include "app/ImpedanceChart.h"
#include "app/LanguageStrings.h"
#include "app/MainWindow.h"
#include "app/NumberFormat.h"
#include "app/ResultTexts.h"
#include "models/CalcState.h"

namespace dz {
namespace {

const QColor kTableTextColour(128, 0, 0);  // maroon
// The octave table shows the practical value of octave i in column i - 2.
constexpr int kOctaveToColumn = -2;
constexpr int kRefColumn = static_cast<int>(TThirdOctColumn::Ref);
// Columns of the octave table whose labels an input change clears; the last
// one (8 kHz) keeps its label.
constexpr int kClearedOctaveLabels = 7;

void ShowOctaveTable(QTableWidget& table, const TCalculationState& state) {
  table.item(1, 0)->setText(QStringLiteral("\u03B1"));
  for (int octave = kFirstUsedOctave; octave <= kLastUsedOctave; ++octave) {
    const int column = octave + kOctaveToColumn;
    const auto index = static_cast<std::size_t>(octave);
    table.item(0, column)->setText(QString::fromLatin1(OctaveLabels[index]));
    table.item(1, column)->setText(FloatToStrF(state.OctaveAlpha[index], 2));
  }
}

void ShowThirdOctaveTable(QTableWidget& table, const TCalculationState& state) {
  for (int column = 0; column < kThirdOctColumnCount; ++column) {
    table.item(0, column)->setText(QString::fromLatin1(ThirdOctHeader[static_cast<std::size_t>(column)]));
  }
  for (int band = kFirstChartBand; band <= kLastBand; ++band) {
    const int row = band - kFirstChartBand + 1;
    const auto texts = ThirdOctRowTexts(state, band);
    for (int column = 0; column < kThirdOctColumnCount; ++column) {
      QTableWidgetItem* cell = table.item(row, column);
      cell->setForeground(kTableTextColour);
      if (column != kRefColumn) cell->setText(texts[static_cast<std::size_t>(column)]);
    }
  }
}

}  // namespace

void TForm1::ShowResults() {
  const TProgramUpdate update(*this);  // the table's cells change, the job does not
  const TCalculationState& state = CalcState;
  ShowOctaveTable(*OctTable, state);
  LbNRC->setText(NrcText(state.NRC));
  LbAw->setText(AlphaWText(state.AlphaW, FShapeIndicators));
  Label17->setText(ClassText(state.ClassWord, ClassLetter));
  ShowThirdOctaveTable(*ThirdOctTable, state);

  for (QChartView* view : std::initializer_list<QChartView*>{Chart1, Chart2}) TChartClickMarker::Of(*view->chart()).Hide();
  PlotAbsorption(*Chart1->chart(), state);
  Chart2->PlotImpedance(state);
  Chart1->show();
  Chart2->show();
}

void TForm1::InputParameterChange() {
  const TProgramUpdate update(*this);  // the table's cells change, the job does not
  for (int column = 0; column < kClearedOctaveLabels; ++column) OctTable->item(0, column)->setText(QString());
  Chart1->hide();
  Chart2->hide();
  for (int octave = kFirstUsedOctave; octave <= kLastUsedOctave; ++octave) {
    OctTable->item(1, octave + kOctaveToColumn)->setText(QString());
  }
  for (QLabel* openArea : {LbPercentageOpenArea, LbPercentageOpenAreaPerf, LbPercentOpenAreaSlotted}) {
    openArea->setText(MsgOpenArea);
  }
  LbNRC->setText(QStringLiteral("NRC"));
  LbAw->clear();
  Label17->clear();
  for (int row = 1; row < ThirdOctTable->rowCount(); ++row) {
    for (int column = 0; column < kThirdOctColumnCount; ++column) {
      if (column != kRefColumn) ThirdOctTable->item(row, column)->setText(QString());
    }
  }
}

void TForm1::PlotAlphaCircles() { Chart2->PlotAlphaCircles(); }

void TForm1::Chart1ClickSeries(QXYSeries& series, qsizetype valueIndex, QPointF position) {
  if (valueIndex < 0 || valueIndex >= series.count()) return;
  TChartClickMarker::Of(*Chart1->chart()).Show(position, FloatToStrF(series.at(valueIndex).y(), 2));
}

void TForm1::Chart2ClickSeries(QXYSeries& series, qsizetype valueIndex, QPointF position) {
  if (valueIndex < 0 || valueIndex >= series.count()) return;
  TChartClickMarker::Of(*Chart2->chart()).Show(position, PointLabel(series, valueIndex));
}

void TForm1::SBNRC_AwClick() { PanelNRC->setVisible(SBNRC_Aw->isChecked()); }

void TForm1::PanelAlphaClick() {
  PanelNRC->show();
  SBNRC_Aw->setChecked(true);
}

void TForm1::PanelNRCClick() {
  PanelNRC->hide();
  SBNRC_Aw->setChecked(false);
}

void TForm1::ConnectResultClicks() {
  const auto connectSeries = [this](QChartView* view, void (TForm1::*click)(QXYSeries&, qsizetype, QPointF)) {
    QChart* chart = view->chart();
    // The circles are drawn over the impedance points and take their clicks;
    // a click on a point's mark belongs to the point.
    auto* first = qobject_cast<QXYSeries*>(chart->series().value(0));
    for (QAbstractSeries* abstract : chart->series()) {
      auto* series = qobject_cast<QXYSeries*>(abstract);
      if (series == nullptr) continue;
      connect(series, &QXYSeries::clicked, this, [this, chart, series, first, click](const QPointF& value) {
        const QPointF position = chart->mapToPosition(value, series);
        QXYSeries* clicked = series;
        qsizetype index = NearestPoint(*chart, *series, value);
        if (const qsizetype onFirst = NearestPoint(*chart, *first, value); series != first && onFirst >= 0) {
          const QPointF offset = chart->mapToPosition(first->at(onFirst), first) - position;
          if (offset.manhattanLength() <= first->markerSize()) {
            clicked = first;
            index = onFirst;
          }
        }
        (this->*click)(*clicked, index, position);
      });
    }
  };
  connectSeries(Chart1, &TForm1::Chart1ClickSeries);
  connectSeries(Chart2, &TForm1::Chart2ClickSeries);

  connect(SBNRC_Aw, &QToolButton::clicked, this, [this] { SBNRC_AwClick(); });
  // The labels leave their clicks to the panel under them.
  (new TGestureFilter(this, [this] { PanelAlphaClick(); }))->WatchClicks(PanelAlpha);
  (new TGestureFilter(this, [this] { PanelNRCClick(); }))->WatchClicks(PanelNRC);
}

}  // namespace dz
