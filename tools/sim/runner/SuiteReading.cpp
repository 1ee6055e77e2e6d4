/*
 * Turns the scenario files found into the scenarios a run plays, in steps that TestRounds::read()
 * calls in order. readFiles() reads and expands the files, and runsOf() makes a scenario of each
 * run of the matrix. Once the runs to play are chosen, faultsWherePlayed() and notesWherePlayed()
 * pick the messages that concern them, and subset() cuts the set down to them. The data are
 * parallel vectors tied by index: by file in FilesRead, by run in MatrixRuns, with fileOfRun
 * leading from a run to its file.
 */
#include "tools/sim/runner/SuiteReading.h"

#include <algorithm>

#include "tools/sim/runner/ScenarioInputs.h"
#include "tools/sim/scenario/ScenarioParser.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// The answer lets TestRounds::prepareProcesses() know, before the processes part, whether drawing
// must be prepared.
bool drawsTheScreen(const std::vector<Command>& commands) {
  return std::any_of(commands.begin(), commands.end(), [](const Command& command) {
    return command.is<cmd::Snapshot>() || command.is<cmd::ExpectSnapshot>();
  });
}

// Every message of `problems` (at least one) as TestRounds::read() answers them: each on a line of its
// own, the caller putting "tapdeck-sim: " before the first.
std::string joined(const std::vector<std::string>& problems) {
  std::string text = problems.front();
  for (std::size_t i = 1; i < problems.size(); ++i) text += "\ntapdeck-sim: " + problems[i];
  return text;
}

}  // namespace

// Every file adds one entry to each vector, even one that cannot be read, so that an index means
// the same file in all of them.
SuiteReading::FilesRead SuiteReading::readFiles(const std::vector<ScenarioFiles::Found>& found,
                                                const SessionOptions& session) {
  FilesRead read;
  for (const ScenarioFiles::Found& file : found) {
    std::string reason;
    auto text = ScenarioFiles::read(file.path, reason);
    read.faults.emplace_back();
    // A file named on the command line stops the run when it cannot be read; one found in a folder
    // only becomes unplayable, below.
    if (!text && file.given) {
      read.faults.back().push_back("cannot read scenario " + file.path.string() + ": " + reason);
    }
    // An unreadable file goes on with empty text, which keeps its place in the vectors.
    read.files.push_back({file.name, file.path.string(), text.value_or(""), file.path.parent_path()});
    ScenarioExpansion::Result parsed = ScenarioFiles::expand(read.files.back(), session);
    read.usedParameters.insert(parsed.usedParameters.begin(), parsed.usedParameters.end());
    if (text) {
      for (const ScenarioError& fault : parsed.runFaults)
        read.faults.back().push_back(ScenarioParser::format(read.files.back().file, fault));
    }
    if (!text) {
      read.unplayable.push_back(ScenarioError{0, "cannot read the scenario: " + reason});
    } else {
      read.unplayable.push_back(parsed.error);
    }
    read.names.push_back(file.name);
    read.ownLines.push_back(DeviceMatrix::OwnLines::of(parsed.commands));
    // Moved last, as the lines above still read it.
    read.expanded.push_back(std::move(parsed));
  }
  return read;
}


SuiteReading::MatrixRuns SuiteReading::runsOf(const FilesRead& files, const DeviceMatrix::Expansion& expansion,
                                              const SessionOptions& options) {
  MatrixRuns runs;
  ScenarioSet& set = runs.set;
  for (const DeviceMatrix::Run& run : expansion.runs) {
    runs.fileOfRun.push_back(run.scenario);
    const ScenarioExpansion::Result& parsed = files.expanded[run.scenario];
    // A copy, since several runs can be of the same file, each with its own name and suffix.
    Scenario scenario = files.files[run.scenario];
    scenario.name = run.name;
    scenario.pictureSuffix = run.combination.suffix();
    SessionOptions session = options;
    // The folder has the file's name without the combination, as when the scenario plays;
    // combinations share it, and the suffix tells their files apart.
    session.outDir = options.outDir / files.names[run.scenario];
    // Outputs and inputs are worked out from the renamed commands, so that clashes are looked for
    // among the names the play will use.
    std::vector<Command> renamed = DeviceMatrix::renamed(parsed.commands, scenario.pictureSuffix);
    runs.outputs.push_back(ScenarioOutputs::of(scenario, renamed, session));
    set.inputs.push_back(ScenarioInputs::of(scenario, renamed, session));
    // A change to an included file plays the scenario again.
    for (const fs::path& included : parsed.includedFiles) set.inputs.back().push_back({included, 0});
    set.tags.push_back(parsed.tags);
    set.drawsTheScreen.push_back(drawsTheScreen(renamed));
    set.unplayable.push_back(files.unplayable[run.scenario]);
    set.fileNames.push_back(files.names[run.scenario]);
    set.combinations.push_back(run.combination);
    set.scenarios.push_back(std::move(scenario));
  }
  return runs;
}

