/*
 * Checks how ReadPanelMaterialFile turns a text file of name lines, each followed by a density
 * line, into a fixed list of twelve entries. The fixture writes exact bytes to a file in a
 * temporary folder, and each test reads them into FList and looks at the returned count, the
 * problem texts and the entries. Entries beyond the count must come back empty, so several tests
 * put an old name into the list before reading. The last test reads the two lists of the data
 * folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

#include "AppTestSupport.h"
#include "app/PanelMaterialFile.h"

namespace dz {
namespace {

class PanelMaterialFile : public testing::Test {
 protected:
  // Binary mode keeps the line ends as given, since text mode on Windows would turn LF into CR LF.
  // The stream is a temporary, so the file is written and closed before the path is returned, and
  // each call replaces the previous file.
  std::filesystem::path Write(const std::string& bytes) {
    const std::filesystem::path path = std::filesystem::path(FFolder.path().toStdString()) / "PanelMaterial.txt";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Numbers run from 1, with the density a hundred times the number: entry 12 is "Board 12" with
  // 1200.
  static std::string Materials(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "Board " + std::to_string(i) + "\r\n" + std::to_string(100 * i) + "\r\n";
    return text;
  }

  QTemporaryDir FFolder;
  TPanelMaterialList FList{};
};

TEST_F(PanelMaterialFile, ReadsNamesAndDensities) {
  struct Case {
    const char* Bytes;
    int Count;
    const char* LastName;
    double LastDensity;
  };
  const Case cases[] = {
      {"Plywood\r\n600\r\nGlass\r\n2500.5\r\nSteel\r\n7850\r\n", 3, "Steel", 7850.0},
      {"Plywood\n600\nGlass\n  2500.5 kg/m3\n", 2, "Glass", 2500.5},  // LF lines; the rest of a line is ignored
      {"Plywood\r\n600\r\n\r\nGlass\r\n+1.25e3\r\n", 3, "Glass", 1250.0},  // an empty name counts, without density
      {"", 0, "", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Bytes);
    // No case fills the last slot, so this name has to be gone after each read.
    FList[11].Name = "left over";
    const TPanelMaterialFileResult result = ReadPanelMaterialFile(Write(c.Bytes), FList);
    EXPECT_TRUE(result.Problems.empty());
    ASSERT_EQ(result.Count, c.Count);
    // With no materials the index would be -1.
    if (c.Count > 0) {
      EXPECT_EQ(FList[static_cast<std::size_t>(c.Count - 1)].Name, c.LastName);
      EXPECT_EQ(FList[static_cast<std::size_t>(c.Count - 1)].Density, c.LastDensity);
    }
    EXPECT_TRUE(FList[11].Name.empty());  // entries after the materials read are emptied
  }
  ReadPanelMaterialFile(Write("Plywood\r\n600\r\n\r\nGlass\r\n2500\r\n"), FList);
  // The loop above looks only at the last material; this looks at the nameless one in the middle,
  // which keeps density 0.
  EXPECT_EQ(FList[1].Name, "");
  EXPECT_EQ(FList[1].Density, 0.0);
}

TEST_F(PanelMaterialFile, KeepsTwelveAndSaysSoOnce) {
  const TPanelMaterialFileResult longer = ReadPanelMaterialFile(Write(Materials(14)), FList);
  EXPECT_EQ(longer.Count, kMaxPanelMaterials);
  // Boards 13 and 14 are both dropped, yet only one problem is reported.
  ASSERT_EQ(longer.Problems.size(), 1u);
  EXPECT_NE(longer.Problems[0].find("more than 12"), std::string::npos);
  EXPECT_NE(longer.Problems[0].find("PanelMaterial.txt"), std::string::npos);
  EXPECT_EQ(FList[11].Name, "Board 12");
  EXPECT_EQ(FList[11].Density, 1200.0);

  // Exactly twelve, followed by blank lines, is no longer list.
  const TPanelMaterialFileResult exact = ReadPanelMaterialFile(Write(Materials(12) + "\r\n  \r\n"), FList);
  EXPECT_EQ(exact.Count, kMaxPanelMaterials);
  EXPECT_TRUE(exact.Problems.empty());
}

TEST_F(PanelMaterialFile, MalformedDensityNamesFileAndLineAndKeepsWhatWasRead) {
  struct Case {
    std::string Bytes;
    int Count;
    const char* Expected;
  };
  // Reading stops at the first bad density, so "Steel" is not taken after a bad "Glass". Lines
  // count from 1. "2,500" must not pass as 2, and "2500kg" is refused although "2500.5 kg/m3" is
  // accepted, because there a blank ends the number.
  const Case cases[] = {
      {"Plywood\r\n600\r\nGlass\r\n2,500\r\nSteel\r\n7850\r\n", 1, "line 4"},
      {"Plywood\r\n600\r\nGlass\r\n\r\nSteel\r\n7850\r\n", 1, "line 4"},
      {"Plywood\r\n600\r\nGlass\r\n2500kg\r\n", 1, "line 4"},
      {"Plywood\r\nabc\r\n", 0, "line 2"},
      {"Plywood\r\n600\r\nGlass\r\n", 1, "without the density of \"Glass\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Bytes);
    const TPanelMaterialFileResult result = ReadPanelMaterialFile(Write(c.Bytes), FList);
    EXPECT_EQ(result.Count, c.Count);
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(result.Problems[0].find(c.Expected), std::string::npos) << result.Problems[0];
    EXPECT_NE(result.Problems[0].find("PanelMaterial.txt"), std::string::npos);
    if (c.Count == 1) {
      EXPECT_EQ(FList[0].Name, "Plywood");
    }
  }
}

TEST_F(PanelMaterialFile, MissingFileGivesAnEmptyListAndAClearMessage) {
  // A file that cannot be read must still empty the list, or old materials would look like new
  // ones.
  FList[0].Name = "old";
  const TPanelMaterialFileResult result =
      ReadPanelMaterialFile(std::filesystem::path(FFolder.path().toStdString()) / "none.txt", FList);
  EXPECT_EQ(result.Count, 0);
  ASSERT_EQ(result.Problems.size(), 1u);
  EXPECT_NE(result.Problems[0].find("none.txt"), std::string::npos);
  EXPECT_TRUE(FList[0].Name.empty());
}

TEST_F(PanelMaterialFile, ShippedListsAreComplete) {
  for (const char* name : {"PanelMaterial.txt", "LWPanelMaterial.txt"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path path = std::filesystem::path(test::DataDir().toStdString()) / name;
    const TPanelMaterialFileResult result = ReadPanelMaterialFile(path, FList);
    EXPECT_TRUE(result.Problems.empty());
    // The count is only a lower bound, so the lists may grow. The density limits catch a value
    // left at 0 or one in another unit, such as 7.85 for steel.
    EXPECT_GE(result.Count, 8);
    for (int i = 0; i < result.Count; ++i) {
      EXPECT_FALSE(FList[static_cast<std::size_t>(i)].Name.empty());
      EXPECT_GT(FList[static_cast<std::size_t>(i)].Density, 100.0);
      EXPECT_LT(FList[static_cast<std::size_t>(i)].Density, 10000.0);
    }
  }
}

}  // namespace
}  // namespace dz
