#include "platform/Shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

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

}  // namespace

DesktopShell::DesktopShell(std::string opener) : opener_(std::move(opener)) {}

bool DesktopShell::OpenDocument(std::string_view target) {
  // A zero byte would end the argument early and open another file.
  if (target.empty() || target.find('\0') != std::string_view::npos) return false;
  std::string program = opener_;
  std::string argument = AsArgument(target);
  std::vector<char*> argv = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  // The opener hands the document over and ends; it is waited for on the
  // side so that it leaves no zombie and the caller does not wait.
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

Shell& CurrentShell() {
  Shell* shell = installedShell.load();
  return shell != nullptr ? *shell : DefaultShell();
}

Shell* InstallShell(Shell* shell) { return installedShell.exchange(shell); }

}  // namespace platform
