#pragma once

#include <filesystem>
#include <vector>

#include "tools/sim/runner/ScenarioPlayer.h"
#include "tools/sim/scenario/Command.h"
#include "tools/sim/session/SessionOptions.h"

namespace sim {

// The files a scenario's lines read, found before it plays: the reference pictures of `expect
// snapshot` (unless it writes them, when updating) and the vCard files of `contacts`.
struct ScenarioInput {
  // The scenario's folder joined with the name written on the line, lexically normalised: relative
  // when the scenario was given with a relative path.
  std::filesystem::path path;
  int line = 0;
};

class ScenarioInputs {
 public:
  static std::vector<ScenarioInput> of(const Scenario& scenario, const std::vector<Command>& commands,
                                       const SessionOptions& session);
};

}  // namespace sim
