#pragma once

#include <string>

#include "tools/sim/report/ScenarioReport.h"

namespace sim {

// The HTML page of one scenario's report: a summary (file, device, root, result, virtual and real
// time, the failures, the recording), then each line with the events it caused, its checks, the screen
// after it and the state after it, folded.
class ScenarioPage {
 public:
  static std::string write(const ScenarioReport& report);
  // "Passed", "Failed" or "Error".
  static const char* statusName(ScenarioResult::Status status);
  // "1.25 s".
  static std::string seconds(double value);
};

}  // namespace sim
