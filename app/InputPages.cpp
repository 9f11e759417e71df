// The absorber-type pages: the construction drawn as pictures (wall on the
// left, porous layers, facing, room on the right), the inputs under them, and
// on the facing pages the values of the Plain page repeated as labels. The
// drawing keeps its fixed places; the inputs are rows of a grid whose
// captions, in every language, go on to a second line where they need it.

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

#include "app/CaptionColumn.h"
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

// The drawing: pictures, mirror labels and, on the Plain page, the options
// and the layer thicknesses, at fixed places.
constexpr QSize kDrawingSize(460, kThicknessTop + kEditHeight + 4);
constexpr QMargins kSheetMargins(0, 0, 4, 4);
constexpr int kSeparatorSpace = 8;

// Rows of inputs under the drawing: caption, edit, unit, button, each row at
// least as high as an edit and a gap; a hidden row keeps its place so that
// the rows under it stay where they are.
constexpr int kCaptionColumn = 0;
constexpr int kEditColumn = 1;
constexpr int kUnitColumn = 2;
constexpr int kButtonColumn = 3;
constexpr int kSpareColumn = 4;  // takes the width the others leave
constexpr QMargins kInputMargins(8, 0, 0, 0);
constexpr int kRowGap = 2;
constexpr int kRowHeight = 26;  // with the gap, 28 from one row to the next
constexpr int kEditWidth = 64;
constexpr int kUnitWidth = 54;
constexpr int kColumnGap = 4;
// Captions are at least this wide, and at most as wide as the room the edit,
// unit and button columns leave.
constexpr int kNarrowestCaption = 180;
constexpr int kWidestCaption =
    kDrawingSize.width() - kInputMargins.left() - kEditWidth - kUnitWidth - kSmallButtonSize - 3 * kColumnGap;
constexpr int kExtrasGap = 8;  // above the open area and the pattern group
constexpr int kPatternWidth = 246;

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

// The grid of input rows under the drawing.
QGridLayout* NewInputGrid() {
  auto* grid = new QGridLayout;
  grid->setContentsMargins(kInputMargins);
  grid->setHorizontalSpacing(kColumnGap);
  grid->setVerticalSpacing(kRowGap);
  grid->setColumnMinimumWidth(kUnitColumn, kUnitWidth);
  grid->setColumnMinimumWidth(kButtonColumn, kSmallButtonSize);
  grid->setColumnStretch(kSpareColumn, 1);
  return grid;
}

QLabel* AddCaption(QGridLayout& grid, const std::shared_ptr<TCaptionColumn>& column, const QString& name, int row) {
  auto* caption = new TCaptionLabel(column);
  caption->setObjectName(name);
  grid.setRowMinimumHeight(row, kRowHeight);
  grid.addWidget(caption, row, kCaptionColumn, Qt::AlignVCenter);
  return caption;
}

QLineEdit* AddEdit(QGridLayout& grid, const QString& name, int row) {
  QLineEdit* edit = PlaceEdit(nullptr, name, 0, 0, kEditWidth);
  edit->setFixedSize(kEditWidth, kEditHeight);
  grid.addWidget(edit, row, kEditColumn, Qt::AlignVCenter);
  return edit;
}

QLabel* AddUnit(QGridLayout& grid, const QString& name, const QString& text, int row) {
  auto* unit = new QLabel(text);
  unit->setObjectName(name);
  grid.addWidget(unit, row, kUnitColumn, Qt::AlignVCenter);
  return unit;
}

QToolButton* AddCalculatorButton(QGridLayout& grid, const QString& name, int row) {
  QToolButton* button = PlaceSmallButton(nullptr, name, TToolIcon::Calculator, 0, 0);
  button->setFixedSize(kSmallButtonSize, kSmallButtonSize);
  grid.addWidget(button, row, kButtonColumn, Qt::AlignVCenter);
  return button;
}

// The drawing at the top of a sheet, the line under it, the input grid and
// whatever follows the grid; the spare height stays at the bottom.
struct TSheetParts {
  QWidget* Drawing;
  QGridLayout* Inputs;
  QVBoxLayout* Extras;
};

