#pragma once

// The library's entry.
namespace tapdeck {

// Looks the host's switcher classes up by name and installs the eight hooks, in order. Installing
// happens once per process; later calls do nothing. The load-time initialiser calls it.
void installHooks();

}  // namespace tapdeck
