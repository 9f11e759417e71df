// The result side of the main window: the octave table with the NRC and
// alpha-w panels at the top right, and the result pages (absorption chart,
// impedance chart, one-third-octave table, job header).

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AbsorptionChart.h"
#include "app/ChartStyle.h"
#include "app/HeaderEdits.h"
#include "app/ImpedanceChart.h"
#include "app/MainWindow.h"
#include "app/NotesMemo.h"
#include "app/StringGrid.h"
#include "app/WidgetPlacement.h"
#include "models/Bands.h"

namespace dz {
namespace {

const QColor kPanelColour(128, 0, 0);  // maroon

// The octave table: labels and values, eight columns of at least 40 x 24.
constexpr TStringGridShape kOctShape{.Rows = 2,
                                     .Columns = 8,
                                     .ShownRows = 2,
                                     .ColumnWidth = 40,
                                     .RowHeight = 24,
                                     .FixedFirstColumn = true,
                                     .Editable = false,
                                     .GrowsInHeight = false};
// The one-third-octave table: the header and bands 4 to 27, of which the
// header and bands 4 to 24 are shown, rows of at least 18 pixels.
constexpr TStringGridShape kThirdOctShape{.Rows = kLastBand - kFirstChartBand + 2,
                                          .Columns = 9,
                                          .ShownRows = 22,
                                          .ColumnWidth = 50,
                                          .RowHeight = 18,
                                          .FixedFirstColumn = true,
                                          .Editable = true,
                                          .GrowsInHeight = true};
// Both tables on a screen of 120 pixels per inch: wider columns, higher rows.
constexpr QSize kWideOctCell(43, 25);
constexpr QSize kWideThirdOctCell(50, 20);

// The label rectangles in CreateResultPanels are fixed numbers measured against this size: the
// widest end at x = 136 and the lowest at y = 50, which leaves 4 pixels for the frame. A smaller
// size would cut them off.
constexpr QSize kResultPanelSize(140, 54);
constexpr int kPanelGap = 8;  // between the octave table and the panels
constexpr QMargins kTablePageMargins(4, 2, 4, 4);
constexpr int kTablePageSpacing = 4;
constexpr int kCopyAdmittanceWidth = 352;  // the longer captions of the other languages fit

// The three limits hold together, so a short text can still be refused for its number of lines or
// the length of one.
constexpr TNotesLimits kNotesLimits{.Length = 470, .Lines = kNoteLines, .LineLength = kNoteLineLength};

QFrame* NewResultPanel(QWidget* parent, const QString& name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setLineWidth(2);
  // Without this the frame would not paint its background, and the panel lying underneath would
  // show through.
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, kPanelColour);
  // The labels inside take their text colour from this palette, as child widgets inherit it.
  palette.setColor(QPalette::WindowText, Qt::white);
  panel->setPalette(palette);
  return panel;
}

// Changes just the size and weight of the font the label already has, so the family stays that of
// the application. The rectangle is relative to the panel.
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
  // The view takes ownership of the chart. The view itself has no parent yet; it gets one when
  // PageWith adds it to a layout.
  auto* view = new QChartView(NewStyledChart());
  view->setObjectName(name);
  view->setRenderHint(QPainter::Antialiasing);
  return view;
}

// Wraps a widget in a page with a thin margin. Adding the content to the layout makes the page its
// parent; the page has no parent itself until the caller hands it to addTab.
QWidget* PageWith(QWidget* content, const QString& name) {
  auto* page = new QWidget;
  page->setObjectName(name);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(content);
  return page;
}

}  // namespace

