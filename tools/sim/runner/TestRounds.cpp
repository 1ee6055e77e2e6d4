#include "tools/sim/runner/TestRounds.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/sim/report/IndexPage.h"
#include "tools/sim/report/ReportStage.h"
#include "tools/sim/report/ReportSummary.h"
#include "tools/sim/runner/JUnitMerge.h"
#include "tools/sim/runner/JUnitWriter.h"
#include "tools/sim/runner/LastFailedChoice.h"
#include "tools/sim/runner/LastRun.h"
#include "tools/sim/runner/NameFilter.h"
#include "tools/sim/runner/Playback.h"
#include "tools/sim/runner/ProcessPool.h"
#include "tools/sim/runner/RunFacts.h"
#include "tools/sim/runner/RunLimits.h"
#include "tools/sim/runner/ScenarioFiles.h"
#include "tools/sim/runner/ScenarioOutputs.h"
#include "tools/sim/runner/SuiteExit.h"
#include "tools/sim/runner/SuiteReading.h"
#include "tools/sim/session/DeviceSetup.h"
#include "tools/sim/session/HostSession.h"
#include "tools/sim/support/AbsolutePath.h"
#include "tools/sim/support/FileNames.h"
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
ScenarioResult playScenario(const SuiteOptions& options, const ScenarioSet& set, std::size_t index) {
  const Scenario& scenario = set.scenarios[index];
  const DeviceMatrix::Combination& combination = set.combinations[index];
  SessionOptions session = options.session;
  session.outDir = options.session.outDir / set.fileNames[index];
  session.referencesAside = SharedReferences::asideOf(set.sharedReferences[index]);
  if (combination.device) session.device = *combination.device;
  if (auto orientation = combination.orientationNumber()) session.orientation = *orientation;

  PlaybackOutputs outputs{options.pictures, std::nullopt, std::nullopt, std::nullopt, "../../index.html"};
  if (!options.recordDir.empty())
    outputs.recordFile = options.recordDir / fittingPath(DeviceMatrix::withSuffix(set.fileNames[index] + ".webp",
                                                                                  scenario.pictureSuffix));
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
std::optional<std::string> checkOutputs(const SuiteOptions& options) {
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

fs::path lastRunFile(const SuiteOptions& options) { return options.session.outDir / LastRun::kFileName; }

// The records of the file, none when there is no file; or why it holds none.
LastRun::Contents readLastRun(const fs::path& file) {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(file, ec);
  if (!fs::exists(status)) return {};
  if (fs::is_directory(fs::status(file, ec))) return {{}, "a folder"};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) return {{}, "it cannot be read"};
  return LastRun::parse(text.str());
}

// Which run this is, as its JUnit file and its report say to `merge`.
RunIdentity runIdentity(const SuiteOptions& options) {
  RunIdentity run;
  for (const std::string& path : options.paths) run.paths.push_back(RunIdentity::pathAsGiven(path));
  if (options.shard) {
    run.shard = static_cast<std::size_t>(options.shard->index());
    run.shards = static_cast<std::size_t>(options.shard->count());
  }
  run.devices = options.devices;
  run.orientations = options.orientations;
  run.grep = options.grep;
  run.grepInvert = options.grepInvert;
  return run;
}

std::vector<std::string> linkedPages(const std::vector<IndexPage::Row>& rows) {
  std::vector<std::string> pages;
  for (const IndexPage::Row& row : rows) {
    if (row.page) pages.push_back(*row.page);
  }
  return pages;
}

// The count of a round's results (see outcomeCounts).
std::string closingCount(const std::vector<ScenarioResult>& results) {
  std::size_t passed = 0;
  std::size_t notPlayed = 0;
  for (const ScenarioResult& result : results) {
    passed += result.status() == ScenarioResult::Status::Passed;
    notPlayed += result.status() == ScenarioResult::Status::NotPlayed;
  }
  return outcomeCounts(passed, results.size() - passed - notPlayed, notPlayed);
}

RunFacts runFactsOf(const SuiteOptions& options) {
  return {options.paths,   options.commandLine,  options.session.seed, RunFacts::utcNow(),
          options.devices, options.orientations, options.shard};
}

std::vector<std::string> namesOf(const ScenarioSet& set) {
  std::vector<std::string> names;
  for (const Scenario& scenario : set.scenarios) names.push_back(scenario.name);
  return names;
}

std::unique_ptr<DeviceSetup> setUpDevice(const DeviceSetup::Options& files, std::string& error,
                                         std::ostream& err) {
  std::vector<std::string> warnings;
  std::unique_ptr<DeviceSetup> prepared = DeviceSetup::create(files, error, &warnings);
  for (const std::string& warning : warnings) err << warning << "\n";
  return prepared;
}

// A device made from a vCard file or a backup is made once: each scenario copies the made one.
SuiteOptions optionsForEach(const SuiteOptions& options, const DeviceSetup& prepared) {
  SuiteOptions each = options;
  if (options.session.files.contacts || options.session.files.backup) {
    each.session.files = {prepared.scratchRoot(), std::nullopt, options.session.files.builtInLayer,
                          std::nullopt, DeviceSetup::describe(options.session.files)};
  }
  return each;
}

// The positions `chosen` marks among `count` scenarios, increasing.
std::vector<std::size_t> whatPlays(const std::vector<bool>& chosen, std::size_t count) {
  std::vector<std::size_t> played;
  for (std::size_t i = 0; i < count; ++i) {
    if (i < chosen.size() && chosen[i]) played.push_back(i);
  }
  return played;
}

bool allPassed(const std::vector<ScenarioResult>& results) {
  return std::all_of(results.begin(), results.end(), [](const ScenarioResult& result) {
    return result.status() == ScenarioResult::Status::Passed;
  });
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
  if (found->empty()) return SuiteReading::nothingFoundIn(options_.paths);
  SuiteReading::FilesRead files = SuiteReading::readFiles(*found, options_.session);
  usedParameters_ = files.usedParameters;
  DeviceMatrix::Expansion expansion = matrix.expand(files.names, files.ownLines);
  SuiteReading::MatrixRuns runs = SuiteReading::runsOf(files, expansion, options_.session);
  if (auto clash = ScenarioOutputs::firstClash(runs.set.scenarios, runs.outputs)) return clash;
  std::vector<fs::path> outDirs;
  for (const std::string& name : runs.set.fileNames) outDirs.push_back(options_.session.outDir / name);
  runs.set.sharedReferences = SharedReferences::find(runs.outputs, outDirs);
  if (auto outputError = checkOutputs(options_)) return outputError;
  // The whole list is read and checked first, so that every shard of a suite fails alike on a clash
  // and each scenario keeps the name it has in the whole.
  allScenarios_ = files.names;
  std::vector<std::size_t> chosen;
  if (auto pickError = pick(runs.set, chosen)) return pickError;
  if (nothingToPlay_) return std::nullopt;
  if (auto faults = SuiteReading::faultsWherePlayed(chosen, runs.fileOfRun, files.faults)) return faults;
  ScenarioSet set = SuiteReading::subset(std::move(runs.set), chosen);
  set.notes = SuiteReading::notesWherePlayed(expansion, files.names, set.fileNames);
  set_ = std::move(set);
  return std::nullopt;
}

bool TestRounds::hasResult(std::size_t index) const {
  return latest_.count({absolutePath(set_.scenarios[index].file), set_.scenarios[index].name}) > 0;
}

int TestRounds::play(const std::vector<bool>& chosen, std::ostream& out, std::ostream& err) {
  auto refuse = [&err](const std::string& message) {
    err << "tapdeck-sim: " << message << "\n";
    return SuiteExit::kBadInput;
  };
  // A device that cannot be set up fails every scenario alike, and the warnings about its vCard file
  // are the same for every scenario: say so once.
  std::string setupError;
  std::unique_ptr<DeviceSetup> prepared = setUpDevice(options_.session.files, setupError, err);
  if (!prepared) return refuse(setupError);
  SuiteOptions each = optionsForEach(options_, *prepared);
  const RunFacts facts = runFactsOf(options_);
  sayNotes(out);
  const std::vector<std::size_t> played = whatPlays(chosen, set_.scenarios.size());
  out.flush();
  prepareProcesses(*prepared, played);
  Interruption::install();
  std::unique_ptr<ReportStage> stage;
  if (!options_.reportDir.empty()) {
    std::string stageError;
    stage = ReportStage::open(options_.reportDir, stageError);
    if (!stage) return refuse(stageError);
    // The pages go to the stage, and into the report once the index that links them is written.
    each.reportDir = stage->folder();
  }
  std::vector<ScenarioResult> results = playInPool(each, played, out);
  if (Interruption::signal()) {
    err << "tapdeck-sim: " << Interruption::message() << "\n";
    if (stage) {
      if (auto reportError = writeCutShort(*stage, played, results, facts.shown()))
        err << "tapdeck-sim: " << *reportError << "\n";
    }
    return Interruption::exitStatus();
  }
  keepResults(played, results, out);
  if (auto shared = SharedReferences::settle(set_.scenarios, set_.sharedReferences, played)) {
    return refuse(*shared);
  }
  if (auto recordError = recordFailures(played, results, err)) return refuse(*recordError);

  const Outcome outcome = latestOfEvery(stage.get(), played);
  out << closingCount(outcome.results) << "\n";
  if (auto junitError = writeJUnit(outcome.results, facts)) return refuse(*junitError);
  if (stage) {
    if (auto reportError = installReport(*stage, outcome, facts)) return refuse(*reportError);
    std::error_code ec;
    out << "report: " << fs::absolute(options_.reportDir / "index.html", ec).lexically_normal().string()
        << "\n";
  }
  out.flush();
  return allPassed(outcome.results) ? SuiteExit::kPassed : SuiteExit::kFailed;
}

void TestRounds::sayNotes(std::ostream& out) {
  for (const std::string& note : set_.notes) {
    if (saidNotes_.insert(note).second) out << note << "\n";
  }
}

// Each device a scenario plays on is prepared once, before the processes part, and its pictures drawn
// there when a scenario will draw the screen.
void TestRounds::prepareProcesses(const DeviceSetup& prepared, const std::vector<std::size_t>& played) const {
  std::set<std::string> devices;
  bool drawing = !options_.reportDir.empty() || !options_.recordDir.empty();
  for (std::size_t index : played) {
    devices.insert(set_.combinations[index].device.value_or(options_.session.device));
    drawing = drawing || set_.drawsTheScreen[index];
  }
  if (devices.empty()) devices.insert(options_.session.device);
  for (const std::string& device : devices) HostSession::prepareProcess(prepared, device, drawing);
}

// Plays the scenarios at `played` in the process pool, each in a process of its own, printing each
// one's line as its result comes; the results in that order (fewer when the pool stopped early).
std::vector<ScenarioResult> TestRounds::playInPool(const SuiteOptions& each,
                                                   const std::vector<std::size_t>& played,
                                                   std::ostream& out) const {
  const std::vector<Scenario>& scenarios = set_.scenarios;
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
  ProcessPool::run(played.size(), processCount(options_.jobs), job, report, limits.poolLimits());
  return results;
}

// Keeps the round's results as the latest of their scenarios; every scenario played has one: one the
// pool never reported is an error.
void TestRounds::keepResults(const std::vector<std::size_t>& played, std::vector<ScenarioResult>& results,
                             std::ostream& out) {
  const std::vector<Scenario>& scenarios = set_.scenarios;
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
}

// The latest result of every scenario, in file order, with its row of the report's index and its entry
// in the report's summary.
TestRounds::Outcome TestRounds::latestOfEvery(const ReportStage* stage,
                                              const std::vector<std::size_t>& played) {
  Outcome outcome{{}, {}, ReportSummary::Summary{suiteSize_, {}, runIdentity(options_), std::nullopt}};
  for (const Scenario& scenario : set_.scenarios) {
    std::pair<fs::path, std::string> key{absolutePath(scenario.file), scenario.name};
    auto found = latest_.find(key);
    if (found == latest_.end()) {
      Latest never{unplayed(scenario, ScenarioError{0, "not played yet"}), ""};
      found = latest_.emplace(key, std::move(never)).first;
    }
    const Latest& latest = found->second;
    outcome.results.push_back(latest.result);
    IndexPage::Row row{latest.result, std::nullopt};
    if (stage && pageWritten(*stage, played, outcome.rows.size(), latest.page)) row.page = latest.page;
    outcome.summary.entries.push_back({suitePositions_[outcome.rows.size()], row.result, row.page});
    outcome.rows.push_back(std::move(row));
  }
  return outcome;
}

std::optional<std::string> TestRounds::writeJUnit(const std::vector<ScenarioResult>& all,
                                                  const RunFacts& facts) const {
  if (!options_.junitFile) return std::nullopt;
  JUnitWriter::Run run{facts.startedAt, runIdentity(options_).properties()};
  for (auto& property : facts.properties()) run.properties.push_back(std::move(property));
  return OutputFile::replace(*options_.junitFile, JUnitWriter::write(all, JUnitMerge::kSuiteName, run));
}

// The index page of the report, each row linking to the page its scenario's process wrote, and the
// staged pages put in place.
std::optional<std::string> TestRounds::installReport(ReportStage& stage, const Outcome& outcome,
                                                     const RunFacts& facts) const {
  return stage.install(IndexPage::write(outcome.rows, facts.shown()), ReportSummary::write(outcome.summary),
                       linkedPages(outcome.rows));
}

// What this run plays of the whole list read: what --grep picks, then the shard's part of that; with
// --last-failed, what failed of those (see LastFailedChoice), or nothing with what to say instead. The
// positions in `set`, increasing, into `chosen`; and where each stands in the suite (what --grep picks).
std::optional<std::string> TestRounds::pick(const ScenarioSet& set, std::vector<std::size_t>& chosen) {
  nothingToPlay_.reset();
  lastFailedLines_.clear();
  std::vector<std::size_t> picked(set.scenarios.size());
  for (std::size_t i = 0; i < picked.size(); ++i) picked[i] = i;
  NameFilter filter(options_.grep, options_.grepInvert);
  if (!options_.grep.empty() || !options_.grepInvert.empty()) {
    picked = filter.positionsIn(namesOf(set), set.tags);
    if (picked.empty()) return "no scenario found has a name or tag that " + filter.describe() + " picks";
  }
  std::vector<std::string> pickedNames;
  for (std::size_t position : picked) pickedNames.push_back(set.scenarios[position].name);
  // Places in `picked`.
  std::vector<std::size_t> part;
  if (options_.shard) {
    part = options_.shard->positionsIn(pickedNames);
  } else {
    for (std::size_t i = 0; i < picked.size(); ++i) part.push_back(i);
  }
  suiteSize_ = picked.size();
  suitePositions_.clear();
  if (!options_.lastFailed) {
    for (std::size_t place : part) {
      chosen.push_back(picked[place]);
      suitePositions_.push_back(place);
    }
    return std::nullopt;
  }

  const fs::path file = lastRunFile(options_);
  LastRun::Contents contents = readLastRun(file);
  if (contents.damage) {
    return "--last-failed cannot use " + file.string() + ": it is not a record of test runs (" + *contents.damage +
           "); remove it, or give another --out";
  }
  const LastRun::Record* record = LastRun::find(contents.records, LastRun::keyOf(options_.paths));
  if (!record) {
    nothingToPlay_ = "--last-failed: no earlier run of these paths in " + file.string() + ": nothing to play";
    return std::nullopt;
  }
  if (record->failed.empty()) {
    nothingToPlay_ = "--last-failed: nothing failed in the last run of these paths: nothing to play";
    return std::nullopt;
  }
  std::vector<LastFailedChoice::Asked> asked;
  for (std::size_t i = 0; i < set.scenarios.size(); ++i) {
    asked.push_back({set.fileNames[i], set.combinations[i], false, false});
  }
  for (std::size_t place = 0; place < picked.size(); ++place) asked[picked[place]].picked = true;
  for (std::size_t place : part) asked[picked[place]].inPart = true;
  LastFailedChoice::Choice choice = LastFailedChoice::choose(record->failed, asked, options_.shard, filter.describe());
  if (choice.positions.empty()) {
    std::string said;
    for (const std::string& line : choice.lines) said += (said.empty() ? "" : "\n") + line;
    nothingToPlay_ = said;
    return std::nullopt;
  }
  lastFailedLines_ = std::move(choice.lines);
  chosen = std::move(choice.positions);
  for (std::size_t position : chosen) {
    auto place = std::lower_bound(picked.begin(), picked.end(), position);
    suitePositions_.push_back(static_cast<std::size_t>(place - picked.begin()));
  }
  return std::nullopt;
}

// Whether the page of the scenario at `index` is there to link: written by this round into the stage
// when the round played it, left in the report by an earlier round otherwise.
bool TestRounds::pageWritten(const ReportStage& stage, const std::vector<std::size_t>& played, std::size_t index,
                             const std::string& page) const {
  if (page.empty()) return false;
  if (std::find(played.begin(), played.end(), index) != played.end()) return stage.holds(page);
  std::error_code ec;
  return fs::is_regular_file(options_.reportDir / page, ec);
}

// The report of a round cut short by a signal: the scenarios that played (`results`, the first of
// `played`) and the latest results of those the round did not choose, its index saying it was cut
// short and what did not play. When nothing played, the report is left as it was.
std::optional<std::string> TestRounds::writeCutShort(ReportStage& stage, const std::vector<std::size_t>& played,
                                                     const std::vector<ScenarioResult>& results,
                                                     const IndexPage::Facts& facts) const {
  if (results.empty()) return std::nullopt;
  std::vector<IndexPage::Row> rows;
  IndexPage::CutShort cutShort{Interruption::name(), {}};
  ReportSummary::Summary summary{suiteSize_, {}, runIdentity(options_), Interruption::name()};
  for (std::size_t index = 0; index < set_.scenarios.size(); ++index) {
    const Scenario& scenario = set_.scenarios[index];
    // Its place among those this round chose, played.size() when the round did not choose it.
    const auto k = static_cast<std::size_t>(std::find(played.begin(), played.end(), index) - played.begin());
    std::optional<Latest> latest;
    if (k < results.size()) {
      latest = Latest{results[k], IndexPage::pageFolder(index, scenario.name) + "/index.html"};
    } else if (k == played.size()) {
      auto found = latest_.find({absolutePath(scenario.file), scenario.name});
      if (found != latest_.end()) latest = found->second;
    }
    if (!latest) {
      cutShort.notPlayed.push_back(scenario.name);
      continue;
    }
    IndexPage::Row row{latest->result, std::nullopt};
    if (pageWritten(stage, played, index, latest->page)) row.page = latest->page;
    summary.entries.push_back({suitePositions_[index], row.result, row.page});
    rows.push_back(std::move(row));
  }
  return stage.install(IndexPage::write(rows, facts, cutShort), ReportSummary::write(summary), linkedPages(rows));
}

// The failures of the scenarios just played, kept for a later --last-failed run of the same paths. A
// file there that is not a record of runs is left as it is, with a warning.
std::optional<std::string> TestRounds::recordFailures(const std::vector<std::size_t>& played,
                                                      const std::vector<ScenarioResult>& results,
                                                      std::ostream& err) const {
  std::vector<LastRun::Played> outcomes;
  for (std::size_t k = 0; k < played.size(); ++k) {
    // One left unplayed keeps its earlier outcome, as one another run played does.
    if (results[k].notPlayed) continue;
    outcomes.push_back({set_.fileNames[played[k]], set_.combinations[played[k]],
                        results[k].status() == ScenarioResult::Status::Passed});
  }
  const fs::path file = lastRunFile(options_);
  LastRun::Contents contents = readLastRun(file);
  if (contents.damage) {
    err << "tapdeck-sim: warning: " << file.string() << " is not a record of test runs (" << *contents.damage
        << "): left as it is, and this run's outcomes are not kept for --last-failed\n";
    return std::nullopt;
  }
  const std::vector<std::string> key = LastRun::keyOf(options_.paths);
  const LastRun::Record* before = LastRun::find(contents.records, key);
  std::optional<std::string> shard;
  if (options_.shard) shard = std::to_string(options_.shard->index()) + "/" + std::to_string(options_.shard->count());
  std::vector<LastRun::Failure> failed = LastRun::failedAfter(before ? before->failed : std::vector<LastRun::Failure>{},
                                                              outcomes, shard, allScenarios_);
  return OutputFile::replace(
      file, LastRun::write(LastRun::withRecord(std::move(contents.records), key, std::move(failed))));
}

}  // namespace sim
