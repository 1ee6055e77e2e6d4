#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "tools/sim/DeviceSetup.h"

namespace sim {

// `tapdeck-sim run`: sets the device up, plays a scenario and prints what happens.
class RunCommand {
 public:
  struct Options {
    // A file, "-" for standard input, or empty for the built-in tour.
    std::string scenario;
    // The root, a backup and the built-in layer the run's device is made from.
    DeviceSetup::Options files;
    std::string device = "iphone5";
    std::optional<std::uint64_t> seed;
    std::filesystem::path outDir = ".";
    // When set, the whole run is drawn as numbered frames into this folder, `fps` frames a second.
    std::optional<std::filesystem::path> framesDir;
    // When set, the whole run is recorded into this .webp or .gif file, `fps` frames a second, at
    // `recordScale` times the device's pixels.
    std::optional<std::filesystem::path> recordFile;
    double recordScale = 0.5;
    bool recordLossless = false;
    int fps = 30;
  };

  static constexpr int kExitOk = 0;
  static constexpr int kExitScenarioError = 2;

  // Answers the exit status; errors go to err as one line.
  static int run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);
};

}  // namespace sim
