// The component's temporary files.

#include "docengine/core/services/TempFiles.h"

#include <filesystem>
#include <system_error>

namespace quib {

void TTempFiles::Add(std::string_view aFileName) {
  if (!aFileName.empty()) FNames.emplace_back(aFileName);
}

void TTempFiles::DeleteAll() noexcept {
  for (const std::string& name : FNames) {
    // The error_code overload reports a failed deletion instead of throwing, so the loop goes on
    // to the next name in this noexcept function.
    std::error_code ignored;
    std::filesystem::remove(name, ignored);
  }
  FNames.clear();
}

}  // namespace quib
