#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace sim {

// `tapdeck-sim merge`: joins the JUnit files of `test --shard I/N` runs into the one an unsharded run
// would have written (see JUnitMerge), and prints "merged N files: P passed, F failed".
class MergeCommand {
 public:
  struct Options {
    std::filesystem::path junitFile;
    std::vector<std::filesystem::path> inputs;
  };

  static constexpr int kExitMerged = 0;
  static constexpr int kExitBadInput = 2;

  static int run(const Options& options, std::ostream& out, std::ostream& err);

  // The subcommand on the command line (see RunCommand::Line).
  class Line {
   public:
    explicit Line(CLI::App& app);
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    bool parsed() const { return command_->parsed(); }
    Options options() const { return options_; }

   private:
    CLI::App* command_;
    Options options_;
  };
};

}  // namespace sim
