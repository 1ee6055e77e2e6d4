#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "tools/sim/session/DeviceSetup.h"

namespace sim {

// `tapdeck-sim studio`: the switcher on a page in the browser, served from 127.0.0.1. The live screen
// (played through PlaySession, the clock following real time), its elements and state, the events, a
// scenario written by playing, and a scenario file stepped through line by line or to any moment.
class Studio {
 public:
  struct Options {
    DeviceSetup::Options files;
    std::string device = "iphone5";
    std::optional<std::uint64_t> seed;
    // A scenario to step through; empty for none.
    std::filesystem::path scenario;
    int port = 0;
    // Where snapshots, the files of a stepped scenario and recordings without --write go; empty: a new
    // folder in the working one.
    std::filesystem::path outDir;
    // The file the first recording is written to; empty: a new file under the out folder.
    std::filesystem::path writeTo;
  };

  static constexpr int kExitOk = 0;
  // The device cannot be set up, the out folder cannot be made, --write exists, or the port is taken.
  static constexpr int kExitSetupError = 2;

  // Serves until SIGINT or SIGTERM (then answers 130 or 143).
  static int run(const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace sim