// Creates the octave table and the two result panels as children of the given parent and returns
// the row that arranges them. The row belongs to no widget yet, so the caller has to add it to a
// layout of that same parent.
QLayout* TForm1::CreateResultPanels(QWidget* parent) {
  OctTable = new TStringGrid(parent, QStringLiteral("OctTable"), kOctShape);
  QFont octFont = OctTable->font();
  octFont.setPointSize(10);
  OctTable->setFont(octFont);
  for (int octave = kFirstUsedOctave; octave <= kLastUsedOctave; ++octave) {
    // Column 0 is the fixed label column. An octave goes to the column two below its number,
    // octave 4 to column 2 for example; with eight columns the last octave that fits is 9.
    OctTable->item(0, octave - 2)->setText(QString::fromLatin1(OctaveLabels[static_cast<std::size_t>(octave)]));
  }

  // The alpha-w panel lies under the NRC panel at the same place; the NRC panel shows first.
  auto* panels = new QWidget(parent);
  panels->setObjectName(QStringLiteral("ResultPanels"));
  // The two panels are positioned by hand and not by a layout, so the container has no size hint
  // to go by and needs a fixed size.
  panels->setFixedSize(kResultPanelSize);
  PanelAlpha = NewResultPanel(panels, QStringLiteral("PanelAlpha"));
  LbSymbol = PanelLabel(PanelAlpha, QStringLiteral("LbSymbol"), QStringLiteral("\u03B1"), QRect(8, 4, 18, 26), 15, true);
  // Smaller and set lower than the symbol before it, so that it reads as a subscript.
  Label7 = PanelLabel(PanelAlpha, QStringLiteral("Label7"), QStringLiteral("w"), QRect(24, 14, 12, 18), 9, true);
  LbAw = PanelLabel(PanelAlpha, QStringLiteral("LbAw"), QString(), QRect(38, 4, 98, 26), 13, true);
  Label17 = PanelLabel(PanelAlpha, QStringLiteral("Label17"), QString(), QRect(8, 30, 128, 20), 10, true);
  PanelNRC = NewResultPanel(panels, QStringLiteral("PanelNRC"));
  LbNRC = PanelLabel(PanelNRC, QStringLiteral("LbNRC"), QStringLiteral("NRC"), QRect(4, 4, 132, 46), 15, true,
                     Qt::AlignCenter);
  for (QFrame* panel : {PanelAlpha, PanelNRC}) panel->setGeometry(QRect(QPoint(0, 0), kResultPanelSize));
  // States the stacking order outright instead of leaving it to the order in which the panels were
  // created.
  PanelNRC->raise();

  // The octave table takes the width the panels leave.
  auto* row = new QHBoxLayout;
  row->setSpacing(kPanelGap);
  row->addWidget(OctTable, 1, Qt::AlignVCenter);
  row->addWidget(panels, 0, Qt::AlignTop);
  return row;
}

// Builds the tab widget and stores the widgets of its pages in members. The order of the addTab
// calls fixes the page indexes: absorption 0, impedance 1, table 2, header 3. The tabs start with
// empty captions. The result clicks are connected last, when the charts and the tables on these
// pages exist.
QTabWidget* TForm1::CreateResultPages(QWidget* parent) {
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
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(kTablePageMargins);
  layout->setSpacing(kTablePageSpacing);
  auto* title = new QLabel(page);
  title->setObjectName(QStringLiteral("LbTableTitle"));
  QFont titleFont = title->font();
  titleFont.setBold(true);
  title->setFont(titleFont);
  layout->addWidget(title);

  // Row 0 is the header; rows 1 to 24 are bands 4 to 27, of which the grid
  // shows bands 4 to 24. The "Ref" column (3) takes the user's reference.
  ThirdOctTable = new TStringGrid(page, QStringLiteral("ThirdOctTable"), kThirdOctShape);
  // The stretch gives the table the spare height, while the title and the buttons keep theirs.
  layout->addWidget(ThirdOctTable, 1);
  ThirdOctTable->setToolTip(QStringLiteral("G: propagation coefficient ,Z: specific acoustic impedance"));
  // itemChanged is emitted for text set by the program as well as for typing, so pasting or
  // clearing the reference marks the job as changed too. The test on the row leaves out the
  // header, whose caption is no part of the job, and the test on the column leaves out the
  // calculated results.
  connect(ThirdOctTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    constexpr int kRefColumn = 3;
    if (item->column() == kRefColumn && item->row() > 0) MarkJobChanged();
  });

  // The reference buttons, the admittance copy and the help button under the table.
  SBPaste = PlaceSmallButton(page, QStringLiteral("SBPaste"), TToolIcon::Paste, 0, 0);
  SpeedButton1 = PlaceSmallButton(page, QStringLiteral("SpeedButton1"), TToolIcon::ClearReference, 0, 0);
  SBCopyAdmittance = PlaceSmallButton(page, QStringLiteral("SBCopyAdmittance"), TToolIcon::Copy, 0, 0);
  SBCopyAdmittance->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // A minimum and not a fixed width, so a still longer caption can widen the button.
  SBCopyAdmittance->setMinimumWidth(kCopyAdmittanceWidth);
  // With its text beside the icon the button would choose a height of its own; this keeps it level
  // with the small buttons next to it.
  SBCopyAdmittance->setFixedHeight(kSmallButtonSize);
  SpeedButton2 = PlaceSmallButton(page, QStringLiteral("SpeedButton2"), TToolIcon::Help, 0, 0);
  SpeedButton2->setToolTip(QStringLiteral("help"));
  // The buttons were created at 0, 0 because this row decides their places. The stretch before the
  // last one pushes the help button to the right edge.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(kTablePageSpacing);
  buttons->addWidget(SBPaste);
  buttons->addWidget(SpeedButton1);
  buttons->addSpacing(kPanelGap);
  buttons->addWidget(SBCopyAdmittance);
  buttons->addStretch(1);
  buttons->addWidget(SpeedButton2);
  layout->addLayout(buttons);
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  return page;
}

