/*
 * Plays a suite once or hands it to the watch; either way the options are checked first, and the
 * scenarios are read before the rounds are asked about them.
 */
#include "tools/sim/runner/TestSuite.h"

#include <iostream>

#include "tools/sim/runner/SuiteExit.h"
#include "tools/sim/runner/TestRounds.h"
#include "tools/sim/runner/TestWatch.h"
#include "tools/sim/runner/UnusedParams.h"

namespace sim {

int TestSuite::run(const SuiteOptions& options, std::ostream& out, std::ostream& err) {
  if (auto refusal = options.refusal()) {
    err << "tapdeck-sim: " << *refusal << "\n";
    return SuiteExit::kBadInput;
  }
  // The watch reads the scenarios and warns with rounds of its own, so it must branch off before
  // any are made here.
  if (options.watch) return TestWatch::run(options, out, err);
  TestRounds rounds(options);
  if (auto error = rounds.read()) {
    err << "tapdeck-sim: " << *error << "\n";
    return SuiteExit::kBadInput;
  }
  // Warnings leave the exit status as it is.
  for (const std::string& warning : unusedParamWarnings(options.session.params, rounds.usedParameters())) {
    err << "tapdeck-sim: " << warning << "\n";
  }
  if (rounds.nothingToPlay()) {
    out << *rounds.nothingToPlay() << "\n";
    return SuiteExit::kPassed;
  }
  // A list holds the names alone, for a script to read: what --last-failed says goes beside it.
  for (const std::string& line : rounds.lastFailedLines()) (options.list ? err : out) << line << "\n";
  if (options.list) {
    for (const Scenario& scenario : rounds.current().scenarios) out << scenario.name << "\n";
    return SuiteExit::kPassed;
  }
  // One flag for each index in current(), all set: three scenarios give {true, true, true}.
  return rounds.play(std::vector<bool>(rounds.current().scenarios.size(), true), out, err);
}

}  // namespace sim
