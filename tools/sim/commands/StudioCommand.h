#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "tools/sim/commands/DeviceOptionsCli.h"
#include "tools/sim/studio/Studio.h"

namespace sim {

// `tapdeck-sim studio`: the switcher on a page in the browser (see Studio).
class StudioCommand {
 public:
  // The subcommand on the command line (see RunCommand::Line).
  class Line {
   public:
    Line(CLI::App& app, const std::filesystem::path& sampleRoot, std::filesystem::path builtInLayer);
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    bool parsed() const { return command_->parsed(); }
    Studio::Options options() const;

   private:
    CLI::App* command_;
    Studio::Options options_;
    DeviceOptionsCli device_;
    std::uint64_t seed_ = 0;
    CLI::Option* seedOption_ = nullptr;
  };

  // Answers the exit status.
  static int run(const Studio::Options& options, std::ostream& out, std::ostream& err) {
    return Studio::run(options, out, err);
  }
};

}  // namespace sim
