/*
 * Checks how a job is turned into bytes, read back and kept on disk, from single number fields up
 * to the main window's Save, Save As and Open. The lower tests call WriteJobFile and ReadJobFile
 * directly on byte strings; the window tests drive TForm1 and compare the bytes that land in a
 * temporary folder. kDefaultJob is the yardstick for both: it is the expected output of a fresh
 * window and the raw material that other cases cut, patch or re-read. JobSaved and CalcState are
 * globals shared by all windows, so tests reset JobSaved before they rely on it. Failures are
 * covered as well: malformed bytes, a missing file, a full or read-only disk and a writer killed
 * midway.
 */
#include <gtest/gtest.h>

#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "AppTestSupport.h"
#include "app/AppGlobals.h"
#include "app/FixedNumbers.h"
#include "app/JobFile.h"
#include "app/MainWindow.h"
#include "app/NotesMemo.h"
#include "app/RadioGroup.h"
#include "models/CalcState.h"
#include "platform/system/WholeFile.h"
#include "tests/platform/support/KillLoop.h"
#include "tests/platform/support/ScratchDisk.h"

namespace dz {
namespace {

// Ends every line with CR LF, the last one included, because the format is compared byte for byte.
// A string passed here as one element is one line of the file, however many fields it holds.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

const std::string kTenEmptyNotes = Repeat("\r\n", 10);

// The job the window saves for its start-up construction, with the initials "JS".
const std::string kDefaultJob =
    Lines({"Dezozoro", "2.9", std::string(36, ' ') + "JS"}) + kTenEmptyNotes +
    Lines({" 3.00000000000000E-0002 1.00000000000000E+0004",
           " 5.00000000000000E-0002 7.00000000000000E+0003",
           " 0 0",
           "0",
           "0.080000 0 6.5000000000",
           "0",
           "0",
           " 100.00000",
           "   0.00600   0.00600   0.09000",
           "   0.00600   0.00300   0.01350   0.01000",
           "0",
           "   0.00900   0.25000   0.00800   0.27500   0.06500",
           "   1.20000",
           Repeat("  0.00", 21),
           "0 0"});

TEST(FixedNumbers, ExponentAndFixedFields) {
  EXPECT_EQ(ExponentText(0.03), " 3.00000000000000E-0002");
  EXPECT_EQ(ExponentText(10000), " 1.00000000000000E+0004");
  EXPECT_EQ(ExponentText(-1234.5), "-1.23450000000000E+0003");
  EXPECT_EQ(ExponentText(0.0), " 0.00000000000000E+0000");
  EXPECT_EQ(ExponentText(1e-300), " 1.00000000000000E-0300");
  // The largest doubles would round past the largest double, and not read back.
  EXPECT_EQ(ExponentText(std::numeric_limits<double>::max()), " 1.79769313486231E+0308");
  EXPECT_EQ(ExponentText(-std::numeric_limits<double>::max()), "-1.79769313486231E+0308");
  EXPECT_EQ(ExponentText(1.79769313486231e308), " 1.79769313486231E+0308");
  EXPECT_EQ(FixedText(0.006, 10, 5), "   0.00600");
  EXPECT_EQ(FixedText(0.08, 2, 6), "0.080000");
  EXPECT_EQ(FixedText(-0.5, 6, 2), " -0.50");
}

// A fixed field that fills its column would run into its neighbour, so the writer puts a blank
// before it. 123.456 becomes "123.46", exactly the six characters of a reference column, and gets
// a seventh as separator; 0.5 still has its padding and gets none. The panel mass 12345.50000 has
// eleven characters in a column of ten and is treated alike.
TEST(JobFileFormat, WideNumbersKeepASpaceBeforeThem) {
  TJobFileData job = ReadJobFile(kDefaultJob);
  job.Reference[0] = 123.456;
  job.Reference[1] = -10;
  job.Reference[2] = 0.5;
  job.PanelMass = 12345.5;
  const std::string bytes = WriteJobFile(job);
  EXPECT_NE(bytes.find("\r\n 123.46 -10.00  0.50  0.00"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n 12345.50000\r\n"), std::string::npos);
  const TJobFileData back = ReadJobFile(bytes);
  // The file holds two decimals, so 123.456 comes back as 123.46; the loss is part of the format.
  EXPECT_EQ(back.Reference[0], 123.46);
  EXPECT_EQ(back.Reference[1], -10.0);
  EXPECT_EQ(back.PanelMass, 12345.5);
  EXPECT_EQ(WriteJobFile(ReadJobFile(kDefaultJob)), kDefaultJob);
}

// Each case damages the default job in one place and names a part of the message that must appear,
// usually with the line of the file at fault.
TEST(JobFileFormat, MalformedFilesAreRefusedWithTheirLine) {
  const struct {
    const char* Name;
    std::string Bytes;
    std::string Message;
  } cases[] = {
      {"cut in the middle", kDefaultJob.substr(0, kDefaultJob.size() / 2), "the file ends before"},
      {"cut before the last line", kDefaultJob.substr(0, kDefaultJob.rfind("0 0")),
       "line 27: the file ends before the reference flag"},
      {"23 lines", kDefaultJob.substr(0, kDefaultJob.find("0\r\n   0.00900")), "line 23: the file ends before the hole pattern"},
      {"cut inside the reference values", kDefaultJob.substr(0, kDefaultJob.rfind("  0.00  0.00\r\n")),
       "line 27: the file ends before the reference values"},
      {"no version", Lines({"Dezozoro", "x.9"}), "line 2: 'x.9' is not a version"},
      {"empty", "", "line 1: the file ends before"},
      {"a word for a number",
       std::string(kDefaultJob).replace(kDefaultJob.find("   1.20000"), 10, "       abc"),
       "line 26: 'abc' is not a number"},
      {"a number for a flag", std::string(kDefaultJob).replace(kDefaultJob.rfind("0 0"), 3, "0.5 0"),
       "line 28: '0.5' is not a whole number"},
      // Bytes that are no text are shown escaped, and a long field cut.
      {"binary garbage", std::string(kDefaultJob).replace(kDefaultJob.find("   1.20000"), 10, std::string("\x01\0\xff\\x", 5)),
       "line 26: '\\x01\\x00\\xFF\\\\x' is not a number (the panel mass)"},
      {"a long field", std::string(kDefaultJob).replace(kDefaultJob.find("   1.20000"), 10, std::string(60, 'z') + "\x80"),
       "line 26: '" + std::string(37, 'z') + "...' is not a number"},
      {"a field of escapes", std::string(kDefaultJob).replace(kDefaultJob.find("   1.20000"), 10, std::string(20, '\x7f')),
       "line 26: '" + Repeat("\\x7F", 9) + "...' is not a number"},
      {"forty characters are shown whole", std::string(kDefaultJob).replace(kDefaultJob.find("   1.20000"), 10, std::string(40, 'y')),
       "line 26: '" + std::string(40, 'y') + "' is not a number"},
      {"a version of binary bytes", Lines({"Dezozoro", std::string("\x02.\x00", 3)}), "line 2: '\\x02.\\x00' is not a version"},
  };
  // The expected text is searched for inside the message, so wording around it may change.
  // Reaching the line after ReadJobFile means that damaged bytes were accepted, which counts as a
  // failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      ReadJobFile(c.Bytes);
      ADD_FAILURE() << "read";
    } catch (const EJobFileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
    }
  }
}

// A record with every number drawn at random over many magnitudes, either
// sign, and exact zeros of both signs.
TJobFileData RandomJob(std::mt19937_64& random) {
  // One draw in ten is a positive zero and one in ten a negative zero. The others run from 1E-9 to
  // just under 1E10 with either sign, so some fixed fields print as zero with a sign and others
  // outgrow their columns.
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> exponent(-9, 9);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  const auto number = [&]() {
    switch (kind(random)) {
      case 0: return 0.0;
      case 1: return -0.0;
      default: {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        return random() % 2 == 0 ? -value : value;
      }
    }
  };
  const auto flag = [&]() { return random() % 2 == 0; };
  TJobFileData job;
  job.Header.JobNo = "17";
  job.Header.Initials = "JS";
  // Braced lists are evaluated from left to right, so the draws are handed to the fields in a
  // fixed order. Plain call arguments would not promise that.
  job.OuterLayer = {number(), number()};
  job.InnerLayer = {number(), number()};
  // The remainders keep the choices in range: absorber pages 0 to 4, result pages 0 to 3 and,
  // further down, hole patterns 0 to 2.
  job.AbsorberPage = static_cast<int>(random() % 5);
  job.ResultPage = static_cast<int>(random() % 4);
  job.LightWallOn = flag();
  job.LightWall = TLightWall{number(), flag(), number()};
  job.TwoLayers = flag();
  job.PorousCloth = flag();
  job.ClothFlowResistance = number();
  job.Slats = TSlatFacing{.Thickness = number(), .Gap = number(), .Period = number()};
  job.Perforated = TPerforatedFacing{.Thickness = number(), .Spacing = number(), .Radius = number(),
                                     .Spacing2 = number(),
                                     .Pattern = static_cast<TPerforationPattern>(random() % 3)};
  job.Slots = TSlotFacing{
      .Thickness = number(), .Length = number(), .Width = number(), .PeriodAlong = number(), .PeriodAcross = number()};
  job.PanelMass = number();
  for (double& value : job.Reference) value = number();
  job.ReferenceOn = flag();
  job.NrcShown = flag();
  return job;
}

// The number a field's text stands for, its sign included.
double Parsed(const std::string& text) { return std::stod(text); }

// Round trip in two parts: first a hand-made job with negative layer values, whose exact bytes are
// checked, then 500 random records.
TEST(JobFileFormat, EveryRecordTheWriterMakesReadsBack) {
  // A negative number in the exponent form follows the field before it
  // without a blank; the reader parts them at the sign.
  TJobFileData job = ReadJobFile(kDefaultJob);
  // A negative zero is included because its minus sign must survive. Since -0.0 == 0.0 holds, the
  // check further down has to use signbit.
  job.OuterLayer = {0.03, -0.0};
  job.InnerLayer = {-0.05, -7000};
  const std::string negative = WriteJobFile(job);
  EXPECT_NE(negative.find("\r\n 3.00000000000000E-0002-0.00000000000000E+0000\r\n"
                          "-5.00000000000000E-0002-7.00000000000000E+0003\r\n"),
            std::string::npos);
  const TJobFileData negativeBack = ReadJobFile(negative);
  EXPECT_EQ(negativeBack.OuterLayer.Thickness, 0.03);
  EXPECT_TRUE(std::signbit(negativeBack.OuterLayer.FlowResistivity));
  EXPECT_EQ(negativeBack.InnerLayer.Thickness, -0.05);
  EXPECT_EQ(negativeBack.InnerLayer.FlowResistivity, -7000);

  // The fixed seed repeats the same records from run to run, so a failing round, named by
  // SCOPED_TRACE, can be reached again.
  std::mt19937_64 random(33);
  for (int i = 0; i < 500; ++i) {
    SCOPED_TRACE(i);
    const TJobFileData written = RandomJob(random);
    const std::string bytes = WriteJobFile(written);
    TJobFileData read;
    try {
      // A refusal here means that the writer made something its own reader does not take, so the
      // whole file is printed with the error and the loop ends.
      read = ReadJobFile(bytes);
    } catch (const EJobFileError& error) {
      ADD_FAILURE() << error.what() << "\n" << bytes;
      break;
    }
    // Every number is what its text says, down to the sign of a zero.
    const auto same = [](double got, const std::string& text) {
      return got == Parsed(text) && std::signbit(got) == std::signbit(Parsed(text));
    };
    // Values are compared with the text the writer should have printed, not with the number drawn,
    // because printing rounds. A thickness goes through the exponent form, and a reference value
    // keeps only two decimals.
    EXPECT_TRUE(same(read.OuterLayer.Thickness, ExponentText(written.OuterLayer.Thickness)));
    EXPECT_TRUE(same(read.OuterLayer.FlowResistivity, ExponentText(written.OuterLayer.FlowResistivity)));
    EXPECT_TRUE(same(read.InnerLayer.FlowResistivity, ExponentText(written.InnerLayer.FlowResistivity)));
    // The width and decimals must match those the writer uses for the field: 5 and 10 for the
    // surface mass, 10 and 5 for facing sizes and the panel mass, 6 and 2 for reference values.
    EXPECT_TRUE(same(read.LightWall->SurfaceMass, FixedText(written.LightWall->SurfaceMass, 5, 10)));
    EXPECT_TRUE(same(read.Slots->PeriodAcross, FixedText(written.Slots->PeriodAcross, 10, 5)));
    EXPECT_TRUE(same(read.PanelMass.value(), FixedText(written.PanelMass.value(), 10, 5)));
    for (std::size_t band = 0; band < read.Reference.size(); ++band) {
      EXPECT_TRUE(same(read.Reference[band], FixedText(written.Reference[band], 6, 2))) << band;
    }
    EXPECT_EQ(read.Perforated->Pattern, written.Perforated->Pattern);
    EXPECT_EQ(read.AbsorberPage, written.AbsorberPage);
    EXPECT_EQ(read.NrcShown, written.NrcShown);
    // And what was read writes the same bytes again.
    EXPECT_EQ(WriteJobFile(read), bytes);
    // Stops after the first bad record, since the following ones would most likely repeat the same
    // complaint.
    if (::testing::Test::HasFailure()) break;
  }
}

class JobFiles : public testing::Test {
 protected:
  // JobSaved is global and may carry over from an earlier test, so it is cleared here and again in
  // TearDown. The chooser also records the name of each dialog asked for, which lets a test prove
  // that none was. The initials are set because kDefaultJob contains "JS". If the folder cannot be
  // made, the assertion keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(FFolder.isValid());
    JobSaved = false;
    FForm.SetFileChooser([this](QFileDialog& dialog) {
      FDialogs.append(dialog.objectName());
      return FChosen;
    });
    FForm.TxtInitials->setText(QStringLiteral("JS"));
  }
  void TearDown() override { JobSaved = false; }

