/*
 * Checks how the construction inputs of the main window drive the rest of it: which edits and
 * labels show, where they stand, which picture each absorber page has, and when old results are
 * cleared. The tests click or set a control on a real TForm1 and then read the widgets; labels are
 * found by object name, pictures by comparing them with the image files in the data folder. The
 * last test goes the other way, from the records in the global CalcState to the controls, and must
 * restore that state for the tests after it.
 */
#include <gtest/gtest.h>

#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "AppTestSupport.h"
#include "app/MainWindow.h"
#include "app/RadioGroup.h"
#include "models/CalcState.h"

namespace dz {
namespace {

class ConstructionInputs : public testing::Test {
 protected:
  // Compares pixels, with the file loaded as a pixmap and converted as the label's picture is. A
  // file that cannot be loaded gives a null image and counts as not shown, so it cannot match an
  // empty label.
  bool Shows(const QLabel* picture, const char* file) const {
    const QImage expected = QPixmap(QDir(test::DataDir()).filePath(QString::fromLatin1(file))).toImage();
    return !expected.isNull() && picture->pixmap().toImage() == expected;
  }
  // Gives null for an unknown name, and the callers use the result at once: renaming a label in
  // the window means renaming it here.
  QLabel* Label(const char* name) const { return FForm.findChild<QLabel*>(QString::fromLatin1(name)); }
  // The page's enum value is the index into PagePictures, so the two orders must agree.
  const TPagePictures& Pictures(TAbsorberPage page) const {
    return FForm.PagePictures[static_cast<std::size_t>(page)];
  }

