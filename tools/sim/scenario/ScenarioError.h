#pragma once

#include <string>

namespace sim {

// What went wrong at a scenario line; line 0 when not at a line.
struct ScenarioError {
  int line = 0;
  std::string message;
};

}  // namespace sim
