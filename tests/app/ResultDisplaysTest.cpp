/*
 * Checks how calculated results reach the screen: table cells, rating panels, the absorption chart
 * and the impedance chart. Text and axis functions are tested alone on chosen values. The fixture
 * tests open a real window, run Calculate and compare the widgets with CalcState, the global that
 * holds the results. Bands 4 to 27 appear as table rows and as absorption chart positions 1 to 24,
 * so the offset of 3 recurs in the checks. The plot area of the impedance chart has a fixture of
 * its own, because it depends on the view size and the axis ranges and settles only while events
 * are processed.
 */
#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>
#include <QXYSeries>

#include "AppTestSupport.h"
#include "app/AppGlobals.h"
#include "app/ChartMarker.h"
#include "app/ChartPoints.h"
#include "app/ImpedanceChart.h"
#include "app/MainWindow.h"
#include "app/NumberFormat.h"
#include "app/ResultTexts.h"
#include "models/CalcState.h"

namespace dz {
namespace {

TEST(ResultTexts, TableCellsAreFixedWithAPointAndCutToFive) {
  TCalculationState state;
  const int band = 27;  // 10 kHz
  state.AlphaNormal[band] = 0.5;
  state.AlphaRandom[band] = 1.004;
  state.FirstLayerG[band] = TComplex::Create(12.345, -0.1234);
  state.FirstLayerZc[band] = TComplex::Create(1.0, -12.345);
  state.TransmissionLoss[band] = 123.456;
  const auto row = ThirdOctRowTexts(state, band);
  // Long values are cut to five characters after formatting and not rounded to fit: -12.345
  // becomes "-12.3", and 123.456 becomes "123.4" rather than "123.5". The fourth text, the
  // reference column, is left empty.
  const QStringList expected{"10000", "0.50", "1.00", "", "12.34", "-0.12", "1.000", "-12.3", "123.4"};
  EXPECT_EQ(QStringList(row.begin(), row.end()), expected);
  EXPECT_EQ(ThirdOctRowTexts(state, 4)[0], QStringLiteral(" 50"));  // right-aligned in three

  // The default locale belongs to the whole process, so it is saved here and put back below. The
  // checks between are non-fatal, so the restoring line is reached even when one fails.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(ThirdOctRowTexts(state, band)[1], QStringLiteral("0.50"));  // the table keeps its point
  // Unlike the table, the rating text follows the locale and shows a decimal comma.
  EXPECT_EQ(AlphaWText(0.5, QStringLiteral("MH")), QStringLiteral("0,50 (MH)"));
  QLocale::setDefault(previous);

  EXPECT_EQ(AlphaWText(0.5, QStringLiteral("MH")), QStringLiteral("0.50 (MH)"));
  // Without shape indicators the brackets are left out as well.
  EXPECT_EQ(AlphaWText(0.9, QString()), QStringLiteral("0.90"));
  EXPECT_EQ(NrcText(0.65), QStringLiteral("NRC 0.65"));
  EXPECT_EQ(ClassText("Class", 'D'), QStringLiteral("ClassD"));
  EXPECT_EQ(ClassText("", 'A'), QStringLiteral("A"));
}

TEST(ImpedanceAxes, SpanTheSameLengthFromTheLargestRealPart) {
  // Let hi be the largest real part, held between 10 and 30. The common length is hi + 10, or the
  // imaginary maximum, at most 30, if that is longer. For 3 and 25, hi is 10 and the length is 25,
  // so the real axis runs from 0 to 25 and the imaginary one from 10 - 25 = -15 to 10.
  const struct {
    double MaxRe, MaxIm;
    TImpedanceAxes Axes;
  } cases[] = {
      {3.0, 5.0, {0, 20, -10, 10}},     // both below 10: hi = 10
      {3.0, 25.0, {0, 25, -15, 10}},    // the imaginary maximum is longer than hi + 10
      {14.0, 2.0, {0, 24, -10, 14}},
      {80.0, 80.0, {0, 40, -10, 30}},   // both clamped to 30
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.MaxRe);
    TBandComplex z{};
    // The two maxima sit in different bands, so the function has to search the real and the
    // imaginary parts separately.
    z[9] = TComplex::Create(c.MaxRe, 1.0);
    z[20] = TComplex::Create(1.0, c.MaxIm);
    const TImpedanceAxes axes = ImpedanceAxisRanges(z);
    EXPECT_EQ(axes.RealMin, c.Axes.RealMin);
    EXPECT_EQ(axes.RealMax, c.Axes.RealMax);
    EXPECT_EQ(axes.ImaginaryMin, c.Axes.ImaginaryMin);
    EXPECT_EQ(axes.ImaginaryMax, c.Axes.ImaginaryMax);
  }
}

class ResultDisplays : public testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so each body can count on an exposed
  // window with the results of the default inputs.
  void SetUp() override {
    FForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FForm));
    FForm.Calculate();
  }
  QChart& Chart(int which) const { return *(which == 1 ? FForm.Chart1 : FForm.Chart2)->chart(); }
  // The index must exist and name an XY series, as the cast result is used directly.
  QXYSeries& Series(int chart, int index) const {
    return *qobject_cast<QXYSeries*>(Chart(chart).series().at(index));
  }
  // Every cell of the row needs an item, because item() returns null for a cell without one.
  QStringList Row(const QTableWidget* table, int row) const {
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column) texts.append(table->item(row, column)->text());
    return texts;
  }

  test::TCurrentDir FDir{test::DataDir()};
  test::TErrorRecorder FErrors;
  // Declared last, so the form is built with the data folder current and the recorder in place,
  // and is destroyed before both.
  TForm1 FForm;
};

