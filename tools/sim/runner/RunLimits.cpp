/*
 * Translates the two limits into what the process pool understands, then turns the ends the pool
 * reports back into scenario results. poolLimits() comes first; its callback counts failures in
 * failures_ as jobs end, and resultOf() later words the ends that the limits caused. Both failed()
 * and resultOf() read a child's output through answered().
 */
#include "tools/sim/runner/RunLimits.h"

#include <cstdio>

namespace sim {

namespace {

// Parsing runs with exceptions off, so broken or empty output becomes a discarded value handed to
// fromJson instead of a throw. The output of a process that ended badly is not looked at.
std::optional<ScenarioResult> answered(const ProcessPool::ChildEnd& end) {
  if (end.failure) return std::nullopt;
  return ScenarioResult::fromJson(nlohmann::json::parse(end.output, nullptr, false));
}

}  // namespace

// %g drops trailing zeros and keeps six significant digits: 1.5 gives "1.5 s", 60 gives "60 s".
std::string RunLimits::secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", seconds);
  return text;
}

bool RunLimits::failed(const ProcessPool::ChildEnd& end) {
  // This has to come before the answer is read: a job never started has no output, and would
  // otherwise count as a failure. A timed-out one fails whatever it managed to answer.
  if (end.notStarted) return false;
  if (end.timedOut) return true;
  std::optional<ScenarioResult> result = answered(end);
  return !result || result->status() != ScenarioResult::Status::Passed;
}

ProcessPool::Limits RunLimits::poolLimits() {
  ProcessPool::Limits limits;
  limits.secondsEach = timeoutSeconds_;
  if (maxFailures_ > 0) {
    // The pool calls this in the parent process, so the count survives from one job to the next.
    // With a maximum of 2, the first failure brings it to 1 and the run goes on; the second brings
    // it to 2 and the answer is yes from then on. When the maximum is 0 or less no callback is
    // set, and the pool does not ask.
    limits.stopsTheRest = [this](std::size_t /*index*/, const ProcessPool::ChildEnd& end) {
      failures_ += failed(end);
      return failures_ >= static_cast<std::size_t>(maxFailures_);
    };
  }
  return limits;
}

std::optional<ScenarioResult> RunLimits::resultOf(const Scenario& scenario, const ProcessPool::ChildEnd& end) const {
  if (end.notStarted) {
    ScenarioResult result;
    result.name = scenario.name;
    result.file = scenario.file;
    result.notPlayed = "not played: " + std::to_string(maxFailures_) + (maxFailures_ == 1 ? " scenario" : " scenarios") +
                       " failed before it could start (--max-failures " + std::to_string(maxFailures_) + ")";
    return result;
  }
  if (!end.timedOut) return std::nullopt;
  // A process stopped by SIGTERM answers as an interrupted run: stopped at a line, by the signal.
  ScenarioResult result = answered(end).value_or(ScenarioResult{});
  result.name = scenario.name;
  result.file = scenario.file;
  ScenarioError stop = result.error.value_or(ScenarioError{});
  // A line or place from the child's answer is kept; the file stands in only when neither is
  // known, as after a SIGKILL.
  if (stop.line <= 0 && stop.place.empty()) stop.place = scenario.file;
  stop.message = "still playing after --timeout " + secondsText(timeoutSeconds_) + " of real time: stopped";
  // The interruption moves from error to failures, so the scenario reads as failed at that line
  // and not as interrupted; failures it had already recorded stay ahead of it.
  result.error.reset();
  result.failures.push_back(stop);
  // Without an answer the time would be 0; a measured time longer than the limit is kept.
  if (result.realSeconds < timeoutSeconds_) result.realSeconds = timeoutSeconds_;
  return result;
}

}  // namespace sim
