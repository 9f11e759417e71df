// The canvas's makers of content objects: objects for bare sources and
// their put, classes an application derives, the checks a class must pass,
// and a document made of one file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "docengine/core/objects/TextSourceObjects.h"
#include "docengine/core/objects/VisualObjectClass.h"
#include "docengine/core/objects/VisualObjectDriver.h"
#include "tests/docengine/support/TestFolder.h"
#include "tests/docengine/core/objects/VisualObjectTestSupport.h"

namespace quib::testing {
namespace {

using Kind = TQuibVisualObjectSourceKind;

// The extension is compared exactly, case included, so "list.csv" matches and "LIST.CSV" does not.
bool IsCsv(std::u16string_view aFileName) {
  return std::filesystem::path(UnicodeToUtf8(aFileName)).extension() == ".csv";
}

// The table's driver, under the fixed number of the CSV driver.
class CsvDriver : public LinesDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  using LinesDriver::LinesDriver;
  // A driver's number goes by the descriptor returned here; without the override this class would
  // answer with LinesDriver's and be recorded under that one's number.
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }
};
// Registration without a number looks this name up among the fixed ones, where it gives 15, so a
// changed name would make the fixture's registration throw. Loading is inherited: the count of
// lines comes from the object's Format, and the driver does not read the .csv file itself.
const TQuibVisualObjectDriverClass CsvDriver::ClassInfo{
    "TQuibTableDriver_CSV", [](TQuibVisualObject& object) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<CsvDriver>(object);
    }};

// Shows a line for each line of its file.
class FileLinesDriver : public LinesDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  using LinesDriver::LinesDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }
  // The cast relies on this driver being picked by classes derived from LinesObject. The count
  // goes into totalLines, which the inherited CountItems reports and Prepare lays out. A file
  // without lines ends as stEmpty, and Draw then returns at once.
  void Load() override {
    auto& lines = static_cast<LinesObject&>(VisualObject());
    // ItemCount is the number of lines in the whole file, even when the selection picks one of
    // them. No encoding is passed, so the component's own text encoding applies.
    lines.totalLines = LoadFromTextFile(VariantToStr(lines.Source()), lines.Selection()).ItemCount;
    lines.SetStatus(lines.totalLines > 0 ? TStatus::stLoaded : TStatus::stEmpty);
  }
};
const TQuibVisualObjectDriverClass FileLinesDriver::ClassInfo{
    "TFileLinesDriver", [](TQuibVisualObject& object) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<FileLinesDriver>(object);
    }};

// Texts take every value and every file but ".bin" ones, and leave ".csv"
// files to tables when asked for a bare source. The last one freed tells
// what it showed.
class SourceText : public LinesObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  // Static, because the object made for a bare source is gone when Put returns and can no longer
  // be asked.
  static inline std::u16string lastSource;
  static inline Kind lastKind = Kind::srUnknown;
  using LinesObject::LinesObject;
  // Source and SourceKind can still be read here, since the base parts of an object are destroyed
  // after this body has run.
  ~SourceText() override {
    lastSource = VariantToStr(Source());
    lastKind = SourceKind();
  }
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
};
// TestClass has no parameter for the file finder, so the descriptor is completed in a lambda
// before it becomes constant.
const TQuibVisualObjectClass SourceText::ClassInfo = [] {
  TQuibVisualObjectClass cls = TestClass("TQuibText", TQuibVisualObjectClassID::voQuibText,
                                         MakeVisualObject<SourceText>, {},
                                         [](const TQuibVariant&, const TQuibVariant&,
                                            const TQuibVisualObjectDriverClass*& driver, bool) {
                                           driver = &LinesDriver::ClassInfo;
                                           return true;
                                         });
  cls.FindFileDriver = [](std::u16string_view aFileName, const TQuibVariant&,
                          const TQuibVisualObjectDriverClass*& driver, bool Probing) {
    // Declining while probing leaves "list.csv" to SourceTable, which would otherwise compete with
    // this class for it. A call that is not probing still gets a driver for the same file.
    if (Probing && IsCsv(aFileName)) return false;
    // This refusal holds with and without probing, and leaves driver as it was passed in.
    if (std::filesystem::path(UnicodeToUtf8(aFileName)).extension() == ".bin") return false;
    driver = &FileLinesDriver::ClassInfo;
    return true;
  };
  return cls;
}();

