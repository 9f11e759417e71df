#pragma once
// Opening a document or an address with the desktop's default application,
// as a user double-clicking it would. The engine asks for it when a finished
// file is to be shown. The desktop implementation is current unless another
// one is installed; tests install one that records the requests.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Shell {
 public:
  virtual ~Shell() = default;

  // Asks the desktop to open `target` (a file name or an address, UTF-8)
  // and returns without waiting for the application. False when the request
  // could not be handed to the desktop.
  virtual bool OpenDocument(std::string_view target) = 0;
};

// The desktop's opener run as a program with the target as its one
// argument: an argument vector, never a command line for a shell to
// interpret, so that no character of a file name can run anything.
class DesktopShell final : public Shell {
 public:
  // The opener is looked up on the search path when it has no folder.
  explicit DesktopShell(std::string opener = "xdg-open");

  bool OpenDocument(std::string_view target) override;

 private:
  std::string opener_;
};

// ---- Programs started with an argument vector -----------------------------
// Every program is started from its argument vector, never from a command
// line a shell would interpret, so that no character of an argument (a file
// or printer name) can run anything. arguments[0] is the program, looked up
// on the search path when it has no folder. An argument holding a zero byte
// is refused: it would end early and mean something else.

// Starts the program and returns without waiting for it; its end is
// collected on the side. Its standard input is the null device. False when
// it could not be started.
bool StartProgram(std::span<const std::string> arguments);

// Runs the program with `input` on its standard input, waits for it and
// gives its exit status (0 to 255); -1 when it could not be started or was
// ended by a signal.
int RunProgram(std::span<const std::string> arguments, std::string_view input);

// A program started in a process group of its own and kept: when the
// object is stopped or goes, the group is asked to end (SIGTERM) and the
// program is waited for.
class ChildProgram {
 public:
  ChildProgram() = default;
  ~ChildProgram() { Stop(); }
  ChildProgram(ChildProgram&& other) noexcept;
  ChildProgram& operator=(ChildProgram&& other) noexcept;
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // False when the program could not be started (the object then holds none).
  bool Start(std::span<const std::string> arguments);
  // True while a started program has not ended.
  bool Running();
  // Waits at most `limit` for the program to end: its exit status (0 to
  // 255, -1 when a signal ended it), after which the object holds none;
  // nullopt while it still runs (or when none was started).
  std::optional<int> WaitWithin(std::chrono::milliseconds limit);
  void Stop() noexcept;

 private:
  int pid_ = -1;
};

// The full name of an executable program of that name on the search path
// (PATH); empty when there is none. A name with a folder is taken as it is
// when it is executable.
std::string FindProgram(std::string_view name);

// A command line as the system stores it for a file type ("lp -d "%2" "%1"")
// as an argument vector: arguments are separated by blanks, double quotes
// group blanks into an argument and are dropped.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The process-wide implementation: a DesktopShell until another is installed.
Shell& CurrentShell();

// Makes `shell` current (not owned; it must outlive its installation) and
// returns the one it replaces; nullptr goes back to the desktop.
Shell* InstallShell(Shell* shell);

// Installs an implementation for the lifetime of the guard, then restores
// the one that was current before.
class ScopedShell {
 public:
  explicit ScopedShell(Shell& shell) : previous_(InstallShell(&shell)) {}
  ~ScopedShell() { InstallShell(previous_); }
  ScopedShell(const ScopedShell&) = delete;
  ScopedShell& operator=(const ScopedShell&) = delete;

 private:
  Shell* previous_;
};

}  // namespace platform
