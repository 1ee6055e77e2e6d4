#include "tools/sim/commands/TestRounds.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/sim/report/IndexPage.h"
#include "tools/sim/report/ReportSummary.h"
#include "tools/sim/runner/JUnitWriter.h"
#include "tools/sim/runner/LastRun.h"
#include "tools/sim/runner/NameFilter.h"
#include "tools/sim/runner/Playback.h"
#include "tools/sim/runner/ProcessPool.h"
#include "tools/sim/runner/RunFacts.h"
#include "tools/sim/runner/RunLimits.h"
#include "tools/sim/runner/ScenarioFiles.h"
#include "tools/sim/runner/ScenarioOutputs.h"
#include "tools/sim/scenario/ScenarioParser.h"
#include "tools/sim/session/DeviceSetup.h"
#include "tools/sim/session/HostSession.h"
#include "tools/sim/support/AbsolutePath.h"
#include "tools/sim/support/Interruption.h"
#include "tools/sim/support/OutputFile.h"
#include "tools/sim/support/OutputPaths.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

std::string seconds(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f s", value);
  return buffer;
}

ScenarioResult unplayed(const Scenario& scenario, ScenarioError error) {
  ScenarioResult result;
  result.name = scenario.name;
  result.file = scenario.file;
  result.error = std::move(error);
  return result;
}

// The result a scenario's process handed back, or an error that says how the process ended.
ScenarioResult resultOf(const Scenario& scenario, const ProcessPool::ChildEnd& end) {
  if (!end.failure) {
    auto parsed = nlohmann::json::parse(end.output, nullptr, false);
    if (auto result = ScenarioResult::fromJson(parsed)) return *result;
  }
  return unplayed(scenario,
                  ScenarioError{0, "the scenario's process ended with " + end.failure.value_or("no result")});
}

// The scenario's line, then its other messages and its warnings indented under it.
void printResult(const ScenarioResult& result, std::ostream& out) {
  if (result.status() == ScenarioResult::Status::Passed) {
    out << "ok " << result.name << " (" << seconds(result.realSeconds) << ")\n";
  } else if (result.notPlayed) {
    out << "SKIP " << result.name << ": " << *result.notPlayed << "\n";
  } else {
    std::vector<std::string> messages = result.messages();
    out << "FAIL " << result.name << ": " << messages.front() << "\n";
    for (std::size_t i = 1; i < messages.size(); ++i) out << "  " << messages[i] << "\n";
  }
  for (const std::string& warning : result.warnings) out << "  warning: " << warning << "\n";
}

// Plays a scenario in the process of its own, writing its report page and its recording when asked.
// Nothing is printed: what `test` prints is the same whatever -j is.
ScenarioResult playScenario(const TestCommand::Options& options, const ScenarioSet& set, std::size_t index) {
  const Scenario& scenario = set.scenarios[index];
  const DeviceMatrix::Combination& combination = set.combinations[index];
  SessionOptions session = options.session;
  session.outDir = options.session.outDir / set.fileNames[index];
  if (combination.device) session.device = *combination.device;
  if (auto orientation = combination.orientationNumber()) session.orientation = *orientation;

  PlaybackOutputs outputs{options.pictures, std::nullopt, std::nullopt, std::nullopt, "../../index.html"};
  if (!options.recordDir.empty())
    outputs.recordFile = options.recordDir / DeviceMatrix::withSuffix(set.fileNames[index] + ".webp",
                                                                      scenario.pictureSuffix);
  if (!options.reportDir.empty())
    outputs.reportDir = options.reportDir / IndexPage::pageFolder(index, scenario.name);
  Playback playback(session, outputs);
  if (auto error = playback.prepare()) return unplayed(scenario, ScenarioError{0, *error});
  NullSink unprinted;
  std::ostringstream warnings;
  // The device's own warnings are the same for every scenario: `test` says them once.
  ScenarioResult result = playback.play(scenario, unprinted, &warnings, false);
  std::istringstream lines(warnings.str());
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) result.warnings.push_back(line);
  }
  // A run stopped by a signal leaves no recording or page that would look complete.
  if (Interruption::signal()) return result;
  if (result.error && result.error->line == 0) return result;
  std::vector<std::string> notes;
  auto outputError = playback.finish(scenario, result, unprinted, notes);
  result.warnings.insert(result.warnings.end(), notes.begin(), notes.end());
  if (outputError && !result.error) result.error = ScenarioError{0, *outputError};
  return result;
}

