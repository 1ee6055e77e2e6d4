#pragma once

#include <string>

namespace sim {

// What went wrong at a scenario line; line 0 when not at a line.
struct ScenarioError {
  int line = 0;
  std::string message;
  // For a line an `include` brought in, where it was written ("steps/open-row.scenario:3 (included
  // from call.scenario:5)"), which messages name instead of the scenario's line; empty otherwise.
  std::string place = {};
};

}  // namespace sim
