// The report layout as data, on a page 2865 units high: the layout unit is
// then exactly 10, so every position below can be checked by hand.

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <optional>
#include <vector>

#include "reports/ReportLayout.h"

namespace dz {
namespace {

// The layout unit is the page height divided by 286.5, so 2865 gives exactly 10. Another height
// would bring rounding into nearly every position expected below.
constexpr TReportPage kPage{2100, 2865};  // u = 10: M 180, E 80, X0 960, Y0 400, W 800, X90 1080

// Texts 2 units wide a point and a character, and 4 units high a point: a
// label of 11 points takes 22 units a character and is 44 high.
const TTextMeasure kMeasure = [](const QString& text, const TReportFont& font) {
  // A fixed measure keeps the expected positions free of the fonts installed on the machine. "100
  // mm" in 11 points, for example, is 6 * 2 * 11 = 132 wide.
  return TTextSize{static_cast<int>(text.size()) * 2 * font.Size, 4 * font.Size};
};

// The texts keep the order of the layout's items; the header test relies on this when it reads
// them by index.
std::vector<TReportText> Texts(const TReportLayout& layout) {
  std::vector<TReportText> texts;
  for (const TReportItem& item : layout.Items) {
    if (const auto* text = std::get_if<TReportText>(&item)) texts.push_back(*text);
  }
  return texts;
}

std::vector<TReportPolyline> Lines(const TReportLayout& layout) {
  std::vector<TReportPolyline> lines;
  for (const TReportItem& item : layout.Items) {
    if (const auto* line = std::get_if<TReportPolyline>(&item)) lines.push_back(*line);
  }
  return lines;
}

// In drawing order, so a test can also tell which picture is laid over which.
std::vector<TReportPicture> Pictures(const TReportLayout& layout) {
  std::vector<TReportPicture> pictures;
  for (const TReportItem& item : layout.Items) {
    if (const auto* picture = std::get_if<TReportPicture>(&item)) pictures.push_back(*picture);
  }
  return pictures;
}

// Compares the whole text and gives the first match in drawing order, or nothing. The text is
// copied out, so the call also works on a layout that exists only for that expression.
std::optional<TReportText> Find(const TReportLayout& layout, const QString& text) {
  for (const TReportText& t : Texts(layout)) {
    if (t.Text == text) return t;
  }
  return std::nullopt;
}

// Leaders are the three-point lines; they end on the construction's top (y 440).
std::vector<TReportPolyline> Leaders(const TReportLayout& layout) {
  std::vector<TReportPolyline> leaders;
  for (const TReportPolyline& line : Lines(layout)) {
    // The number of points tells the lines apart: table rules have two, leaders three, the rating
    // box five and the table frame six.
    if (line.Points.size() == 3) leaders.push_back(line);
  }
  return leaders;
}

// One complete set of inputs; each test changes only what it is about. The options and the facing
// keep the defaults of TReportInputs, which give one layer without facing, cloth or light wall.
TReportInputs Inputs() {
  TReportInputs in;
  in.VersionText = QStringLiteral("2.9");
  in.JobName = QStringLiteral("Hall");
  in.JobNo = QStringLiteral("17");
  in.Initials = QStringLiteral("ab");
  in.JobFileName = QStringLiteral("hall.abs");
  in.Today = QDate(2024, 3, 5);
  // The order is that of TReportEdit, which is used as the index wherever a test replaces a single
  // value. The values are mostly different, so that a label can be found by its text.
  const std::array<const char*, kReportEditCount> edits{"50", "30", "7000", "10000", "100", "80", "6.5",
                                                        "18", "6",  "84",   "3",     "6",   "13.5", "10",
                                                        "9",  "250", "25",  "8",     "65",  "1.2"};
  for (std::size_t i = 0; i < edits.size(); ++i) in.Edits[i] = QString::fromLatin1(edits[i]);
  // Each facing has its own figure, so a label taken from the wrong one shows: these print as
  // 12.3%, 5.7% and 10.0%.
  in.SlatOpenArea = 0.1234;
  in.PerforatedOpenArea = 0.05678;
  in.SlotOpenArea = 0.1;
  in.MsgOpenArea = QStringLiteral("Open Area");
  in.NrcShown = true;
  in.NRC = 0.654;
  in.AlphaWCaption = QStringLiteral("0.65 (MH)");
  in.ClassCaption = QStringLiteral("ClassC");
  // The value names its band: band 24 prints as 0.24. The octaves get tenths, so octave 3 prints
  // as 0.30. The table shows bands 4 to 24 and octaves 3 to 8, so the two ranges, 0.04 to 0.24 and
  // 0.30 to 0.80, never give the same text.
  for (std::size_t band = 0; band < in.AlphaRandom.size(); ++band) in.AlphaRandom[band] = band / 100.0;
  for (std::size_t octave = 0; octave < in.OctaveAlpha.size(); ++octave) in.OctaveAlpha[octave] = octave / 10.0;
  return in;
}

TEST(ReportGeometry, QuantitiesFromThePageHeight) {
  const TReportGeometry g = ReportGeometryOf(kPage);
  EXPECT_DOUBLE_EQ(g.U, 10.0);
  EXPECT_EQ(g.M, 180);
  EXPECT_EQ(g.E, 80);
  EXPECT_EQ(g.X0, 960);
  EXPECT_EQ(g.Y0, 400);
  EXPECT_EQ(g.W, 800);
  EXPECT_EQ(g.X90, 1080);
  // The pens are whole-number parts of the unit: 10 / 3 = 3 and 10 / 6 = 1.
  EXPECT_EQ(g.PenA, 3);
  EXPECT_EQ(g.PenB, 1);

  // A4 at 600 dots per inch: the drawing box is a square of side 10·near(8u) at (12·, 5·near(8u)).
  const TReportGeometry a4 = ReportGeometryOf({4961, 7016});
  // 8 * 7016 / 286.5 is 195.9, rounded to 196. The box side is ten times this rounded value, 1960;
  // rounding 80 units directly would give 1959. The order of rounding and multiplying is therefore
  // part of what is tested.
  const int e = Near(8 * 7016 / 286.5);
  EXPECT_EQ(e, 196);
  EXPECT_EQ(a4.W, 10 * e);
  EXPECT_EQ(a4.X0, 12 * e);
  EXPECT_EQ(a4.Y0, 5 * e);
  // The unit here is 24.49, and the pens are taken from its whole part, 24.
  EXPECT_EQ(a4.PenA, 24 / 3);
  EXPECT_EQ(a4.PenB, 24 / 6);
}

TEST(ReportLayout, HeaderLines) {
  // The month name follows the default locale, which is global. It is changed only around the
  // layout call and put back before the first assertion that could leave the test.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  const TReportLayout layout = LayOutReport(Inputs(), kPage, TReportTarget::Printer, kMeasure);
  QLocale::setDefault(previous);
  const std::vector<TReportText> texts = Texts(layout);
  // The indexes below go up to 2 + 6 = 8, so nine texts must be there first.
  ASSERT_GE(texts.size(), 9u);
  EXPECT_EQ(texts[0].Text, QStringLiteral("Sound Absorption Prediction 2.9"));
  EXPECT_EQ(texts[0].At, (TReportPoint{180, 100}));
  EXPECT_EQ(texts[0].Font, (TReportFont{QStringLiteral("Arial"), 14, true}));
  EXPECT_EQ(texts[1].At, (TReportPoint{180, 200}));  // the notice
  EXPECT_EQ(texts[1].Font, (TReportFont{QStringLiteral("Arial"), 11, false}));
  // The day is padded to two places, which is why two blanks follow "Date:" for a single-digit
  // day.
  const QStringList header{"Margin of error is generally within +/- 0.05", "JobName:Hall", "Job No.:17",
                           "Date:  5 Mar 24", "Initials:ab", "File name:hall.abs", "Notes:"};
  for (int i = 0; i < header.size(); ++i) {
    EXPECT_EQ(texts[static_cast<std::size_t>(2 + i)].Text, header[i]);
    // The lines stand one E of 80 apart, from 4 * 80 = 320 for the margin of error down to 10 * 80
    // = 800 for the notes.
    EXPECT_EQ(texts[static_cast<std::size_t>(2 + i)].At, (TReportPoint{180, (4 + i) * 80}));
  }
}

TEST(ReportLayout, BandTableWithOctaveValuesAndFrame) {
  const TReportLayout layout = LayOutReport(Inputs(), kPage, TReportTarget::Printer, kMeasure);
  EXPECT_EQ(Find(layout, QStringLiteral("Frequency (Hz)"))->At, (TReportPoint{180, 1490}));
  EXPECT_EQ(Find(layout, QStringLiteral("alpha random"))->At, (TReportPoint{480, 1490}));

  // 21 rows, 50 Hz to 5 kHz, tops from 158u to 258u; both columns centred.
  std::vector<TReportText> frequencies;
  for (const TReportText& t : Texts(layout)) {
    // The frequency column is recognised by its centre at x 300; the alpha values are centred at
    // 520 and the octave values stand at 620.
    if (t.Anchor == TTextAnchor::TopCentre && t.At.X == 300) frequencies.push_back(t);
  }
  ASSERT_EQ(frequencies.size(), 21u);
  EXPECT_EQ(frequencies.front().Text, QStringLiteral("50"));
  EXPECT_EQ(frequencies.front().At.Y, 1580);
  // The rows start at band 4, so row 8 is band 12.
  EXPECT_EQ(frequencies[8].Text, QStringLiteral("315"));
  EXPECT_EQ(frequencies.back().Text, QStringLiteral("5000"));
  // Twenty steps of 50 below the first row: 1580 + 20 * 50 = 2580.
  EXPECT_EQ(frequencies.back().At.Y, 2580);
  const auto alpha = Find(layout, QStringLiteral("0.24"));  // band 24
  ASSERT_TRUE(alpha);
  EXPECT_EQ(alpha->At, (TReportPoint{520, 2580}));
  EXPECT_EQ(alpha->Anchor, TTextAnchor::TopCentre);

  // Octaves 125 Hz to 4 kHz beside the middle row of their group.
  for (int octave = 3; octave <= 8; ++octave) {
    // Builds the two-decimal text of the octave's value: octave 3 has 0.3 and is looked up as
    // "0.30".
    const auto value = Find(layout, QStringLiteral("0.%1").arg(octave) + QStringLiteral("0"));
    ASSERT_TRUE(value) << octave;
    // The row of the octave's middle band: octave 3 belongs to band 8, four rows below the first,
    // at 1580 + 4 * 50 = 1780, which is also (133 + 45) * 10.
    EXPECT_EQ(value->At, (TReportPoint{620, (133 + 15 * octave) * 10}));
  }
  const std::vector<TReportText> texts = Texts(layout);
  // Exactly six, so no octave value stands beside the outer bands of a group or outside the range
  // from 125 Hz to 4 kHz.
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const TReportText& t) { return t.At.X == 620; }), 6);

  const std::vector<TReportPolyline> lines = Lines(layout);
  // The pen goes down the left side, along the bottom, up the right side and back along the top,
  // then runs over the top once more. The points are compared as a whole, so this last stretch
  // belongs to the expected line.
  const std::vector<TReportPoint> frame{{170, 1470}, {170, 2630}, {800, 2630}, {800, 1470}, {170, 1470}, {800, 1470}};
  const auto framed = std::find_if(lines.begin(), lines.end(), [&](const TReportPolyline& l) { return l.Points == frame; });
  ASSERT_NE(framed, lines.end());
  EXPECT_EQ(framed->PenWidth, 3);
  // The rules are told from the other lines by running across the full width of the frame.
  std::vector<int> rules;
  for (const TReportPolyline& l : lines) {
    if (l.Points.size() == 2 && l.Points[0].X == 170 && l.Points[1].X == 800) {
      EXPECT_EQ(l.PenWidth, 1);
      rules.push_back(l.Points[0].Y);
    }
  }
  // The first rule parts the headings from the rows; the others follow every 150, three rows of
  // 50, and so divide the 21 rows into seven groups.
  EXPECT_EQ(rules, (std::vector<int>{1570, 1720, 1870, 2020, 2170, 2320, 2470}));
}

