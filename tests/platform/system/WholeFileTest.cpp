// Files written whole or not at all: replacing, failures at every step on a
// real full or read-only file system, the clearing of dead writers'
// temporaries, and the folder's sync after the rename.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/WholeFile.h"
#include "tests/platform/support/ScratchDisk.h"

namespace {

// Every fsync the program makes is noted while a test listens: the file's
// path, and the bytes of the file the test watches at that moment.
struct TSyncNote {
  std::string Path;
  std::string WatchedBytes;
};
std::vector<TSyncNote>* syncNotes = nullptr;
std::string watchedFile;

}  // namespace

// Takes the place of the C library's fsync in this test program.
extern "C" int fsync(int fd) {
  if (syncNotes != nullptr) {
    std::array<char, 4096> path{};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path.data(), path.size() - 1);
    syncNotes->push_back({n > 0 ? std::string(path.data(), static_cast<std::size_t>(n)) : std::string(),
                          file_testing::ScratchDisk::ReadBytes(watchedFile)});
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace platform {
namespace {

namespace fs = std::filesystem;
using file_testing::ScratchDisk;

std::optional<FileWriteError> Failure(const std::function<void()>& action) {
  try {
    action();
  } catch (const FileWriteError& error) {
    return error;
  }
  return std::nullopt;
}

// A child process that does nothing until it is killed; `prepare` runs in it
// first, and the parent goes on once it has.
class WaitingProcess {
 public:
  explicit WaitingProcess(const std::function<void()>& prepare = {}) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      if (prepare) prepare();
      static_cast<void>(::write(ready[1], "r", 1));
      for (;;) ::pause();
    }
    char byte = 0;
    static_cast<void>(::read(ready[0], &byte, 1));
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~WaitingProcess() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  WaitingProcess(const WaitingProcess&) = delete;
  WaitingProcess& operator=(const WaitingProcess&) = delete;
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// The number of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

std::string TemporaryOf(pid_t pid, int n, const std::string& name = "job.abs") {
  return "." + name + ".~" + std::to_string(pid) + "-" + std::to_string(n) + ".tmp";
}

TEST(WholeFile, ReplacesAFileKeepingItsPermissionsAndItsLink) {
  ScratchDisk disk("replace");
  const fs::path file = disk.Path() / "job.abs";
  WriteWholeFile(file, "first");
  EXPECT_EQ(ScratchDisk::ReadBytes(file), "first");

  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  WriteWholeFile(file, "second");
  EXPECT_EQ(ScratchDisk::ReadBytes(file), "second");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Saving through a link replaces what it points to; the link stays.
  fs::create_symlink("job.abs", disk.Path() / "link.abs");
  WriteWholeFile(disk.Path() / "link.abs", "third");
  EXPECT_TRUE(fs::is_symlink(disk.Path() / "link.abs"));
  EXPECT_EQ(ScratchDisk::ReadBytes(file), "third");
  EXPECT_EQ(disk.FileNames(), (std::vector<std::string>{"job.abs", "link.abs"}));
}

TEST(WholeFile, EveryFailureLeavesTheEarlierFileAndNoTemporary) {
  ScratchDisk disk("failures");
  const fs::path file = disk.Path() / "job.abs";
  WriteWholeFile(file, "earlier");

  const auto missing = Failure([&] { WriteWholeFile(disk.Path() / "no" / "job.abs", "x"); });
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->Stage(), FileWriteStage::Create);
  EXPECT_EQ(missing->Reason(),
            "no file can be made in the folder \"" + (disk.Path() / "no").string() + "\" (No such file or directory)");
  EXPECT_EQ(std::string(missing->what()), (disk.Path() / "no" / "job.abs").string() + ": " + missing->Reason());

  fs::create_directory(disk.Path() / "folder.abs");
  const auto folder = Failure([&] { WriteWholeFile(disk.Path() / "folder.abs", "x"); });
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->Stage(), FileWriteStage::Replace);
  EXPECT_EQ(folder->Reason(), "it is a folder");

  // The name is taken by a folder while the file is written.
  {
    WholeFileWriter writer(file.string());
    writer.Write("later");
    fs::remove(file);
    fs::create_directories(file / "inside");
    const auto renamed = Failure([&] { writer.Commit(); });
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->Stage(), FileWriteStage::Rename);
    EXPECT_TRUE(renamed->Reason().starts_with("the written file could not take its name (")) << renamed->Reason();
    // A writer that has failed writes nothing more.
    EXPECT_TRUE(Failure([&] { writer.Write("more"); }));
    EXPECT_TRUE(Failure([&] { writer.Commit(); }));
  }
  EXPECT_EQ(disk.FileNames(), (std::vector<std::string>{"folder.abs", "job.abs"}));
  EXPECT_TRUE(fs::is_directory(file));
}