class SourceTable : public LinesObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  using LinesObject::LinesObject;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
};
// No value finder is given, so a number or a marked text cannot become a table.
const TQuibVisualObjectClass SourceTable::ClassInfo = [] {
  TQuibVisualObjectClass cls =
      TestClass("TQuibTable", TQuibVisualObjectClassID::voQuibTable, MakeVisualObject<SourceTable>);
  cls.FindFileDriver = [](std::u16string_view aFileName, const TQuibVariant&,
                          const TQuibVisualObjectDriverClass*& driver, bool) {
    if (!IsCsv(aFileName)) return false;
    driver = &CsvDriver::ClassInfo;
    return true;
  };
  return cls;
}();

// An application's class derived from a content class, and one derived
// from nothing the engine knows.
class AppLines : public SourceText {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  using SourceText::SourceText;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
};
const TQuibVisualObjectClass AppLines::ClassInfo = [] {
  TQuibVisualObjectClass cls =
      TestClass("TAppLines", TQuibVisualObjectClassID::voQuibText, MakeVisualObject<AppLines>);
  // This link leads to the content class that the records name in place of the application's own.
  cls.Base = &SourceText::ClassInfo;
  return cls;
}();
// The ID is that of a text, as for AppLines, but Base is left unset. The ID alone therefore does
// not make a class count as derived from a content class.
const TQuibVisualObjectClass OrphanClass =
    TestClass("TOrphan", TQuibVisualObjectClassID::voQuibText, MakeVisualObject<LinesObject>);

// GoogleTest builds a new fixture for each test, so the classes and drivers are registered anew
// each time. AppLines and OrphanClass are not among them: CreateDerivedObject is handed their
// descriptors directly.
class CanvasObjectsTest : public VisualObjectTest {
 protected:
  // The making records since the last call: "class index" of each object
  // made, "driver n" of each driver chosen, "destroy" of each object freed.
  std::vector<std::string> Makings() {
    std::vector<std::string> found;
    // Reading the records also uses them up, which is why tests call Records() and drop the result
    // before the step they want to watch.
    for (const std::string& line : Records()) {
      if (line.find("CreateObject") != std::string::npos || line.find("AssignDriver") != std::string::npos ||
          line.find("DestroyObject") != std::string::npos) {
        found.push_back(line);
      }
    }
    return found;
  }
  // The content is one line, so that a text made from the file has something to show. Which class
  // takes the file depends on the extension in the name.
  std::string File(const std::string& aName) {
    const std::string path = (folder.Path() / aName).string();
    TestFolder::WriteBytes(path, "1\r\n");
    return path;
  }

  TVisualObjectClassRegistration textClass{SourceText::ClassInfo};
  TVisualObjectClassRegistration tableClass{SourceTable::ClassInfo};
  TDriverClassRegistration csvDriver{CsvDriver::ClassInfo};
  // The number is given outright instead of being looked up by name, and comes back as
  // "AssignDriver 2" in the record of a .txt file.
  TDriverClassRegistration fileDriver{2, FileLinesDriver::ClassInfo};
  TestFolder folder{"dz-canvas-objects"};
};

TEST_F(CanvasObjectsTest, ABareSourceIsTakenByTheFirstClassThatWantsItAndFreedAfterItsPut) {
  const std::string csv = File("list.csv");
  const std::string txt = File("notes.txt");
  struct Case {
    const char* what;
    TQuibVariant source;
    std::vector<std::string> makings;
    std::u16string shown;  // what a text showed; empty for a table
    Kind kind;
  };
  // After CreateObject come the class and the object's index. The index goes on counting although
  // each object is freed, so the values 0 to 3 depend on the order of the cases. In the last case
  // the leading \x01 marks a value and is not part of the source: the path of list.csv becomes a
  // text with driver 1, not a table with driver 15.
  const std::vector<Case> cases{
      {"a .csv file makes a table with the CSV driver",
       TQuibVariant::UString(Utf8ToUnicode(csv)),
       {"102 CreateObject 7 0 none \"\" False", "108 AssignDriver 15", "109 DestroyObject"}, u"", Kind::srUnknown},
      {"a .txt file makes a text with the plain driver",
       TQuibVariant::UString(Utf8ToUnicode(txt)),
       {"102 CreateObject 0 1 none \"\" False", "108 AssignDriver 2", "109 DestroyObject"}, Utf8ToUnicode(txt),
       Kind::srFile},
      {"a number makes a text of its value",
       TQuibVariant::Integer(42),
       {"102 CreateObject 0 2 none \"\" False", "108 AssignDriver 1", "109 DestroyObject"}, u"42", Kind::srValue},
      {"a marked text is a value even when it names a file",
       TQuibVariant::UString(u"\x01" + Utf8ToUnicode(csv)),
       {"102 CreateObject 0 3 none \"\" False", "108 AssignDriver 1", "109 DestroyObject"}, Utf8ToUnicode(csv),
       Kind::srValue},
  };
  Begin();
  // Drops what opening the document recorded, so that the first comparison starts at its own put.
  Records();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a put that freed no text would be compared with what an earlier case left
    // behind.
    SourceText::lastSource.clear();
    Canvas().Put(c.source);
    EXPECT_EQ(Makings(), c.makings);
    EXPECT_EQ(Canvas().OwnedObjectCount(), 0u);
    // A table is no SourceText and leaves both statics alone, so there is nothing to compare for
    // it.
    if (!c.shown.empty()) {
      EXPECT_EQ(SourceText::lastSource, c.shown);
      EXPECT_EQ(SourceText::lastKind, c.kind);
    }
  }
}

