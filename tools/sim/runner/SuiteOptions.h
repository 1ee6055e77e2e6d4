#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/runner/PlaybackOutputs.h"
#include "tools/sim/runner/Shard.h"
#include "tools/sim/session/SessionOptions.h"

namespace sim {

// What `test` plays and writes: the scenario paths and everything that picks among them, plays them and
// writes their results, as the command line gave it.
struct SuiteOptions {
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

  // Why these options cannot be carried out together (--watch with --last-failed, --list with an option
  // that plays or writes what a list does not), or nothing.
  std::optional<std::string> refusal() const;
};

}  // namespace sim
