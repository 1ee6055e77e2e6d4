#pragma once

#include <string_view>

namespace rt {

// An interned selector name: two selectors are equal exactly when their pointers are.
struct SelectorName;
using SEL = const SelectorName*;

// Returns the one selector for this name, registering it on first use.
SEL sel_registerName(std::string_view name);
// Null for null.
const char* sel_getName(SEL sel);
// True when the selector takes an argument (its name ends with a colon).
bool sel_takesArgument(SEL sel);

}  // namespace rt