TEST_F(CanvasObjectsTest, EachPutFormPutsAtItsPlace) {
  Begin();
  const TQuibVariant one = TQuibVariant::Integer(1);
  Records();
  Canvas().Put(one);
  Canvas().Put(100, 200, one);
  // The two rectangle forms get different numbers, so that neither result can pass for the
  // other's.
  Canvas().Put(TRect{10, 20, 30, 40}, one);
  Canvas().Put(11, 21, 31, 41, one);
  std::vector<std::string> puts;
  for (const std::string& line : Records()) {
    // The spaces around the name keep other records out. The cut after the first space drops the
    // record's number, so that the text compared begins with "Put".
    if (line.find(" Put ") != std::string::npos) puts.push_back(line.substr(line.find(' ') + 1));
  }
  // A new line at the text position, a point without rectangle, and the
  // rectangle's origin.
  const std::string newLine = "(" + std::to_string(NewParagraphPosition.X) + "," +
                              std::to_string(NewParagraphPosition.Y) + ")";
  const std::string origin =
      "(" + std::to_string(RectangleOrigin.X) + "," + std::to_string(RectangleOrigin.Y) + ")";
  EXPECT_EQ(puts, (std::vector<std::string>{"Put " + newLine + " (0,0,0,0) False", "Put (100,200) (0,0,0,0) False",
                                            "Put " + origin + " (10,20,30,40) False",
                                            "Put " + origin + " (11,21,31,41) False"}));
}

TEST_F(CanvasObjectsTest, SourcesNoClassTakesAreRefusedAndLeaveNothingBehind) {
  Begin();
  TQuibStringsSource strings({u"a"});
  const std::string bin = File("data.bin");
  // SourceText's value finder accepts whatever it is given, so this refusal has to come from the
  // canvas and not from the class.
  EXPECT_EQ(ErrorOf([&] { Canvas().Put(TQuibVariant()); }), 70);
  // Only the table could take a file the text declines; it does not.
  EXPECT_EQ(ErrorOf([&] { Canvas().Put(TQuibVariant::UString(Utf8ToUnicode(bin))); }), 70);
  // No class here takes objects.
  EXPECT_EQ(ErrorOf([&] { Canvas().Put(strings); }), 70);
  // An object cannot be a file. An unclaimed source gives 70 as well, so the message is checked
  // too, to show that the kind was the reason.
  try {
    Canvas().CreateObjectForSource(TQuibVariant(), &strings, {}, nullptr, TQuibVariant(), Kind::srFile);
    ADD_FAILURE() << "an object source asked for as a file was taken";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 70);
    EXPECT_NE(std::string(error.what()).find("SourceKind"), std::string::npos);
  }
  // Covers all four refusals above: none may leave a half-made object with the canvas.
  EXPECT_EQ(Canvas().OwnedObjectCount(), 0u);
}

