/*
 * Checks the engine's settings object: its defaults, the conversion of values set by name, loading
 * from an INI section, and the library folder found through the registry. The tests change the
 * process-wide environment by name and read it back both by name and through its fields, so that
 * the two views are shown to agree. The fixture copies that shared object before a test and puts
 * it back afterwards, which keeps a test's settings from reaching the next one. Expected values
 * taken from the defaults therefore rely on the process not having changed them before the tests
 * start.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/environment/LibraryFiles.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/values/VariantConversions.h"
#include "platform/system/Registry.h"

namespace quib {
namespace {

// The process-wide environment, put back as it was after each test.
class QuibEnvironmentTest : public ::testing::Test {
 protected:
  // The member is an object and not a reference, so this takes a copy that later changes to the
  // shared environment cannot reach.
  void SetUp() override { saved_ = QuibEnvironment(); }
  void TearDown() override { QuibEnvironment() = saved_; }

  // Goes through the variant's string form to UTF-8, so that stored text can be compared byte for
  // byte with narrow literals.
  static std::string Text(const TQuibVariant& value) { return UnicodeToUtf8(VariantToStr(value)); }

  // An INI file of the test's own, removed afterwards.
  std::string WriteIni(const std::string& content) {
    // The process id keeps test processes running side by side apart. Within one process the path
    // stays the same, so a second call replaces the content of the first.
    iniFile_ = std::filesystem::temp_directory_path() / ("quib-env-" + std::to_string(::getpid()) + ".ini");
    // The temporary stream closes at the end of this statement, so the content is on file before
    // the caller gets the name. Binary mode keeps the line ends as written.
    std::ofstream(iniFile_, std::ios::binary) << content;
    return iniFile_.string();
  }
  ~QuibEnvironmentTest() override {
    std::error_code ignored;
    // The path stays empty in tests that write no INI file. The overload with an error code keeps
    // a failed removal from throwing out of the destructor.
    if (!iniFile_.empty()) std::filesystem::remove(iniFile_, ignored);
  }

 private:
  // Built together with the fixture, before a test body can install a registry of its own.
  TQuibEnvironment saved_;
  std::filesystem::path iniFile_;
};

using Setting = std::variant<int, bool, const char*>;

TEST_F(QuibEnvironmentTest, DefaultsAsVariantsByName) {
  // A fresh object rather than the shared one, so the table describes what the constructor sets.
  const TQuibEnvironment environment;
  const struct {
    const char* name;
    // The alternative held here also selects the variant type expected: int for varInteger, bool
    // for varBoolean, text for varUString.
    Setting value;
  } defaults[] = {
      {"Border_Bevel_Width", 20},
      {"Border_ClearColor", 0xF0F0F0},
      {"Border_DarkColor", 0xC0C0C0},
      {"Border_Radius", 40},
      {"Border_Shadow_Width", 15},
      {"Display_BackColor", 0x808080},
      {"Display_BottomMargin", 16},
      {"Display_LeftMargin", 0},
      {"Display_RightMargin", 16},
      {"Display_TopMargin", 16},
      {"Display_ThumbBottomMargin", 20},
      {"Display_ThumbMargin", 4},
      {"OldAngledTextPositioning", false},
      {"OldStyleManagement", false},
      {"Signature_Format",
       "[Alignment=Center;FontItalic=1;SpaceBefore=50;SpaceAfter=50]{Reason}\\"
       "[Alignment=Center;FontBold=1]{Subject_Name}\\"
       "[Alignment=Center;FontSize=8]{LocalTime:ShortDateFormat}\\{Subject_Org}"},
      {"Signature_Reason", "I am the author of this document"},
      {"Table_Body_Footer_Style", "BorderStyle=Top"},
      {"Table_Body_Header_Style",
       "BorderStyle=Rect;ChildrenStyle=\"Alignment=Center;BrushColor=240,240,240;BorderStyle=LeftRight;"
       "BorderMargins=20\""},
      {"Table_Detail_Style",
       "ChildrenStyle=\"Alignment=Auto;BorderStyle=LeftRight;BorderLeftMargin=20;BorderRightMargin=20;"
       "BorderTopMargin=5;BorderBottomMargin=5\""},
  };
  for (const auto& d : defaults) {
    SCOPED_TRACE(d.name);
    const TQuibVariant value = environment.GetValue(d.name);
    // get_if gives null when the variant holds another alternative, so the chain finds the one
    // branch that fits the row.
    if (const int* n = std::get_if<int>(&d.value)) {
      EXPECT_EQ(value.VarType(), varInteger);
      EXPECT_EQ(VariantToInt(value), *n);
    } else if (const bool* b = std::get_if<bool>(&d.value)) {
      EXPECT_EQ(value.VarType(), varBoolean);
      EXPECT_EQ(VariantToBool(value), *b);
    } else {
      EXPECT_EQ(value.VarType(), varUString);
      EXPECT_EQ(Text(value), std::get<const char*>(d.value));
    }
  }
  // Kept out of the table because the value depends on where the program runs. The capitals show
  // that names are found whatever their case.
  EXPECT_EQ(Text(environment.GetValue("LIBRARYPATH")),
            (platform::ProgramDirectory() / "companions" / "Pramolis").string());
}

TEST_F(QuibEnvironmentTest, SetValueConvertsByTheSettingsType) {
  // A reference to the shared object, so the field checks after the loop see what was set by name
  // inside it.
  TQuibEnvironment& environment = QuibEnvironment();
  const struct {
    const char* name;
    TQuibVariant value;
    // Colours hold red in the low byte: "255,0,0" becomes 0x0000FF, and " 0, 128 ,255 " becomes 0
    // + (128 << 8) + (255 << 16) = 0xFF8000.
    Setting expected;
  } cases[] = {
      {"display_backcolor", TQuibVariant::UString(u"255,0,0"), 0x0000FF},
      {"Border_ClearColor", TQuibVariant::UString(u"Red"), 0x0000FF},
      {"Border_ClearColor", TQuibVariant::UString(u" 0, 128 ,255 "), 0xFF8000},
      {"Border_ClearColor", TQuibVariant::Integer(0x123456), 0x123456},
      {"Border_Radius", TQuibVariant::UString(u"42"), 42},
      {"Border_Radius", TQuibVariant::UString(u"forty"), 0},
      {"Border_Radius", TQuibVariant::Double(3.9), 3},
      {"OldStyleManagement", TQuibVariant::UString(u"1"), true},
      {"OldStyleManagement", TQuibVariant::UString(u"True"), false},  // not an integer
      {"OldStyleManagement", TQuibVariant::Boolean(true), true},
      {"OldStyleManagement", TQuibVariant::Integer(256), false},  // the low byte decides
      {"OldAngledTextPositioning", TQuibVariant::Integer(-1), true},
      {"Signature_Reason", TQuibVariant::Integer(5), "5"},
      {"Signature_Reason", TQuibVariant::UString(u"Gepr\u00FCft"), "Gepr\xC3\xBC" "ft"},
      {"LibraryPath", TQuibVariant::AnsiString("/opt/quib"), "/opt/quib"},
  };
  // The rows run in order on one object, so a later row for the same name replaces the earlier
  // one. Border_Radius goes from 42 through 0 to 3, for example.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetEnvironment(c.name, c.value);
    const TQuibVariant stored = GetEnvironment(c.name);
    if (const int* n = std::get_if<int>(&c.expected)) {
      EXPECT_EQ(VariantToInt(stored), *n);
    } else if (const bool* b = std::get_if<bool>(&c.expected)) {
      // Integers convert by their low byte: 256 is 0x100 with a low byte of 0 and gives false,
      // while -1 has 0xFF there and gives true.
      EXPECT_EQ(VariantToBool(stored), *b);
    } else {
      EXPECT_EQ(Text(stored), std::get<const char*>(c.expected));
    }
  }
  // The engine reads the same values from the fields.
  EXPECT_EQ(environment.Display_BackColor, RGBToColor(255, 0, 0));
  EXPECT_EQ(environment.LibraryPath, "/opt/quib");
  EXPECT_TRUE(environment.OldAngledTextPositioning);
}

TEST_F(QuibEnvironmentTest, BadValuesRaiseAndUnknownNamesAreIgnored) {
  const struct {
    const char* text;
  } badColors[] = {{"clRed"}, {"300,0,0"}, {"1,2"}, {"1,2,x"}, {"-1,0,0"}, {"NoSuchColour"}};
  for (const auto& c : badColors) {
    SCOPED_TRACE(c.text);
    try {
      // Unlike "forty" for a number, which turns into 0, a colour that cannot be read raises an
      // error.
      SetEnvironment("Border_ClearColor", TQuibVariant::UString(Utf8ToUnicode(c.text)));
      ADD_FAILURE() << "accepted";
    } catch (const EQuibError& e) {
      EXPECT_EQ(e.ErrorNo(), 35);
      // The error carries the text exactly as it was passed in.
      EXPECT_EQ(e.Param1(), c.text);
    }
    // The conversion fails before anything is stored, so the default 0xF0F0F0 is still there after
    // each bad text.
    EXPECT_EQ(QuibEnvironment().Border_ClearColor, RGBToColor(240, 240, 240));
  }

  const TQuibEnvironment before = QuibEnvironment();
  // An unknown name gives an empty variant instead of an error, and so does an empty name.
  EXPECT_EQ(GetEnvironment("Border_Colour").VarType(), varEmpty);
  EXPECT_EQ(GetEnvironment("").VarType(), varEmpty);
  // The text is a valid colour, so the unknown name alone is the reason that nothing changes.
  SetEnvironment("Border_Colour", TQuibVariant::UString(u"1,2,3"));
  for (const char* name : {"Border_ClearColor", "Border_DarkColor", "Display_BackColor", "Border_Radius"}) {
    EXPECT_EQ(VariantToInt(GetEnvironment(name)), VariantToInt(before.GetValue(name))) << name;
  }
}

TEST_F(QuibEnvironmentTest, LoadEnvironmentAppliesKeysInFileOrderUntilOneFails) {
  const std::string file = WriteIni(
      "[Other]\n"
      "Display_LeftMargin=99\n"
      "[Viewer]\n"
      "Display_LeftMargin = 5\n"
      "OldStyleManagement=1\n"
      "OldAngledTextPositioning=True\n"
      "Signature_Reason=\"Approved by the office\"\n"
      "Unknown_Setting=1\n"
      "display_leftmargin=7\n"
      "Border_DarkColor=1,2\n"
      "Display_TopMargin=9\n");
  try {
    // The section is asked for in lower case and still matches [Viewer].
    LoadEnvironment(file, "viewer");
    ADD_FAILURE() << "the bad colour was accepted";
  } catch (const EQuibError& e) {
    // The bad colour reaches the caller as a file error naming the INI file, not as the error 35
    // that setting it directly raises.
    EXPECT_EQ(e.ErrorNo(), 12);
    EXPECT_EQ(e.Param1(), file);
  }
  const TQuibEnvironment& environment = QuibEnvironment();
  // The 99 under [Other] is not taken either, and the spaces around the equals sign do not matter.
  EXPECT_EQ(environment.Display_LeftMargin, 5);  // the first of two equal keys
  EXPECT_TRUE(environment.OldStyleManagement);
  // "True" is not an integer and so reads as false without stopping the load; the keys after it
  // are still applied.
  EXPECT_FALSE(environment.OldAngledTextPositioning);
  // The quotation marks around the value are not part of it.
  EXPECT_EQ(environment.Signature_Reason, "Approved by the office");
  EXPECT_EQ(environment.Border_DarkColor, RGBToColor(192, 192, 192));
  // Loading stops at Border_DarkColor, so the 9 on the next line is not applied. The settings
  // before it stay changed, as nothing is rolled back.
  EXPECT_EQ(environment.Display_TopMargin, 16);  // after the failure

  // A missing section changes nothing; a missing file is an error.
  LoadEnvironment(file, "Absent");
  EXPECT_EQ(environment.Display_LeftMargin, 5);
  const std::string missing = file + ".missing";
  try {
    LoadEnvironment(missing, "Viewer");
    ADD_FAILURE() << "a missing file was read";
  } catch (const EQuibError& e) {
    EXPECT_EQ(e.ErrorNo(), 12);
    EXPECT_EQ(e.Param1(), missing);
  }
}

TEST_F(QuibEnvironmentTest, ComponentReachesTheProcessWideEnvironment) {
  // The component's functions are static: no TQuib object is needed, and they work on the same
  // shared environment.
  TQuib::SetEnvironment("display_backcolor", TQuibVariant::UString(u"255,0,0"));
  EXPECT_EQ(QuibEnvironment().Display_BackColor, RGBToColor(255, 0, 0));
  EXPECT_EQ(VariantToInt(TQuib::GetEnvironment("DISPLAY_BACKCOLOR")), 0x0000FF);
  EXPECT_EQ(TQuib::GetEnvironment("Display_Colour").VarType(), varEmpty);
  const std::string file = WriteIni("[Env]\nOldStyleManagement=1\n");
  TQuib::LoadEnvironment(file, "Env");
  EXPECT_TRUE(QuibEnvironment().OldStyleManagement);
}

TEST_F(QuibEnvironmentTest, LibraryPathDefaultsToTheMakersFolderUnderCommonFiles) {
  const struct {
    const char* commonFiles;
    const char* libraryPath;
  } cases[] = {
      {"/srv/common", "/srv/common/Pramolis"},
      {"/srv/common/", "/srv/common/Pramolis"},
  };
  for (const auto& c : cases) {
    // The registry is declared before the object that installs it, so at the end of the round the
    // installation is undone first.
    platform::Registry registry;
    registry.SetString(platform::RegistryRoot::LocalMachine, platform::CurrentVersionKey,
                       platform::CommonFilesDirValue, c.commonFiles);
    platform::ScopedRegistry installed(registry);
    EXPECT_EQ(GetCommonFilesDir(), c.libraryPath);
    // The constructor looks the folder up itself, so the environment has to be made while the
    // registry is installed. The trailing slash of the second row does not end up doubled.
    EXPECT_EQ(TQuibEnvironment().LibraryPath, c.libraryPath);
  }

  const platform::Registry empty;
  platform::ScopedRegistry installed(empty);
  try {
    // Construction alone has to raise, as the default library path cannot be worked out without
    // the folder.
    TQuibEnvironment environment;
    ADD_FAILURE() << "made without the common files folder";
  } catch (const EQuibError& e) {
    EXPECT_EQ(e.ErrorNo(), 0);
    // Here the parameter names the function that failed, not a file or a value.
    EXPECT_EQ(e.Param1(), "GetCommonFilesDir");
  }
}

}  // namespace
}  // namespace quib
