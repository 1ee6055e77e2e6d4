#pragma once

namespace sim {

// The exit statuses of a suite's run (`test`); after an interrupting signal, the signal's instead.
struct SuiteExit {
  static constexpr int kPassed = 0;
  // A scenario failed or was not played.
  static constexpr int kFailed = 1;
  // The paths, the options or the outputs keep the suite from playing (or from writing its results).
  static constexpr int kBadInput = 2;
};

}  // namespace sim