int processCount(int jobs) {
  if (jobs > 0) return jobs;
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  return cores > 0 ? static_cast<int>(cores) : 1;
}

// Every place the run will write to, checked before anything plays.
std::optional<std::string> checkOutputs(const TestCommand::Options& options) {
  if (auto error = OutputPaths::checkFolder(options.session.outDir)) return error;
  if (options.junitFile) {
    if (auto error = OutputPaths::checkFile(*options.junitFile)) return error;
  }
  if (!options.recordDir.empty()) {
    if (auto error = OutputPaths::checkFolder(options.recordDir, "the recordings folder ")) return error;
  }
  if (!options.reportDir.empty()) {
    if (auto error = OutputPaths::checkFolder(options.reportDir, "the report folder ")) return error;
    if (auto error = OutputPaths::checkFile(options.reportDir / "index.html")) return error;
  }
  return std::nullopt;
}

// The scenarios at `positions` (increasing), in the order read.
ScenarioSet subset(ScenarioSet set, const std::vector<std::size_t>& positions) {
  ScenarioSet part;
  for (std::size_t position : positions) {
    part.scenarios.push_back(std::move(set.scenarios[position]));
    part.fileNames.push_back(std::move(set.fileNames[position]));
    part.combinations.push_back(std::move(set.combinations[position]));
    part.unplayable.push_back(std::move(set.unplayable[position]));
    part.inputs.push_back(std::move(set.inputs[position]));
    part.tags.push_back(std::move(set.tags[position]));
    part.drawsTheScreen.push_back(set.drawsTheScreen[position]);
  }
  return part;
}

bool drawsTheScreen(const std::vector<Command>& commands) {
  return std::any_of(commands.begin(), commands.end(), [](const Command& command) {
    return command.is<cmd::Snapshot>() || command.is<cmd::ExpectSnapshot>();
  });
}

// The file's text; empty when there is none.
std::string textOrEmpty(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

fs::path lastRunFile(const TestCommand::Options& options) { return options.session.outDir / LastRun::kFileName; }

// The positions in `names` of what failed when last played, into `picked`; or what to say when that is
// nothing.
std::optional<std::string> lastFailedIn(const TestCommand::Options& options, const std::vector<std::string>& names,
                                        std::vector<std::size_t>& picked) {
  const std::vector<LastRun::Record> records = LastRun::parse(textOrEmpty(lastRunFile(options)));
  const LastRun::Record* record = LastRun::find(records, LastRun::keyOf(options.paths));
  if (!record) return "--last-failed: no earlier run of these paths in " + lastRunFile(options).string() + ": nothing to play";
  picked = LastRun::positionsIn(names, record->failed);
  if (picked.empty()) return "--last-failed: nothing failed in the last run of these paths: nothing to play";
  return std::nullopt;
}

// "2 passed, 1 failed", and ", 3 not played" when some were not.
std::string closingCount(const std::vector<ScenarioResult>& results) {
  std::size_t passed = 0;
  std::size_t notPlayed = 0;
  for (const ScenarioResult& result : results) {
    passed += result.status() == ScenarioResult::Status::Passed;
    notPlayed += result.status() == ScenarioResult::Status::NotPlayed;
  }
  std::string count = std::to_string(passed) + " passed, " + std::to_string(results.size() - passed - notPlayed) + " failed";
  return notPlayed > 0 ? count + ", " + std::to_string(notPlayed) + " not played" : count;
}

RunFacts runFactsOf(const TestCommand::Options& options) {
  return {options.paths,   options.commandLine,  options.session.seed, RunFacts::utcNow(),
          options.devices, options.orientations, options.shard};
}

std::vector<std::string> namesOf(const ScenarioSet& set) {
  std::vector<std::string> names;
  for (const Scenario& scenario : set.scenarios) names.push_back(scenario.name);
  return names;
}

}  // namespace