TEST(ReportLayout, ChartAndDrawingsWithTheirFiles) {
  TReportInputs in = Inputs();
  in.TwoLayers = true;
  in.LightWall = true;
  in.LightWallPorous = true;
  const TReportLayout layout = LayOutReport(in, kPage, TReportTarget::Printer, kMeasure);
  const std::vector<TReportPicture> pictures = Pictures(layout);
  // The order is part of the expectation: the facing's drawing first, the strips for the second
  // layer and the light wall laid over it, and the chart last.
  ASSERT_EQ(pictures.size(), 4u);
  EXPECT_EQ(pictures[0].FileName, QStringLiteral("Print_NoFac.bmp"));
  EXPECT_EQ(pictures[0].Rect, (TReportRect{960, 400, 1760, 1200}));
  EXPECT_EQ(pictures[1].FileName, QStringLiteral("Print_2Layers.bmp"));
  EXPECT_EQ(pictures[1].Rect, (TReportRect{1058, 400, 1322, 1200}));  // 960 + 0.123·800 = 1058.4
  // The porous light wall has a drawing of its own, which replaces Print_LW.bmp.
  EXPECT_EQ(pictures[2].FileName, QStringLiteral("Print_LWp.bmp"));
  EXPECT_EQ(pictures[2].Rect, (TReportRect{960, 400, 1059, 1200}));  // 1059.2
  // The chart: left 9·PW div 21, top 11·PH div 19 - 2u, PW div 2 wide, 2u less high.
  EXPECT_EQ(pictures[3].Source, TPictureSource::AbsorptionChart);
  // With whole-number division: left 9 * 2100 / 21 = 900, top 11 * 2865 / 19 - 20 = 1658 - 20 =
  // 1638, width 2100 / 2 = 1050, height 1050 - 20 = 1030.
  EXPECT_EQ(pictures[3].Rect, (TReportRect{900, 1638, 1950, 2668}));

  EXPECT_EQ(layout.DrawingFiles, (QStringList{"Print_NoFac.bmp", "Print_2Layers.bmp", "Print_LWp.bmp"}));
  // Without the options the strips are not drawn, but still read.
  const TReportLayout plain = LayOutReport(Inputs(), kPage, TReportTarget::Printer, kMeasure);
  // What remains is the facing's drawing and the chart. DrawingFiles says what must be readable,
  // Pictures what is drawn, and the two may differ.
  EXPECT_EQ(Pictures(plain).size(), 2u);
  EXPECT_EQ(plain.DrawingFiles, (QStringList{"Print_NoFac.bmp", "Print_2Layers.bmp", "Print_LW.bmp"}));

  // The pattern matters on page 2 alone; pages 0 and 3 are given one here to show that it is
  // ignored there.
  const struct {
    int Page, Pattern;
    const char* File;
  } facings[] = {{0, 2, "Print_NoFac.bmp"},   {1, 0, "Print_Slats.bmp"},   {2, 0, "Print_Perfs.bmp"},
                 {2, 1, "Print_Perfsd.bmp"},  {2, 2, "Print_Perfsrd.bmp"}, {3, 1, "Print_Slots.bmp"},
                 {4, 0, "Print_Panel.bmp"}};
  for (const auto& f : facings) EXPECT_EQ(FacingDrawingFile(f.Page, f.Pattern), QString::fromLatin1(f.File));
}

