#include "docengine/core/environment/QuibModule.h"

#include <atomic>
#include <cstdlib>

#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/environment/QuibEnvironment.h"

namespace quib {
namespace {

std::atomic<bool> moduleEnded{false};

void EndQuibModule() {
  if (moduleEnded.exchange(true)) return;
  FreeQuibEnvironment();
  UnloadCompanionLibraries();
}

}  // namespace

void ScheduleQuibModuleEnd() {
  // Should the registration fail, the libraries stay loaded until the
  // process is gone, without their LibClose.
  [[maybe_unused]] const int failed = std::atexit(EndQuibModule);
}

}  // namespace quib
