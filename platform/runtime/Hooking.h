#pragma once

#include "runtime/Runtime.h"

// The hooking service: replaces the method that answers a selector for a class.
//
// After a successful hook the class answers sel with the replacement, and *previous holds the
// implementation that answered before; when that one was inherited, the replacement is installed on
// the class itself and its ancestors keep theirs.
//
// A hook is refused, with nothing installed and *previous set to null, when the class is null
// (a class that was not found by name), when neither the class nor an ancestor answers sel, or
// when the answering implementation has another signature than the replacement. A refusal is
// reported on standard error and answered false; it never crashes the host.
namespace rt {

bool hookMessage(Class* cls, SEL sel, IMP replacement, const std::type_info& type, IMP* previous);

template <class R, class... A>
bool MSHookMessageEx(Class* cls, SEL sel, Implementation<R, A...> replacement,
                     Implementation<R, A...>* previous) {
  IMP old = nullptr;
  bool hooked = hookMessage(cls, sel, reinterpret_cast<IMP>(replacement), typeid(Implementation<R, A...>), &old);
  if (previous) *previous = reinterpret_cast<Implementation<R, A...>>(old);
  return hooked;
}

}  // namespace rt
