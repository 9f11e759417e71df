// Vector images of a word-processor document's page: the office suite the
// project installs turns the page into a metafile, replayed into the PDF
// as text and drawings; a page the document lacks, and a suite that does
// not answer, give a clear error and leave nothing running or behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/vectors/DocumentPageMetafile.h"
#include "docengine/content/vectors/VectorImage.h"
#include "docengine/content/vectors/VectorImageDrivers.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/services/OfficeApplications.h"
#include "docengine/core/text/AnsiText.h"
#include "platform/system/Shell.h"
#include "tests/docengine/support/PdfContentTestSupport.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

// The folders of a parent that the suite's runs leave, by their names.
std::vector<fs::path> LeftBehind(const fs::path& aFolder) {
  std::vector<fs::path> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(aFolder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("QuibPage-")) left.push_back(entry.path());
  }
  return left;
}

// The running processes whose command line (its arguments joined by
// blanks) holds aText; a process that has ended has none.
int RunningWith(const std::string& aText) {
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    std::ifstream file(entry.path() / "cmdline", std::ios::binary);
    std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::replace(line.begin(), line.end(), '\0', ' ');
    if (line.find(aText) != std::string::npos) ++count;
  }
  return count;
}

class DocumentPageTest : public PdfContentTest {
 protected:
  DocumentPageTest() { RegisterContentClasses(); }

  // A vector image of the document's page through the document driver
  // (no source chooses it: it is given), loaded.
  TQuibVectorImage& Loaded(const fs::path& aDocument, const TQuibVariant& aSelection) {
    TQuibVectorImage& image = Pdf().CreateVectorImage();
    image.DoAssign(TQuibVariant::UString(Utf8ToUnicode(aDocument.string())), nullptr,
                   &TQuibVectorImageDriver_Doc::ClassInfo, aSelection, TQuibVisualObjectSourceKind::srFile);
    image.CheckAndLoad();
    return image;
  }
  fs::path Document() {
    return Save("{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs48 Page one\\par}", "page.rtf");
  }
};

TEST_F(DocumentPageTest, ADocumentPageComesThroughTheOfficeSuiteOrTellsWhyNot) {
  const fs::path document = Document();
  // The suite's folders go into the test's own.
  quib.SetTempDir(Dir().string());
  Open();
  try {
    Loaded(document, TQuibVariant::UString(u"first"));
    ADD_FAILURE() << "a page is a whole number";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 75);
  }
  const bool installed = !platform::FindProgram("soffice").empty() || !platform::FindProgram("libreoffice").empty();
  if (!installed) {
    try {
      Loaded(document, TQuibVariant());
      ADD_FAILURE() << "no office suite is installed";
    } catch (const EQuibError& error) {
      EXPECT_EQ(error.ErrorNo(), 11);
      EXPECT_EQ(error.Param1(), "MS-Word");
    }
    Close();
    GTEST_SKIP() << "no office suite (soffice or libreoffice) on the search path to draw a document page "
                    "(scripts/deps installs one)";
  }
  TQuibVectorImage& image = Loaded(document, TQuibVariant());
  ASSERT_EQ(image.Status(), TStatus::stLoaded);
  image.Put(TRect{50, 50, 550, 750});
  // The page the document does not have.
  try {
    Loaded(document, TQuibVariant::Integer(2));
    ADD_FAILURE() << "the document has one page";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 70);
    EXPECT_EQ(error.Param1(), document.string());
    EXPECT_NE(error.Param2().find("no page 2"), std::string::npos) << error.Param2();
  }
  const fs::path file = Save(Close(), "page.pdf");
  ExpectValidPdf(file);
  // The page's text as text, and no picture of it.
  EXPECT_NE(RunTool("pdftotext " + Quoted(file) + " -").Output.find("Page one"), std::string::npos);
  const ToolResult images = RunTool("pdfimages -list " + Quoted(file));
  EXPECT_EQ(std::count(images.Output.begin(), images.Output.end(), '\n'), 2) << images.Output;
  EXPECT_TRUE(LeftBehind(Dir()).empty());
}

TEST_F(DocumentPageTest, AnOfficeSuiteThatDoesNotAnswerIsEndedWithAClearError) {
  // A suite that hangs, first on the search path.
  const fs::path folder = Dir() / "suite";
  fs::create_directories(folder);
  // The conversion's run waits longer than the suite kept for the
  // component, so that each can be told by its command line.
  std::ofstream(folder / "soffice") << "#!/bin/sh\n"
                                       "case \"$*\" in *--convert-to*) sleep 613 ;; *) sleep 617 ;; esac\n";
  fs::permissions(folder / "soffice", fs::perms::owner_all);
  const char* saved = std::getenv("PATH");
  const std::string path = saved != nullptr ? saved : "";
  ::setenv("PATH", (folder.string() + ":" + path).c_str(), 1);
  TWordProcessor word(Dir());
  ::setenv("PATH", path.c_str(), 1);

  const auto started = std::chrono::steady_clock::now();
  const TDocumentPageMetafile page = DocumentPageAsMetafile(word, Document(), 1, Dir(), std::chrono::milliseconds(300));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60)) << "no hang";
  EXPECT_TRUE(page.Bytes.empty());
  EXPECT_NE(page.Failure.find("did not finish"), std::string::npos) << page.Failure;
  // The conversion's run is ended with what it started, and its folder
  // removed; the suite kept for the component runs on until it quits.
  const std::string suite = (folder / "soffice").string();
  EXPECT_EQ(RunningWith(suite + " --headless --invisible --nologo --norestore --nolockcheck -env"), 0);
  EXPECT_EQ(RunningWith("sleep 613"), 0);
  EXPECT_TRUE(LeftBehind(Dir()).empty());
  word.Quit();
  EXPECT_EQ(RunningWith(suite), 0);
  EXPECT_EQ(RunningWith("sleep 617"), 0);
}

TEST_F(DocumentPageTest, ATempFolderThatIsNotThereIsNamedNotTheSuite) {
  // A suite on the search path, so that only the folder can fail.
  const fs::path folder = Dir() / "suite";
  fs::create_directories(folder);
  std::ofstream(folder / "soffice") << "#!/bin/sh\nexit 0\n";
  fs::permissions(folder / "soffice", fs::perms::owner_all);
  const char* saved = std::getenv("PATH");
  const std::string path = saved != nullptr ? saved : "";
  ::setenv("PATH", (folder.string() + ":" + path).c_str(), 1);
  const fs::path missing = Dir() / "no such folder";
  try {
    TWordProcessor word(missing);
    ADD_FAILURE() << "the suite has no folder for its settings";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 11);
    EXPECT_EQ(error.Param1(), "MS-Word");
    EXPECT_NE(error.Param2().find(missing.string()), std::string::npos) << error.Param2();
  }
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace quib::testing