TEST(ReportLayout, RatingBoxForNrcAndForAlphaW) {
  TReportInputs in = Inputs();
  const TReportLayout nrc = LayOutReport(in, kPage, TReportTarget::Printer, kMeasure);
  const auto nrcText = Find(nrc, QStringLiteral("NRC 0.65"));
  ASSERT_TRUE(nrcText);
  EXPECT_EQ(nrcText->At, (TReportPoint{1080, 1370}));
  EXPECT_EQ(nrcText->Font.Size, 15);
  // The text is 8 * 2 * 15 = 240 wide and 60 high. The box leaves 10 at either side and 20 above
  // and below it: 1080 - 10 = 1070 and 1080 + 240 + 10 = 1330.
  const std::vector<TReportPoint> nrcBox{{1070, 1350}, {1070, 1450}, {1330, 1450}, {1330, 1350}, {1070, 1350}};
  const std::vector<TReportPolyline> nrcLines = Lines(nrc);
  EXPECT_TRUE(std::any_of(nrcLines.begin(), nrcLines.end(),
                          [&](const TReportPolyline& l) { return l.Points == nrcBox && l.PenWidth == 3; }));
  // The picture of the letter is read only when the weighted coefficient is shown, so the NRC
  // report does not depend on that file.
  EXPECT_FALSE(nrc.DrawingFiles.contains(kAlphaPicture));

  in.NrcShown = false;
  // Printer and PDF differ in the height of the letter's picture, in where the value starts and,
  // with it, in the right edge of the box. The w and the top of the box are the same for both.
  const struct {
    TReportTarget Target;
    TReportRect Picture;
    int TextX;
    int BoxRight;
  } targets[] = {{TReportTarget::Printer, {1080, 1370, 1120, 1410}, 1160, 1430},
                 {TReportTarget::Pdf, {1080, 1360, 1120, 1420}, 1150, 1410}};
  for (const auto& t : targets) {
    const TReportLayout aw = LayOutReport(in, kPage, t.Target, kMeasure);
    EXPECT_TRUE(aw.DrawingFiles.contains(kAlphaPicture));
    const std::vector<TReportPicture> pictures = Pictures(aw);
    const auto letter = std::find_if(pictures.begin(), pictures.end(),
                                     [](const TReportPicture& p) { return p.FileName == kAlphaPicture; });
    ASSERT_NE(letter, pictures.end());
    EXPECT_EQ(letter->Rect, t.Picture);
    EXPECT_EQ(Find(aw, QStringLiteral("w"))->At, (TReportPoint{1120, 1380}));
    EXPECT_EQ(Find(aw, QStringLiteral(" :0.65 (MH)"))->At, (TReportPoint{t.TextX, 1360}));
    const std::vector<TReportPoint> box{{1070, 1340}, {1070, 1440}, {t.BoxRight, 1440}, {t.BoxRight, 1340}, {1070, 1340}};
    const std::vector<TReportPolyline> lines = Lines(aw);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const TReportPolyline& l) { return l.Points == box; }));
    const auto classText = Find(aw, QStringLiteral("ClassC"));
    ASSERT_TRUE(classText);
    // The class stands outside the box, 30 to the right of its edge, and so moves along with it.
    EXPECT_EQ(classText->At, (TReportPoint{t.BoxRight + 30, 1370}));
    EXPECT_EQ(classText->Font.Size, 11);
    EXPECT_FALSE(Find(aw, QStringLiteral("NRC 0.65")));
  }
}

