// The absorber-type pages: the construction drawn as pictures (wall on the
// left, porous layers, facing, room on the right), the inputs under them, and
// on the facing pages the values of the Plain page repeated as labels.

#include <QFrame>
#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>

#include <array>

#include "app/ErrorReporting.h"
#include "app/MainWindow.h"
#include "app/MultiRowTabs.h"
#include "app/PageGeometry.h"
#include "app/RadioGroup.h"
#include "app/WidgetPlacement.h"
#include "app/WrappingCheckBox.h"

namespace dz {
namespace {

// Picture places, the same on every page.
constexpr int kPictureTop = 8;
constexpr int kPictureHeight = 180;
constexpr QRect kBackPlace(8, kPictureTop, 60, kPictureHeight);
constexpr QRect kMaterialPlace(68, kPictureTop, 200, kPictureHeight);
constexpr QRect kFacingPlace(268, kPictureTop, 80, kPictureHeight);
// The Plain page has no facing to show; its narrower room picture leaves the
// construction options the width of their longer captions.
constexpr QRect kPlainFacingPlace(268, kPictureTop, 64, kPictureHeight);
constexpr int kOptionLeft = 336;
constexpr int kOptionWidth = 126;
constexpr int kOptionHeight = 38;  // two lines of a wrapped caption

// The outer layer's thickness sits under the right (outer) half of two layers.
constexpr int kThicknessTop = kPictureTop + kPictureHeight + 4;
constexpr int kOuterThicknessLeft = 194;

// Rows of inputs under the pictures: caption, edit, unit, button.
constexpr int kFirstRowTop = 232;
constexpr int kRowPitch = 28;
constexpr int kCaptionLeft = 8;
constexpr int kCaptionWidth = 180;
constexpr int kEditLeft = 190;
constexpr int kEditWidth = 64;
constexpr int kUnitLeft = 258;
constexpr int kUnitWidth = 54;
constexpr int kButtonLeft = 314;

constexpr int RowTop(int row) { return kFirstRowTop + row * kRowPitch; }

// Mirror labels, in a smaller font under the pictures.
constexpr int kMirrorTop = kPictureTop + kPictureHeight + 2;
constexpr int kMirrorHeight = 16;
constexpr int kMirrorPointSize = 8;

struct TFacingPageNames {
  const char* Sheet;
  const char* Back;
  const char* Material;
  const char* Facing;
  const char* MirrorPrefix;
  const char* WallMassName;  // the panel page spells its own
};

constexpr std::array<TFacingPageNames, kAbsorberPageCount> kPageNames{{
    {"TSPlain", "ImPlBack", "ImPlMat", "Implain", "", ""},
    {"TSSlat", "ImSlatBack", "ImSlatMat", "ImSlat", "LbSlat", "LbSlatLWM"},
    {"TSPerforated", "ImPerfBack", "ImPerfMat", "ImPerf", "LbPerf", "LbPerfLWM"},
    {"TSSlot", "ImSlotBack", "ImSlotMat", "ImSlot", "LbSlot", "LbSlotLWM"},
    {"TSPanel", "ImPanelBack", "ImPanelMat", "ImPanel", "LbPanel", "LbPaneLWM"},
}};

QString Name(const char* text) { return QString::fromLatin1(text); }

// The application's style with less room beside the tab captions.
class TCompactTabStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    constexpr int kTabSpace = 12;
    if (metric == PM_TabBarTabHSpace) return kTabSpace;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

QWidget* NewSheet(TAbsorberPage page) {
  auto* sheet = new QWidget;
  sheet->setObjectName(Name(kPageNames[static_cast<std::size_t>(page)].Sheet));
  return sheet;
}

TPagePictures PlacePictures(QWidget* sheet, TAbsorberPage page) {
  const TFacingPageNames& names = kPageNames[static_cast<std::size_t>(page)];
  return {PlacePicture(sheet, Name(names.Back), kBackPlace), PlacePicture(sheet, Name(names.Material), kMaterialPlace),
          PlacePicture(sheet, Name(names.Facing), page == TAbsorberPage::Plain ? kPlainFacingPlace : kFacingPlace)};
}

QLabel* PlaceCaption(QWidget* sheet, const QString& name, const QString& text, int row) {
  return PlaceLabel(sheet, name, text, QRect(kCaptionLeft, RowTop(row), kCaptionWidth, kEditHeight));
}

QLabel* PlaceUnit(QWidget* sheet, const QString& name, const QString& text, int row) {
  return PlaceLabel(sheet, name, text, QRect(kUnitLeft, RowTop(row), kUnitWidth, kEditHeight));
}

void PlaceSeparator(QWidget* sheet) {
  auto* line = new QFrame(sheet);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(4, kFirstRowTop - 10, 452, 2);
}

QLabel* PlaceMirror(QWidget* sheet, const QString& name, const QString& text, QRect geometry,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  QLabel* label = PlaceLabel(sheet, name, text, geometry, alignment);
  QFont font = label->font();
  font.setPointSize(kMirrorPointSize);
  label->setFont(font);
  return label;
}

QLabel* PlaceOpenArea(QWidget* sheet, const QString& name, int top) {
  QLabel* label = PlaceLabel(sheet, name, QString(), QRect(kCaptionLeft, top, 280, kEditHeight));
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

void TForm1::ConnectInput(QLineEdit* edit, void (TForm1::*changeHandler)()) {
  connect(edit, &QLineEdit::textChanged, this, [this, changeHandler] { RunGuarded([&] { (this->*changeHandler)(); }); });
  connect(edit, &QLineEdit::textEdited, this, [this] { MarkJobChanged(); });
}

QWidget* TForm1::CreateAbsorberPages(QWidget* parent) {
  AbsorberType = new TMultiRowTabWidget(parent);
  AbsorberType->setObjectName(QStringLiteral("AbsorberType"));
  // Narrower tabs than the style's, so that the five page names fit side by side.
  auto* tabStyle = new TCompactTabStyle;
  tabStyle->setParent(AbsorberType);
  AbsorberType->tabBar()->setStyle(tabStyle);
  AbsorberType->setUsesScrollButtons(false);
  AbsorberType->addTab(CreatePlainPage(), QString());
  for (TAbsorberPage page : {TAbsorberPage::Slat, TAbsorberPage::Perforated, TAbsorberPage::Slot, TAbsorberPage::Panel}) {
    AbsorberType->addTab(CreateFacingPage(page), QString());
  }
  // The absorber type is part of the construction.
  connect(AbsorberType, &QTabWidget::currentChanged, this, [this] { MarkJobChanged(); });
  return AbsorberType;
}

QWidget* TForm1::CreatePlainPage() {
  QWidget* sheet = NewSheet(TAbsorberPage::Plain);
  PagePictures[0] = PlacePictures(sheet, TAbsorberPage::Plain);

  // Construction options beside the pictures.
  const auto placeOption = [sheet](const char* name, int row) {
    auto* box = new TWrappingCheckBox(sheet);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(kOptionLeft, kPictureTop + row * (kOptionHeight + 4), kOptionWidth, kOptionHeight);
    return box;
  };
  CBdoublelayers = placeOption("CBdoublelayers", 0);
  CBPorousCloth = placeOption("CBPorousCloth", 1);
  CBWallType = placeOption("CBWallType", 2);

  // Layer thicknesses under the layers they belong to.
  EdInnerThickness = PlaceEdit(sheet, QStringLiteral("EdInnerThickness"), kOneLayerPlace.Edit, kThicknessTop, 44);
  LbInnerThicknessUnit = PlaceLabel(sheet, QStringLiteral("LbInnerThicknessUnit"), QStringLiteral("mm"),
                                    QRect(kOneLayerPlace.Unit, kThicknessTop, 26, kEditHeight));
  TxtThickness = PlaceEdit(sheet, QStringLiteral("TxtThickness"), kOuterThicknessLeft, kThicknessTop, 44);
  QLabel* outerThicknessUnit = PlaceLabel(sheet, QStringLiteral("LbThicknessUnit"), QStringLiteral("mm"),
                                          QRect(kOuterThicknessLeft + 46, kThicknessTop, 26, kEditHeight));
  PlaceSeparator(sheet);

  PlaceCaption(sheet, QStringLiteral("LbInnerR1"), QStringLiteral("Layer 1 flow resistivity"), 0);
  EdInnerR1 = PlaceEdit(sheet, QStringLiteral("EdInnerR1"), kEditLeft, RowTop(0), kEditWidth);
  PlaceUnit(sheet, QStringLiteral("LbInnerR1Unit"), QStringLiteral("Rayls/m"), 0);
  SBFlowRes1 = PlaceSmallButton(sheet, QStringLiteral("SBFlowRes1"), TToolIcon::Calculator, kButtonLeft, RowTop(0));

  QLabel* outerR1Caption =
      PlaceCaption(sheet, QStringLiteral("LbR1"), QStringLiteral("Layer 2 flow resistivity"), 1);
  TxtR1 = PlaceEdit(sheet, QStringLiteral("TxtR1"), kEditLeft, RowTop(1), kEditWidth);
  QLabel* outerR1Unit = PlaceUnit(sheet, QStringLiteral("LbR1Unit"), QStringLiteral("Rayls/m"), 1);
  SBFlowRes2Lay =
      PlaceSmallButton(sheet, QStringLiteral("SBFlowRes2Lay"), TToolIcon::Calculator, kButtonLeft, RowTop(1));
  FSecondLayerInputs = {TxtThickness, outerThicknessUnit, outerR1Caption, TxtR1, outerR1Unit, SBFlowRes2Lay};

  QLabel* clothCaption = PlaceCaption(sheet, QStringLiteral("LbClothFRes"), QStringLiteral("Cloth flow resistance"), 2);
  EdClothFRes = PlaceEdit(sheet, QStringLiteral("EdClothFRes"), kEditLeft, RowTop(2), kEditWidth);
  QLabel* clothUnit = PlaceUnit(sheet, QStringLiteral("LbClothFResUnit"), QStringLiteral("Rayls"), 2);
  FClothInputs = {clothCaption, EdClothFRes, clothUnit};

  QLabel* depthCaption = PlaceCaption(sheet, QStringLiteral("LbLWThickness"), QStringLiteral("Cavity depth"), 3);
  EdLWThickness = PlaceEdit(sheet, QStringLiteral("EdLWThickness"), kEditLeft, RowTop(3), kEditWidth);
  QLabel* depthUnit = PlaceUnit(sheet, QStringLiteral("LbLWThicknessUnit"), QStringLiteral("mm"), 3);
  QLabel* massCaption = PlaceCaption(sheet, QStringLiteral("LbLWMass"), QStringLiteral("Wall surface mass"), 4);
  EdLWMass = PlaceEdit(sheet, QStringLiteral("EdLWMass"), kEditLeft, RowTop(4), kEditWidth);
  QLabel* massUnit = PlaceUnit(sheet, QStringLiteral("LbLWMassUnit"), QStringLiteral("kg/m2"), 4);
  SBLWCalcMsurf =
      PlaceSmallButton(sheet, QStringLiteral("SBLWCalcMsurf"), TToolIcon::Calculator, kButtonLeft, RowTop(4));
  CBLWIsPorous = PlaceCheckBox(sheet, QStringLiteral("CBLWIsPorous"), QRect(kEditLeft, RowTop(5), 160, kEditHeight));
  FLightWallInputs = {depthCaption, EdLWThickness, depthUnit, massCaption, EdLWMass, massUnit, SBLWCalcMsurf,
                      CBLWIsPorous};

  ConnectInput(EdInnerThickness, &TForm1::InnerThicknessChange);
  ConnectInput(TxtThickness, &TForm1::ThicknessChange);
  ConnectInput(EdInnerR1, &TForm1::InnerFlowResChange);
  ConnectInput(TxtR1, &TForm1::FlowResChange);
  ConnectInput(EdClothFRes, &TForm1::EdClothFResChange);
  ConnectInput(EdLWThickness, &TForm1::LWThicknessChange);
  ConnectInput(EdLWMass, &TForm1::LWMassChange);

  // The options run their handlers on every change of the tick, also one the
  // program makes; only the user's clicks change the job.
  const auto connectOption = [this](QCheckBox* box, void (TForm1::*handler)()) {
    connect(box, &QCheckBox::toggled, this, [this, handler] {
      RunGuarded([&] { (this->*handler)(); });
      ReportNewProblems();
    });
    connect(box, &QCheckBox::clicked, this, [this] { MarkJobChanged(); });
  };
  connectOption(CBdoublelayers, &TForm1::SetDbLayer);
  connectOption(CBPorousCloth, &TForm1::SetPorousCloth);
  connectOption(CBWallType, &TForm1::SetWallType);
  connectOption(CBLWIsPorous, &TForm1::SetWallType);
  return sheet;
}

QWidget* TForm1::CreateFacingPage(TAbsorberPage page) {
  const auto index = static_cast<std::size_t>(page);
  const TFacingPageNames& names = kPageNames[index];
  QWidget* sheet = NewSheet(page);
  PagePictures[index] = PlacePictures(sheet, page);
  if (page == TAbsorberPage::Panel) {
    // The panel facing looks the same whatever the construction.
    PagePictures[index].Facing->setPixmap(QPixmap(QStringLiteral(":/pictures/fac-panel.jpg")));
  }

  const QString prefix = Name(names.MirrorPrefix);
  TMirrorLabels& mirror = MirrorLabels[index];
  mirror.InnerThickness = PlaceMirror(sheet, prefix + QStringLiteral("L1"), QString(),
                                      QRect(kOneLayerPlace.Mirror, kMirrorTop, 52, kMirrorHeight));
  mirror.OuterThickness = PlaceMirror(sheet, prefix + QStringLiteral("L2"), QString(),
                                      QRect(kOuterThicknessLeft, kMirrorTop, 60, kMirrorHeight));
  const int flowTop = kMirrorTop + kMirrorHeight;
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  mirror.InnerFlowRes = PlaceMirror(sheet, prefix + QStringLiteral("Fr1"), QString(), QRect(70, flowTop, 44, kMirrorHeight), right);
  mirror.InnerFlowResUnit = PlaceMirror(sheet, prefix + QStringLiteral("Rm1"), QStringLiteral("Rayls/m"),
                                        QRect(117, flowTop, 48, kMirrorHeight));
  mirror.OuterFlowRes = PlaceMirror(sheet, prefix + QStringLiteral("Fr2"), QString(), QRect(170, flowTop, 44, kMirrorHeight), right);
  mirror.OuterFlowResUnit = PlaceMirror(sheet, prefix + QStringLiteral("Rm2"), QStringLiteral("Rayls/m"),
                                        QRect(217, flowTop, 48, kMirrorHeight));
  if (page != TAbsorberPage::Panel) {
    mirror.Cloth = PlaceMirror(sheet, prefix + QStringLiteral("CFR"), QString(), QRect(268, kMirrorTop, 34, kMirrorHeight), right);
    mirror.ClothUnit = PlaceMirror(sheet, prefix + QStringLiteral("CFRUnit"), QStringLiteral("Rayls"),
                                   QRect(305, kMirrorTop, 40, kMirrorHeight));
  }
  mirror.WallDepth = PlaceMirror(sheet, prefix + QStringLiteral("LWL"), QString(), QRect(8, kMirrorTop, 58, kMirrorHeight));
  mirror.WallMass = PlaceMirror(sheet, Name(names.WallMassName), QString(), QRect(2, flowTop, 26, kMirrorHeight), right);
  mirror.WallMassUnit = PlaceMirror(sheet, prefix + QStringLiteral("LWMUnit"), QStringLiteral("kg/m2"),
                                    QRect(30, flowTop, 38, kMirrorHeight));

  PlaceSeparator(sheet);
  CreateFacingInputs(page, sheet);
  return sheet;
}

void TForm1::CreateFacingInputs(TAbsorberPage page, QWidget* sheet) {
  // One input row: caption, edit in millimetres (or the given unit), connected
  // so that any change invalidates the shown results.
  const auto row = [this, sheet](const char* name, const char* caption, int rowIndex, const char* unit = "mm") {
    const QString editName = QString::fromLatin1(name);
    PlaceCaption(sheet, QStringLiteral("Lb") + editName, QString::fromUtf8(caption), rowIndex);
    QLineEdit* edit = PlaceEdit(sheet, editName, kEditLeft, RowTop(rowIndex), kEditWidth);
    PlaceUnit(sheet, QStringLiteral("Lb") + editName + QStringLiteral("Unit"), QString::fromUtf8(unit), rowIndex);
    ConnectInput(edit, &TForm1::InputParameterChange);
    return edit;
  };

  switch (page) {
    case TAbsorberPage::Slat:
      EdSlatDl = row("EdSlatDl", "Facing thickness", 0);
      EdSlatd1 = row("EdSlatd1", "Gap between slats", 1);
      EdSlatD2 = row("EdSlatD2", "Slat width", 2);
      LbPercentageOpenArea = PlaceOpenArea(sheet, QStringLiteral("LbPercentageOpenArea"), RowTop(3) + 8);
      break;
    case TAbsorberPage::Perforated: {
      EdPerfDl = row("EdPerfDl", "Plate thickness", 0);
      EdPerfDiam = row("EdPerfDiam", "Hole diameter", 1);
      EdPerfD = row("EdPerfD", "Hole spacing", 2);
      EdPerfd2 = row("EdPerfd2", "Second hole spacing", 3);
      FSecondSpacingInputs = {sheet->findChild<QWidget*>(QStringLiteral("LbEdPerfd2")), EdPerfd2,
                              sheet->findChild<QWidget*>(QStringLiteral("LbEdPerfd2Unit"))};
      RGPerfPattern = new TRadioGroup(sheet);
      RGPerfPattern->setObjectName(QStringLiteral("RGPerfPattern"));
      RGPerfPattern->setTitle(QStringLiteral("Pattern"));
      RGPerfPattern->SetItems({QString(), QString(), QString()});
      RGPerfPattern->setGeometry(kCaptionLeft, RowTop(4) + 4, 246, 96);
      connect(RGPerfPattern, &TRadioGroup::ItemClicked, this, [this] {
        MarkJobChanged();
        RunGuarded([this] { ClickPerfPattern(); });
        ReportNewProblems();
      });
      LbPercentageOpenAreaPerf = PlaceOpenArea(sheet, QStringLiteral("LbPercentageOpenAreaPerf"), RowTop(4) + 112);
      break;
    }
    case TAbsorberPage::Slot:
      EdslotDl = row("EdslotDl", "Facing thickness", 0);
      EdSlotdx1 = row("EdSlotdx1", "Slot length", 1);
      EdSlotDmD = row("EdSlotDmD", "End gap between slots", 2);
      EdSlotdy1 = row("EdSlotdy1", "Slot width", 3);
      EdSlotDy2 = row("EdSlotDy2", "Row spacing", 4);
      LbPercentOpenAreaSlotted = PlaceOpenArea(sheet, QStringLiteral("LbPercentOpenAreaSlotted"), RowTop(5) + 8);
      break;
    case TAbsorberPage::Panel:
      TxtPanelMass = row("TxtPanelMass", "Panel surface mass", 0, "kg/m2");
      SBCalcMSurf = PlaceSmallButton(sheet, QStringLiteral("SBCalcMSurf"), TToolIcon::Calculator, kButtonLeft, RowTop(0));
      break;
    case TAbsorberPage::Plain:
      break;
  }
}

}  // namespace dz