TEST_F(ResultDisplays, TablesAndPanelsOfTheDefaultConstruction) {
  EXPECT_EQ(Row(FForm.OctTable, 0), (QStringList{"", "125", "250", "500", " 1k", " 2k", " 4k", " 8k"}));
  QStringList values{QStringLiteral("\u03B1")};
  // Octaves 3 to 9 fill columns 1 to 7, from 125 Hz to 8 kHz; column 0 holds the symbol.
  for (int octave = 3; octave <= 9; ++octave) values.append(FloatToStrF(CalcState.OctaveAlpha[octave], 2));
  EXPECT_EQ(Row(FForm.OctTable, 1), values);

  EXPECT_EQ(FForm.LbNRC->text(), QStringLiteral("NRC ") + FloatToStrF(CalcState.NRC, 2));
  const QString indicators = FForm.ShapeIndicators();
  EXPECT_EQ(FForm.LbAw->text(),
            FloatToStrF(CalcState.AlphaW, 2) + (indicators.isEmpty() ? QString() : " (" + indicators + ")"));
  EXPECT_EQ(FForm.Label17->text(), QStringLiteral("Class") + QLatin1Char(ClassLetter));

  // 50 mm of 7000 Rayls/m on concrete, inner layer values.
  EXPECT_EQ(Row(FForm.ThirdOctTable, 0), (QStringList{"freq", "An", "Ae", "Ref", "G.Re", "G.Im", "Z.Re", "Z.Im", "TL"}));
  // Rows 1, 11, 21 and 24 are bands 4, 14, 24 and 27, so the first and the last band are among
  // them.
  for (const int row : {1, 11, 21, 24}) {
    SCOPED_TRACE(row);
    const auto expected = ThirdOctRowTexts(CalcState, row + 3);
    QStringList texts = Row(FForm.ThirdOctTable, row);
    EXPECT_EQ(texts[3], QStringLiteral("0"));  // the reference column is the user's
    // The shared row function leaves this cell empty while the table shows the user's value, so it
    // is checked alone and then cleared for the comparison.
    texts[3].clear();
    EXPECT_EQ(texts, QStringList(expected.begin(), expected.end()));
    EXPECT_EQ(FForm.ThirdOctTable->item(row, 2)->foreground().color(), QColor(128, 0, 0));
  }
  EXPECT_EQ(FForm.ThirdOctTable->item(1, 0)->text(), QStringLiteral(" 50"));
  EXPECT_EQ(FForm.ThirdOctTable->item(21, 0)->text(), QStringLiteral("5000"));

  // An input change empties the octave labels but the last, and hides both charts.
  FForm.EdInnerR1->setText(QStringLiteral("8000"));
  EXPECT_EQ(Row(FForm.OctTable, 0), (QStringList{"", "", "", "", "", "", "", " 8k"}));
  EXPECT_TRUE(FForm.Chart1->isHidden());
  EXPECT_TRUE(FForm.Chart2->isHidden());
}

