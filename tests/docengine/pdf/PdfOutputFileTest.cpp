// The PDF output file through the document lifecycle when writing goes wrong:
// a full disk, a folder that cannot be written, temporaries of writers that
// died, and writers killed at random moments.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "tests/docengine/support/PdfTestSupport.h"
#include "tests/platform/support/KillLoop.h"
#include "tests/platform/support/ScratchDisk.h"

namespace quib::testing {
namespace {

using file_testing::ScratchDisk;

class PdfOutputFileTest : public PdfTest {
 protected:
  PdfOutputFileTest() {
    quib.SetFileName(Target().string());
    quib.SetFixedIdentity();
    quib.OnFileClose = [this](TQuib&, const std::string& name) { closedFiles.push_back(name); };
  }
  // The component outlives this part of the fixture, and its handler too.
  ~PdfOutputFileTest() override { quib.OnFileClose = nullptr; }

  fs::path Target() const { return disk.Path() / "out.pdf"; }

  ScratchDisk disk{"pdf-output"};
  std::vector<std::string> closedFiles;
};

TEST_F(PdfOutputFileTest, AFullDiskKeepsTheEarlierFileAndNothingCountsAsWritten) {
  if (!disk.Mounted()) GTEST_SKIP() << disk.Unavailable();
  Produce(2);
  const std::string earlier = FileBytes(Target());
  ASSERT_EQ(closedFiles.size(), 1u);

  // Nothing fits; then a part of the forty pages does.
  for (const std::size_t leave : {std::size_t{0}, std::size_t{4096}}) {
    SCOPED_TRACE(leave);
    disk.Fill(leave);
    const auto error = RaisedError([&] { Produce(40); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorNo(), 68);
    EXPECT_EQ(error->Param1(), Target().string());
    EXPECT_EQ(error->Param2(), "the data did not all reach the disk (No space left on device)");
    EXPECT_FALSE(quib.Active());
    EXPECT_TRUE(quib.Aborted());
    EXPECT_EQ(closedFiles.size(), 1u);
    EXPECT_EQ(FileBytes(Target()), earlier);
    EXPECT_EQ(disk.FileNames(), std::vector<std::string>{"out.pdf"});
    disk.Free();
  }

  Produce(40);
  EXPECT_EQ(closedFiles.size(), 2u);
  const std::string info = ExpectValidPdf(Target());
  EXPECT_EQ(InfoField(info, "Pages"), "40");
}

TEST_F(PdfOutputFileTest, AFolderThatCannotBeWrittenIsReportedWithTheSystemsReason) {
  Produce(1);
  const std::string earlier = FileBytes(Target());
  disk.MakeReadOnly(true);
  const std::string reason = disk.Mounted() ? "(Read-only file system)" : "(Permission denied)";

  // An existing file cannot be replaced: the numbered message stays "File
  // locked", and says what is in the way.
  const auto locked = RaisedError([&] { Produce(1); });
  ASSERT_TRUE(locked);
  EXPECT_EQ(locked->ErrorNo(), 22);
  EXPECT_EQ(locked->Param1(), Target().string());
  EXPECT_EQ(locked->Param2(), "the folder \"" + disk.Path().string() + "\" cannot be written " + reason);
  EXPECT_NE(locked->Message().find("cannot be written " + reason), std::string::npos) << locked->Message();

  const fs::path other = disk.Path() / "new.pdf";
  quib.SetFileName(other.string());
  const auto refused = RaisedError([&] { Produce(1); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->ErrorNo(), 12);
  EXPECT_EQ(refused->Param2(), "no file can be made in the folder \"" + disk.Path().string() + "\" " + reason);
  EXPECT_FALSE(quib.Active());

  disk.MakeReadOnly(false);
  EXPECT_EQ(FileBytes(Target()), earlier);
  EXPECT_EQ(disk.FileNames(), std::vector<std::string>{"out.pdf"});
  EXPECT_EQ(closedFiles.size(), 1u);
}

TEST_F(PdfOutputFileTest, ADocumentClearsTheTemporaryOfAKilledOne) {
  Produce(1);
  const pid_t killed = ::fork();
  if (killed == 0) {
    quib.BeginDoc();
    quib.NewPage();
    ::kill(::getpid(), SIGKILL);
  }
  ::waitpid(killed, nullptr, 0);
  ASSERT_EQ(disk.FileNames().size(), 2u);
  EXPECT_TRUE(disk.FileNames()[0].starts_with(".out.pdf.~" + std::to_string(killed) + "-"));

  Produce(2);
  EXPECT_EQ(disk.FileNames(), std::vector<std::string>{"out.pdf"});
  EXPECT_EQ(InfoField(ExpectValidPdf(Target()), "Pages"), "2");
}

TEST_F(PdfOutputFileTest, AKilledWriterLeavesTheEarlierOrTheNewFileWhole) {
  // A folder on the disk the tests run on, where a sync takes its time.
  quib.SetFileName(File().string());
  // Two documents that differ, each the same bytes every time.
  const std::string one = (Produce(1), FileBytes(File()));
  const std::string three = (Produce(3), FileBytes(File()));
  ASSERT_NE(one, three);
  const auto expected = [&](int round) { return round % 2 == 0 ? one : three; };

  file_testing::RunKillLoopOverVersions(
      file_testing::KillLoopKills(15), File(), [&](int round) { Produce(round % 2 == 0 ? 1 : 3); }, expected);

  // The next document leaves nothing but itself.
  Produce(1);
  EXPECT_EQ(FileBytes(File()), one);
  EXPECT_EQ(Files(), std::vector<std::string>{"out.pdf"});
}

}  // namespace
}  // namespace quib::testing
