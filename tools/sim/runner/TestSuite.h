#pragma once

#include <iosfwd>

#include "tools/sim/runner/SuiteOptions.h"

namespace sim {

// A suite's run, as `test` plays it: the scenarios of the paths read, then listed (--list) or played,
// each on a fresh copy of the device in a process of its own, printing one line a scenario ("ok NAME
// (0.12 s)" or "FAIL NAME: FILE:LINE: message") and a closing line ("N passed, M failed"); with
// --watch, again on each change (see TestWatch).
class TestSuite {
 public:
  // The exit status (see SuiteExit).
  static int run(const SuiteOptions& options, std::ostream& out, std::ostream& err);
};

}  // namespace sim