TEST_F(ResultDisplays, AbsorptionChartSeriesAndAxes) {
  ASSERT_EQ(Chart(1).series().size(), 4);
  QXYSeries& random = Series(1, 0);
  // 24 band points plus 8 extra points that carry the octave labels.
  ASSERT_EQ(random.count(), 32);
  // Sorted by x; each octave label sits beside the point of its band.
  const QStringList labels = PointLabels(random);
  QStringList octaveLabels;
  for (qsizetype i = 0; i < random.count(); ++i) {
    if (i > 0) {
      EXPECT_LE(random.at(i - 1).x(), random.at(i).x());
    }
    // A single blank marks a point without a label.
    if (labels[i] != QStringLiteral(" ")) {
      octaveLabels.append(labels[i]);
      // The position plus 3 gives the band: the label "125" sits at x = 5, which is band 8.
      EXPECT_EQ(random.at(i).y(), CalcState.AlphaRandom[static_cast<std::size_t>(random.at(i).x()) + 3]);
    }
  }
  EXPECT_EQ(octaveLabels, (QStringList{"63", "125", "250", "500", "1000", "2000", "4000", "8000"}));
  EXPECT_EQ(random.at(31), QPointF(24, CalcState.AlphaRandom[27]));

  EXPECT_EQ(Series(1, 1).count(), 0);  // normal incidence only when asked for
  for (const int index : {2, 3}) {
    ASSERT_EQ(Series(1, index).count(), 24);
    EXPECT_EQ(Series(1, index).at(0), QPointF(1, 10.0));  // no value lies above the axis
  }
  // The flag is global, so it is cleared right after Calculate and before the next assert; a
  // failing assert leaves the test at once and would otherwise pass the flag on.
  CalcState.ShowAlphaNormal = true;
  FForm.Calculate();
  CalcState.ShowAlphaNormal = false;
  ASSERT_EQ(Series(1, 1).count(), 24);
  EXPECT_EQ(Series(1, 1).at(23).y(), CalcState.AlphaNormal[27]);
  EXPECT_EQ(PointLabel(Series(1, 1), 0), QStringLiteral("s"));

  // value(0) gives null for an empty list or when the cast fails, and the assert below catches
  // both.
  auto* left = qobject_cast<QValueAxis*>(Chart(1).axes(Qt::Vertical).value(0));
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->min(), 0.0);
  EXPECT_DOUBLE_EQ(left->max(), 1.7);
  // 18 ticks enclose 17 intervals, which puts one at each 0.1 from 0 to 1.7.
  EXPECT_EQ(left->tickCount(), 18);
  auto* bottom = qobject_cast<QCategoryAxis*>(Chart(1).axes(Qt::Horizontal).value(0));
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->min(), 0.0);
  // The axis reaches one step beyond the points at either end, which lie at 1 to 24.
  EXPECT_EQ(bottom->max(), 25.0);
  EXPECT_EQ(bottom->categoriesLabels(), octaveLabels);
  EXPECT_EQ(bottom->endValue(QStringLiteral("125")), 5.0);

  // The comparison is not listed in the legend.
  EXPECT_FALSE(Chart(1).legend()->markers(&Series(1, 2)).value(0)->isVisible());
  EXPECT_TRUE(Chart(1).legend()->markers(&Series(1, 0)).value(0)->isVisible());
}

TEST_F(ResultDisplays, ImpedanceChartOverCirclesOfConstantAbsorption) {
  // One impedance series, two hidden ones, nine upper half circles and nine lower ones make 21.
  ASSERT_EQ(Chart(2).series().size(), 21);
  EXPECT_FALSE(Series(2, 1).isVisible());
  EXPECT_FALSE(Series(2, 2).isVisible());
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    QXYSeries& upper = Series(2, 3 + i);
    QXYSeries& lower = Series(2, 12 + i);
    // The points run from x = 0 to 40 in steps of 0.1, so the point at x has the index 10x. Forty
    // is also the longest real axis the chart can get.
    ASSERT_EQ(upper.count(), 401);
    ASSERT_EQ(lower.count(), 401);
    const double alpha = 0.1 * (i + 1);
    const QString label = QStringLiteral("0.%1").arg(i + 1) + QStringLiteral("0");
    EXPECT_EQ(PointLabel(upper, 400), label);
    // On the circle of centre (2 - a)/a and radius 2 sqrt(1 - a)/a.
    const double centre = (2 - alpha) / alpha;
    const double radius = 2 * std::sqrt(1 - alpha) / alpha;
    // Takes the grid point nearest to the centre. For 0.5 the centre is 3, so the index is 30. For
    // 0.3 the centre is 5.667 and the point lies at 5.7, which is why the distance from the centre
    // is compared with the radius, and not the height alone.
    const QPointF top = upper.at(static_cast<qsizetype>(std::lround(centre * 10)));
    EXPECT_NEAR(std::hypot(top.x() - centre, top.y()), radius, 1e-9);
    EXPECT_EQ(lower.at(200).y(), -upper.at(200).y());
    EXPECT_EQ(upper.at(400).x(), 40.0);
  }

  QXYSeries& impedance = Series(2, 0);
  ASSERT_EQ(impedance.count(), 24);
  const QStringList labels = PointLabels(impedance);
  // The point is found by its label, so the check does not depend on the order in which the series
  // keeps its points. Band 17 is 1000 Hz.
  const auto index = labels.indexOf(QStringLiteral("1000"));
  ASSERT_GE(index, 0);
  EXPECT_EQ(impedance.at(index), QPointF(CalcState.SurfaceImpedance[17].Re, CalcState.SurfaceImpedance[17].Im));

  const TImpedanceAxes expected = ImpedanceAxisRanges(CalcState.SurfaceImpedance);
  auto* real = qobject_cast<QValueAxis*>(Chart(2).axes(Qt::Horizontal).value(0));
  auto* imaginary = qobject_cast<QValueAxis*>(Chart(2).axes(Qt::Vertical).value(0));
  EXPECT_EQ(real->min(), 0.0);
  EXPECT_EQ(real->max(), expected.RealMax);
  EXPECT_EQ(imaginary->min(), expected.ImaginaryMin);
  EXPECT_EQ(imaginary->max(), expected.ImaginaryMax);
  // Equal lengths on both axes, together with a square plot area, keep the circles round.
  EXPECT_DOUBLE_EQ(real->max() - real->min(), imaginary->max() - imaginary->min());
}

