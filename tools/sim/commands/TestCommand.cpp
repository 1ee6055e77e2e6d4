#include "tools/sim/commands/TestCommand.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>

#include "tools/sim/commands/PictureOptionsCli.h"
#include "tools/sim/report/IndexPage.h"
#include "tools/sim/report/ReportRecorder.h"
#include "tools/sim/runner/JUnitWriter.h"
#include "tools/sim/runner/Playback.h"
#include "tools/sim/runner/ProcessPool.h"
#include "tools/sim/runner/ScenarioFiles.h"
#include "tools/sim/runner/ScenarioOutputs.h"
#include "tools/sim/scenario/ScenarioParser.h"
#include "tools/sim/session/DeviceSetup.h"
#include "tools/sim/session/HostSession.h"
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

// The result a scenario's process handed back, or an error that says how the process ended.
ScenarioResult resultOf(const Scenario& scenario, const ProcessPool::ChildEnd& end) {
  if (!end.failure) {
    auto parsed = nlohmann::json::parse(end.output, nullptr, false);
    if (auto result = ScenarioResult::fromJson(parsed)) return *result;
  }
  ScenarioResult result;
  result.name = scenario.name;
  result.file = scenario.file;
  result.error = ScenarioError{0, "the scenario's process ended with " + end.failure.value_or("no result")};
  return result;
}

// The scenario's line, then its other messages and its warnings indented under it.
void printResult(const ScenarioResult& result, std::ostream& out) {
  if (result.status() == ScenarioResult::Status::Passed) {
    out << "ok " << result.name << " (" << seconds(result.realSeconds) << ")\n";
  } else {
    std::vector<std::string> messages = result.messages();
    out << "FAIL " << result.name << ": " << messages.front() << "\n";
    for (std::size_t i = 1; i < messages.size(); ++i) out << "  " << messages[i] << "\n";
  }
  for (const std::string& warning : result.warnings) out << "  warning: " << warning << "\n";
}

