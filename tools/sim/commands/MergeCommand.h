#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace sim {

// `tapdeck-sim merge`: joins the JUnit files of `test --shard I/N` runs into the one an unsharded run
// would have written (see JUnitMerge), and their report folders into one report (see ReportMerge).
// Prints "merged N files: P passed, F failed" and "merged N reports: P passed, F failed" (and ", S not
// played" when some were not).
class MergeCommand {
 public:
  struct Options {
    // The merged JUnit file; none when empty.
    std::filesystem::path junitFile;
    // The shards' JUnit files and report folders, told apart by what each path is.
    std::vector<std::filesystem::path> inputs;
    // The merged report's folder; none when empty.
    std::filesystem::path reportDir;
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
