/*
 * Holds the current print system in one atomic pointer, where null stands for the CUPS one, a
 * function-local static built the first time it is asked for.
 */
#include "platform/print/PrintSystem.h"

#include <atomic>

#include "platform/print/CupsPrintSystem.h"

namespace platform {
namespace {

std::atomic<PrintSystem*> installedPrintSystem{nullptr};

PrintSystem& DefaultPrintSystem() {
  static CupsPrintSystem system;
  return system;
}

}  // namespace

PrintSystem& CurrentPrintSystem() {
  PrintSystem* system = installedPrintSystem.load();
  return system != nullptr ? *system : DefaultPrintSystem();
}

PrintSystem* InstallPrintSystem(PrintSystem* system) { return installedPrintSystem.exchange(system); }

}  // namespace platform
