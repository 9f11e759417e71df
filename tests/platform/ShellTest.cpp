/*
 * Checks that a document name reaches the desktop's opener program as one unchanged argument, and
 * that the current shell can be replaced for a while. The fixture writes a small script to stand
 * as the opener; a test passes its path to DesktopShell, opens a target and reads back what the
 * script recorded. The last test needs no script, since its shell only records targets in memory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Shell.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// An opener that writes each argument it gets on a line of its own into
// the file "arguments" beside it, then "done".
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once out of each other's folders.
    dir_ = fs::temp_directory_path() / ("dz-shell-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    opener_ = dir_ / "opener";
    // The script renames its finished file into place, so the waiting test cannot read half of it.
    // The temporary stream closes at the end of this statement, before the script is run.
    std::ofstream(opener_) << "#!/bin/sh\n"
                              "cd \"$(dirname \"$0\")\"\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > arguments.part\n"
                              "echo done >> arguments.part\n"
                              "mv arguments.part arguments\n";
    fs::permissions(opener_, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // What the opener was given, once it has finished; empty after a wait of
  // some seconds.
  std::string Arguments() const {
    const fs::path file = dir_ / "arguments";
    for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
  fs::path opener_;
};

TEST_F(ShellTest, TheTargetIsOneArgumentWhateverItHolds) {
  DesktopShell shell(opener_.string());
  // Every character a command interpreter would act on.
  const std::string target = (dir_ / "a b; touch injected $(touch injected2) `touch x` 'q' \"r\" | & > <.pdf").string();
  ASSERT_TRUE(shell.OpenDocument(target));
  // An argument split in two would add a line, so equality proves there was one.
  EXPECT_EQ(Arguments(), target + "\ndone\n");
  EXPECT_FALSE(fs::exists(dir_ / "injected"));
  EXPECT_FALSE(fs::exists(dir_ / "injected2"));
  EXPECT_FALSE(fs::exists(dir_ / "x"));
}

TEST_F(ShellTest, ANameThatLooksLikeAnOptionIsGivenFromTheCurrentFolder) {
  DesktopShell shell(opener_.string());
  // Passed as it stands, the name would be read by the opener as an option.
  ASSERT_TRUE(shell.OpenDocument("-report.pdf"));
  EXPECT_EQ(Arguments(), "./-report.pdf\ndone\n");
}

TEST_F(ShellTest, FailsWhenTheRequestCannotBeHandedOver) {
  DesktopShell missing((dir_ / "no-such-opener").string());
  EXPECT_FALSE(missing.OpenDocument("report.pdf"));
  DesktopShell shell(opener_.string());
  EXPECT_FALSE(shell.OpenDocument(""));
  // The explicit length 11 keeps the zero byte and the rest of the name; as a C string the
  // argument would end after "a.pdf".
  EXPECT_FALSE(shell.OpenDocument(std::string("a.pdf\0b.pdf", 11)));
}

class RecordingShell final : public Shell {
 public:
  bool OpenDocument(std::string_view target) override {
    // The view is copied, since its characters need not outlive the call.
    opened.emplace_back(target);
    return true;
  }
  std::vector<std::string> opened;
};

TEST(CurrentShell, AnInstalledShellStandsInUntilTheGuardEnds) {
  Shell& desktop = CurrentShell();
  EXPECT_NE(dynamic_cast<DesktopShell*>(&desktop), nullptr);
  RecordingShell recording;
  {
    // The recording shell is declared outside this block, so it outlives the guard that installs
    // it.
    ScopedShell installed(recording);
    EXPECT_EQ(&CurrentShell(), &recording);
    EXPECT_TRUE(CurrentShell().OpenDocument("https://example.org/a b"));
  }
  EXPECT_EQ(&CurrentShell(), &desktop);
  EXPECT_EQ(recording.opened, std::vector<std::string>{"https://example.org/a b"});
}

}  // namespace
}  // namespace platform
