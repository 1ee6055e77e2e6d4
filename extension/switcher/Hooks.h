#pragma once

namespace tapdeck {

// Looks the host's switcher classes up by name and installs the eight hooks, in order. Installing
// happens once per process; later calls do nothing.
void installHooks();

}  // namespace tapdeck