  QString Path(const char* name) const { return QDir(FFolder.path()).filePath(QString::fromLatin1(name)); }
  std::string Bytes(const QString& path) const { return test::FileBytes(path); }
  // An ASSERT in a helper leaves only the helper; the calling test is marked as failed but goes
  // on.
  void Write(const QString& path, const std::string& bytes) const { ASSERT_TRUE(test::WriteFileBytes(path, bytes)); }
  // Goes through the button as a user would, so the question about unsaved changes comes first if
  // the job is modified.
  void Open(const QString& path) {
    FChosen = path;
    FForm.SBOpen->click();
  }
  QString Ref(int row) const { return FForm.ThirdOctTable->item(row, 3)->text(); }

  // The order of the members matters. The current folder and the error recorder are in place
  // before the window is built, and the window, declared last, is destroyed first, while the
  // strings its chooser refers to still exist.
  test::TCurrentDir FDir{test::DataDir()};
  test::TErrorRecorder FErrors;
  QTemporaryDir FFolder;
  QString FChosen;
  QStringList FDialogs;
  TForm1 FForm;
};

// A fresh window must save exactly kDefaultJob, byte for byte. Any change to a start-up value or
// to the format shows up here.
TEST_F(JobFiles, DefaultConstructionGivesTheGoldenFile) {
  FChosen = Path("default.abs");
  FForm.SBSave->click();
  EXPECT_EQ(FDialogs, QStringList{QStringLiteral("SaveFileDialog")});
  EXPECT_EQ(Bytes(FChosen), kDefaultJob);
  EXPECT_TRUE(JobSaved);
  EXPECT_FALSE(FForm.JobModified());
  EXPECT_EQ(FForm.StatusPanel(1), QStringLiteral("File: ") + FChosen);
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();

  // Saved once, Save writes there again without asking.
  FForm.EdInnerThickness->setText(QStringLiteral("60"));
  // With FChosen empty, a dialog would count as cancelled and add to FDialogs. The count staying
  // at 1 while the file changes shows that Save reused the known name.
  FChosen.clear();
  FForm.Save1->trigger();
  EXPECT_EQ(FDialogs.size(), 1);
  EXPECT_NE(Bytes(Path("default.abs")), kDefaultJob);

  // The same job with a German locale: the file keeps its points.
  const QLocale previous;
  // The default locale applies to the whole process, so it is put back after the block, once the
  // German window is gone. Inside, the window shows the mass as "6,5" while the file must still
  // say 6.5.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  {
    TForm1 german;
    german.TxtInitials->setText(QStringLiteral("JS"));
    german.SetFileChooser([this](QFileDialog&) { return Path("german.abs"); });
    german.Calculate();
    german.Saveas1Click();
    EXPECT_EQ(german.EdLWMass->text(), QStringLiteral("6,5"));
  }
  QLocale::setDefault(previous);
  EXPECT_EQ(Bytes(Path("german.abs")), kDefaultJob);
}

