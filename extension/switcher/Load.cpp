// The library's one entry: its load-time initialiser.
#include "toolkit/TapdeckClasses.h"

namespace {

__attribute__((constructor)) void tapdeckLoaded() { tapdeck::installHooks(); }

}  // namespace
