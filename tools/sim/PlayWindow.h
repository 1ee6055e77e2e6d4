#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace sim {

// `tapdeck-sim play`: a window showing the device as the renderer draws it, with the virtual clock
// following real time, driven by the mouse and the keyboard (see PlaySession).
class PlayWindow {
 public:
  struct Options {
    std::filesystem::path root;
    std::optional<std::filesystem::path> backup;
    std::string device = "iphone5";
    // The extension's install beneath the root; empty for none.
    std::filesystem::path builtInLayer;
  };

  static constexpr int kExitOk = 0;
  static constexpr int kExitSetupError = 2;
  static constexpr int kExitNoWindow = 3;

  // Runs until the user quits; answers the exit status. Errors go to err as one line.
  static int run(const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace sim
