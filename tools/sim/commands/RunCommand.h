#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "tools/sim/commands/SessionOptionsCli.h"
#include "tools/sim/runner/PlaybackOutputs.h"
#include "tools/sim/session/SessionOptions.h"

namespace sim {

// `tapdeck-sim run`: sets the device up, plays a scenario and prints what happens.
class RunCommand {
 public:
  struct Options {
    // A file, "-" for standard input, or empty for the built-in tour.
    std::string scenario;
    SessionOptions session;
    PictureOptions pictures;
    // When set, the whole run is drawn as numbered frames into this folder.
    std::optional<std::filesystem::path> framesDir;
    // When set, the whole run is recorded into this .webp or .gif file.
    std::optional<std::filesystem::path> recordFile;
    // When not empty, a report page (index.html) and its pictures are written into this folder.
    std::filesystem::path reportDir;
    // Events as JSON objects, one a line, instead of text lines.
    bool json = false;
  };

  static constexpr int kExitOk = 0;
  static constexpr int kExitFailed = 1;
  static constexpr int kExitScenarioError = 2;

  // Answers the exit status; failures and errors go to err, one a line.
  static int run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

  // The subcommand on the command line: its options, written into this object once parsed, and its help.
  // The object stays where it was made.
  class Line {
   public:
    Line(CLI::App& app, const std::filesystem::path& sampleRoot, const std::filesystem::path& builtInLayer);
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    bool parsed() const { return command_->parsed(); }
    Options options() const;

   private:
    CLI::App* command_;
    Options options_;
    SessionOptionsCli session_;
    std::string framesDir_;
    std::string recordFile_;
    std::vector<std::string> params_;
  };
};

}  // namespace sim
