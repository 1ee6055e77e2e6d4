#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace sim {

// `tapdeck-sim run`: sets the device up, plays a scenario and prints what happens.
class RunCommand {
 public:
  struct Options {
    // A file, "-" for standard input, or empty for the built-in tour.
    std::string scenario;
    std::filesystem::path root;
    std::optional<std::filesystem::path> backup;
    std::string device = "iphone5";
    std::optional<std::uint64_t> seed;
    std::filesystem::path outDir = ".";
    // When set, the whole run is drawn as numbered frames into this folder, `fps` frames a second.
    std::optional<std::filesystem::path> framesDir;
    int fps = 30;
    // The extension's install beneath the root; empty for none (--bare).
    std::filesystem::path builtInLayer;
  };

  static constexpr int kExitOk = 0;
  static constexpr int kExitScenarioError = 2;

  // Answers the exit status; errors go to err as one line.
  static int run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);
};

}  // namespace sim
