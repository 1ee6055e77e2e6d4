#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/runner/ScenarioPlayer.h"
#include "tools/sim/scenario/Command.h"
#include "tools/sim/session/SessionOptions.h"

namespace sim {

// The files a scenario's lines write, found before it plays: `snapshot` and `state` files under its
// output folder, and the reference pictures `expect snapshot` writes when updating.
struct ScenarioOutput {
  std::filesystem::path path;  // absolute, normalised
  int line = 0;
  // A reference picture that `expect snapshot` writes when updating.
  bool reference = false;
};

class ScenarioOutputs {
 public:
  static std::vector<ScenarioOutput> of(const Scenario& scenario, const std::vector<Command>& commands,
                                        const SessionOptions& session);

  // "A:3 and B:5 both write PATH" for the first file two scenarios would both write, if any. A reference
  // picture that two update is no clash: each writes it aside (see SharedReferences).
  static std::optional<std::string> firstClash(const std::vector<Scenario>& scenarios,
                                               const std::vector<std::vector<ScenarioOutput>>& outputs);
};

}  // namespace sim
