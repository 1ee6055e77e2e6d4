#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "tools/sim/runner/ProcessPool.h"
#include "tools/sim/runner/ScenarioPlayer.h"
#include "tools/sim/scenario/ScenarioResult.h"

namespace sim {

// `test --max-failures N` and `--timeout SECONDS`: the limits the process pool plays the scenarios
// under, and the results of the scenarios they stop or leave unplayed.
class RunLimits {
 public:
  RunLimits(int maxFailures, double timeoutSeconds) : maxFailures_(maxFailures), timeoutSeconds_(timeoutSeconds) {}
  RunLimits(const RunLimits&) = delete;
  RunLimits& operator=(const RunLimits&) = delete;

  // For ProcessPool::run; it counts the failures of the ends it is shown, so it lives as long as the run.
  ProcessPool::Limits poolLimits();

  // The result of a scenario the limits ended: left unplayed, or stopped for its time (failing at the
  // line its process was on, as the process answered once stopped; with the file alone when it did not
  // answer). Nothing for a process that ended on its own.
  std::optional<ScenarioResult> resultOf(const Scenario& scenario, const ProcessPool::ChildEnd& end) const;

  // Whether a process's end counts as a failure: anything but an answer of a passed scenario.
  static bool failed(const ProcessPool::ChildEnd& end);
  // "1.5 s": seconds as the messages write them.
  static std::string secondsText(double seconds);

 private:
  int maxFailures_;
  double timeoutSeconds_;
  std::size_t failures_ = 0;
};

}  // namespace sim
