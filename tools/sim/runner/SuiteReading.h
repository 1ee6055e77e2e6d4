#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/sim/runner/DeviceMatrix.h"
#include "tools/sim/runner/ScenarioFiles.h"
#include "tools/sim/runner/ScenarioOutputs.h"
#include "tools/sim/runner/ScenarioSet.h"
#include "tools/sim/scenario/ScenarioExpansion.h"
#include "tools/sim/session/SessionOptions.h"

namespace sim {

// The steps of reading a suite's paths into its scenarios (see TestRounds::read): each file read and
// expanded once, the device matrix's scenarios made of them, and what stops the run or is said where
// they play.
class SuiteReading {
 public:
  // The scenario files found, each read and its lines expanded once, however many combinations it
  // plays in.
  struct FilesRead {
    std::vector<Scenario> files;
    std::vector<std::optional<ScenarioError>> unplayable;
    std::vector<ScenarioExpansion::Result> expanded;
    std::vector<std::string> names;
    std::vector<DeviceMatrix::OwnLines> ownLines;
    // What stops the run if the file plays: a file given that cannot be read, an include loop, a
    // parameter without a value (the suite's faults, not the scenario's).
    std::vector<std::vector<std::string>> faults;
    // The names the ${NAME}s of the files asked for.
    std::set<std::string> usedParameters;
  };

  static FilesRead readFiles(const std::vector<ScenarioFiles::Found>& found, const SessionOptions& session);

  // The scenarios of the files read, one a file and combination of the matrix, with what each writes
  // and the file each is of.
  struct MatrixRuns {
    ScenarioSet set;
    std::vector<std::vector<ScenarioOutput>> outputs;
    std::vector<std::size_t> fileOfRun;
  };

  static MatrixRuns runsOf(const FilesRead& files, const DeviceMatrix::Expansion& expansion,
                           const SessionOptions& options);
  // The suite's faults stop the run where they would play: those of the files of the scenarios chosen,
  // each file's once, each message on a line of its own; nothing when there are none.
  static std::optional<std::string> faultsWherePlayed(const std::vector<std::size_t>& chosen,
                                                      const std::vector<std::size_t>& fileOfRun,
                                                      const std::vector<std::vector<std::string>>& faults);
  // A note is said where the scenario plays, and, for one that plays nowhere, by every part.
  static std::vector<std::string> notesWherePlayed(const DeviceMatrix::Expansion& expansion,
                                                   const std::vector<std::string>& names,
                                                   const std::vector<std::string>& fileNamesPlayed);
  // The scenarios at `positions` (increasing), in the order read.
  static ScenarioSet subset(ScenarioSet set, const std::vector<std::size_t>& positions);
  // Why the paths give no scenario: no file at all, or only shared steps.
  static std::string nothingFoundIn(const std::vector<std::string>& paths);
};

}  // namespace sim