// Builds the job header as a grid of two columns: three rows of label and edit, then the notes
// label and the notes across both columns. The labels get object names here but no text.
QWidget* TForm1::CreateHeaderPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TSHeader"));
  auto* layout = new QGridLayout(page);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setHorizontalSpacing(10);

  // Adds one row to the grid and returns its edit, for the caller to keep in a member. The width
  // is in pixels and fixed; the length limit is passed on to MakeHeaderField.
  const auto field = [this, page, layout](const char* labelName, const char* editName, int row, int width,
                                          int maxLength) {
    auto* label = new QLabel(page);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setFixedWidth(width);
    MakeHeaderField(*edit, maxLength);
    // textEdited is emitted for the user's typing but not for setText, so filling the field from
    // the program does not mark the job as changed.
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkJobChanged(); });
    layout->addWidget(label, row, 0);
    layout->addWidget(edit, row, 1, Qt::AlignLeft);
    return edit;
  };
  TxtJobNo = field("LbJobNo", "TxtJobNo", 0, 100, kJobNoLength);
  TxtJobName = field("LbJobName", "TxtJobName", 1, 260, kJobNameLength);
  TxtInitials = field("LbInitials", "TxtInitials", 2, 260, kInitialsLength);

  auto* notesLabel = new QLabel(page);
  notesLabel->setObjectName(QStringLiteral("LbNotes"));
  layout->addWidget(notesLabel, 3, 0, 1, 2);
  Notes = new TNotesMemo(page);
  Notes->setObjectName(QStringLiteral("Notes"));
  Notes->SetLimits(kNotesLimits);
  // Unlike textEdited above, textChanged is also emitted when the program sets the text, so
  // filling the notes runs MarkJobChanged as well.
  connect(Notes, &QPlainTextEdit::textChanged, this, [this] { MarkJobChanged(); });
  layout->addWidget(Notes, 4, 0, 1, 2);
  // Spare height goes to the notes and spare width to the second column, so the label column stays
  // as narrow as its texts.
  layout->setRowStretch(4, 1);
  layout->setColumnStretch(1, 1);
  return page;
}

// Works on both tables, so it must run after CreateResultPanels and CreateResultPages have created
// them. The octave cells go from 40 x 24 to 43 x 25; the one-third-octave rows go from 18 to 20
// pixels, with the column width left at 50.
void TForm1::WidenGridsFor120Dpi() {
  OctTable->SetSmallestCells(kWideOctCell.width(), kWideOctCell.height());
  ThirdOctTable->SetSmallestCells(kWideThirdOctCell.width(), kWideThirdOctCell.height());
}

}  // namespace dz