  // The folder and the recorder come before the window, which is built while both are in force.
  test::TCurrentDir FDir{test::DataDir()};
  test::TErrorRecorder FErrors;
  TForm1 FForm;
};

TEST_F(ConstructionInputs, TwoLayersShowTheOuterLayerAndMoveTheInnerThickness) {
  EXPECT_TRUE(Shows(Pictures(TAbsorberPage::Slot).Material, "mat-1layer.jpg"));
  FForm.CBdoublelayers->click();
  // The casts give the braced list a single element type; a mix of edit, button and label pointers
  // would not compile in a range for.
  for (QWidget* shown : {static_cast<QWidget*>(FForm.TxtThickness), static_cast<QWidget*>(FForm.TxtR1),
                         static_cast<QWidget*>(FForm.SBFlowRes2Lay), static_cast<QWidget*>(Label("LbPerfL2")),
                         static_cast<QWidget*>(Label("LbPanelFr2")), static_cast<QWidget*>(Label("LbSlatRm2"))}) {
    EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
  }
  // The second layer needs room: the inner edit goes from 141 to 100 and its unit from 187 to 147.
  // The second click below must bring both back.
  EXPECT_EQ(FForm.EdInnerThickness->x(), 100);
  EXPECT_EQ(FForm.LbInnerThicknessUnit->x(), 147);
  EXPECT_EQ(Label("LbSlotL1")->x(), 115);
  for (const TPagePictures& pictures : FForm.PagePictures) EXPECT_TRUE(Shows(pictures.Material, "mat-2layers.jpg"));

  FForm.CBdoublelayers->click();
  EXPECT_TRUE(FForm.TxtThickness->isHidden());
  EXPECT_TRUE(Label("LbPerfL2")->isHidden());
  EXPECT_EQ(FForm.EdInnerThickness->x(), 141);
  EXPECT_EQ(FForm.LbInnerThicknessUnit->x(), 187);
  EXPECT_EQ(Label("LbSlotL1")->x(), 141);
  EXPECT_TRUE(Shows(Pictures(TAbsorberPage::Plain).Material, "mat-1layer.jpg"));
}

TEST_F(ConstructionInputs, ClothChangesTheFacingPictures) {
  FForm.CBPorousCloth->click();
  EXPECT_FALSE(FForm.EdClothFRes->isHidden());
  EXPECT_FALSE(Label("LbSlatCFR")->isHidden());
  EXPECT_TRUE(Shows(Pictures(TAbsorberPage::Plain).Facing, "fac-tnofac.jpg"));
  EXPECT_TRUE(Shows(Pictures(TAbsorberPage::Slat).Facing, "fac-tslat.jpg"));
  EXPECT_TRUE(Shows(Pictures(TAbsorberPage::Slot).Facing, "fac-tslot.jpg"));
  EXPECT_TRUE(Shows(Pictures(TAbsorberPage::Perforated).Facing, "fac-tperf.jpg"));

  // The pattern is set while the cloth is on, so the picture has to combine both: fac-tperfrd.jpg
  // here, and fac-perfrd.jpg once the cloth is off again.
  FForm.RGPerfPattern->SetItemIndex(2);
  FForm.SetPerfPattern();
  EXPECT_TRUE(Shows(Pictures(TAbsorberPage::Perforated).Facing, "fac-tperfrd.jpg"));
  EXPECT_FALSE(FForm.EdPerfd2->isHidden());

  FForm.CBPorousCloth->click();
  EXPECT_TRUE(FForm.EdClothFRes->isHidden());
  EXPECT_TRUE(Label("LbPerfCFR")->isHidden());
  EXPECT_TRUE(Shows(Pictures(TAbsorberPage::Perforated).Facing, "fac-perfrd.jpg"));
  EXPECT_TRUE(Shows(Pictures(TAbsorberPage::Plain).Facing, "fac-nofac.jpg"));
}

TEST_F(ConstructionInputs, PatternClicksShowTheSecondSpacingForDiamondRectangleOnly) {
  const struct {
    int Item;
    const char* Picture;
    // The items run 2, 1, 0, so each click after the first moves the selection and the second
    // spacing has to disappear after having been shown.
    bool SecondSpacing;
  } cases[] = {{2, "fac-perfrd.jpg", true}, {1, "fac-perfd.jpg", false}, {0, "fac-perf.jpg", false}};
  for (const auto& c : cases) {
    QTest::mouseClick(FForm.findChild<QWidget*>(QStringLiteral("RGPerfPattern_Item%1").arg(c.Item)), Qt::LeftButton);
    EXPECT_EQ(FForm.RGPerfPattern->ItemIndex(), c.Item);
    EXPECT_TRUE(Shows(Pictures(TAbsorberPage::Perforated).Facing, c.Picture)) << c.Picture;
    EXPECT_EQ(FForm.EdPerfd2->isHidden(), !c.SecondSpacing);
    EXPECT_EQ(FForm.findChild<QWidget*>(QStringLiteral("LbEdPerfd2Unit"))->isHidden(), !c.SecondSpacing);
  }
}

TEST_F(ConstructionInputs, BackingCaptionsNameTheAlternative) {
  FForm.CBWallType->click();
  // The caption offers the other choice: with the light wall selected the button reads Concrete,
  // and it reads Light Wall again once concrete is back.
  EXPECT_EQ(FForm.CBWallType->text(), QStringLiteral("Concrete"));
  EXPECT_EQ(FForm.CBLWIsPorous->text(), QStringLiteral("Insulation"));
  EXPECT_FALSE(FForm.EdLWThickness->isHidden());
  EXPECT_FALSE(FForm.SBLWCalcMsurf->isHidden());
  EXPECT_FALSE(Label("LbPaneLWM")->isHidden());
  for (const TPagePictures& pictures : FForm.PagePictures) EXPECT_TRUE(Shows(pictures.Back, "back-lightwall.jpg"));

  FForm.CBLWIsPorous->click();
  EXPECT_EQ(FForm.CBLWIsPorous->text(), QStringLiteral("Empty"));
  EXPECT_TRUE(Shows(Pictures(TAbsorberPage::Panel).Back, "back-lightwallp.jpg"));

  // Going back to concrete hides the wall's inputs, the insulation button among them, although
  // insulation was switched on just before.
  FForm.CBWallType->click();
  EXPECT_EQ(FForm.CBWallType->text(), QStringLiteral("Light Wall"));
  EXPECT_TRUE(FForm.EdLWMass->isHidden());
  EXPECT_TRUE(FForm.CBLWIsPorous->isHidden());
  EXPECT_TRUE(Label("LbSlatLWL")->isHidden());
  EXPECT_TRUE(Shows(Pictures(TAbsorberPage::Slat).Back, "back-concrete.jpg"));
}

TEST_F(ConstructionInputs, ChangesReachTheMirrorLabelsAndClearTheResults) {
  const struct {
    QLineEdit* Edit;
    const char* Text;
    const char* Mirror;
    // Thicknesses are mirrored with their unit, as 65 becoming "65 mm", while resistivities and
    // the mass are mirrored as bare numbers.
    const char* Shown;
  } cases[] = {
      {FForm.EdInnerThickness, "65", "LbPerfL1", "65 mm"},
      {FForm.TxtThickness, "20", "LbSlotL2", "20 mm"},
      {FForm.EdInnerR1, "9000", "LbSlatFr1", "9000"},
      {FForm.TxtR1, "12000", "LbPanelFr2", "12000"},
      {FForm.EdClothFRes, "250", "LbSlotCFR", "250"},
      {FForm.EdLWThickness, "100", "LbPanelLWL", "100 mm"},
      {FForm.EdLWMass, "12.5", "LbPaneLWM", "12.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mirror);
    // A result is planted in the table and the chart is shown first; without that, an empty cell
    // and a hidden chart would prove nothing.
    FForm.OctTable->item(0, 3)->setText(QStringLiteral(" 1k"));
    FForm.Chart1->show();
    c.Edit->setText(QString::fromLatin1(c.Text));
    EXPECT_EQ(Label(c.Mirror)->text(), QString::fromLatin1(c.Shown));
    EXPECT_TRUE(FForm.OctTable->item(0, 3)->text().isEmpty());
    EXPECT_TRUE(FForm.Chart1->isHidden());
  }
  // The facing inputs clear the results directly.
  FForm.Chart2->show();
  FForm.EdSlotdx1->setText(QStringLiteral("200"));
  EXPECT_TRUE(FForm.Chart2->isHidden());
}

TEST_F(ConstructionInputs, DisplayModelDataShowsTheRecords) {
  // The records hold metres and the edits millimetres: 0.1 must show as 100. FirstLayer is the
  // inner layer here and SecondLayer the outer one, which TxtR1 shows.
  CalcState.FirstLayer.Thickness = 0.1;
  CalcState.SecondLayer.FlowResistivity = 25000;
  CalcState.LightWall.Insulated = true;
  CalcState.FacingSet.Perforated.Pattern = TPerforationPattern::ppDiamondSquare;
  CalcState.FacingSet.PanelMass = 2.4;
  FForm.DisplayModelData(true, false, true);
  EXPECT_EQ(FForm.EdInnerThickness->text(), QStringLiteral("100"));
  EXPECT_EQ(FForm.TxtR1->text(), QStringLiteral("25000"));
  EXPECT_EQ(FForm.TxtPanelMass->text(), QStringLiteral("2.4"));
  EXPECT_TRUE(FForm.CBdoublelayers->isChecked());
  EXPECT_TRUE(FForm.CBWallType->isChecked());
  EXPECT_TRUE(FForm.CBLWIsPorous->isChecked());
  EXPECT_EQ(FForm.CBLWIsPorous->text(), QStringLiteral("Empty"));
  EXPECT_EQ(FForm.RGPerfPattern->ItemIndex(), 1);
  EXPECT_TRUE(Shows(Pictures(TAbsorberPage::Perforated).Facing, "fac-perfd.jpg"));
  // The layout follows too: 100 is the place of the inner edit when two layers are shown.
  EXPECT_EQ(FForm.EdInnerThickness->x(), 100);
  EXPECT_TRUE(FErrors.Messages().isEmpty());
  // CalcState outlives this window, so the altered records are set back to the defaults for
  // whichever test runs next.
  SetConstructionDefaults(CalcState);
}

}  // namespace
}  // namespace dz
