/*
 * Checks opening documents through a helper program, running and starting programs, keeping a
 * child under control, splitting command lines and searching PATH. The programs are small shell
 * scripts written into a folder of the test's own. They report through files there, which the
 * tests wait for, since a started program runs on beside the test. Much of the checking is that
 * arguments arrive unchanged, with no command interpreter acting on them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include "platform/system/Shell.h"
#include "tests/platform/support/FileWaits.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// An opener that writes each argument it gets on a line of its own into
// the file "arguments" beside it, then "done".
class ShellTest : public ::testing::Test {
 protected:
  // The folder's name holds the process number, so test processes running at once do not share it.
  // An earlier test's leftovers are removed first, or an old "arguments" file could pass for a new
  // answer.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("dz-shell-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    opener_ = dir_ / "opener";
    // The list is written under another name and moved into place at the end, so a reader finds
    // either no "arguments" file or a finished one.
    std::ofstream(opener_) << "#!/bin/sh\n"
                              "cd \"$(dirname \"$0\")\"\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > arguments.part\n"
                              "echo done >> arguments.part\n"
                              "mv arguments.part arguments\n";
    fs::permissions(opener_, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // What the opener was given, once it has finished; empty when it never
  // finished.
  std::string Arguments() const { return testing::WaitForWholeFile(dir_ / "arguments").value_or(""); }

  fs::path dir_;
  fs::path opener_;
};

TEST_F(ShellTest, TheTargetIsOneArgumentWhateverItHolds) {
  DesktopShell shell(opener_.string());
  // Every character a command interpreter would act on.
  const std::string target = (dir_ / "a b; touch injected $(touch injected2) `touch x` 'q' \"r\" | & > <.pdf").string();
  ASSERT_TRUE(shell.OpenDocument(target));
  // The target must come back on a single line: had it been split at its blanks, there would be
  // several lines before "done".
  EXPECT_EQ(Arguments(), target + "\ndone\n");
  EXPECT_FALSE(fs::exists(dir_ / "injected"));
  EXPECT_FALSE(fs::exists(dir_ / "injected2"));
  EXPECT_FALSE(fs::exists(dir_ / "x"));
}

TEST_F(ShellTest, ANameThatLooksLikeAnOptionIsGivenFromTheCurrentFolder) {
  DesktopShell shell(opener_.string());
  ASSERT_TRUE(shell.OpenDocument("-report.pdf"));
  // With "./" in front the name still means the same file, but the opener cannot take it for an
  // option.
  EXPECT_EQ(Arguments(), "./-report.pdf\ndone\n");
}

TEST_F(ShellTest, FailsWhenTheRequestCannotBeHandedOver) {
  DesktopShell missing((dir_ / "no-such-opener").string());
  EXPECT_FALSE(missing.OpenDocument("report.pdf"));
  DesktopShell shell(opener_.string());
  EXPECT_FALSE(shell.OpenDocument(""));
  // The length of 11 keeps the zero byte inside the string. A program's argument ends at its first
  // zero byte, so passing this on would open "a.pdf" instead; the request is refused.
  EXPECT_FALSE(shell.OpenDocument(std::string("a.pdf\0b.pdf", 11)));
}

// Starts nothing and notes each target, so a test can see what would have been opened.
class RecordingShell final : public Shell {
 public:
  bool OpenDocument(std::string_view target) override {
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
    ScopedShell installed(recording);
    EXPECT_EQ(&CurrentShell(), &recording);
    EXPECT_TRUE(CurrentShell().OpenDocument("https://example.org/a b"));
  }
  // The same object as before is current again, not merely another desktop shell.
  EXPECT_EQ(&CurrentShell(), &desktop);
  EXPECT_EQ(recording.opened, std::vector<std::string>{"https://example.org/a b"});
}


TEST_F(ShellTest, AProgramRunWithInputGetsItWholeAndGivesItsStatus) {
  const fs::path program = dir_ / "counter";
  std::ofstream(program) << "#!/bin/sh\n"
                            "wc -c > \"$(dirname \"$0\")/count\"\n"
                            "exit $1\n";
  fs::permissions(program, fs::perms::owner_all);
  // At 3 MiB the writer has to keep feeding the program while it reads; a single write into the
  // pipe would not take it all.
  const std::string input(3 << 20, 'x');  // more than a pipe holds at once
  // The script exits with its first argument, so 7 shows that both the argument and the exit
  // status get through.
  EXPECT_EQ(RunProgram(std::vector<std::string>{program.string(), "7"}, input), 7);
  std::ifstream count(dir_ / "count");
  std::size_t bytes = 0;
  count >> bytes;
  EXPECT_EQ(bytes, input.size());
  // A program that reads nothing and ends is no trouble to the writer.
  EXPECT_EQ(RunProgram(std::vector<std::string>{"/bin/true"}, input), 0);
  // A program that cannot be started gives -1, which no exit status can be, as those run from 0 to
  // 255. An argument with a zero byte inside gives the same.
  EXPECT_EQ(RunProgram(std::vector<std::string>{(dir_ / "missing").string()}, ""), -1);
  EXPECT_EQ(RunProgram(std::vector<std::string>{program.string(), std::string("a\0b", 3)}, ""), -1);
}

TEST_F(ShellTest, AStartedProgramGetsItsArgumentsAsTheyAre) {
  const std::vector<std::string> arguments = {opener_.string(), "$(touch injected)", "a b", "", "-x"};
  ASSERT_TRUE(StartProgram(arguments));
  // The first entry is the program and is not among the arguments it receives. The empty argument
  // is kept and shows as the blank line.
  EXPECT_EQ(Arguments(), "$(touch injected)\na b\n\n-x\ndone\n");
  EXPECT_FALSE(fs::exists(dir_ / "injected"));
  // An empty list names no program, so nothing is started.
  EXPECT_FALSE(StartProgram(std::vector<std::string>{}));
}

TEST_F(ShellTest, AKeptProgramEndsWithItsWholeGroup) {
  const fs::path program = dir_ / "parent";
  // The program leaves a child of its own behind, as office suites do. Its
  // number appears whole: the shell makes a file before it writes into it.
  std::ofstream(program) << "#!/bin/sh\n"
                            "sleep 600 &\n"
                         << testing::WriteWholeFileCommand("echo $!", "\"$(dirname \"$0\")/child\"")
                         << "wait\n";
  fs::permissions(program, fs::perms::owner_all);
  pid_t child = 0;
  {
    ChildProgram kept;
    ASSERT_TRUE(kept.Start(std::vector<std::string>{program.string()}));
    // If the file never appears, the empty text leaves no number to read, and the check below
    // stops the test before a wrong process is looked up.
    std::istringstream(testing::WaitForWholeFile(dir_ / "child").value_or("")) >> child;
    ASSERT_GT(child, 0);
    // The script is still in its "wait", so leaving this scope ends a program that is really
    // running, along with its "sleep".
    EXPECT_TRUE(kept.Running());
  }
  // The grandchild is not ours to wait for: it goes once the group is told to.
  bool gone = false;
  const auto end = std::chrono::steady_clock::now() + testing::FileWaitLimit;
  while (!gone && std::chrono::steady_clock::now() < end) {
    // The third field of this file is the process state. The file is missing once the process has
    // been collected; "Z" means it has ended but its parent has not collected it yet. Either
    // counts as gone.
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string pid, name, state;
    stat >> pid >> name >> state;
    gone = !stat || state == "Z";
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
}

TEST_F(ShellTest, AKeptProgramIsWaitedForWithinALimit) {
  ChildProgram ending;
  ASSERT_TRUE(ending.Start(std::vector<std::string>{"/bin/sh", "-c", "exit 3"}));
  // The limit is generous because it is just an upper bound: the wait returns as soon as the
  // program ends.
  EXPECT_EQ(ending.WaitWithin(std::chrono::minutes(5)), 3);
  // Ended and collected: nothing is left to wait for.
  EXPECT_FALSE(ending.Running());
  EXPECT_EQ(ending.WaitWithin(std::chrono::milliseconds(0)), std::nullopt);

  ChildProgram hanging;
  ASSERT_TRUE(hanging.Start(std::vector<std::string>{"/bin/sleep", "600"}));
  // Running out of time gives no status and leaves the program running; ending it takes a call to
  // Stop.
  EXPECT_EQ(hanging.WaitWithin(std::chrono::milliseconds(50)), std::nullopt);
  EXPECT_TRUE(hanging.Running());
  hanging.Stop();
  EXPECT_FALSE(hanging.Running());
}

TEST(Programs, CommandLinesSplitIntoArguments) {
  // Quotes group blanks and are dropped, even in the middle of a word: x"y z"w becomes "xy zw".
  // Backslashes stay as they are, and "" gives an empty argument.
  EXPECT_EQ(SplitCommandLine(R"("C:\Program Files\Reader\reader.exe" /t "%1"  "%2" x"y z"w "")"),
            (std::vector<std::string>{R"(C:\Program Files\Reader\reader.exe)", "/t", "%1", "%2", "xy zw", ""}));
  EXPECT_TRUE(SplitCommandLine("   ").empty());
}

TEST_F(ShellTest, ProgramsAreFoundOnTheSearchPath) {
  // Made without execute permission, so the search has to pass over it although the name matches.
  std::ofstream(dir_ / "plain") << "not a program";
  const char* saved = std::getenv("PATH");
  // Copied before PATH is changed, since the text getenv points to may not survive setenv.
  const std::string previous = saved != nullptr ? saved : "";
  ::setenv("PATH", ((dir_ / "none").string() + ":" + dir_.string()).c_str(), 1);
  EXPECT_EQ(FindProgram("opener"), opener_.string());
  EXPECT_EQ(FindProgram("plain"), "");
  EXPECT_EQ(FindProgram("missing"), "");
  ::setenv("PATH", previous.c_str(), 1);
  // PATH no longer holds the folder here, so a name given with its path is checked where it
  // stands, without a search.
  EXPECT_EQ(FindProgram(opener_.string()), opener_.string());
  EXPECT_EQ(FindProgram((dir_ / "plain").string()), "");
}

}  // namespace
}  // namespace platform
