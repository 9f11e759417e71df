// The result side of the main window: the octave table with the NRC and
// alpha-w panels at the top right, and the result pages (absorption chart,
// impedance chart, one-third-octave table, job header).

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AbsorptionChart.h"
#include "app/ChartStyle.h"
#include "app/ImpedanceChart.h"
#include "app/MainWindow.h"
#include "app/NotesMemo.h"
#include "app/WidgetPlacement.h"
#include "models/Bands.h"

namespace dz {
namespace {

const QColor kPanelColour(128, 0, 0);  // maroon

constexpr int kOctColumns = 8;
constexpr int kOctRows = 2;
constexpr int kOctColumnWidth = 40;
constexpr int kOctRowHeight = 24;

constexpr int kThirdOctColumns = 9;
constexpr int kThirdOctDataRows = kLastBand - kFirstChartBand + 1;  // bands 4 to 27
constexpr int kThirdOctShownRows = 22;                               // header and bands 4 to 24
constexpr int kThirdOctColumnWidth = 50;
constexpr int kThirdOctRowHeight = 18;

constexpr int kNotesMaxLength = 470;

// A grid of text cells in the manner of a string grid: no header sections,
// no scroll bars, the first row (and optionally column) drawn as fixed cells.
QTableWidget* NewGrid(QWidget* parent, const QString& name, int rows, int columns, int columnWidth, int rowHeight,
                      bool fixedFirstColumn, bool editable) {
  auto* grid = new QTableWidget(rows, columns, parent);
  grid->setObjectName(name);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->horizontalHeader()->setMinimumSectionSize(8);
  grid->verticalHeader()->setMinimumSectionSize(8);
  grid->horizontalHeader()->setDefaultSectionSize(columnWidth);
  grid->verticalHeader()->setDefaultSectionSize(rowHeight);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  const QColor fixedColour = grid->palette().color(QPalette::Button);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (row == 0 || (fixedFirstColumn && column == 0)) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(fixedColour);
      }
      grid->setItem(row, column, item);
    }
  }
  return grid;
}

QFrame* NewResultPanel(QWidget* parent, const QString& name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setLineWidth(2);
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, kPanelColour);
  palette.setColor(QPalette::WindowText, Qt::white);
  panel->setPalette(palette);
  return panel;
}

QLabel* PanelLabel(QWidget* panel, const QString& name, const QString& text, QRect geometry, int pointSize,
                   bool bold, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  QLabel* label = PlaceLabel(panel, name, text, geometry, alignment);
  QFont font = label->font();
  font.setPointSize(pointSize);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

QChartView* NewChartView(const QString& name) {
  auto* view = new QChartView(NewStyledChart());
  view->setObjectName(name);
  view->setRenderHint(QPainter::Antialiasing);
  return view;
}

QWidget* PageWith(QWidget* content, const QString& name) {
  auto* page = new QWidget;
  page->setObjectName(name);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(content);
  return page;
}

}  // namespace

void TForm1::CreateResultPanels(QWidget* parent) {
  OctTable = NewGrid(parent, QStringLiteral("OctTable"), kOctRows, kOctColumns, kOctColumnWidth, kOctRowHeight,
                     true, false);
  OctTable->setFixedSize(kOctColumns * kOctColumnWidth + 2, kOctRows * kOctRowHeight + 2);
  QFont octFont = OctTable->font();
  octFont.setPointSize(10);
  OctTable->setFont(octFont);
  for (int octave = kFirstUsedOctave; octave <= kLastUsedOctave; ++octave) {
    OctTable->item(0, octave - 2)->setText(QString::fromLatin1(OctaveLabels[static_cast<std::size_t>(octave)]));
  }

  // The alpha-w panel lies under the NRC panel at the same place; the NRC panel shows first.
  PanelAlpha = NewResultPanel(parent, QStringLiteral("PanelAlpha"));
  LbSymbol = PanelLabel(PanelAlpha, QStringLiteral("LbSymbol"), QStringLiteral("\u03B1"), QRect(8, 4, 18, 26), 15, true);
  Label7 = PanelLabel(PanelAlpha, QStringLiteral("Label7"), QStringLiteral("w"), QRect(24, 14, 12, 18), 9, true);
  LbAw = PanelLabel(PanelAlpha, QStringLiteral("LbAw"), QString(), QRect(38, 4, 98, 26), 13, true);
  Label17 = PanelLabel(PanelAlpha, QStringLiteral("Label17"), QString(), QRect(8, 30, 128, 20), 10, true);
  PanelNRC = NewResultPanel(parent, QStringLiteral("PanelNRC"));
  LbNRC = PanelLabel(PanelNRC, QStringLiteral("LbNRC"), QStringLiteral("NRC"), QRect(4, 4, 132, 46), 15, true,
                     Qt::AlignCenter);
  PanelNRC->raise();
}