// Sets values that differ from the start-up ones on many controls, saves, opens the file in a
// second window and saves again. Comparing the two files covers the fields that have no check of
// their own.
TEST_F(JobFiles, SaveOpenSaveGivesTheSameBytes) {
  FForm.CBdoublelayers->click();
  FForm.CBPorousCloth->click();
  FForm.CBWallType->click();
  FForm.CBLWIsPorous->click();
  FForm.EdInnerThickness->setText(QStringLiteral("42.5"));
  FForm.TxtR1->setText(QStringLiteral("15000"));
  FForm.EdClothFRes->setText(QStringLiteral("250"));
  FForm.EdLWMass->setText(QStringLiteral("12.5"));
  FForm.RGPerfPattern->SetItemIndex(2);
  FForm.EdPerfd2->setText(QStringLiteral("12"));
  FForm.AbsorberType->setCurrentIndex(3);
  FForm.PageControl1->setCurrentIndex(2);
  FForm.TxtJobNo->setText(QStringLiteral("123"));
  FForm.TxtJobName->setText(QStringLiteral("Concert hall"));
  FForm.Notes->setPlainText(QStringLiteral("first line\nzweite Zeile: \u00e9t\u00e9 \u20ac\n\nfourth"));
  // Row 1 of the table holds the first reference band and row 21 the last, so both ends of the 21
  // values are covered.
  FForm.ThirdOctTable->item(1, 3)->setText(QStringLiteral("0.35"));
  FForm.ThirdOctTable->item(21, 3)->setText(QStringLiteral("0.8"));
  FForm.SBSetRef->click();
  FForm.SBNRC_Aw->click();
  FChosen = Path("first.abs");
  ASSERT_TRUE(FForm.SBSaveClick());
  const std::string first = Bytes(FChosen);
  // Job number, name and initials are right-aligned, ending at columns 7, 27 and 38 of the header
  // line. The default job's 36 blanks before "JS" follow from the same columns.
  EXPECT_NE(first.find("\r\n    123        Concert hall         JS\r\n"), std::string::npos);
  EXPECT_NE(first.find("\xe9t\xe9 \x80\r\n"), std::string::npos);  // Windows-1252

  TForm1 other;  // a new window starts unsaved
  JobSaved = true;
  other.SetFileChooser([this](QFileDialog&) { return FChosen; });
  other.SBOpenClick();
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(other.TxtJobNo->text(), QStringLiteral("123"));  // no alignment spaces
  EXPECT_EQ(other.TxtJobName->text(), QStringLiteral("Concert hall"));
  // The four lines of notes come back with six more line ends, because the file holds ten lines of
  // notes and the reader keeps the empty ones.
  EXPECT_EQ(other.Notes->toPlainText(),
            QStringLiteral("first line\nzweite Zeile: \u00e9t\u00e9 \u20ac\n\nfourth") + QString(6, QLatin1Char('\n')));
  EXPECT_EQ(other.EdInnerThickness->text(), QStringLiteral("42.5"));
  EXPECT_EQ(other.TxtR1->text(), QStringLiteral("15000"));
  EXPECT_EQ(other.EdClothFRes->text(), QStringLiteral("250"));
  EXPECT_EQ(other.EdLWMass->text(), QStringLiteral("12.5"));
  EXPECT_EQ(other.EdPerfd2->text(), QStringLiteral("12"));
  EXPECT_EQ(other.RGPerfPattern->ItemIndex(), 2);
  EXPECT_TRUE(other.CBdoublelayers->isChecked());
  EXPECT_TRUE(other.CBPorousCloth->isChecked());
  EXPECT_TRUE(other.CBWallType->isChecked());
  EXPECT_TRUE(other.CBLWIsPorous->isChecked());
  EXPECT_EQ(other.AbsorberType->currentIndex(), 3);
  EXPECT_EQ(other.PageControl1->currentIndex(), 2);
  EXPECT_EQ(other.ThirdOctTable->item(1, 3)->text(), QStringLiteral("0.35"));
  // "0.8" comes back as "0.80", as reference values are written and shown with two decimals.
  EXPECT_EQ(other.ThirdOctTable->item(21, 3)->text(), QStringLiteral("0.80"));
  EXPECT_TRUE(other.SBSetRef->isChecked());
  EXPECT_TRUE(other.SBNRC_Aw->isChecked());
  // The spectrum index is the table row plus 3, so row 1, the first band, is element 4.
  EXPECT_EQ(CalcState.ReferenceSpectrum[4], 0.35);
  EXPECT_FALSE(other.Chart1->isHidden());  // calculated
  EXPECT_FALSE(other.JobModified());
  EXPECT_TRUE(JobSaved);  // opening leaves it as it was
  EXPECT_EQ(JobFileTag, "Dezozoro");

  other.SetFileChooser([this](QFileDialog&) { return Path("second.abs"); });
  ASSERT_TRUE(other.Saveas1Click());
  EXPECT_EQ(Bytes(Path("second.abs")), first);
}