// The plot area of the impedance chart: a square inside the view, as large as
// the title, the legend and the axes leave room for, wherever the view is.
class ImpedancePlotArea : public ResultDisplays {
 protected:
  // The chart is on a page that is not in front at first, so it has to be opened before the plot
  // area is measured. An assert in a helper leaves only the helper; the calling test goes on.
  void ShowImpedancePage() {
    FForm.PageControl1->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.Chart2));
  }
  void ExpectSquareInsideTheView() const {
    const QRectF area = Chart(2).plotArea();
    const QRectF view(QPointF(0, 0), FForm.Chart2->viewport()->size());
    EXPECT_TRUE(view.contains(area)) << Describe(area) << " in " << Describe(view);
    // Two pixels of difference are allowed for rounding. The next check demands at least half the
    // shorter side of the view, so a tiny square does not pass.
    EXPECT_LE(std::fabs(area.width() - area.height()), 2.0) << Describe(area);
    EXPECT_GE(area.width(), std::min(view.width(), view.height()) / 2) << Describe(area) << " in " << Describe(view);
  }
  static std::string Describe(const QRectF& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
  }
};

TEST_F(ImpedancePlotArea, SquareInsideTheViewAtEverySize) {
  ShowImpedancePage();
  ExpectSquareInsideTheView();
  // A wide window, a tall one and then the first size again: FForm.size() is read when the list is
  // built, before any resize.
  for (const QSize size : {QSize(1500, 700), QSize(1100, 1000), FForm.size()}) {
    SCOPED_TRACE(size.width());
    FForm.resize(size);
    // The new plot area is placed while events are processed, so the test has to let them run
    // before measuring.
    QTest::qWait(20);
    ExpectSquareInsideTheView();
  }
  // New axis ranges bring other labels: still square.
  FForm.EdInnerR1->setText(QStringLiteral("50000"));
  FForm.Calculate();
  ExpectSquareInsideTheView();
}

// What a person sees on the page: the circles and the impedance points inside the plot area.
TEST_F(ImpedancePlotArea, PageShowsCirclesAndCurve) {
  ShowImpedancePage();
  QWidget* page = FForm.Chart2->parentWidget();
  const QImage image = page->grab().toImage();
  const QRectF area = Chart(2).plotArea();
  // The plot area is in scene coordinates. It is mapped to the viewport and from there to the
  // page, because the picture was taken of the whole page.
  const QPoint topLeft = FForm.Chart2->viewport()->mapTo(page, FForm.Chart2->mapFromScene(area.topLeft()));
  // Drops two pixels on each side, so that the frame and axis lines at the edge are not counted.
  const QRect inside = QRect(topLeft, area.size().toSize()).adjusted(2, 2, -2, -2);
  ASSERT_TRUE(image.rect().contains(inside));
  int impedancePixels = 0;
  int circlePixels = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < 40 && c.green() < 40 && c.blue() > 160) ++impedancePixels;  // blue points
      // Grey means three nearly equal channels; the brightness limits then leave out black text
      // and the light background.
      const bool grey = std::abs(c.red() - c.green()) < 8 && std::abs(c.green() - c.blue()) < 8;
      if (grey && c.red() >= 120 && c.red() <= 185) ++circlePixels;  // grey circle lines
    }
  }
  // 24 points of about 30 pixels each; nine circles, each hundreds of pixels long.
  EXPECT_GT(impedancePixels, 200);
  EXPECT_GT(circlePixels, 1000);
}

