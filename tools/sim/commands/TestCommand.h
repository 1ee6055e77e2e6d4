#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/commands/SessionOptionsCli.h"
#include "tools/sim/runner/PlaybackOutputs.h"
#include "tools/sim/runner/Shard.h"
#include "tools/sim/session/SessionOptions.h"

namespace sim {

// `tapdeck-sim test`: plays scenario files, each on a fresh copy of the device in a process of its
// own, and prints one line a scenario ("ok NAME (0.12 s)" or "FAIL NAME: FILE:LINE: message") and a
// closing line ("N passed, M failed"); with --watch, again on each change (see TestWatch).
class TestCommand {
 public:
  struct Options {
    // Scenario files, and folders whose *.scenario files are played.
    std::vector<std::string> paths;
    // Each scenario's relative files go under session.outDir/NAME/.
    SessionOptions session;
    // Processes at once; 0 for the number of cores.
    int jobs = 0;
    std::optional<std::filesystem::path> junitFile;
    PictureOptions pictures;
    // When not empty, a report: index.html in this folder, and each scenario's page with its pictures
    // in a folder of its own under it.
    std::filesystem::path reportDir;
    // When not empty, each scenario is recorded into DIR/NAME.webp.
    std::filesystem::path recordDir;
    // After the first round, wait for changes to the scenarios, the files they read and the device's
    // root, and play again what each change affects, until a signal.
    bool watch = false;
    // Play only this part of the scenarios found (the names the whole list gives them); the closing
    // count, the JUnit file and the report speak of this part alone.
    std::optional<Shard> shard;
    // Play only the scenarios whose name or a tag one of `grep` matches, and neither name nor tag one of
    // `grepInvert` (before the shard's split, which is of those); see NameFilter.
    std::vector<std::string> grep;
    std::vector<std::string> grepInvert;
    // Play only the scenarios that failed when a `test` of the same paths last played them (as kept in
    // session.outDir/last-run.json), before --grep picks.
    bool lastFailed = false;
    // A device matrix: each scenario played once per device and orientation of these lists (see
    // DeviceMatrix); an empty list leaves that dimension as without a matrix.
    std::vector<std::string> devices;
    std::vector<std::string> orientations;
    // Print the names of the scenarios that would play (after --last-failed, --grep and --shard), one a
    // line, and play nothing.
    bool list = false;
    // Once this many scenarios have failed, start no other (0: no limit); those left are not played.
    int maxFailures = 0;
    // A scenario still playing after this many seconds of real time is stopped and fails (0: no limit).
    double timeoutSeconds = 0;
    // The command line as given, for what the report and the JUnit file say of the run.
    std::string commandLine;
  };

  static constexpr int kExitPassed = 0;
  static constexpr int kExitFailed = 1;
  static constexpr int kExitBadInput = 2;

  static int run(const Options& options, std::ostream& out, std::ostream& err);

  // The subcommand on the command line (see RunCommand::Line).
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
    std::string junitFile_;
    std::string shard_;
    // The --devices and --orientations lists as given, each "a,b".
    std::vector<std::string> devices_;
    std::vector<std::string> orientations_;
    std::vector<std::string> params_;
  };
};

}  // namespace sim
