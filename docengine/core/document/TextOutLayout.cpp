// The registered layout of TextOut text that does not run left to right.

#include "docengine/core/document/TextOutLayout.h"

#include <utility>

namespace quib {
namespace {

TTextOutLayout& Registered() {
  static TTextOutLayout layout = nullptr;
  return layout;
}

}  // namespace

TTextOutLayout FindTextOutLayout() { return Registered(); }

TTextOutLayoutRegistration::TTextOutLayoutRegistration(TTextOutLayout aLayout)
    : FPrevious(std::exchange(Registered(), aLayout)) {}

TTextOutLayoutRegistration::~TTextOutLayoutRegistration() { Registered() = FPrevious; }

}  // namespace quib
