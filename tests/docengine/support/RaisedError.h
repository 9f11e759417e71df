#pragma once
// What a call raised, for the tests' checks of the engine's refusals.

#include <functional>
#include <optional>
#include <string>

#include "docengine/core/errors/QuibError.h"

namespace quib::testing {

// The engine error `action` raises; std::nullopt when it raises none.
inline std::optional<EQuibError> RaisedError(const std::function<void()>& action) {
  try {
    action();
  } catch (const EQuibError& error) {
    return error;
  }
  return std::nullopt;
}

// The number of the engine error the call raises (0 is "000", the internal
// error), with its first parameter in *aParam1 when given; -1 when it
// raises none.
inline int ErrorOf(const std::function<void()>& aCall, std::string* aParam1 = nullptr) {
  const std::optional<EQuibError> error = RaisedError(aCall);
  if (!error) return -1;
  if (aParam1 != nullptr) *aParam1 = error->Param1();
  return error->ErrorNo();
}

}  // namespace quib::testing