// Opens one hand-written file for each older version and checks both what it contains and what is
// filled in for fields that the version does not have.
TEST_F(JobFiles, OlderLayoutsOpenWithTheirDefaults) {
  const std::string header = Lines({std::string("     12            Old hall         JS")}) + kTenEmptyNotes;
  // These layouts spread the 21 reference values over two lines, 11 and then 10, where the current
  // one has a single line. The different values, 0.10 and 0.20, show whether the second line was
  // read in its place.
  const std::string reference = Lines({Repeat("  0.10", 11), Repeat("  0.20", 10)});
  // The facing lines as used by the 2.5, 2.6 and 2.7 cases: slats, holes, slots and panel mass, in
  // metres. The hole line has three numbers, without the second spacing of the current layout, and
  // no pattern line follows it.
  const std::string facings25 = Lines({"   0.01000   0.00800   0.10000", "   0.00500   0.00400   0.02000",
                                       "   0.01200   0.30000   0.01000   0.32000   0.07000", "   2.50000"});
  struct Case {
    const char* Name;
    std::string Bytes;
    std::function<void(TForm1&)> Check;
  };
  // The cases differ in where things stand. 2.4 gives millimetres and only the facing of the
  // chosen page; 2.5 lists all facings and has the two-layer flag after them; 2.6 adds the cloth
  // before them; 2.7 puts the light wall, the two-layer flag and the cloth ahead of the facings.
  const Case cases[] = {
      {"2.4: millimetres, the facing of its own page", Lines({"Dezozoro", "2.4"}) + header +
           Lines({"40 12000", "60 8000", " 2 1", "15 8 5"}) + reference,
       [&](TForm1& form) {
         EXPECT_EQ(form.TxtThickness->text(), QStringLiteral("40"));
         EXPECT_EQ(form.EdInnerThickness->text(), QStringLiteral("60"));
         EXPECT_EQ(form.EdInnerR1->text(), QStringLiteral("8000"));
         EXPECT_EQ(form.AbsorberType->currentIndex(), 2);
         EXPECT_EQ(form.PageControl1->currentIndex(), 1);
         EXPECT_EQ(form.EdPerfD->text(), QStringLiteral("15"));
         EXPECT_EQ(form.EdPerfDiam->text(), QStringLiteral("8"));
         EXPECT_EQ(form.EdPerfDl->text(), QStringLiteral("5"));
         // The file gives no second hole spacing, so 50 is filled in.
         EXPECT_EQ(form.EdPerfd2->text(), QStringLiteral("50"));
         EXPECT_EQ(form.EdSlatD2->text(), QStringLiteral("84"));  // other facings stay
         EXPECT_FALSE(form.CBdoublelayers->isChecked());
         // This file ends with the reference values and has no flag line. The reference then
         // counts as switched on and the rating display as off.
         EXPECT_TRUE(form.SBSetRef->isChecked());
         EXPECT_FALSE(form.SBNRC_Aw->isChecked());
         EXPECT_EQ(form.TxtJobNo->text(), QStringLiteral("12"));
         EXPECT_EQ(form.TxtJobName->text(), QStringLiteral("Old hall"));
       }},
      {"2.5: no cloth", Lines({"Dezozoro", "2.5"}) + header +
           Lines({" 3.00000000000000E-0002 1.00000000000000E+0004", " 4.00000000000000E-0002 9.00000000000000E+0003",
                  " 1 0"}) + facings25 + Lines({"1"}) + reference + Lines({"0 1"}),
       [&](TForm1& form) {
         EXPECT_EQ(form.EdInnerThickness->text(), QStringLiteral("40"));
         EXPECT_TRUE(form.CBdoublelayers->isChecked());
         EXPECT_FALSE(form.CBPorousCloth->isChecked());
         EXPECT_FALSE(form.CBWallType->isChecked());
         EXPECT_EQ(form.EdClothFRes->text(), QStringLiteral("100"));
         EXPECT_EQ(form.EdPerfd2->text(), QStringLiteral("50"));
         EXPECT_EQ(form.RGPerfPattern->ItemIndex(), 0);
         // The window shows the solid part of a slat period: the file's period of 100 mm less the
         // gap of 8 mm gives 92. Likewise the start-up slats give 90 - 6 = 84.
         EXPECT_EQ(form.EdSlatD2->text(), QStringLiteral("92"));
         // The gap between slot ends is derived too: period 320 mm less length 300 mm gives 20.
         EXPECT_EQ(form.EdSlotDmD->text(), QStringLiteral("20"));
         EXPECT_EQ(form.TxtPanelMass->text(), QStringLiteral("2.5"));
         EXPECT_FALSE(form.SBSetRef->isChecked());
         EXPECT_TRUE(form.SBNRC_Aw->isChecked());
         // The window is never shown in this test, so isVisible would be false; isVisibleTo asks
         // whether the panel would appear along with it.
         EXPECT_TRUE(form.PanelNRC->isVisibleTo(&form));
       }},
      {"2.6: the cloth", Lines({"Dezozoro", "2.6"}) + header +
           Lines({" 3.00000000000000E-0002 1.00000000000000E+0004", " 4.00000000000000E-0002 9.00000000000000E+0003",
                  " 0 0", "1", " 250.00000"}) + facings25 + Lines({"0"}) + reference + Lines({"1 0"}),
       [&](TForm1& form) {
         EXPECT_FALSE(form.CBdoublelayers->isChecked());
         EXPECT_TRUE(form.CBPorousCloth->isChecked());
         EXPECT_EQ(form.EdClothFRes->text(), QStringLiteral("250"));
         EXPECT_TRUE(form.SBSetRef->isChecked());
         // Element 15 is table row 12, the twelfth value, and so the first one on the second
         // reference line.
         EXPECT_EQ(CalcState.ReferenceSpectrum[15], 0.2);
       }},
      {"2.7: the light wall, no pattern", Lines({"Dezozoro", "2.7"}) + header +
           Lines({" 3.00000000000000E-0002 1.00000000000000E+0004", " 4.00000000000000E-0002 9.00000000000000E+0003",
                  " 4 3", "1", "0.100000 1 12.0000000000", "0", "0", " 100.00000"}) + facings25 + reference +
           Lines({"1 0"}),
       [&](TForm1& form) {
         EXPECT_TRUE(form.CBWallType->isChecked());
         EXPECT_TRUE(form.CBLWIsPorous->isChecked());
         EXPECT_EQ(form.EdLWThickness->text(), QStringLiteral("100"));
         EXPECT_EQ(form.EdLWMass->text(), QStringLiteral("12"));
         EXPECT_EQ(form.EdPerfd2->text(), QStringLiteral("50"));
         EXPECT_EQ(form.AbsorberType->currentIndex(), 4);
         EXPECT_EQ(form.PageControl1->currentIndex(), 3);
       }},
      {"3.0: the oldest layout in metres, a slot facing", Lines({"Dezozoro", "3.0"}) + header +
           Lines({" 3.00000000000000E-0002 1.00000000000000E+0004", " 4.00000000000000E-0002 9.00000000000000E+0003",
                  " 3 x", "70 10 12 99 30 200"}) + reference + Lines({"0 0"}),
       [&](TForm1& form) {
         EXPECT_EQ(form.AbsorberType->currentIndex(), 0);  // the page line holds no two numbers
         // The first number is taken as the period and the second as the gap: 70 - 10 = 60.
         EXPECT_EQ(form.EdSlatD2->text(), QStringLiteral("60"));  // so the line is the slats'
         EXPECT_EQ(form.EdSlatd1->text(), QStringLiteral("10"));
         EXPECT_EQ(form.EdSlatDl->text(), QStringLiteral("12"));
         EXPECT_FALSE(form.SBSetRef->isChecked());
       }},
  };
  // Each case gets its own window, so nothing left by one layout can pass for a default of the
  // next. The recorder is cleared after its check to keep one case's message out of the following
  // cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm1 form;
    form.SetFileChooser([this](QFileDialog&) { return Path("old.abs"); });
    Write(Path("old.abs"), c.Bytes);
    form.SBOpenClick();
    EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
    FErrors.Clear();
    EXPECT_FALSE(JobSaved);
    // The first value is 0.10 in every case. With the reference switched off, the spectrum holds
    // -1 instead of the file's value.
    EXPECT_EQ(CalcState.ReferenceSpectrum[4], form.SBSetRef->isChecked() ? 0.1 : -1.0);
    c.Check(form);
  }

  // Slots of the oldest layout: row spacing, width, thickness, an unused value, end gap, length.
  TForm1 form;
  form.SetFileChooser([this](QFileDialog&) { return Path("slots.abs"); });
  // The same six numbers as in the 3.0 case, but here the page line is valid and names page 3, so
  // they are read as slots and not as slats.
  Write(Path("slots.abs"), Lines({"Dezozoro", "2.3"}) + header + Lines({"40 12000", "60 8000", " 3 0", "70 10 12 99 30 200"}) +
                               reference);
  form.SBOpenClick();
  EXPECT_EQ(form.EdSlotDy2->text(), QStringLiteral("70"));
  EXPECT_EQ(form.EdSlotdy1->text(), QStringLiteral("10"));
  EXPECT_EQ(form.EdslotDl->text(), QStringLiteral("12"));
  EXPECT_EQ(form.EdSlotDmD->text(), QStringLiteral("30"));
  EXPECT_EQ(form.EdSlotdx1->text(), QStringLiteral("200"));
}