// Labels holds the texts that must be found at their places; others may be there as well. Leaders
// is the complete list in drawing order, so a missing, additional or misplaced leader fails the
// case.
struct TLabelCase {
  const char* Name;
  int Page;
  bool TwoLayers, Cloth, LightWall;
  std::vector<std::pair<const char*, TReportPoint>> Labels;
  std::vector<std::vector<TReportPoint>> Leaders;
};

// The leader of a label at (x, y) to the construction's top at a.
std::vector<TReportPoint> LeaderOf(TReportPoint label, double a) {
  // The line starts 10 left of the label and 15 below its top, runs 50 to the left and then goes
  // to the construction. For the label at (1304, 320) with a = 0.28 this gives (1294, 335), (1244,
  // 335) and (960 + 224, 440) = (1184, 440). The second argument is a fraction of the box width W.
  return {{label.X - 10, label.Y + 15}, {label.X - 60, label.Y + 15}, {Near(960 + a * 800), 440}};
}

TEST(ReportLayout, LayerClothAndLightWallLabelsByCase) {
  // Labels above the construction are stacked upwards. In the fullest case they stand at 344, 296,
  // 248 and 200, steps of 48 for labels 44 high, so 4 stay free between them. Cloth without a
  // facing is labelled at (1320, 720) and has no leader; on slats or slots its label joins the
  // stack and gets one.
  const std::vector<TLabelCase> cases{
      {"one layer, plain", 0, false, false, false,
       {{"50 mm", {1120, 1144}}, {"7000 Rayls/m", {1304, 320}}},
       {LeaderOf({1304, 320}, 0.28)}},
      {"one layer, plain with cloth", 0, false, true, false,
       {{"50 mm", {1120, 1144}}, {"7000 Rayls/m", {1304, 320}}, {"100 Rayls", {1320, 720}}},
       {LeaderOf({1304, 320}, 0.28)}},
      {"one layer, cloth on slats", 1, false, true, false,
       {{"50 mm", {1120, 1144}}, {"7000 Rayls/m", {1304, 272}}, {"100 Rayls", {1408, 344}}},
       {LeaderOf({1304, 272}, 0.28), LeaderOf({1408, 344}, 0.455)}},
      {"two layers, panel", 4, true, false, false,
       {{"50 mm", {1072, 1144}}, {"30 mm", {1216, 1144}}, {"7000 Rayls/m", {1256, 296}},
        {"10000 Rayls/m", {1360, 344}}},
       {LeaderOf({1256, 296}, 0.2), LeaderOf({1360, 344}, 0.37)}},
      {"two layers, cloth on slots, light wall", 3, true, true, true,
       {{"50 mm", {1072, 1144}}, {"30 mm", {1216, 1144}}, {"7000 Rayls/m", {1256, 248}},
        {"10000 Rayls/m", {1360, 296}}, {"100 Rayls", {1408, 344}}, {"80 mm", {948, 1144}},
        {"6.5 Kg/m2", {1208, 200}}},
       {LeaderOf({1256, 248}, 0.2), LeaderOf({1360, 296}, 0.37), LeaderOf({1408, 344}, 0.455),
        LeaderOf({1208, 200}, 0.117)}},
      {"one layer, light wall", 0, false, false, true,
       {{"50 mm", {1120, 1144}}, {"7000 Rayls/m", {1304, 320}}, {"80 mm", {948, 1144}}, {"6.5 Kg/m2", {1200, 272}}},
       {LeaderOf({1304, 320}, 0.28), LeaderOf({1200, 272}, 0.117)}},
  };
  for (const TLabelCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TReportInputs in = Inputs();
    in.AbsorberPage = c.Page;
    in.TwoLayers = c.TwoLayers;
    in.PorousCloth = c.Cloth;
    in.LightWall = c.LightWall;
    const TReportLayout layout = LayOutReport(in, kPage, TReportTarget::Printer, kMeasure);
    for (const auto& [text, at] : c.Labels) {
      const auto found = Find(layout, QString::fromLatin1(text));
      ASSERT_TRUE(found) << text;
      EXPECT_EQ(found->At, at) << text;
    }
    std::vector<std::vector<TReportPoint>> leaders;
    for (const TReportPolyline& leader : Leaders(layout)) {
      EXPECT_EQ(leader.PenWidth, 3);
      leaders.push_back(leader.Points);
    }
    // Compared as whole lists, so the count and the order of the leaders are checked too.
    EXPECT_EQ(leaders, c.Leaders);
  }
  // The PDF page moves the inner thickness of two layers a little to the right.
  TReportInputs two = Inputs();
  two.TwoLayers = true;
  // 1076 on the PDF page against 1072 on the printer.
  EXPECT_EQ(Find(LayOutReport(two, kPage, TReportTarget::Pdf, kMeasure), QStringLiteral("50 mm"))->At.X, 1076);
}

