#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/Ini.h"

namespace platform {
namespace {

using Keys = std::vector<std::string>;

const char* const kSample =
    "; leading comment\r\n"
    "Orphan=before any section\r\n"
    "[Environment]\r\n"
    "  Border_Radius = 40  \r\n"
    "Quoted=\"  keeps inner blanks  \"\r\n"
    "Single='one pair'\r\n"
    "Twice=\"\"a\"\"\r\n"
    "Mismatched=\"open\r\n"
    "Equation=a=b=c\r\n"
    "border_radius=99\r\n"
    "NoEquals\r\n"
    "; Commented=1\r\n"
    "Empty=\r\n"
    "=no name\r\n"
    "[ Other ] trailing text\n"
    "Key=lf line\r"
    "Next=after a lone cr\n"
    "[ENVIRONMENT]\n"
    "Late=ignored\n"
    "[Unclosed\n"
    "K=v";

TEST(IniFile, ProfileSemantics) {
  const IniFile ini = IniFile::FromText(kSample);
  EXPECT_EQ(ini.SectionNames(), (Keys{"Environment", "Other", "Unclosed"}));
  // Key names in file order, the first of equal names kept as written; comments
  // and nameless lines are not keys, a line without "=" is.
  EXPECT_EQ(ini.ReadSection("environment"),
            (Keys{"Border_Radius", "Quoted", "Single", "Twice", "Mismatched", "Equation", "NoEquals", "Empty"}));

  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  } cases[] = {
      {"Environment", "BORDER_RADIUS", "40"},  // trimmed; the first of two equal keys wins
      {"environment", "Quoted", "  keeps inner blanks  "},
      {"Environment", "Single", "one pair"},
      {"Environment", "Twice", "\"a\""},  // only one pair goes
      {"Environment", "Mismatched", "\"open"},
      {"Environment", "Equation", "a=b=c"},  // the value starts after the first "="
      {"Environment", "Empty", ""},
      {"Environment", "NoEquals", std::nullopt},
      {"Environment", "Commented", std::nullopt},
      {"Environment", "Late", std::nullopt},  // a repeated section is not consulted
      {"Environment", "Orphan", std::nullopt},
      {"other", "key", "lf line"},
      {"Other", "Next", "after a lone cr"},
      {"Unclosed", "K", "v"},
      {"Missing", "K", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ini.Value(c.section, c.key), c.value) << c.section << "/" << c.key;
  EXPECT_EQ(ini.ReadString("Environment", "NoEquals", "dflt"), "dflt");
  EXPECT_TRUE(ini.ReadSection("Missing").empty());
  EXPECT_FALSE(ini.SectionExists("Orphan"));
}

TEST(IniFile, ByteOrderMarks) {
  EXPECT_EQ(IniFile::FromText("\xEF\xBB\xBF[S]\nK=v").Value("S", "K"), "v");
  // "[S]\nK=é" in UTF-16, little- and big-endian.
  const std::string le("\xFF\xFE[\0S\0]\0\n\0K\0=\0\xE9\0", 16);
  const std::string be("\xFE\xFF\0[\0S\0]\0\n\0K\0=\0\xE9", 16);
  EXPECT_EQ(IniFile::FromText(le).Value("S", "K"), "\xC3\xA9");
  EXPECT_EQ(IniFile::FromText(be).Value("S", "K"), "\xC3\xA9");
  // An odd byte count and an unpaired surrogate are refused, not read past.
  EXPECT_THROW(IniFile::FromText(std::string("\xFF\xFE[\0S", 5)), IniError);
  EXPECT_THROW(IniFile::FromText(std::string("\xFF\xFE\x00\xD8", 4)), IniError);
}

TEST(IniFile, LoadsFilesAndRefusesWhatCannotBeRead) {
  const auto dir = std::filesystem::temp_directory_path() / ("ini-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "env.ini";
  std::ofstream(file, std::ios::binary) << "[Env]\nA=1\n";
  EXPECT_EQ(IniFile::Load(file).Value("env", "a"), "1");

  EXPECT_THROW(IniFile::Load(dir / "missing.ini"), IniError);
  EXPECT_THROW(IniFile::Load(dir), IniError);  // a folder
  std::filesystem::resize_file(file, IniFile::MaxFileSize + 1);
  try {
    IniFile::Load(file);
    FAIL() << "an oversized file was read";
  } catch (const IniError& e) {
    EXPECT_EQ(e.Path(), file);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