// A file that fails to open must leave the fields, the calculation, the status text and the
// modified mark as they were.
TEST_F(JobFiles, FileThatCannotBeReadChangesNothing) {
  FForm.Calculate();
  FForm.EdInnerThickness->setText(QStringLiteral("77"));
  // Calculating again with 77 brings CalcState in line with the field, so that the copy taken
  // below describes the job on screen.
  FForm.Calculate();
  FForm.SetStatusPanel(1, QStringLiteral("File: before.abs"));
  Write(Path("cut.abs"), kDefaultJob.substr(0, kDefaultJob.size() / 2));
  const TCalculationState before = CalcState;
  // Marks the job as changed so that Open asks first; that is why two messages are expected, the
  // question and then the error.
  FForm.SetJobModified(true);

  // The changes are not to be saved; the file then cannot be read.
  FErrors.Ui().SetReply(platform::MessageAnswer::No);
  Open(Path("cut.abs"));
  ASSERT_EQ(FErrors.Messages().size(), 2);
  EXPECT_EQ(FErrors.Messages()[0], QStringLiteral("Do you want to save the changes"));
  EXPECT_TRUE(FErrors.Messages()[1].startsWith(QStringLiteral("The job file \"") + Path("cut.abs") +
                                               QStringLiteral("\" cannot be read, line ")))
      << FErrors.Messages()[1].toStdString();
  EXPECT_EQ(FForm.EdInnerThickness->text(), QStringLiteral("77"));
  EXPECT_EQ(FForm.TxtInitials->text(), QStringLiteral("JS"));
  EXPECT_EQ(CalcState.FirstLayer.Thickness, before.FirstLayer.Thickness);
  EXPECT_EQ(CalcState.JobHeader.Notes, before.JobHeader.Notes);
  EXPECT_EQ(FForm.StatusPanel(1), QStringLiteral("File: before.abs"));
  EXPECT_FALSE(FForm.Chart1->isHidden());
  EXPECT_EQ(FForm.OctTable->item(0, 1)->text(), QStringLiteral("125"));
  // Answering No does not clear the mark, as no other job took the place of this one. For the same
  // reason, opening the missing file below asks again.
  EXPECT_TRUE(FForm.JobModified());

  FErrors.Clear();
  Open(Path("missing.abs"));
  ASSERT_EQ(FErrors.Messages().size(), 2);
  EXPECT_TRUE(FErrors.Messages()[1].startsWith(QStringLiteral("Cannot open file")));
  EXPECT_EQ(FForm.EdInnerThickness->text(), QStringLiteral("77"));
}

