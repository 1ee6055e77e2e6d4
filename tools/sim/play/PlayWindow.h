#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "tools/sim/session/DeviceSetup.h"

namespace sim {

// `tapdeck-sim play`: a window showing the device as the renderer draws it, with the virtual clock
// following real time, driven by the mouse and the keyboard (see PlaySession).
class PlayWindow {
 public:
  struct Options {
    DeviceSetup::Options files;
    std::string device = "iphone5";
    // A new scenario file to write what is played into (see PlaySession), or empty.
    std::filesystem::path writeTo;
    // The window library (WindowLibrary), loaded once the device is set up and a display may be there.
    std::filesystem::path windowLibrary;
  };

  static constexpr int kExitOk = 0;
  // The device cannot be set up, or the scenario to write exists already.
  static constexpr int kExitSetupError = 2;
  static constexpr int kExitNoWindow = 3;

  // Runs until the user quits; answers the exit status. Errors go to err as one line.
  static int run(const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace sim
