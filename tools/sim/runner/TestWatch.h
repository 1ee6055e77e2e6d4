#pragma once

#include <iosfwd>

#include "tools/sim/runner/SuiteOptions.h"

namespace sim {

// `tapdeck-sim test --watch`: a first round as `test` plays it, then a round each time files change,
// playing again only what the change affects: a scenario file itself, a reference picture or vCard file
// the scenarios that name it, any file of the device's root (or the backup or vCard file it is made
// with) every scenario. Each later round begins with "-- HH:MM:SS changed: PATH". It ends on an
// interrupting signal, with that signal's exit status (130 for SIGINT).
class TestWatch {
 public:
  static int run(const SuiteOptions& options, std::ostream& out, std::ostream& err);
};

}  // namespace sim
