#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "tools/sim/SessionOptions.h"

namespace sim {

// `tapdeck-sim run`: sets the device up, plays a scenario and prints what happens.
class RunCommand {
 public:
  struct Options {
    // A file, "-" for standard input, or empty for the built-in tour.
    std::string scenario;
    SessionOptions session;
    // When set, the whole run is drawn as numbered frames into this folder, `fps` frames a second.
    std::optional<std::filesystem::path> framesDir;
    // When set, the whole run is recorded into this .webp or .gif file, `fps` frames a second, at
    // `recordScale` times the device's pixels.
    std::optional<std::filesystem::path> recordFile;
    double recordScale = 0.5;
    bool recordLossless = false;
    int fps = 30;
    // When not empty, a report page (index.html) and its pictures, drawn at `reportScale` times the
    // device's pixels, are written into this folder.
    std::filesystem::path reportDir;
    double reportScale = 0.5;
    // Events as JSON objects, one a line, instead of text lines.
    bool json = false;
  };

  static constexpr int kExitOk = 0;
  static constexpr int kExitFailed = 1;
  static constexpr int kExitScenarioError = 2;

  // Answers the exit status; failures and errors go to err, one a line.
  static int run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);
};

}  // namespace sim
