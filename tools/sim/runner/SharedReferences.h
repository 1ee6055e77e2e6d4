#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/runner/ScenarioOutputs.h"
#include "tools/sim/runner/ScenarioPlayer.h"

namespace sim {

// A reference picture that more than one scenario of a `test --update-snapshots` run writes (a shared
// step's `expect snapshot` line): each writes its picture aside, under its own output folder, and the
// run writes the reference once when the pictures agree.
struct SharedReference {
  std::filesystem::path reference;  // absolute, normalised
  std::filesystem::path aside;      // where this scenario writes its picture instead
  int line = 0;                     // the scenario's line that writes it
};

class SharedReferences {
 public:
  // For each scenario, the reference pictures among its outputs that another scenario writes too, with
  // where it writes its own picture (in its folder of `outDirs`).
  static std::vector<std::vector<SharedReference>> find(const std::vector<std::vector<ScenarioOutput>>& outputs,
                                                        const std::vector<std::filesystem::path>& outDirs);

  // Where the engine writes each reference picture a scenario shares, by reference.
  static std::map<std::filesystem::path, std::filesystem::path> asideOf(const std::vector<SharedReference>& shared);

  // After the scenarios `played` (indexes into `scenarios` and `shared`) have played: each shared
  // reference that their pictures agree on is written once, and the pictures set aside are removed.
  // When two differ, a message naming both lines; that reference is left as it was, and their pictures
  // stay for a look.
  static std::optional<std::string> settle(const std::vector<Scenario>& scenarios,
                                           const std::vector<std::vector<SharedReference>>& shared,
                                           const std::vector<std::size_t>& played);
};

}  // namespace sim