// An idle window does nothing: the plot area is placed when the view changes
// size or the axes change, and never again in answer to its own placing.
TEST_F(ImpedancePlotArea, IdleWindowPlacesNothing) {
  // Counts the placements made during two seconds without input. The wait keeps processing events,
  // so a placement that triggered another would show up as a growing number.
  const auto idlePlacements = [this] {
    const int before = FForm.Chart2->PlotAreaPlacements();
    QTest::qWait(2000);
    return FForm.Chart2->PlotAreaPlacements() - before;
  };
  EXPECT_EQ(idlePlacements(), 0);  // the page not yet shown
  ShowImpedancePage();
  EXPECT_EQ(idlePlacements(), 0);
  // This total includes start-up, the first calculation and the opening of the page.
  EXPECT_LE(FForm.Chart2->PlotAreaPlacements(), 10);
}

TEST_F(ResultDisplays, ClickedPointsShowTheirValueUntilTheNextCalculation) {
  TChartClickMarker& absorption = TChartClickMarker::Of(Chart(1));
  // Calls the handler directly with a chosen point, so the expected text is known exactly: the
  // height of that point with two decimals.
  FForm.Chart1ClickSeries(Series(1, 0), 5, QPointF(100, 120));
  EXPECT_TRUE(absorption.IsShown());
  EXPECT_EQ(absorption.Text(), FloatToStrF(Series(1, 0).at(5).y(), 2));
  EXPECT_EQ(absorption.Position(), QPointF(100, 120));

  TChartClickMarker& impedance = TChartClickMarker::Of(Chart(2));
  // Series 3 is the circle for 0.1, so series 5 is the one for 0.3. Any point of it shows the
  // circle's value, although the label itself sits at point 400.
  FForm.Chart2ClickSeries(Series(2, 5), 30, QPointF(50, 60));
  EXPECT_EQ(impedance.Text(), QStringLiteral("0.30"));

  // A real click on an impedance point names its frequency.
  FForm.PageControl1->setCurrentIndex(1);
  // The page has just been opened, and its layout must be done before a point is turned into a
  // pixel.
  QTest::qWait(10);
  QXYSeries& points = Series(2, 0);
  const qsizetype target = PointLabels(points).indexOf(QStringLiteral("500"));
  // Goes from the value to the chart, then to the scene and then to the viewport, which is the
  // widget that receives the mouse click.
  const QPointF inChart = Chart(2).mapToPosition(points.at(target), &points);
  const QPoint inView = FForm.Chart2->mapFromScene(Chart(2).mapToScene(inChart));
  QTest::mouseClick(FForm.Chart2->viewport(), Qt::LeftButton, {}, inView);
  EXPECT_EQ(impedance.Text(), QStringLiteral("500"));

  FForm.Calculate();
  EXPECT_FALSE(absorption.IsShown());
  EXPECT_FALSE(impedance.IsShown());
}

TEST_F(ResultDisplays, NrcAndAlphaWPanelsToggle) {
  EXPECT_TRUE(FForm.PanelNRC->isVisible());
  // At the start the button is up although the NRC panel shows. The first click therefore changes
  // only the button, and from then on the button and the panel go together.
  EXPECT_FALSE(FForm.SBNRC_Aw->isChecked());
  FForm.SBNRC_Aw->click();  // down: the NRC panel shows
  EXPECT_TRUE(FForm.PanelNRC->isVisible());
  FForm.SBNRC_Aw->click();  // up: the alpha-w panel under it shows
  EXPECT_FALSE(FForm.PanelNRC->isVisible());
  // A click on either display switches the panel and moves the button with it, so the next click
  // on the button starts from the right state.
  QTest::mouseClick(FForm.LbAw, Qt::LeftButton);
  EXPECT_TRUE(FForm.PanelNRC->isVisible());
  EXPECT_TRUE(FForm.SBNRC_Aw->isChecked());
  QTest::mouseClick(FForm.PanelNRC, Qt::LeftButton);
  EXPECT_FALSE(FForm.PanelNRC->isVisible());
  EXPECT_FALSE(FForm.SBNRC_Aw->isChecked());
}

}  // namespace
}  // namespace dz
