/*
 * Starts other programs with posix_spawnp, looks after their ends, and on top of that hands
 * documents to the desktop's opener. Arguments pass through Spawn, which checks and copies them
 * before the child is created; the callers differ in the child's standard input and in who
 * collects it. StartProgram leaves that to a detached thread, RunProgram waits in place, and
 * ChildProgram keeps the process id for later calls. The current Shell is one atomic pointer
 * shared by the process, where null stands for the built-in DesktopShell.
 */
#include "platform/system/Shell.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

extern char** environ;

namespace platform {
namespace {

std::atomic<Shell*> installedShell{nullptr};

Shell& DefaultShell() {
  static DesktopShell shell;
  return shell;
}

// The opener reads an argument starting with "-" as an option; a file name
// of that kind is given from the current folder instead.
std::string AsArgument(std::string_view target) {
  if (!target.empty() && target.front() == '-') return "./" + std::string(target);
  return std::string(target);
}

bool IsStartable(std::span<const std::string> arguments) {
  if (arguments.empty() || arguments.front().empty()) return false;
  for (const std::string& argument : arguments) {
    if (argument.find('\0') != std::string::npos) return false;
  }
  return true;
}

// posix_spawn wants writable, zero-terminated arguments.
class ArgumentVector {
 public:
  // The pointers lead into the strings of copies_, so copies_ must be complete before the first
  // one is taken and must not change afterwards. The closing null marks the end of the list for
  // posix_spawnp.
  explicit ArgumentVector(std::span<const std::string> arguments) : copies_(arguments.begin(), arguments.end()) {
    for (std::string& copy : copies_) pointers_.push_back(copy.data());
    pointers_.push_back(nullptr);
  }
  const char* Program() const { return copies_.front().c_str(); }
  char* const* Pointers() { return pointers_.data(); }

