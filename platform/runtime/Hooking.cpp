/*
 * Swaps the implementation that answers a selector, after checking that one exists, possibly
 * inherited, and that its stored signature equals the replacement's.
 */
#include "runtime/Hooking.h"

#include <cstdio>

namespace rt {

bool hookMessage(Class* cls, SEL sel, IMP replacement, const std::type_info& type, IMP* previous) {
  // Cleared first, so every refusal below leaves null behind.
  if (previous) *previous = nullptr;
  auto refuse = [&](const char* why) {
    std::fprintf(stderr, "MS:Error: hook of %s on %s refused: %s\n", sel ? sel_getName(sel) : "(null)",
                 cls ? class_getName(cls) : "(null class)", why);
    return false;
  };
  if (!cls) return refuse("no class");
  if (!sel || !replacement) return refuse("no selector or replacement");
  const Method* current = class_getInstanceMethod(cls, sel);
  if (!current) return refuse("the class does not answer the selector");
  if (*current->type != type) return refuse("the replacement has another signature");
  // Copied out before setMethod, because current may point at the very table entry that setMethod
  // overwrites.
  IMP old = current->imp;
  cls->setMethod(Method{sel, replacement, &type});
  if (previous) *previous = old;
  return true;
}

}  // namespace rt
