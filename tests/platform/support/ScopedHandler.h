#pragma once
// A test's handler on a component's event, given back when the handler's
// scope ends. A component may fire its events while it is torn down (a
// viewer closing, a document abandoned), and a test's component often lives
// longer than the locals its handler writes to; declared after those
// locals, the handler is taken off before they go.
//
//   int closes = 0;
//   const ScopedHandler heard(tovrel.OnCloseDisplay, [&](TTovrel&) { ++closes; });

#include <functional>
#include <type_traits>
#include <utility>

namespace platform::testing {

template <class Signature>
class ScopedHandler {
 public:
  ScopedHandler(std::function<Signature>& aEvent, std::type_identity_t<std::function<Signature>> aHandler)
      : event_(aEvent), previous_(std::exchange(aEvent, std::move(aHandler))) {}
  ~ScopedHandler() { event_ = std::move(previous_); }
  ScopedHandler(const ScopedHandler&) = delete;
  ScopedHandler& operator=(const ScopedHandler&) = delete;

 private:
  std::function<Signature>& event_;
  std::function<Signature> previous_;
};

}  // namespace platform::testing