TEST(ReportLayout, FacingLabelsAndOpenArea) {
  // For the diamond patterns 0.036 * 800 = 28.8 is rounded to 29, so 512 becomes 483, and 0.05 *
  // 800 = 40 turns 680 into 640. The open area keeps its place.
  const struct {
    int Page, Pattern;
    std::vector<std::pair<const char*, TReportPoint>> Labels;
  } cases[] = {
      {1, 0, {{"6 mm", {1408, 512}}, {"84mm", {1408, 680}}, {"18 mm", {1424, 1104}}, {"Open Area: 12.3%", {1496, 1048}}}},
      {2, 0, {{"6 mm", {1408, 512}}, {"13.5mm", {1408, 680}}, {"3 mm", {1424, 1104}}, {"Open Area: 5.7%", {1496, 1048}}}},
      // Diamond patterns raise the first two by near(0.036W) and near(0.05W).
      {2, 1, {{"6 mm", {1408, 483}}, {"13.5mm", {1408, 640}}, {"Open Area: 5.7%", {1496, 1048}}}},
      {2, 2, {{"6 mm", {1408, 483}}, {"13.5mm", {1408, 640}}, {"10mm", {1440, 928}}}},
      {3, 0, {{"8 mm", {1408, 512}}, {"65mm", {1408, 680}}, {"9 mm", {1424, 1104}}, {"25 mm", {1536, 776}},
              {"250 mm", {1624, 896}}, {"Open Area: 10.0%", {1496, 1048}}}},
      {4, 0, {{"1.2 Kg/m2", {1408, 680}}}},
  };
  for (const auto& c : cases) {
    // Page and pattern as two digits: 21 in a failure message is page 2 with pattern 1.
    SCOPED_TRACE(c.Page * 10 + c.Pattern);
    TReportInputs in = Inputs();
    in.AbsorberPage = c.Page;
    in.PerfPattern = c.Pattern;
    const TReportLayout layout = LayOutReport(in, kPage, TReportTarget::Printer, kMeasure);
    for (const auto& [text, at] : c.Labels) {
      const auto found = Find(layout, QString::fromLatin1(text));
      ASSERT_TRUE(found) << text;
      EXPECT_EQ(found->At, at) << text;
    }
    // The second distance belongs to pattern 2 and must not appear with the others.
    if (c.Page == 2 && c.Pattern != 2) {
      EXPECT_FALSE(Find(layout, QStringLiteral("10mm")));
    }
    // A panel has no openings, so no text may even begin with the open area's caption.
    if (c.Page == 4) {
      for (const TReportText& t : Texts(layout)) EXPECT_FALSE(t.Text.startsWith(QStringLiteral("Open Area")));
    }
  }
  TReportInputs slats = Inputs();
  slats.AbsorberPage = 1;
  // On the PDF page the slats' open area stands lower than on the printer, at 1160 instead of
  // 1048.
  EXPECT_EQ(Find(LayOutReport(slats, kPage, TReportTarget::Pdf, kMeasure), QStringLiteral("Open Area: 12.3%"))->At,
            (TReportPoint{1496, 1160}));
}

