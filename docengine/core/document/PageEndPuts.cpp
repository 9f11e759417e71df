// The registered put of the content the canvas places as a page ends.

#include "docengine/core/document/PageEndPuts.h"

#include <utility>

namespace quib {
namespace {

TPageEndPut& Registered() {
  static TPageEndPut put = nullptr;
  return put;
}

}  // namespace

TPageEndPut FindPageEndPut() { return Registered(); }

TPageEndPutRegistration::TPageEndPutRegistration(TPageEndPut aPut) : FPrevious(std::exchange(Registered(), aPut)) {}

TPageEndPutRegistration::~TPageEndPutRegistration() { Registered() = FPrevious; }

}  // namespace quib