// A file found in a folder that cannot be read, or a line that cannot be, makes an error of that
// scenario alone (`unplayable`).
std::optional<std::string> TestRounds::read() {
  DeviceMatrix matrix(options_.devices, options_.orientations);
  if (auto error = matrix.check()) return error;
  std::string error;
  auto found = ScenarioFiles::collect(options_.paths, error);
  if (!found) return error;
  if (found->empty()) return "no *.scenario files found";
  // Each file read and its lines expanded once, however many combinations it plays in.
  std::vector<Scenario> files;
  std::vector<std::optional<ScenarioError>> unplayable;
  std::vector<ScenarioExpansion::Result> expanded;
  std::vector<std::string> names;
  std::vector<DeviceMatrix::OwnLines> ownLines;
  for (const ScenarioFiles::Found& file : *found) {
    std::string reason;
    auto text = ScenarioFiles::read(file.path, reason);
    if (!text && file.given) return "cannot read scenario " + file.path.string() + ": " + reason;
    files.push_back({file.name, file.path.string(), text.value_or(""), file.path.parent_path()});
    ScenarioExpansion::Result parsed = ScenarioFiles::expand(files.back(), options_.session);
    // An include loop or a parameter without a value is the suite's fault: nothing plays.
    if (text && parsed.errorStopsTheRun) {
      return ScenarioParser::format(files.back().file, *parsed.error);
    }
    if (!text) {
      unplayable.push_back(ScenarioError{0, "cannot read the scenario: " + reason});
    } else {
      unplayable.push_back(parsed.error);
    }
    names.push_back(file.name);
    ownLines.push_back(DeviceMatrix::OwnLines::of(parsed.commands));
    expanded.push_back(std::move(parsed));
  }

  DeviceMatrix::Expansion expansion = matrix.expand(names, ownLines);
  ScenarioSet set;
  std::vector<std::vector<ScenarioOutput>> outputs;
  for (const DeviceMatrix::Run& run : expansion.runs) {
    const ScenarioExpansion::Result& parsed = expanded[run.scenario];
    Scenario scenario = files[run.scenario];
    scenario.name = run.name;
    scenario.pictureSuffix = run.combination.suffix();
    SessionOptions session = options_.session;
    session.outDir = options_.session.outDir / names[run.scenario];
    std::vector<Command> renamed = DeviceMatrix::renamed(parsed.commands, scenario.pictureSuffix);
    outputs.push_back(ScenarioOutputs::of(scenario, renamed, session));
    set.inputs.push_back(ScenarioInputs::of(scenario, renamed, session));
    // A change to an included file plays the scenario again.
    for (const fs::path& included : parsed.includedFiles) set.inputs.back().push_back({included, 0});
    set.tags.push_back(parsed.tags);
    set.drawsTheScreen.push_back(drawsTheScreen(renamed));
    set.unplayable.push_back(unplayable[run.scenario]);
    set.fileNames.push_back(names[run.scenario]);
    set.combinations.push_back(run.combination);
    set.scenarios.push_back(std::move(scenario));
  }
  if (auto clash = ScenarioOutputs::firstClash(set.scenarios, outputs)) return clash;
  if (auto outputError = checkOutputs(options_)) return outputError;
  // The whole list is read and checked first, so that every shard of a suite fails alike on a clash
  // and each scenario keeps the name it has in the whole.
  allNames_ = namesOf(set);
  nothingToPlay_.reset();
  if (options_.lastFailed) {
    std::vector<std::size_t> picked;
    nothingToPlay_ = lastFailedIn(options_, allNames_, picked);
    if (nothingToPlay_) return std::nullopt;
    set = subset(std::move(set), picked);
  }
  if (!options_.grep.empty() || !options_.grepInvert.empty()) {
    NameFilter filter(options_.grep, options_.grepInvert);
    std::vector<std::size_t> picked = filter.positionsIn(namesOf(set), set.tags);
    if (picked.empty()) return "no scenario found has a name or tag that " + filter.describe() + " picks";
    set = subset(std::move(set), picked);
  }
  suiteSize_ = set.scenarios.size();
  suitePositions_.clear();
  if (options_.shard) {
    suitePositions_ = options_.shard->positionsIn(namesOf(set));
    set = subset(std::move(set), suitePositions_);
  } else {
    for (std::size_t i = 0; i < suiteSize_; ++i) suitePositions_.push_back(i);
  }
  // A note is said where the scenario plays, and, for one that plays nowhere, by every part.
  for (const DeviceMatrix::Note& note : expansion.notes) {
    bool playsHere = std::find(set.fileNames.begin(), set.fileNames.end(), names[note.scenario]) != set.fileNames.end();
    bool playsNowhere = std::none_of(expansion.runs.begin(), expansion.runs.end(),
                                     [&](const DeviceMatrix::Run& run) { return run.scenario == note.scenario; });
    if (playsHere || playsNowhere) set.notes.push_back(note.text);
  }
  set_ = std::move(set);
  return std::nullopt;
}

