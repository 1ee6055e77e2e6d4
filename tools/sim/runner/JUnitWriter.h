#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/sim/scenario/ScenarioResult.h"

namespace sim {

// A JUnit XML report as CI systems read it: one <testsuite> with the counts and the total time, one
// <testcase> per scenario with its time, a <failure> for failed expectations and an <error> for a
// scenario that could not be played to its end, each holding the messages, and a <skipped> for one
// the runner left unplayed. A test case's classname is the folder of its file, so that CI shows a
// suite's folders. The suite's <properties> say what it is of (see RunIdentity::properties) and how it
// was played (seed, command line).
class JUnitWriter {
 public:
  // What the suite says of its run: when it started and its properties.
  struct Run {
    std::string timestamp;  // "2027-01-03T14:02:31", UTC; none written when empty
    std::vector<std::pair<std::string, std::string>> properties;
  };
  static std::string write(const std::vector<ScenarioResult>& results, std::string_view suiteName,
                           const Run& run = {});
  // The classname of a scenario's test case: its file's folder ("tests/scenarios/by-label"; "." for a
  // file of the working folder).
  static std::string folderOf(const std::string& file);
  // A time attribute's text: seconds with three decimals.
  static std::string seconds(double value);
};

}  // namespace sim
