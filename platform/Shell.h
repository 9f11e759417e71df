#pragma once
// Opening a document or an address with the desktop's default application,
// as a user double-clicking it would. The engine asks for it when a finished
// file is to be shown. The desktop implementation is current unless another
// one is installed; tests install one that records the requests.

#include <string>
#include <string_view>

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
