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
  };

  static constexpr int kExitPassed = 0;
  static constexpr int kExitFailed = 1;
  static constexpr int kExitBadInput = 2;

  static int run(const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace sim
