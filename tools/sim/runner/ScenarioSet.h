#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/sim/runner/DeviceMatrix.h"
#include "tools/sim/runner/ScenarioInputs.h"
#include "tools/sim/runner/ScenarioPlayer.h"
#include "tools/sim/runner/SharedReferences.h"
#include "tools/sim/scenario/ScenarioError.h"

namespace sim {

// The scenarios of one reading of the paths `test` was given: one a file, or under a device matrix one
// a file and combination, each named as it plays.
struct ScenarioSet {
  std::vector<Scenario> scenarios;
  // The scenario's name without a combination: its folder under --out.
  std::vector<std::string> fileNames;
  // The device and orientation each plays in; none without a matrix.
  std::vector<DeviceMatrix::Combination> combinations;
  // Why a scenario cannot play (a line that cannot be read, a file found in a folder that cannot be).
  std::vector<std::optional<ScenarioError>> unplayable;
  // The files each one's lines read, and those its include lines name.
  std::vector<std::vector<ScenarioInput>> inputs;
  // The words of each one's tags lines.
  std::vector<std::vector<std::string>> tags;
  // Whether each one's lines draw the screen (a `snapshot` or `expect snapshot` line).
  std::vector<bool> drawsTheScreen;
  // With --update-snapshots, the reference pictures each one shares with others (SharedReferences).
  std::vector<std::vector<SharedReference>> sharedReferences;
  // What the scenarios whose own lines leave out some combinations say once (DeviceMatrix::Note).
  std::vector<std::string> notes;
};

}  // namespace sim