QWidget* TForm1::CreateResultPages(QWidget* parent) {
  PageControl1 = new QTabWidget(parent);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));

  Chart1 = NewChartView(QStringLiteral("Chart1"));
  BuildAbsorptionChart(*Chart1->chart());
  PageControl1->addTab(PageWith(Chart1, QStringLiteral("TSAbsorption")), QString());

  Chart2 = new TImpedanceChartView;
  Chart2->setObjectName(QStringLiteral("Chart2"));
  Chart2->setToolTip(QStringLiteral("click on point to show freq or alpha"));
  PageControl1->addTab(PageWith(Chart2, QStringLiteral("TSImpedance")), QString());

  PageControl1->addTab(CreateTablePage(), QString());
  PageControl1->addTab(CreateHeaderPage(), QString());
  ConnectResultClicks();
  return PageControl1;
}

QWidget* TForm1::CreateTablePage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TSTable"));
  QLabel* title = PlaceLabel(page, QStringLiteral("LbTableTitle"), QString(), QRect(4, 2, 440, 20));
  QFont titleFont = title->font();
  titleFont.setBold(true);
  title->setFont(titleFont);

  // Row 0 is the header; rows 1 to 24 are bands 4 to 27, of which the grid
  // shows bands 4 to 24. The "Ref" column (3) takes the user's reference.
  ThirdOctTable = NewGrid(page, QStringLiteral("ThirdOctTable"), kThirdOctDataRows + 1, kThirdOctColumns,
                          kThirdOctColumnWidth, kThirdOctRowHeight, true, true);
  ThirdOctTable->setGeometry(4, 24, kThirdOctColumns * kThirdOctColumnWidth + 2,
                             kThirdOctShownRows * kThirdOctRowHeight + 2);
  ThirdOctTable->setToolTip(QStringLiteral("G: propagation coefficient ,Z: specific acoustic impedance"));
  connect(ThirdOctTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    constexpr int kRefColumn = 3;
    if (item->column() == kRefColumn && item->row() > 0) MarkJobChanged();
  });

  const int buttonTop = 24 + kThirdOctShownRows * kThirdOctRowHeight + 8;
  SBPaste = PlaceSmallButton(page, QStringLiteral("SBPaste"), TToolIcon::Paste, 4, buttonTop);
  SpeedButton1 = PlaceSmallButton(page, QStringLiteral("SpeedButton1"), TToolIcon::ClearReference, 32, buttonTop);
  SBCopyAdmittance = PlaceSmallButton(page, QStringLiteral("SBCopyAdmittance"), TToolIcon::Copy, 72, buttonTop);
  SBCopyAdmittance->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Wide enough for the longer captions of the other languages.
  SBCopyAdmittance->setGeometry(72, buttonTop, 352, kSmallButtonSize);
  SpeedButton2 = PlaceSmallButton(page, QStringLiteral("SpeedButton2"), TToolIcon::Help, 432, buttonTop);
  SpeedButton2->setToolTip(QStringLiteral("help"));
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  return page;
}

QWidget* TForm1::CreateHeaderPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TSHeader"));
  auto* layout = new QGridLayout(page);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setHorizontalSpacing(10);

  const auto field = [this, page, layout](const char* labelName, const char* editName, int row, int width) {
    auto* label = new QLabel(page);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setFixedWidth(width);
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkJobChanged(); });
    layout->addWidget(label, row, 0);
    layout->addWidget(edit, row, 1, Qt::AlignLeft);
    return edit;
  };
  TxtJobNo = field("LbJobNo", "TxtJobNo", 0, 100);
  TxtJobName = field("LbJobName", "TxtJobName", 1, 260);
  TxtInitials = field("LbInitials", "TxtInitials", 2, 260);

  auto* notesLabel = new QLabel(page);
  notesLabel->setObjectName(QStringLiteral("LbNotes"));
  layout->addWidget(notesLabel, 3, 0, 1, 2);
  Notes = new TNotesMemo(page);
  Notes->setObjectName(QStringLiteral("Notes"));
  Notes->SetMaxLength(kNotesMaxLength);
  connect(Notes, &QPlainTextEdit::textChanged, this, [this] { MarkJobChanged(); });
  layout->addWidget(Notes, 4, 0, 1, 2);
  layout->setRowStretch(4, 1);
  layout->setColumnStretch(1, 1);
  return page;
}

void TForm1::WidenGridsFor120Dpi() {
  OctTable->horizontalHeader()->setDefaultSectionSize(43);
  OctTable->verticalHeader()->setDefaultSectionSize(25);
  OctTable->setFixedSize(kOctColumns * 43 + 2, kOctRows * 25 + 2);
  ThirdOctTable->horizontalHeader()->setDefaultSectionSize(50);
  ThirdOctTable->verticalHeader()->setDefaultSectionSize(20);
}

}  // namespace dz
