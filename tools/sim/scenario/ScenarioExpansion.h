#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/scenario/Command.h"
#include "tools/sim/scenario/ScenarioError.h"

namespace sim {

// Turns a scenario file into the commands it plays, before anything plays: each `include` line is
// followed by the lines of the file it names, read in turn (their own includes too), and each
// `${NAME}` in an argument is replaced by the parameter's value. A value comes from the nearest
// include line that sets NAME, else from the values given to the run (--param), else from a
// `param NAME=VALUE` line of the file or of a file that includes it (the nearest); `$${` writes `${`.
// The names an included file holds (further includes, vCard files, reference pictures) are relative
// to its own folder; the commands name those files relative to the scenario's folder.
class ScenarioExpansion {
 public:
  struct Source {
    std::string file;  // as messages name it: "call.scenario", "<stdin>"
    std::string text;
    std::filesystem::path folder;  // the folder the names in the text are relative to
  };
  // The text of a file an include line names; nothing, with the reason, when it cannot be read.
  using ReadFile = std::function<std::optional<std::string>(const std::filesystem::path& path, std::string& reason)>;

  struct Result {
    // Every line that says something, in the order played; include, param and tags lines among them.
    std::vector<Command> commands;
    // The words of its tags lines, its included files' too, in order.
    std::vector<std::string> tags;
    // Each file an include line names, as read (the including file's folder joined with the name),
    // also one that could not be read.
    std::vector<std::filesystem::path> includedFiles;
    // The first line that cannot be read, include or be given its values; the commands before it are
    // kept. When there are run faults, the first of them.
    std::optional<ScenarioError> error;
    // Every include loop and parameter without a value, in the order met: faults of how the scenarios
    // are put together or called, which stop a whole `test` run before anything plays. The expansion
    // goes on past each (leaving its line out), so that all of them are named at once.
    std::vector<ScenarioError> runFaults;
    bool errorStopsTheRun = false;  // there are run faults
  };

  // A file brought in past this many lines in all is refused: includes can multiply lines.
  static constexpr std::size_t kMostCommands = 100000;

  static Result expand(const Source& scenario, const std::map<std::string, std::string>& parameters,
                       const ReadFile& read);
};

}  // namespace sim