// Plays a scenario in the process of its own, writing its report page and its recording when asked.
// Nothing is printed: what `test` prints is the same whatever -j is.
ScenarioResult playScenario(const TestCommand::Options& options, const std::vector<Scenario>& scenarios,
                            std::size_t index) {
  const Scenario& scenario = scenarios[index];
  SessionOptions session = options.session;
  session.outDir = options.session.outDir / scenario.name;
  auto stopped = [&](const std::string& message) {
    ScenarioResult result;
    result.name = scenario.name;
    result.file = scenario.file;
    result.error = ScenarioError{0, message};
    return result;
  };

  PlaybackOutputs outputs{options.pictures, std::nullopt, std::nullopt, std::nullopt, "../../index.html"};
  if (!options.recordDir.empty()) outputs.recordFile = options.recordDir / (scenario.name + ".webp");
  if (!options.reportDir.empty()) outputs.reportDir = options.reportDir / IndexPage::pageFolder(index, scenario.name);
  Playback playback(session, outputs);
  if (auto error = playback.prepare()) return stopped(*error);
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

// The index page of the report, each row linking to the page its scenario's process wrote.
std::optional<std::string> writeIndex(const fs::path& folder, const std::vector<Scenario>& scenarios,
                                      const std::vector<ScenarioResult>& results) {
  std::vector<IndexPage::Row> rows;
  for (std::size_t i = 0; i < results.size(); ++i) {
    IndexPage::Row row{results[i], std::nullopt};
    std::string page = IndexPage::pageFolder(i, scenarios[i].name) + "/index.html";
    std::error_code ec;
    if (fs::is_regular_file(folder / page, ec)) row.page = page;
    rows.push_back(std::move(row));
  }
  return OutputFile::replace(folder / "index.html", IndexPage::write(rows));
}

int processCount(int jobs) {
  if (jobs > 0) return jobs;
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace

namespace {

// The scenarios of the paths given, each read and its lines checked. A file found in a folder that
// cannot be read, or a line that cannot be, makes an error of that scenario alone (`unplayable`).
std::optional<std::string> readScenarios(const TestCommand::Options& options, std::vector<Scenario>& scenarios,
                                         std::vector<std::optional<ScenarioError>>& unplayable,
                                         std::vector<std::vector<ScenarioOutput>>& outputs) {
  std::string error;
  auto found = ScenarioFiles::collect(options.paths, error);
  if (!found) return error;
  if (found->empty()) return "no *.scenario files found";
  for (const ScenarioFiles::Found& file : *found) {
    std::string reason;
    auto text = ScenarioFiles::read(file.path, reason);
    if (!text && file.given) return "cannot read scenario " + file.path.string() + ": " + reason;
    scenarios.push_back({file.name, file.path.string(), text.value_or(""), file.path.parent_path()});
    SessionOptions session = options.session;
    session.outDir = options.session.outDir / file.name;
    ScenarioParser::Result parsed = ScenarioParser::parse(scenarios.back().text);
    if (!text) {
      unplayable.push_back(ScenarioError{0, "cannot read the scenario: " + reason});
    } else {
      unplayable.push_back(parsed.error);
    }
    outputs.push_back(ScenarioOutputs::of(scenarios.back(), parsed.commands, session));
  }
  return std::nullopt;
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

ScenarioResult unplayed(const Scenario& scenario, ScenarioError error) {
  ScenarioResult result;
  result.name = scenario.name;
  result.file = scenario.file;
  result.error = std::move(error);
  return result;
}

}  // namespace

int TestCommand::run(const Options& options, std::ostream& out, std::ostream& err) {
  std::vector<Scenario> scenarios;
  std::vector<std::optional<ScenarioError>> unplayable;
  std::vector<std::vector<ScenarioOutput>> outputs;
  std::optional<std::string> error = readScenarios(options, scenarios, unplayable, outputs);
  if (!error) error = ScenarioOutputs::firstClash(scenarios, outputs);
  if (!error) error = checkOutputs(options);
  if (error) {
    err << "tapdeck-sim: " << *error << "\n";
    return kExitBadInput;
  }
  // A device that cannot be set up fails every scenario alike, and the warnings about its vCard file
  // are the same for every scenario: say so once.
  std::string setupError;
  std::vector<std::string> warnings;
  std::unique_ptr<DeviceSetup> prepared = DeviceSetup::create(options.session.files, setupError, &warnings);
  for (const std::string& warning : warnings) err << warning << "\n";
  if (!prepared) {
    err << "tapdeck-sim: " << setupError << "\n";
    return kExitBadInput;
  }
  // A device made from a vCard file or a backup is made once: each scenario copies the made one.
  Options each = options;
  if (options.session.files.contacts || options.session.files.backup) {
    each.session.files = {prepared->scratchRoot(), std::nullopt, options.session.files.builtInLayer, std::nullopt,
                          DeviceSetup::describe(options.session.files)};
  }

  out.flush();
  std::vector<ScenarioResult> results;
  auto play = [&](std::size_t index) {
    ScenarioResult result = unplayable[index] ? unplayed(scenarios[index], *unplayable[index])
                                              : playScenario(each, scenarios, index);
    return result.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  auto report = [&](std::size_t index, const ProcessPool::ChildEnd& end) {
    results.push_back(resultOf(scenarios[index], end));
    printResult(results.back(), out);
    out.flush();
  };
  HostSession::prepareProcess(*prepared, options.session.device,
                              !options.reportDir.empty() || !options.recordDir.empty());
  Interruption::install();
  ProcessPool::run(scenarios.size(), processCount(options.jobs), play, report);
  if (Interruption::signal()) {
    err << "tapdeck-sim: " << Interruption::message() << "\n";
    return Interruption::exitStatus();
  }
  // Every scenario given has a result: one the pool never reported is an error.
  for (std::size_t i = results.size(); i < scenarios.size(); ++i) {
    results.push_back(unplayed(scenarios[i], ScenarioError{0, "the runner stopped before the scenario was played"}));
    printResult(results.back(), out);
  }

  std::size_t passed = 0;
  for (const ScenarioResult& result : results) passed += result.status() == ScenarioResult::Status::Passed;
  out << passed << " passed, " << scenarios.size() - passed << " failed\n";

  if (options.junitFile) {
    if (auto junitError = OutputFile::replace(*options.junitFile, JUnitWriter::write(results, "tapdeck-sim"))) {
      err << "tapdeck-sim: " << *junitError << "\n";
      return kExitBadInput;
    }
  }
  if (!options.reportDir.empty()) {
    if (auto reportError = writeIndex(options.reportDir, scenarios, results)) {
      err << "tapdeck-sim: " << *reportError << "\n";
      return kExitBadInput;
    }
    std::error_code ec;
    out << "report: " << fs::absolute(options.reportDir / "index.html", ec).lexically_normal().string() << "\n";
  }
  return passed == scenarios.size() ? kExitPassed : kExitFailed;
}

TestCommand::Line::Line(CLI::App& app, const fs::path& sampleRoot, const fs::path& builtInLayer)
    : session_(sampleRoot, builtInLayer) {
  command_ = app.add_subcommand("test", "Play scenario files and folders of them as tests");
  command_->add_option("paths", options_.paths, "Scenario files, and folders whose *.scenario files are played")
      ->required();
  session_.addTo(*command_);
  command_->add_option("-j,--jobs", options_.jobs, "Scenarios played at once, each in a process of its own "
                                                   "(default: the number of cores)")
      ->check(CLI::Range(1, 1024));
  command_->add_option("--junit", junitFile_, "Write a JUnit XML report to this file")->check(nonEmpty());
  command_->add_option("--report", options_.reportDir,
                       "Write a report into this folder: index.html with a row per scenario, failures first, each "
                       "linking to the scenario's page")
      ->check(nonEmpty());
  addReportScaleOption(*command_, options_.pictures);
  command_->add_option("--record-dir", options_.recordDir,
                       "Record each scenario as an animated WebP, DIR/NAME.webp (shown on its page with --report)")
      ->check(nonEmpty());
  addRecordingOptions(*command_, options_.pictures,
                      {"Frames a second for --record-dir", "The recordings' size as a part of the device's pixels",
                       "Lossless WebP recordings (lossy at quality 90 without)"});
  command_->footer(R"(
Each scenario plays on a fresh copy of the device; its relative files go under --out/NAME/.
Output: 'ok NAME (0.12 s)' or 'FAIL NAME: FILE:LINE: message' a scenario, in file order, then 'N passed, M failed'
(and 'report: FILE' with --report).
Exit status: 0 when all passed, 1 otherwise, 2 when a path does not exist or cannot be read.)");
}

TestCommand::Options TestCommand::Line::options() const {
  Options options = options_;
  options.session = session_.options();
  if (!junitFile_.empty()) options.junitFile = junitFile_;
  return options;
}

}  // namespace sim
