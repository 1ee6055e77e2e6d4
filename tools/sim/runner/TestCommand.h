#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/SessionOptions.h"

namespace sim {

// `tapdeck-sim test`: plays scenario files, each on a fresh copy of the device in a process of its
// own, and prints one line a scenario ("ok NAME (0.12 s)" or "FAIL NAME: FILE:LINE: message") and a
// closing line ("N passed, M failed").
class TestCommand {
 public:
  struct Options {
    // Scenario files, and folders whose *.scenario files are played.
    std::vector<std::string> paths;
    // Each scenario's relative files go under session.outDir/NAME/.
    SessionOptions session;
    // Processes at once; 0 for the number of cores.
    int jobs = 0;
    std::optional<std::filesystem::path> junitFile;
    // When not empty, a report: index.html in this folder, and each scenario's page with its pictures
    // (drawn at `reportScale` times the device's pixels) in a folder of its own under it.
    std::filesystem::path reportDir;
    double reportScale = 0.5;
    // When not empty, each scenario is recorded into DIR/NAME.webp, `fps` frames a second, at
    // `recordScale` times the device's pixels.
    std::filesystem::path recordDir;
    double recordScale = 0.5;
    bool recordLossless = false;
    int fps = 30;
  };

  static constexpr int kExitPassed = 0;
  static constexpr int kExitFailed = 1;
  static constexpr int kExitBadInput = 2;

  static int run(const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace sim