 private:
  std::vector<std::string> copies_;
  std::vector<char*> pointers_;
};

class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  bool InputFromNullDevice() {
    return ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0;
  }
  bool InputFrom(int fd) { return ::posix_spawn_file_actions_adddup2(&actions_, fd, STDIN_FILENO) == 0; }
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
 public:
  SpawnAttributes() { ::posix_spawnattr_init(&attributes_); }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  // Group 0 means that the child leads a new group whose number is its own process id.
  // ChildProgram::Stop relies on this when it signals -child.
  bool OwnProcessGroup() {
    return ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP) == 0 &&
           ::posix_spawnattr_setpgroup(&attributes_, 0) == 0;
  }
  posix_spawnattr_t* Get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// posix_spawnp returns the error number itself, so 0 is the only success, and `child` is
// meaningful only after true. The check comes first because ArgumentVector::Program needs a first
// argument.
bool Spawn(std::span<const std::string> arguments, SpawnActions& actions, posix_spawnattr_t* attributes,
           pid_t& child) {
  if (!IsStartable(arguments)) return false;
  ArgumentVector argv(arguments);
  return ::posix_spawnp(&child, argv.Program(), actions.Get(), attributes, argv.Pointers(), environ) == 0;
}

// The exit status, or -1 for a program ended by a signal.
int WaitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Collected on a thread of its own, so that it leaves no zombie and the
// caller does not wait.
void CollectOnTheSide(pid_t child) {
  std::thread([child] { WaitFor(child); }).detach();
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Writes everything the reader takes; a reader that stops reading early
// (it has ended) ends the writing without a signal.
void SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

DesktopShell::DesktopShell(std::string opener) : opener_(std::move(opener)) {}

bool DesktopShell::OpenDocument(std::string_view target) {
  if (target.empty()) return false;
  const std::string arguments[] = {opener_, AsArgument(target)};
  return StartProgram(arguments);
}

bool StartProgram(std::span<const std::string> arguments) {
  SpawnActions actions;
  if (!actions.InputFromNullDevice()) return false;
  pid_t child = 0;
  if (!Spawn(arguments, actions, nullptr, child)) return false;
  CollectOnTheSide(child);
  return true;
}

int RunProgram(std::span<const std::string> arguments, std::string_view input) {
  // A socket rather than a pipe: writing to it after the program has gone
  // fails instead of raising SIGPIPE in this process.
  int ends[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
  FileDescriptor ours(ends[0]);
  FileDescriptor theirs(ends[1]);
  SpawnActions actions;
  if (!actions.InputFrom(theirs.Get())) return -1;
  pid_t child = 0;
  if (!Spawn(arguments, actions, nullptr, child)) return -1;
  // With this copy closed, SendAll gets an error if the child ends early, instead of blocking on a
  // full socket that nobody reads.
  theirs.Close();
  SendAll(ours.Get(), input);
  // Closing gives the child its end of input. Waiting first would hang with a program that reads
  // to the end.
  ours.Close();
  return WaitFor(child);
}

ChildProgram::ChildProgram(ChildProgram&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}

ChildProgram& ChildProgram::operator=(ChildProgram&& other) noexcept {
  if (this != &other) {
    // The program held so far must be ended before its id is overwritten. The check above keeps a
    // self-move from ending the very program that is to be kept.
    Stop();
    pid_ = std::exchange(other.pid_, -1);
  }
  return *this;
}

bool ChildProgram::Start(std::span<const std::string> arguments) {
  Stop();
  SpawnActions actions;
  SpawnAttributes attributes;
  if (!actions.InputFromNullDevice() || !attributes.OwnProcessGroup()) return false;
  pid_t child = 0;
  if (!Spawn(arguments, actions, attributes.Get(), child)) return false;
  pid_ = child;
  return true;
}

bool ChildProgram::Running() {
  if (pid_ < 0) return false;
  int status = 0;
  return ::waitpid(pid_, &status, WNOHANG) == 0;
}

// Looks at the child before the clock, so a limit of 0 still collects a program that has ended.
// With a limit of 50 ms the looks fall at about 0, 20, 40 and 60 ms, and the last one gives up.
std::optional<int> ChildProgram::WaitWithin(std::chrono::milliseconds limit) {
  if (pid_ < 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) {
      // The system may give a collected id to another process, so it is forgotten at once.
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (ended < 0 && errno != EINTR) {
      pid_ = -1;
      return -1;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Forgets the id first, so a second call does nothing. The program has 5 seconds to end after
// SIGTERM; then the group gets SIGKILL and the wait has no limit. The destructor, Start and move
// assignment can therefore hold their caller that long too.
void ChildProgram::Stop() noexcept {
  if (pid_ < 0) return;
  const pid_t child = std::exchange(pid_, -1);
  // The whole group: a program may have handed its work to children of its own.
  ::kill(-child, SIGTERM);
  int status = 0;
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child || (ended < 0 && errno != EINTR)) return;
    std::this_thread::sleep_for(20ms);
  }
  ::kill(-child, SIGKILL);
  WaitFor(child);
}

std::string FindProgram(std::string_view name) {
  if (name.empty()) return {};
  const std::string program(name);
  if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : std::string{};
  const char* searchPath = std::getenv("PATH");
  const std::string_view folders = searchPath != nullptr ? searchPath : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The `<=` lets a trailing colon count as an empty entry: for "/bin:" the second round has start
  // 5, equal to the size, and tries the current folder. A PATH set to empty text likewise gives
  // that one entry.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string_view::npos) end = folders.size();
    // An empty entry is the current folder.
    const std::string_view folder = folders.substr(start, end - start);
    const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + program;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> arguments;
  std::string current;
  // Kept apart from `current` so that "" yields an empty argument instead of vanishing. Quotes may
  // open inside an argument: a"b c"d gives the one argument ab cd. A quote left open runs to the
  // end of the line.
  bool inArgument = false;
  bool quoted = false;
  for (const char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      inArgument = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inArgument) arguments.push_back(std::exchange(current, {}));
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) arguments.push_back(std::move(current));
  return arguments;
}

Shell& CurrentShell() {
  Shell* shell = installedShell.load();
  return shell != nullptr ? *shell : DefaultShell();
}

// Gives null when the default was current; installing that null again restores the default, which
// is what ScopedShell does when it ends.
Shell* InstallShell(Shell* shell) { return installedShell.exchange(shell); }

}  // namespace platform