TEST(WholeFile, AFullDiskKeepsTheEarlierFile) {
  ScratchDisk disk("full");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Unavailable();
  const fs::path file = disk.Path() / "job.abs";
  const std::string earlier(3000, 'e');
  WriteWholeFile(file, earlier);
  const std::string later(40000, 'l');

  // Nothing fits, then only a part.
  for (const std::size_t leave : {std::size_t{0}, std::size_t{8192}}) {
    SCOPED_TRACE(leave);
    disk.Fill(leave);
    const auto full = Failure([&] { WriteWholeFile(file, later); });
    ASSERT_TRUE(full);
    EXPECT_EQ(full->Stage(), FileWriteStage::Write);
    EXPECT_EQ(full->Code(), std::errc::no_space_on_device);
    EXPECT_EQ(full->Reason(), "the data did not all reach the disk (No space left on device)");
    EXPECT_TRUE(full->EarlierFileKept());
    EXPECT_EQ(ScratchDisk::ReadBytes(file), earlier);
    EXPECT_EQ(disk.FileNames(), std::vector<std::string>{"job.abs"});
    disk.Free();
  }
  WriteWholeFile(file, later);
  EXPECT_EQ(ScratchDisk::ReadBytes(file), later);
}

TEST(WholeFile, AFolderThatCannotBeWrittenSaysSoWithTheSystemsReason) {
  ScratchDisk disk("readonly");
  const fs::path file = disk.Path() / "job.abs";
  WriteWholeFile(file, "earlier");
  disk.MakeReadOnly(true);
  const std::string reason = disk.Mounted() ? "(Read-only file system)" : "(Permission denied)";

  const auto replacing = Failure([&] { WriteWholeFile(file, "later"); });
  ASSERT_TRUE(replacing);
  EXPECT_EQ(replacing->Stage(), FileWriteStage::Replace);
  EXPECT_EQ(replacing->Reason(), "the folder \"" + disk.Path().string() + "\" cannot be written " + reason);

  const auto creating = Failure([&] { WriteWholeFile(disk.Path() / "new.abs", "new"); });
  ASSERT_TRUE(creating);
  EXPECT_EQ(creating->Stage(), FileWriteStage::Create);
  EXPECT_EQ(creating->Reason(), "no file can be made in the folder \"" + disk.Path().string() + "\" " + reason);

  disk.MakeReadOnly(false);
  EXPECT_EQ(ScratchDisk::ReadBytes(file), "earlier");
  EXPECT_EQ(disk.FileNames(), std::vector<std::string>{"job.abs"});
}

TEST(WholeFile, OnlyTemporariesOfWritersThatEndedAreCleared) {
  ScratchDisk disk("stale");
  const fs::path folder = disk.Path();
  const pid_t ended = EndedProcess();
  const WaitingProcess running;
  // A temporary whose writer runs elsewhere (another machine on a shared
  // folder) holds its lock though its number names no process here.
  const std::string held = TemporaryOf(ended, 7);
  ScratchDisk::WriteBytes(folder / held, "held");
  const WaitingProcess holder([&] {
    const int fd = ::open((folder / held).c_str(), O_RDONLY);
    ::flock(fd, LOCK_EX);
  });

  const std::vector<std::string> kept = {
      held,
      TemporaryOf(running.Pid(), 0),
      TemporaryOf(::getpid(), 90),
      TemporaryOf(ended, 1, "other.abs"),
      "." + std::string("job.abs.~") + std::to_string(ended) + "x-1.tmp",
      "job.abs.~" + std::to_string(ended) + "-1.tmp",
      ".job.abs.~" + std::to_string(ended) + "-.tmp",
  };
  for (const std::string& name : kept) ScratchDisk::WriteBytes(folder / name, "kept");
  ScratchDisk::WriteBytes(folder / TemporaryOf(ended, 0), "stale");
  ScratchDisk::WriteBytes(folder / TemporaryOf(ended, 12), "stale");

  // A writer killed half-way leaves its temporary; the next write clears it.
  const pid_t killed = ::fork();
  if (killed == 0) {
    WholeFileWriter writer((folder / "job.abs").string());
    writer.Write("half");
    ::kill(::getpid(), SIGKILL);
  }
  ::waitpid(killed, nullptr, 0);
  const std::string killedPrefix = ".job.abs.~" + std::to_string(killed) + "-";
  const std::vector<std::string> before = disk.FileNames();
  ASSERT_EQ(std::count_if(before.begin(), before.end(),
                          [&](const std::string& name) { return name.starts_with(killedPrefix); }),
            1)
      << ::testing::PrintToString(before);

  WriteWholeFile(folder / "job.abs", "whole");
  std::vector<std::string> expected = kept;
  expected.push_back("job.abs");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(disk.FileNames(), expected);
  EXPECT_EQ(RemoveStaleTemporaries((folder / "job.abs").string()), 0);
}

TEST(WholeFile, TheFolderIsSyncedAfterTheNewNameIsInPlace) {
  ScratchDisk disk("sync");
  const fs::path file = disk.Path() / "job.abs";
  WriteWholeFile(file, "earlier");
  std::vector<TSyncNote> notes;
  watchedFile = file.string();
  syncNotes = &notes;
  WriteWholeFile(file, "later");
  syncNotes = nullptr;

  ASSERT_EQ(notes.size(), 2u);
  // First the bytes, while the file still holds the earlier ones...
  EXPECT_TRUE(fs::path(notes[0].Path).filename().string().starts_with(".job.abs.~")) << notes[0].Path;
  EXPECT_EQ(notes[0].WatchedBytes, "earlier");
  // ...then the folder, once its entry names the new file.
  EXPECT_EQ(notes[1].Path, disk.Path().string());
  EXPECT_EQ(notes[1].WatchedBytes, "later");
}

}  // namespace
}  // namespace platform
