/*
 * Keeps one printer device in a function-local static that is filled at most once and lent out by
 * pointer; since a filled device is not replaced, the pointer stays valid until static
 * destruction.
 */
#include "docengine/devices/ReferenceDevice.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/Printer.h"

namespace quib {
namespace {

std::optional<platform::PrinterDevice>& StoredReferenceDevice() {
  static std::optional<platform::PrinterDevice> device;
  return device;
}

}  // namespace

const platform::PrinterDevice* ReferenceDevice() {
  const std::optional<platform::PrinterDevice>& device = StoredReferenceDevice();
  return device ? &*device : nullptr;
}

void MakeReferenceDevice() {
  std::optional<platform::PrinterDevice>& device = StoredReferenceDevice();
  if (device) return;
  const platform::Printer& printer = platform::CurrentPrinter();
  const std::vector<std::string> printers = printer.Printers();
  if (printers.empty()) return;
  // A negative index counts as 0, while one past the list, such as 2 with two printers, leaves the
  // device unset.
  const auto index = static_cast<std::size_t>(std::max(0, printer.PrinterIndex()));
  if (index >= printers.size()) return;
  device = platform::CurrentPrintSystem().Device(printers[index], platform::PrintSettings{});
}

}  // namespace quib
