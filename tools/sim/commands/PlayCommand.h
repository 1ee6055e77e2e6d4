#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "tools/sim/commands/DeviceOptionsCli.h"
#include "tools/sim/play/PlayWindow.h"

namespace sim {

// `tapdeck-sim play`: the window to try the switcher with the mouse and the keyboard.
class PlayCommand {
 public:
  // The subcommand on the command line (see RunCommand::Line).
  class Line {
   public:
    Line(CLI::App& app, const std::filesystem::path& sampleRoot, std::filesystem::path builtInLayer);
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    bool parsed() const { return command_->parsed(); }
    PlayWindow::Options options() const;

   private:
    CLI::App* command_;
    PlayWindow::Options options_;
    DeviceOptionsCli device_;
  };

  // Answers the exit status.
  static int run(const PlayWindow::Options& options, std::ostream& out, std::ostream& err) {
    return PlayWindow::run(options, out, err);
  }
};

}  // namespace sim