// Three ways for a save to come to nothing: the file cannot be created, a value is invalid, the
// dialog is cancelled. In each, JobSaved must stay false.
TEST_F(JobFiles, FailedSaveIsNoSave) {
  FForm.SetJobModified(true);
  // A file that cannot be created.
  FChosen = QDir(FFolder.path()).filePath(QStringLiteral("no/such/folder/job.abs"));
  FForm.Saveas1->trigger();
  ASSERT_EQ(FErrors.Messages().size(), 1);
  EXPECT_TRUE(FErrors.Messages()[0].startsWith(QStringLiteral("Cannot create file")));
  EXPECT_FALSE(JobSaved);
  EXPECT_TRUE(FForm.JobModified());
  EXPECT_TRUE(FForm.StatusPanel(1).isEmpty());

  // A reference value that is no number: nothing is written.
  FErrors.Clear();
  // Row 5 is the 125 Hz band, which the message names. The value is checked before the file is
  // created, so not even an empty file appears.
  FForm.ThirdOctTable->item(5, 3)->setText(QStringLiteral("abc"));
  FChosen = Path("bad-reference.abs");
  FForm.SBSave->click();
  EXPECT_EQ(FErrors.Messages(), QStringList{QStringLiteral("Ref 125 Hz: 'abc' is not a valid floating point value")});
  EXPECT_FALSE(QFile::exists(FChosen));
  EXPECT_FALSE(JobSaved);

  // A cancelled save dialog writes nothing and says nothing.
  FErrors.Clear();
  FForm.ThirdOctTable->item(5, 3)->setText(QStringLiteral("0"));
  FChosen.clear();
  // The false result tells the caller that nothing was saved, although no error is reported.
  EXPECT_FALSE(FForm.SBSaveClick());
  EXPECT_TRUE(FErrors.Messages().isEmpty());
  EXPECT_FALSE(JobSaved);
}

