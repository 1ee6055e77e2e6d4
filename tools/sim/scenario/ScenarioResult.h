#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/sim/scenario/ScenarioError.h"

namespace sim {

// How one scenario went, for the printers of `run` and `test`, the JUnit report and other reports.
struct ScenarioResult {
  enum class Status {
    Passed,
    Failed,  // an expectation failed (exit status 1)
    Error,   // a line could not be carried out, or the scenario could not be played (exit status 2)
    NotPlayed,  // left unplayed by the runner (after --max-failures failures)
  };

  std::string name;  // how `test` and reports call it: "fan-out", "options/call"
  std::string file;  // the scenario file as given or found; "<stdin>" or "tour"
  std::vector<ScenarioError> failures;  // the failed expectations, in order
  std::optional<ScenarioError> error;   // what stopped it; line 0 when not at a line
  double virtualSeconds = 0;
  double realSeconds = 0;
  // What the scenario's files gave to note that did not stop it ("FILE:LINE: reason" of a card skipped,
  // a recording not written because nothing was drawn).
  std::vector<std::string> warnings;
  // Why the runner did not play it, when it did not: "not played: 2 scenarios failed (--max-failures 2)".
  std::optional<std::string> notPlayed = {};

  Status status() const;
  int exitStatus() const;
  // "FILE:LINE: message" for each failure, then for the error ("FILE: message" without a line).
  std::vector<std::string> messages() const;

  // For handing a result from the process that played it to the one that reports it.
  nlohmann::json toJson() const;
  static std::optional<ScenarioResult> fromJson(const nlohmann::json& json);
};

// The closing count of a run or a merge: "2 passed, 1 failed", and ", 3 not played" when some were not.
std::string outcomeCounts(std::size_t passed, std::size_t failed, std::size_t notPlayed);

}  // namespace sim