TSheetParts LayOutSheet(QWidget* sheet) {
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(kSheetMargins);
  layout->setSpacing(0);
  auto* drawing = new QWidget(sheet);
  drawing->setObjectName(sheet->objectName() + QStringLiteral("Drawing"));
  drawing->setFixedSize(kDrawingSize);
  layout->addWidget(drawing);

  auto* line = new QFrame(sheet);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addSpacing(kSeparatorSpace / 2);
  layout->addWidget(line);
  layout->addSpacing(kSeparatorSpace / 2);

  QGridLayout* inputs = NewInputGrid();
  layout->addLayout(inputs);
  auto* extras = new QVBoxLayout;
  extras->setContentsMargins(kInputMargins);
  extras->setSpacing(kExtrasGap);
  layout->addLayout(extras);
  layout->addStretch(1);
  return {drawing, inputs, extras};
}

QLabel* PlaceMirror(QWidget* sheet, const QString& name, const QString& text, QRect geometry,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  QLabel* label = PlaceLabel(sheet, name, text, geometry, alignment);
  QFont font = label->font();
  font.setPointSize(kMirrorPointSize);
  label->setFont(font);
  return label;
}

QLabel* AddOpenArea(QVBoxLayout& extras, const QString& name) {
  auto* label = new QLabel;
  label->setObjectName(name);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  extras.addSpacing(kExtrasGap);
  extras.addWidget(label);
  return label;
}

}  // namespace

void TForm1::ConnectInput(QLineEdit* edit, void (TForm1::*changeHandler)()) {
  connect(edit, &QLineEdit::textChanged, this, [this, edit, changeHandler] {
    // A new entry: its error, if it has one, is news.
    if (FShownInputError.Input == edit) FShownInputError = {};
    RunGuarded([&] { (this->*changeHandler)(); });
  });
  connect(edit, &QLineEdit::textEdited, this, [this] { MarkJobChanged(); });
}

