#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/runner/ScenarioPlayer.h"
#include "tools/sim/scenario/ScenarioExpansion.h"
#include "tools/sim/session/SessionOptions.h"

namespace sim {

// Finding and reading scenario files.
class ScenarioFiles {
 public:
  struct Found {
    // The path under the folder given, without ".scenario"; a file given: its stem. Two files that
    // would have the same name are told apart by as many of their folders as it takes ("a/x", "b/x").
    std::string name;
    std::filesystem::path path;
    // Given on the command line rather than found in a folder given.
    bool given = false;
  };

  // A folder of this name holds shared steps: files that scenarios include, not played alone when
  // found in a folder given.
  static constexpr const char* kStepsFolder = "steps";

  // The files given, and every *.scenario file under each folder given (sorted) but those under a
  // folder named `steps` (the given folder itself, or one in it), in the order given, each file once.
  // Nothing, with a message, when a path does not exist.
  static std::optional<std::vector<Found>> collect(const std::vector<std::string>& paths, std::string& error);

  // Whether collect() leaves out a *.scenario file under the folders given as a shared step.
  static bool holdsSharedSteps(const std::vector<std::string>& paths);

  // The text of a scenario file. Nothing, with the reason, for a path that is not a regular file (a
  // folder, a FIFO), cannot be read or is not UTF-8.
  static std::optional<std::string> read(const std::filesystem::path& path, std::string& reason);

  // The commands of a scenario with its includes read and its parameters replaced (the options' values).
  static ScenarioExpansion::Result expand(const Scenario& scenario, const SessionOptions& options);

  // Makes the names unique, each name that more than one file has becoming the shortest ending of
  // its path (without ".scenario") that no other file of the list shares.
  static void makeNamesUnique(std::vector<Found>& found);

 private:
  static void withoutRepeats(std::vector<Found>& found);
  // A folder of the path (relative to a folder given) is named `steps`.
  static bool inStepsFolder(const std::filesystem::path& relative);
};

}  // namespace sim