bool TestRounds::hasResult(std::size_t index) const {
  return latest_.count({absolutePath(set_.scenarios[index].file), set_.scenarios[index].name}) > 0;
}

int TestRounds::play(const std::vector<bool>& chosen, std::ostream& out, std::ostream& err) {
  // A device that cannot be set up fails every scenario alike, and the warnings about its vCard file
  // are the same for every scenario: say so once.
  std::string setupError;
  std::vector<std::string> warnings;
  std::unique_ptr<DeviceSetup> prepared = DeviceSetup::create(options_.session.files, setupError, &warnings);
  for (const std::string& warning : warnings) err << warning << "\n";
  if (!prepared) {
    err << "tapdeck-sim: " << setupError << "\n";
    return TestCommand::kExitBadInput;
  }
  // A device made from a vCard file or a backup is made once: each scenario copies the made one.
  TestCommand::Options each = options_;
  if (options_.session.files.contacts || options_.session.files.backup) {
    each.session.files = {prepared->scratchRoot(), std::nullopt, options_.session.files.builtInLayer,
                          std::nullopt, DeviceSetup::describe(options_.session.files)};
  }

  const RunFacts facts = runFactsOf(options_);
  for (const std::string& note : set_.notes) {
    if (saidNotes_.insert(note).second) out << note << "\n";
  }
  const std::vector<Scenario>& scenarios = set_.scenarios;
  std::vector<std::size_t> played;
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    if (i < chosen.size() && chosen[i]) played.push_back(i);
  }
  out.flush();
  std::vector<ScenarioResult> results;
  auto job = [&](std::size_t k) {
    std::size_t index = played[k];
    ScenarioResult result = set_.unplayable[index] ? unplayed(scenarios[index], *set_.unplayable[index])
                                                   : playScenario(each, set_, index);
    return result.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  RunLimits limits(options_.maxFailures, options_.timeoutSeconds);
  auto report = [&](std::size_t k, const ProcessPool::ChildEnd& end) {
    results.push_back(limits.resultOf(scenarios[played[k]], end).value_or(resultOf(scenarios[played[k]], end)));
    printResult(results.back(), out);
    out.flush();
  };
  // Each device a scenario plays on is prepared once, before the processes part, and its pictures drawn
  // there when a scenario will draw the screen.
  std::set<std::string> devices;
  bool drawing = !options_.reportDir.empty() || !options_.recordDir.empty();
  for (std::size_t index : played) {
    devices.insert(set_.combinations[index].device.value_or(options_.session.device));
    drawing = drawing || set_.drawsTheScreen[index];
  }
  if (devices.empty()) devices.insert(options_.session.device);
  for (const std::string& device : devices) HostSession::prepareProcess(*prepared, device, drawing);
  Interruption::install();
  ProcessPool::run(played.size(), processCount(options_.jobs), job, report, limits.poolLimits());
  if (Interruption::signal()) {
    err << "tapdeck-sim: " << Interruption::message() << "\n";
    return Interruption::exitStatus();
  }
  // Every scenario played has a result: one the pool never reported is an error.
  for (std::size_t k = results.size(); k < played.size(); ++k) {
    results.push_back(unplayed(scenarios[played[k]],
                               ScenarioError{0, "the runner stopped before the scenario was played"}));
    printResult(results.back(), out);
  }
  for (std::size_t k = 0; k < played.size(); ++k) {
    std::size_t index = played[k];
    latest_[{absolutePath(scenarios[index].file), scenarios[index].name}] =
        Latest{results[k], IndexPage::pageFolder(index, scenarios[index].name) + "/index.html"};
  }

  if (auto recordError = recordFailures(played, results)) {
    err << "tapdeck-sim: " << *recordError << "\n";
    return TestCommand::kExitBadInput;
  }

  // The latest result of every scenario, in file order.
  std::vector<ScenarioResult> all;
  std::vector<IndexPage::Row> rows;
  ReportSummary::Summary summary{suiteSize_, {}};
  for (const Scenario& scenario : scenarios) {
    std::pair<fs::path, std::string> key{absolutePath(scenario.file), scenario.name};
    auto found = latest_.find(key);
    if (found == latest_.end()) {
      Latest never{unplayed(scenario, ScenarioError{0, "not played yet"}), ""};
      found = latest_.emplace(key, std::move(never)).first;
    }
    const Latest& latest = found->second;
    all.push_back(latest.result);
    IndexPage::Row row{latest.result, std::nullopt};
    std::error_code ec;
    if (!options_.reportDir.empty() && !latest.page.empty() &&
        fs::is_regular_file(options_.reportDir / latest.page, ec))
      row.page = latest.page;
    summary.entries.push_back({suitePositions_[rows.size()], row.result, row.page});
    rows.push_back(std::move(row));
  }
  std::size_t passed = 0;
  for (const ScenarioResult& result : all) passed += result.status() == ScenarioResult::Status::Passed;
  out << closingCount(all) << "\n";

  if (options_.junitFile) {
    const JUnitWriter::Run run{facts.startedAt, facts.properties()};
    if (auto junitError = OutputFile::replace(*options_.junitFile, JUnitWriter::write(all, "tapdeck-sim", run))) {
      err << "tapdeck-sim: " << *junitError << "\n";
      return TestCommand::kExitBadInput;
    }
  }
  if (!options_.reportDir.empty()) {
    // The index page of the report, each row linking to the page its scenario's process wrote.
    if (auto reportError = OutputFile::replace(options_.reportDir / "index.html", IndexPage::write(rows, facts.shown()))) {
      err << "tapdeck-sim: " << *reportError << "\n";
      return TestCommand::kExitBadInput;
    }
    if (auto summaryError = OutputFile::replace(options_.reportDir / ReportSummary::kFileName,
                                                ReportSummary::write(summary))) {
      err << "tapdeck-sim: " << *summaryError << "\n";
      return TestCommand::kExitBadInput;
    }
    std::error_code ec;
    out << "report: " << fs::absolute(options_.reportDir / "index.html", ec).lexically_normal().string()
        << "\n";
  }
  out.flush();
  return passed == all.size() ? TestCommand::kExitPassed : TestCommand::kExitFailed;
}

// The failures of the scenarios just played, kept for a later --last-failed run of the same paths.
std::optional<std::string> TestRounds::recordFailures(const std::vector<std::size_t>& played,
                                                      const std::vector<ScenarioResult>& results) const {
  std::vector<LastRun::Played> outcomes;
  for (std::size_t k = 0; k < played.size(); ++k) {
    // One left unplayed keeps its earlier outcome, as one another run played does.
    if (results[k].notPlayed) continue;
    outcomes.push_back({set_.scenarios[played[k]].name, results[k].status() == ScenarioResult::Status::Passed});
  }
  const fs::path file = lastRunFile(options_);
  const std::vector<std::string> key = LastRun::keyOf(options_.paths);
  std::vector<LastRun::Record> records = LastRun::parse(textOrEmpty(file));
  const LastRun::Record* before = LastRun::find(records, key);
  std::vector<std::string> failed =
      LastRun::failedAfter(before ? before->failed : std::vector<std::string>{}, outcomes, allNames_);
  return OutputFile::replace(file, LastRun::write(LastRun::withRecord(std::move(records), key, std::move(failed))));
}

}  // namespace sim
