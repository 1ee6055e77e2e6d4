#pragma once

// The hooking platform's one call: replaces the implementation of a class's method and stores the
// previous one in *previous before the replacement can be called.
#include "toolkit/uikit/declarations/ObjcRuntime.h"

extern "C" {

void MSHookMessageEx(Class cls, SEL selector, IMP replacement, IMP* previous);

}  // extern "C"