// ---- Saving when the disk is full, the folder read-only, the writer killed ----------------

TEST_F(JobFiles, AFullDiskKeepsTheSavedJobAndTheJobUnsaved) {
  file_testing::ScratchDisk disk("job-full");
  // Filling a disk needs a file system of its own, so without a mounted one the test is skipped.
  if (!disk.Mounted()) GTEST_SKIP() << disk.Unavailable();
  const QString saved = QString::fromStdString((disk.Path() / "job.abs").string());
  FChosen = saved;
  ASSERT_TRUE(FForm.SBSaveClick());
  const std::string earlier = Bytes(saved);
  ASSERT_EQ(earlier, kDefaultJob);

  // Saving over the saved job.
  FForm.EdInnerThickness->setText(QStringLiteral("60"));
  FForm.SetJobModified(true);
  disk.Fill();
  // Save has to use the name it already knows; an empty choice would turn a dialog into a
  // cancelled save and the expected error would not come.
  FChosen.clear();
  FForm.Save1->trigger();
  ASSERT_EQ(FErrors.Messages().size(), 1);
  // The closing sentence about earlier contents belongs to a save over an existing file. The save
  // under a new name below gets the same message without it.
  EXPECT_EQ(FErrors.Messages()[0], QStringLiteral("Cannot write file \"") + saved +
                                       QStringLiteral("\": the data did not all reach the disk (No space left on "
                                                      "device). The file keeps its earlier contents."));
  EXPECT_EQ(Bytes(saved), earlier);
  EXPECT_TRUE(FForm.JobModified());
  // Only the saved job may be in the folder; the failed attempt must not leave a partial or
  // temporary file.
  EXPECT_EQ(disk.FileNames(), std::vector<std::string>{"job.abs"});

  // Saving as a new file: nothing is saved, and nothing says so.
  FErrors.Clear();
  // The first save left this true, so it is cleared to show that the failed Save As does not set
  // it.
  JobSaved = false;
  const QString other = QString::fromStdString((disk.Path() / "other.abs").string());
  FChosen = other;
  FForm.Saveas1->trigger();
  ASSERT_EQ(FErrors.Messages().size(), 1);
  EXPECT_EQ(FErrors.Messages()[0], QStringLiteral("Cannot write file \"") + other +
                                       QStringLiteral("\": the data did not all reach the disk (No space left on "
                                                      "device)."));
  EXPECT_FALSE(JobSaved);
  EXPECT_TRUE(FForm.JobModified());
  EXPECT_EQ(FForm.StatusPanel(1), QStringLiteral("File: ") + saved);
  EXPECT_EQ(disk.FileNames(), std::vector<std::string>{"job.abs"});

  disk.Free();
  FErrors.Clear();
  // With space available again, the same command succeeds and saves the change that was held back:
  // 60 mm in the field is 0.06 m in the file.
  FForm.Saveas1->trigger();
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(JobSaved);
  EXPECT_FALSE(FForm.JobModified());
  EXPECT_EQ(ReadJobFile(Bytes(other)).InnerLayer.Thickness, 0.06);
}

// Runs with or without a mounted disk; only the system's reason differs, a read-only file system
// in one case and missing permission in the other.
TEST_F(JobFiles, AFolderThatCannotBeWrittenSaysSo) {
  file_testing::ScratchDisk disk("job-readonly");
  const QString saved = QString::fromStdString((disk.Path() / "job.abs").string());
  const QString folder = QString::fromStdString(disk.Path().string());
  FChosen = saved;
  ASSERT_TRUE(FForm.SBSaveClick());
  disk.MakeReadOnly(true);
  const QString reason = disk.Mounted() ? QStringLiteral("(Read-only file system)") : QStringLiteral("(Permission denied)");

  FForm.SetJobModified(true);
  // FChosen still names the existing file here, and the next Save As names a new one. The two
  // situations have different wordings, and both are compared below in one joined text.
  FForm.Saveas1->trigger();
  FChosen = QString::fromStdString((disk.Path() / "new.abs").string());
  FForm.Saveas1->trigger();
  EXPECT_EQ(FErrors.Messages().join(QLatin1Char('\n')).toStdString(),
            QStringLiteral("Cannot create file \"%1\": the folder \"%2\" cannot be written %3.\n"
                           "Cannot create file \"%4\": no file can be made in the folder \"%2\" %3.")
                .arg(saved, folder, reason, FChosen)
                .toStdString());
  EXPECT_TRUE(FForm.JobModified());
  disk.MakeReadOnly(false);
  EXPECT_EQ(Bytes(saved), kDefaultJob);
  EXPECT_EQ(disk.FileNames(), std::vector<std::string>{"job.abs"});
}