QWidget* TForm1::CreateAbsorberPages(QWidget* parent) {
  FCaptions = std::make_shared<TCaptionColumn>(kNarrowestCaption, kWidestCaption);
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
  const TSheetParts parts = LayOutSheet(sheet);
  QWidget* drawing = parts.Drawing;
  PagePictures[0] = PlacePictures(drawing, TAbsorberPage::Plain);

  // Construction options beside the pictures.
  const auto placeOption = [drawing](const char* name, int row) {
    auto* box = new TWrappingCheckBox(drawing);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(kOptionLeft, kPictureTop + row * (kOptionHeight + 4), kOptionWidth, kOptionHeight);
    return box;
  };
  CBdoublelayers = placeOption("CBdoublelayers", 0);
  CBPorousCloth = placeOption("CBPorousCloth", 1);
  CBWallType = placeOption("CBWallType", 2);

  // Layer thicknesses under the layers they belong to.
  EdInnerThickness = PlaceEdit(drawing, QStringLiteral("EdInnerThickness"), kOneLayerPlace.Edit, kThicknessTop, 44);
  LbInnerThicknessUnit = PlaceLabel(drawing, QStringLiteral("LbInnerThicknessUnit"), QStringLiteral("mm"),
                                    QRect(kOneLayerPlace.Unit, kThicknessTop, 26, kEditHeight));
  TxtThickness = PlaceEdit(drawing, QStringLiteral("TxtThickness"), kOuterThicknessLeft, kThicknessTop, 44);
  QLabel* outerThicknessUnit = PlaceLabel(drawing, QStringLiteral("LbThicknessUnit"), QStringLiteral("mm"),
                                          QRect(kOuterThicknessLeft + 46, kThicknessTop, 26, kEditHeight));

  // Captions come from the language tables.
  QGridLayout& grid = *parts.Inputs;
  AddCaption(grid, FCaptions, QStringLiteral("LbInnerR1"), 0);
  EdInnerR1 = AddEdit(grid, QStringLiteral("EdInnerR1"), 0);
  AddUnit(grid, QStringLiteral("LbInnerR1Unit"), QStringLiteral("Rayls/m"), 0);
  SBFlowRes1 = AddCalculatorButton(grid, QStringLiteral("SBFlowRes1"), 0);

  QLabel* outerR1Caption = AddCaption(grid, FCaptions, QStringLiteral("LbR1"), 1);
  TxtR1 = AddEdit(grid, QStringLiteral("TxtR1"), 1);
  QLabel* outerR1Unit = AddUnit(grid, QStringLiteral("LbR1Unit"), QStringLiteral("Rayls/m"), 1);
  SBFlowRes2Lay = AddCalculatorButton(grid, QStringLiteral("SBFlowRes2Lay"), 1);
  FSecondLayerInputs = {TxtThickness, outerThicknessUnit, outerR1Caption, TxtR1, outerR1Unit, SBFlowRes2Lay};

  QLabel* clothCaption = AddCaption(grid, FCaptions, QStringLiteral("LbClothFRes"), 2);
  EdClothFRes = AddEdit(grid, QStringLiteral("EdClothFRes"), 2);
  QLabel* clothUnit = AddUnit(grid, QStringLiteral("LbClothFResUnit"), QStringLiteral("Rayls"), 2);
  FClothInputs = {clothCaption, EdClothFRes, clothUnit};

  QLabel* depthCaption = AddCaption(grid, FCaptions, QStringLiteral("LbLWThickness"), 3);
  EdLWThickness = AddEdit(grid, QStringLiteral("EdLWThickness"), 3);
  QLabel* depthUnit = AddUnit(grid, QStringLiteral("LbLWThicknessUnit"), QStringLiteral("mm"), 3);
  QLabel* massCaption = AddCaption(grid, FCaptions, QStringLiteral("LbLWMass"), 4);
  EdLWMass = AddEdit(grid, QStringLiteral("EdLWMass"), 4);
  QLabel* massUnit = AddUnit(grid, QStringLiteral("LbLWMassUnit"), QStringLiteral("kg/m2"), 4);
  SBLWCalcMsurf = AddCalculatorButton(grid, QStringLiteral("SBLWCalcMsurf"), 4);
  CBLWIsPorous = new QCheckBox;
  CBLWIsPorous->setObjectName(QStringLiteral("CBLWIsPorous"));
  grid.setRowMinimumHeight(5, kRowHeight);
  grid.addWidget(CBLWIsPorous, 5, kEditColumn, 1, kSpareColumn - kEditColumn, Qt::AlignVCenter);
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
  const TSheetParts parts = LayOutSheet(sheet);
  QWidget* drawing = parts.Drawing;
  PagePictures[index] = PlacePictures(drawing, page);
  if (page == TAbsorberPage::Panel) {
    // The panel facing looks the same whatever the construction.
    PagePictures[index].Facing->setPixmap(QPixmap(QStringLiteral(":/pictures/fac-panel.jpg")));
  }

  const QString prefix = Name(names.MirrorPrefix);
  TMirrorLabels& mirror = MirrorLabels[index];
  mirror.InnerThickness = PlaceMirror(drawing, prefix + QStringLiteral("L1"), QString(),
                                      QRect(kOneLayerPlace.Mirror, kMirrorTop, 52, kMirrorHeight));
  mirror.OuterThickness = PlaceMirror(drawing, prefix + QStringLiteral("L2"), QString(),
                                      QRect(kOuterThicknessLeft, kMirrorTop, 60, kMirrorHeight));
  const int flowTop = kMirrorTop + kMirrorHeight;
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  mirror.InnerFlowRes =
      PlaceMirror(drawing, prefix + QStringLiteral("Fr1"), QString(), QRect(70, flowTop, 44, kMirrorHeight), right);
  mirror.InnerFlowResUnit = PlaceMirror(drawing, prefix + QStringLiteral("Rm1"), QStringLiteral("Rayls/m"),
                                        QRect(117, flowTop, 48, kMirrorHeight));
  mirror.OuterFlowRes =
      PlaceMirror(drawing, prefix + QStringLiteral("Fr2"), QString(), QRect(170, flowTop, 44, kMirrorHeight), right);
  mirror.OuterFlowResUnit = PlaceMirror(drawing, prefix + QStringLiteral("Rm2"), QStringLiteral("Rayls/m"),
                                        QRect(217, flowTop, 48, kMirrorHeight));
  if (page != TAbsorberPage::Panel) {
    mirror.Cloth =
        PlaceMirror(drawing, prefix + QStringLiteral("CFR"), QString(), QRect(268, kMirrorTop, 34, kMirrorHeight), right);
    mirror.ClothUnit = PlaceMirror(drawing, prefix + QStringLiteral("CFRUnit"), QStringLiteral("Rayls"),
                                   QRect(305, kMirrorTop, 40, kMirrorHeight));
  }
  mirror.WallDepth =
      PlaceMirror(drawing, prefix + QStringLiteral("LWL"), QString(), QRect(8, kMirrorTop, 58, kMirrorHeight));
  mirror.WallMass =
      PlaceMirror(drawing, Name(names.WallMassName), QString(), QRect(2, flowTop, 26, kMirrorHeight), right);
  mirror.WallMassUnit = PlaceMirror(drawing, prefix + QStringLiteral("LWMUnit"), QStringLiteral("kg/m2"),
                                    QRect(30, flowTop, 38, kMirrorHeight));

  CreateFacingInputs(page, *parts.Inputs, *parts.Extras);
  return sheet;
}

