#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/sim/scenario/ScenarioResult.h"

namespace sim {

// A JUnit XML report as CI systems read it: one <testsuite> with the counts and the total time, one
// <testcase> per scenario with its time, a <failure> for failed expectations and an <error> for a
// scenario that could not be played to its end, each holding the messages. The suite's <properties>
// say what it is of (see RunIdentity::properties).
class JUnitWriter {
 public:
  using Properties = std::vector<std::pair<std::string, std::string>>;
  static std::string write(const std::vector<ScenarioResult>& results, std::string_view suiteName,
                           const Properties& properties = {});
  // A time attribute's text: seconds with three decimals.
  static std::string seconds(double value);
};

}  // namespace sim
