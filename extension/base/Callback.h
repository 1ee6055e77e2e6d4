#pragma once

#include "base/Memory.h"

namespace tk {

// A function and its context, borrowed: whoever is handed one calls it only while the call that
// handed it over runs (an animation's changes run before animateWithDuration returns).
struct Callback {
  void (*function)(void* context) = nullptr;
  void* context = nullptr;

  void operator()() const {
    if (function) function(context);
  }
  explicit operator bool() const { return function != nullptr; }
};

// The callback that runs a callable kept by the caller.
template <class F>
Callback borrow(F& callable) {
  return {[](void* context) { (*static_cast<F*>(context))(); }, &callable};
}

// A borrowed callable of a given signature, the one-off form of a function and its context.
template <class Signature>
class FunctionRef;

template <class R, class... A>
class FunctionRef<R(A...)> {
 public:
  FunctionRef() = default;
  template <class F>
  FunctionRef(F& callable)  // NOLINT: converting on purpose, like a function pointer
      : call_([](void* context, A... args) -> R { return (*static_cast<F*>(context))(tk::forward<A>(args)...); }),
        context_(&callable) {}

  R operator()(A... args) const { return call_(context_, tk::forward<A>(args)...); }
  explicit operator bool() const { return call_ != nullptr; }

 private:
  R (*call_)(void*, A...) = nullptr;
  void* context_ = nullptr;
};

}  // namespace tk