TEST(ReportLayout, LabelsThatWouldRunIntoOneAnotherMoveApartTheOthersKeepTheirPlaces) {
  // Two layers on a light wall 100 mm deep: "100 mm" (132 wide) at 948 would
  // reach into "50 mm" at 1072; it moves left to end a layout unit before it.
  TReportInputs in = Inputs();
  in.TwoLayers = true;
  in.LightWall = true;
  in.Edits[static_cast<std::size_t>(TReportEdit::EdLWThickness)] = QStringLiteral("100");
  const struct {
    TReportTarget Target;
    int Inner;
  } targets[] = {{TReportTarget::Printer, 1072}, {TReportTarget::Pdf, 1076}};
  for (const auto& t : targets) {
    const TReportLayout layout = LayOutReport(in, kPage, t.Target, kMeasure);
    EXPECT_EQ(Find(layout, QStringLiteral("50 mm"))->At, (TReportPoint{t.Inner, 1144}));
    EXPECT_EQ(Find(layout, QStringLiteral("30 mm"))->At, (TReportPoint{1216, 1144}));
    // At 948 the label would end at 948 + 132 = 1080, past the 1072 where its neighbour starts.
    // Moved, it starts at 1072 - 10 - 132 = 930 and ends at 1062; on the PDF page all of this lies
    // 4 further right.
    EXPECT_EQ(Find(layout, QStringLiteral("100 mm"))->At, (TReportPoint{t.Inner - 10 - 132, 1144}));
    // The label above the construction is not in anyone's way and keeps its place in the stack.
    EXPECT_EQ(Find(layout, QStringLiteral("6.5 Kg/m2"))->At, (TReportPoint{1216, 248}));
  }
}

