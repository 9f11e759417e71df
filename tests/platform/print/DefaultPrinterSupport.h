#pragma once
// What the tests of the default printer need beside a scheduler: the
// destination the scheduler or the user marks the default, read straight
// from CUPS, and the variables that name one (LPDEST, PRINTER) removed for
// the length of a test.

#include <cups/cups.h>
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform::testing {

// The destination marked the default ("queue" or "queue/instance"); empty
// when none is marked.
inline std::string MarkedDefaultDestination() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::string marked;
  for (int i = 0; i < count; ++i) {
    if (dests[i].is_default == 0) continue;
    marked = dests[i].name;
    if (dests[i].instance != nullptr) marked += std::string("/") + dests[i].instance;
  }
  cupsFreeDests(count, dests);
  return marked;
}

// An environment variable removed for the life of the object.
class UnsetEnvironment {
 public:
  explicit UnsetEnvironment(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
    ::unsetenv(name);
  }
  ~UnsetEnvironment() {
    if (saved_) ::setenv(name_, saved_->c_str(), 1);
  }
  UnsetEnvironment(const UnsetEnvironment&) = delete;
  UnsetEnvironment& operator=(const UnsetEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// No variable of this process names a default printer.
struct NoDefaultPrinterVariables {
  UnsetEnvironment lpdest{"LPDEST"};
  UnsetEnvironment printer{"PRINTER"};
};

}  // namespace platform::testing
