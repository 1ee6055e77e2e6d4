#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tools/sim/session/DeviceSetup.h"

namespace sim {

// What a scenario plays on and how its checks behave: the same for `run` and for each scenario of
// `test`.
struct SessionOptions {
  // The root, a backup and the built-in layer the device is made from (a fresh copy per scenario).
  DeviceSetup::Options files;
  std::string device = "iphone5";
  // The orientation the device is held in from the start, as a scenario's `orientation N` line turns
  // it: 1 portrait, 2 upside down, 3 and 4 landscape.
  int orientation = 1;
  std::optional<std::uint64_t> seed;
  // Where snapshots, state files and the pictures of failed snapshot checks with relative names go.
  std::filesystem::path outDir = ".";
  // `expect snapshot` writes its reference picture instead of comparing with it.
  bool updateSnapshots = false;
  // When updating: the reference pictures (absolute) that other scenarios of the run write too, and
  // where this one writes its picture instead, for the run to write each reference once.
  std::map<std::filesystem::path, std::filesystem::path> referencesAside;
  // A failed expectation does not stop the scenario.
  bool keepGoing = false;
  // The values of ${NAME} in the scenarios' lines (--param NAME=VALUE), after those of include lines.
  std::map<std::string, std::string> params;
};

}  // namespace sim
