#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/commands/SessionOptionsCli.h"
#include "tools/sim/runner/SuiteOptions.h"
#include "tools/sim/runner/TestSuite.h"

namespace sim {

// `tapdeck-sim test`: the command line read into the suite's options, played by TestSuite.
class TestCommand {
 public:
  // The exit status (see SuiteExit).
  static int run(const SuiteOptions& options, std::ostream& out, std::ostream& err) {
    return TestSuite::run(options, out, err);
  }

  // The subcommand on the command line (see RunCommand::Line).
  class Line {
   public:
    Line(CLI::App& app, const std::filesystem::path& sampleRoot, const std::filesystem::path& builtInLayer);
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    bool parsed() const { return command_->parsed(); }
    SuiteOptions options() const;

   private:
    CLI::App* command_;
    SuiteOptions options_;
    SessionOptionsCli session_;
    std::string junitFile_;
    std::vector<std::string> params_;
  };
};

}  // namespace sim