// With `chosen` {0, 1, 3} and `fileOfRun` {0, 0, 1, 2}, the faults of file 0 are taken once, then
// those of file 2; file 1 does not play, so its faults stop nothing.
std::optional<std::string> SuiteReading::faultsWherePlayed(const std::vector<std::size_t>& chosen,
                                                           const std::vector<std::size_t>& fileOfRun,
                                                           const std::vector<std::vector<std::string>>& faults) {
  std::vector<std::string> problems;
  std::set<std::size_t> filesChosen;
  for (std::size_t position : chosen) {
    if (!filesChosen.insert(fileOfRun[position]).second) continue;
    const std::vector<std::string>& ofFile = faults[fileOfRun[position]];
    problems.insert(problems.end(), ofFile.begin(), ofFile.end());
  }
  if (problems.empty()) return std::nullopt;
  return joined(problems);
}

std::vector<std::string> SuiteReading::notesWherePlayed(const DeviceMatrix::Expansion& expansion,
                                                        const std::vector<std::string>& names,
                                                        const std::vector<std::string>& fileNamesPlayed) {
  std::vector<std::string> notes;
  for (const DeviceMatrix::Note& note : expansion.notes) {
    bool playsHere = std::find(fileNamesPlayed.begin(), fileNamesPlayed.end(), names[note.scenario]) !=
                     fileNamesPlayed.end();
    // Looks through the runs of the whole matrix, not the chosen ones, so a scenario that plays
    // only in another shard is not taken for one that plays nowhere.
    bool playsNowhere = std::none_of(expansion.runs.begin(), expansion.runs.end(),
                                     [&](const DeviceMatrix::Run& run) { return run.scenario == note.scenario; });
    if (playsHere || playsNowhere) notes.push_back(note.text);
  }
  return notes;
}

// Entries are moved out of `set`, so a position must not occur twice. The set's sharedReferences
// must be filled beforehand, which runsOf() leaves to its caller, and its notes are not carried
// over.
ScenarioSet SuiteReading::subset(ScenarioSet set, const std::vector<std::size_t>& positions) {
  ScenarioSet part;
  for (std::size_t position : positions) {
    part.scenarios.push_back(std::move(set.scenarios[position]));
    part.fileNames.push_back(std::move(set.fileNames[position]));
    part.combinations.push_back(std::move(set.combinations[position]));
    part.unplayable.push_back(std::move(set.unplayable[position]));
    part.inputs.push_back(std::move(set.inputs[position]));
    part.tags.push_back(std::move(set.tags[position]));
    part.drawsTheScreen.push_back(set.drawsTheScreen[position]);
    part.sharedReferences.push_back(std::move(set.sharedReferences[position]));
  }
  return part;
}

// Does not check that the paths give nothing: it is for a caller that has found no file, and only
// chooses the wording.
std::string SuiteReading::nothingFoundIn(const std::vector<std::string>& paths) {
  std::string joined;
  for (const std::string& path : paths) joined += (joined.empty() ? "" : ", ") + path;
  if (ScenarioFiles::holdsSharedSteps(paths)) {
    return "no scenario to play in " + joined + ": its *.scenario files are shared steps (in a folder named "
           "steps), which play when included or named on the command line";
  }
  return "no *.scenario files found in " + joined;
}

}  // namespace sim