void TForm1::CreateFacingInputs(TAbsorberPage page, QGridLayout& grid, QVBoxLayout& extras) {
  // One input row: caption (from the language tables), edit in millimetres
  // (or the given unit), connected so that any change invalidates the shown results.
  const auto row = [this, &grid](const char* name, int rowIndex, const char* unit = "mm") {
    const QString editName = QString::fromLatin1(name);
    AddCaption(grid, FCaptions, QStringLiteral("Lb") + editName, rowIndex);
    QLineEdit* edit = AddEdit(grid, editName, rowIndex);
    AddUnit(grid, QStringLiteral("Lb") + editName + QStringLiteral("Unit"), QString::fromUtf8(unit), rowIndex);
    ConnectInput(edit, &TForm1::InputParameterChange);
    return edit;
  };

  switch (page) {
    case TAbsorberPage::Slat:
      EdSlatDl = row("EdSlatDl", 0);
      EdSlatd1 = row("EdSlatd1", 1);
      EdSlatD2 = row("EdSlatD2", 2);
      LbPercentageOpenArea = AddOpenArea(extras, QStringLiteral("LbPercentageOpenArea"));
      break;
    case TAbsorberPage::Perforated: {
      EdPerfDl = row("EdPerfDl", 0);
      EdPerfDiam = row("EdPerfDiam", 1);
      EdPerfD = row("EdPerfD", 2);
      EdPerfd2 = row("EdPerfd2", 3);
      FSecondSpacingInputs = {grid.parentWidget()->findChild<QWidget*>(QStringLiteral("LbEdPerfd2")), EdPerfd2,
                              grid.parentWidget()->findChild<QWidget*>(QStringLiteral("LbEdPerfd2Unit"))};
      RGPerfPattern = new TRadioGroup;
      RGPerfPattern->setObjectName(QStringLiteral("RGPerfPattern"));
      RGPerfPattern->SetItems({QString(), QString(), QString()});
      RGPerfPattern->setFixedWidth(kPatternWidth);
      extras.addWidget(RGPerfPattern, 0, Qt::AlignLeft);
      connect(RGPerfPattern, &TRadioGroup::ItemClicked, this, [this] {
        MarkJobChanged();
        RunGuarded([this] { ClickPerfPattern(); });
        ReportNewProblems();
      });
      LbPercentageOpenAreaPerf = AddOpenArea(extras, QStringLiteral("LbPercentageOpenAreaPerf"));
      break;
    }
    case TAbsorberPage::Slot:
      EdslotDl = row("EdslotDl", 0);
      EdSlotdx1 = row("EdSlotdx1", 1);
      EdSlotDmD = row("EdSlotDmD", 2);
      EdSlotdy1 = row("EdSlotdy1", 3);
      EdSlotDy2 = row("EdSlotDy2", 4);
      LbPercentOpenAreaSlotted = AddOpenArea(extras, QStringLiteral("LbPercentOpenAreaSlotted"));
      break;
    case TAbsorberPage::Panel:
      TxtPanelMass = row("TxtPanelMass", 0, "kg/m2");
      SBCalcMSurf = AddCalculatorButton(grid, QStringLiteral("SBCalcMSurf"), 0);
      break;
    case TAbsorberPage::Plain:
      break;
  }
}

}  // namespace dz