TEST(ReportLayout, NoLabelOverlapsAnotherTextWhateverIsTypedAndLeadersStartAtTheirLabels) {
  // The box a text covers under the test's measure. A centred text reaches half its width to the
  // left of its point; the others start at it.
  const auto box = [](const TReportText& t) {
    const TTextSize size = kMeasure(t.Text, t.Font);
    const int left = t.Anchor == TTextAnchor::TopCentre ? t.At.X - size.Width / 2 : t.At.X;
    return TReportRect{left, t.At.Y, left + size.Width, t.At.Y + size.Height};
  };
  const auto overlap = [](const TReportRect& a, const TReportRect& b) {
    // Strict comparisons, so boxes that only touch at an edge do not count as overlapping.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
  };
  const struct {
    const char* Name;
    std::vector<std::pair<TReportEdit, const char*>> Edits;
  } typed[] = {
      {"as given", {}},
      {"long thicknesses",
       {{TReportEdit::EdLWThickness, "1250.75"}, {TReportEdit::EdInnerThickness, "100.5"},
        {TReportEdit::TxtThickness, "250.25"}}},
      {"long everything",
       {{TReportEdit::EdLWThickness, "100"}, {TReportEdit::EdInnerThickness, "1000"}, {TReportEdit::TxtThickness, "1000"},
        {TReportEdit::EdInnerR1, "1234567"}, {TReportEdit::TxtR1, "7654321"}, {TReportEdit::EdClothFRes, "123456"},
        {TReportEdit::EdLWMass, "12.3456"}, {TReportEdit::EdSlatDl, "100.25"}, {TReportEdit::EdSlotdx1, "1000.5"},
        {TReportEdit::EdSlotDmD, "1000.5"}, {TReportEdit::EdPerfd2, "123.75"}}},
  };
  // Three sets of typed values, five pages, eight combinations of options and two targets make 240
  // layouts.
  for (const auto& t : typed) {
    for (int page = 0; page <= 4; ++page) {
      for (int options = 0; options < 8; ++options) {
        for (const TReportTarget target : {TReportTarget::Printer, TReportTarget::Pdf}) {
          SCOPED_TRACE(testing::Message() << t.Name << ", page " << page << ", options " << options
                                          << (target == TReportTarget::Pdf ? ", PDF" : ", printer"));
          TReportInputs in = Inputs();
          for (const auto& [edit, text] : t.Edits) in.Edits[static_cast<std::size_t>(edit)] = QString::fromLatin1(text);
          in.AbsorberPage = page;
          // Pattern 2 brings the additional distance label on page 2, so the crowded variant is
          // the one tried; on other pages it has no effect.
          in.PerfPattern = 2;
          // Each bit switches one option: options 5, for example, is two layers on a light wall
          // without cloth.
          in.TwoLayers = (options & 1) != 0;
          in.PorousCloth = (options & 2) != 0;
          in.LightWall = (options & 4) != 0;
          const TReportLayout layout = LayOutReport(in, kPage, target, kMeasure);
          const std::vector<TReportText> texts = Texts(layout);
          // The labels: every text of the drawing, above the rating box and off the header's margin.
          std::vector<TReportText> labels;
          for (std::size_t i = 0; i < texts.size(); ++i) {
            const TReportText& label = texts[i];
            // Skips the header and the texts of the rating box and the table as labels to be
            // tested. They still take part in the inner loop, so a label that runs into one of
            // them is found.
            if (label.At.X == 180 || label.At.Y >= 1300) continue;
            labels.push_back(label);
            for (std::size_t j = 0; j < texts.size(); ++j) {
              if (j == i) continue;
              EXPECT_FALSE(overlap(box(label), box(texts[j])))
                  << label.Text.toStdString() << " on " << texts[j].Text.toStdString();
            }
          }
          // The thickness and the flow resistivity of one layer are always labelled. Fewer than
          // two would mean that the filter above no longer matches the layout and the checks had
          // nothing to work on.
          ASSERT_GE(labels.size(), 2u);
          // A label that was moved must take its leader along: the line has to start 10 left of
          // and 15 below the place where some label really ended up.
          for (const TReportPolyline& leader : Leaders(layout)) {
            const TReportPoint start = leader.Points.front();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const TReportText& l) {
              return l.At.X - 10 == start.X && l.At.Y + 15 == start.Y;
            })) << start.X << "," << start.Y;
          }
          // Stops at the first combination that fails, so that one cause does not fill the output
          // with hundreds of messages.
          if (testing::Test::HasFailure()) return;
        }
      }
    }
  }
}

