/*
 * Checks a suite's options against each other and answers with the message for the first conflict
 * found.
 */
#include "tools/sim/runner/SuiteOptions.h"

#include <utility>

namespace sim {

std::optional<std::string> SuiteOptions::refusal() const {
  if (watch && lastFailed) return "--last-failed does not go with --watch: each round of a watch plays what changed";
  if (!list) return std::nullopt;
  // The order decides which option is named when several conflict: --list with both --watch and
  // --junit names --watch alone.
  const std::pair<bool, const char*> refused[] = {
      {watch, "--watch, which plays"},
      {junitFile.has_value(), "--junit, which writes the results"},
      {!reportDir.empty(), "--report, which writes the results"},
      {!recordDir.empty(), "--record-dir, which records the plays"},
      {session.updateSnapshots, "--update-snapshots, which writes the pictures a play makes"},
  };
  for (const auto& [given, what] : refused) {
    if (given) return std::string("--list plays nothing: it does not go with ") + what;
  }
  return std::nullopt;
}

}  // namespace sim