TEST_F(JobFiles, AKilledSaveLeavesTheEarlierOrTheNewJobWholeAndTheNextSaveClearsUp) {
  // A folder on the disk the tests run on, where a sync takes its time.
  const QString saved = Path("job.abs");
  // Two jobs that differ, one with negative numbers.
  const TJobFileData first = ReadJobFile(kDefaultJob);
  TJobFileData second = first;
  second.OuterLayer = {0.1, -2000};
  second.Header.Notes[0] = std::string(1000, 'n').substr(0, 120);
  const std::string jobs[] = {WriteJobFile(first), WriteJobFile(second)};
  // Even rounds write the first job and odd rounds the second, so successive rounds replace one
  // version with the other.
  const auto expected = [&](int round) { return jobs[round % 2 == 0 ? 0 : 1]; };

  // What the window's save does once it has the job's bytes.
  const std::string target = saved.toStdString();
  file_testing::RunKillLoopOverVersions(
      file_testing::KillLoopKills(15), target, [&](int round) { platform::WriteWholeFile(target, expected(round)); },
      expected);

  // After the kills, an ordinary save from the window must succeed and leave job.abs alone in the
  // folder. Hidden entries are listed too, so leftovers of the killed writers would show.
  FChosen = saved;
  ASSERT_TRUE(FForm.Saveas1Click());
  EXPECT_EQ(Bytes(saved), kDefaultJob);
  EXPECT_EQ(QDir(FFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("job.abs")});
}

// What a file dialog leaves behind once it has closed: dialogs, and the
// models that watch the folders they showed.
qsizetype FileDialogsLeft(const QWidget& window) {
  // Models are looked for among the window's descendants, dialogs among all widgets of the
  // application, since a dialog might have no parent. A dialog and its model may both count; the
  // tests only need the sum to be zero.
  qsizetype left = window.findChildren<QFileSystemModel*>().size();
  for (QWidget* widget : QApplication::allWidgets()) {
    if (qobject_cast<QFileDialog*>(widget) != nullptr) ++left;
  }
  return left;
}

// Uses the real dialogs instead of a chooser, so it does not take the fixture, whose window has
// one installed.
TEST(JobFileDialogs, EachDialogIsMadeWhenUsedAndGoneWhenItClosesRememberingItsFolder) {
  test::TCurrentDir dir{test::DataDir()};
  test::TErrorRecorder errors;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  JobSaved = false;
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(FileDialogsLeft(form), 0);

  // Save through the dialog into a folder of its own, then open from there.
  const QString job = QDir(folder.path()).filePath(QStringLiteral("hall.abs"));
  // The user answers the dialog the next command shows: the file typed and
  // accepted. `openedIn` is the folder the dialog showed first. A poll that
  // no dialog came for is dropped with `polls` when the test ends.
  QObject polls;
  QString openedIn;
  QString answerWith;
  std::function<void()> poll = [&] {
    // Runs from a timer inside the dialog's own event loop, while the command that opened the
    // dialog is still waiting for it to close.
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      QTimer::singleShot(10, &polls, poll);  // not shown yet
      return;
    }
    openedIn = dialog->directory().absolutePath();
    dialog->selectFile(answerWith);
    // accept is a protected slot of QFileDialog, so it is called by name through the meta-object
    // system.
    QMetaObject::invokeMethod(dialog, "accept");
  };
  // Must be called before the command that opens the dialog, because that command does not return
  // until the dialog is answered. Clearing openedIn keeps an earlier folder from passing for the
  // new one.
  const auto answer = [&](const QString& fileName) {
    answerWith = fileName;
    openedIn.clear();
    QTimer::singleShot(0, &polls, poll);
  };
  answer(job);
  form.SBSave->click();
  EXPECT_TRUE(errors.Messages().isEmpty()) << errors.Messages().join(QLatin1Char('\n')).toStdString();
  // No folder has been used yet, so the first dialog starts in the current folder, which dir has
  // set to the test data.
  EXPECT_EQ(openedIn, QDir(test::DataDir()).absolutePath());
  ASSERT_TRUE(QFile::exists(job));
  EXPECT_EQ(FileDialogsLeft(form), 0);

  answer(job);
  form.SBOpen->click();
  EXPECT_TRUE(errors.Messages().isEmpty()) << errors.Messages().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(form.JobFileName(), job);
  EXPECT_EQ(FileDialogsLeft(form), 0);

  // Save As opens where the job was saved.
  const QString copy = QDir(folder.path()).filePath(QStringLiteral("copy.abs"));
  answer(copy);
  form.Saveas1->trigger();
  EXPECT_EQ(openedIn, QDir(folder.path()).absolutePath());
  EXPECT_TRUE(QFile::exists(copy));
  EXPECT_EQ(FileDialogsLeft(form), 0);
  // Leaves the global as the other tests expect to find it, as there is no TearDown here.
  JobSaved = false;
}

}  // namespace
}  // namespace dz