TEST(ReportLayout, OpenAreaIsTheFigureTheWindowShows) {
  // Rounded to two significant digits these read 16.00, 42.00, 11.00 and 0.67.
  const struct {
    double OpenArea;
    const char* English;
    const char* German;
  } cases[] = {{0.155, "15.5", "15,5"}, {0.419, "41.9", "41,9"}, {0.112, "11.2", "11,2"}, {0.006667, "0.7", "0,7"},
               {0.06667, "6.7", "6,7"},  {1.0, "100.0", "100,0"}};
  // Copies the default locale, which is global, to put it back at the end. The checks in the loop
  // do not leave the test when they fail, so the restoring line is reached.
  const QLocale previous;
  for (const auto& c : cases) {
    TReportInputs in = Inputs();
    in.AbsorberPage = 3;
    // The figure is a fraction and is printed as a percentage with one decimal: 0.006667 becomes
    // 0.6667 and reads 0.7.
    in.SlotOpenArea = c.OpenArea;
    QLocale::setDefault(QLocale::c());
    // The whole label must be equal, so a figure such as 16.0 in place of 15.5 is not found.
    EXPECT_TRUE(Find(LayOutReport(in, kPage, TReportTarget::Printer, kMeasure),
                     QStringLiteral("Open Area: %1%").arg(QString::fromLatin1(c.English)))
                    .has_value())
        << c.English;
    // The same figure with a decimal comma, this time on the PDF page, so both targets are seen to
    // follow the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(Find(LayOutReport(in, kPage, TReportTarget::Pdf, kMeasure),
                     QStringLiteral("Open Area: %1%").arg(QString::fromLatin1(c.German)))
                    .has_value())
        << c.German;
  }
  QLocale::setDefault(previous);
}

}  // namespace
}  // namespace dz
