// The library's one entry: its load-time initialiser.
#include "switcher/Hooks.h"

namespace {

__attribute__((constructor)) void tapdeckLoaded() { tapdeck::installHooks(); }

}  // namespace