TEST_F(CanvasObjectsTest, ADerivedClassIsMadeAsItselfAndRecordedAsTheContentClassItDerivesFrom) {
  Begin();
  Records();
  // Unlike the objects for bare sources, this one stays with the canvas, so the reference can be
  // used below.
  TQuibVisualObject& object = Canvas().CreateDerivedObject(AppLines::ClassInfo, u"");
  EXPECT_NE(dynamic_cast<AppLines*>(&object), nullptr);
  EXPECT_TRUE(object.Persistent());
  // Class 0 is what the texts above are recorded as, so the record does not depend on the
  // application's class. No driver is recorded, as no source was assigned.
  EXPECT_EQ(Makings(), std::vector<std::string>{"102 CreateObject 0 0 none \"\" True"});
  EXPECT_EQ(Canvas().OwnedObjectCount(), 1u);

  // The refusal must not add an object; the one still counted afterwards is the AppLines made
  // above.
  EXPECT_EQ(ErrorOf([&] { Canvas().CreateDerivedObject(OrphanClass, u""); }), 84);
  EXPECT_EQ(Canvas().OwnedObjectCount(), 1u);
}

// With ".jpg" as the output's extension, the document made from "photo.jpg" would be given the
// name of its own source.
class JpegCanvas : public LinesCanvas {
 public:
  using LinesCanvas::LinesCanvas;
  std::string DefaultFileExt() const override { return ".jpg"; }
  std::string FileExtensions() const override { return ".jpg"; }
};

TEST_F(CanvasObjectsTest, ADocumentOfOneFileShowsTheFileWithinDefaultMargins) {
  const std::string file = (folder.Path() / "three.txt").string();
  TestFolder::WriteBytes(file, "a\r\nb\r\nc\r\n");
  quib.CreateRecorder();
  // This one call opens the document, puts the file and closes the document again, so the test
  // neither begins nor ends one.
  quib.MakeDocFromFile(file);
  EXPECT_FALSE(quib.Active());
  EXPECT_EQ(quib.FileName(), file);
  // Three line breaks give three lines; the last break does not begin a fourth.
  EXPECT_EQ(quib.Lines().LinesOnPage(1), 3);
  const std::int32_t leftMargin = Canvas().LeftMargin();
  const std::int32_t topMargin = Canvas().TopMargin();
  EXPECT_EQ(leftMargin, quib.TenthToUnit(200));
  EXPECT_EQ(topMargin, quib.TenthToUnit(150));
  EXPECT_EQ(Canvas().RightMargin(), leftMargin);
  EXPECT_EQ(Canvas().BottomMargin(), topMargin);
}

TEST_F(CanvasObjectsTest, ADocumentOfOneFileFailsCleanly) {
  const std::string bin = File("data.bin");
  const std::string missing = (folder.Path() / "missing.txt").string();
  // Nothing takes the file: the document is abandoned, not left open.
  EXPECT_EQ(ErrorOf([&] { quib.MakeDocFromFile(bin); }), 70);
  EXPECT_FALSE(quib.Active());
  // A missing file is not a text of its name.
  EXPECT_EQ(ErrorOf([&] { quib.MakeDocFromFile(missing); }), 23);
  EXPECT_FALSE(quib.Active());
  // Where the output would be named as the source, the source is kept.
  quib.SetCanvas(std::make_unique<JpegCanvas>(quib));
  const std::string photo = (folder.Path() / "photo.jpg").string();
  TestFolder::WriteBytes(photo, "picture");
  EXPECT_EQ(ErrorOf([&] { quib.MakeDocFromFile(photo); }), 22);
  EXPECT_FALSE(quib.Active());
  // The error alone would not show that the file was left as it was, so its bytes are read back.
  EXPECT_EQ(TestFolder::ReadBytes(photo), "picture");
}

TEST(DriverRegistry, EveryDriverClassHasItsFixedNumber) {
  EXPECT_EQ(FixedDriverClassNumber("TQuibTextDriver_Plain"), 1);
  EXPECT_EQ(FixedDriverClassNumber("TQuibTableDriver_CSV"), 15);
  EXPECT_EQ(FixedDriverClassNumber("TQuibSignatureDriver"), 30);
  EXPECT_EQ(FixedDriverClassNumber("TMyCsvDriver"), 0);
  EXPECT_EQ(FixedDriverClassNumber(""), 0);
  // Every name once.
  for (std::size_t i = 1; i < DriverClassNames.size(); ++i) {
    EXPECT_EQ(FixedDriverClassNumber(DriverClassNames[i]), i) << DriverClassNames[i];
  }
  const TQuibVisualObjectDriverClass unknown{"TMyDriver", nullptr};
  // The braces are needed: with parentheses the statement would declare a variable called unknown
  // instead of registering the class.
  EXPECT_THROW(TDriverClassRegistration{unknown}, EQuibError);
}

}  // namespace
}  // namespace quib::testing
