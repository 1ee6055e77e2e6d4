/*
 * Plays a list of scenarios in child processes and reports on them together. The parent reads all
 * texts and checks the device and output folders first, then starts the pool. Each child runs
 * playScenario() and answers with its result as JSON; the parent turns that back into a result,
 * prints it and keeps it in scenario order. From those results come the totals, the JUnit file,
 * the index page and the exit code.
 */
#include "tools/sim/runner/TestCommand.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "tools/sim/Interruption.h"
#include "tools/sim/events/EventSink.h"
#include "tools/sim/record/FrameOutputs.h"
#include "tools/sim/record/OutputFile.h"
#include "tools/sim/report/IndexPage.h"
#include "tools/sim/report/ReportRecorder.h"
#include "tools/sim/runner/JUnitWriter.h"
#include "tools/sim/runner/ProcessPool.h"
#include "tools/sim/runner/ScenarioFiles.h"
#include "tools/sim/runner/ScenarioPlayer.h"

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
  // Parsing is told not to throw. A child that ended normally but answered something that gives no
  // result falls through to the error below, worded "no result".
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

void printResult(const ScenarioResult& result, std::ostream& out) {
  if (result.status() == ScenarioResult::Status::Passed) {
    out << "ok " << result.name << " (" << seconds(result.realSeconds) << ")\n";
    return;
  }
  // Relies on messages() holding at least one entry for every status but Passed.
  std::vector<std::string> messages = result.messages();
  out << "FAIL " << result.name << ": " << messages.front() << "\n";
  for (std::size_t i = 1; i < messages.size(); ++i) out << "  " << messages[i] << "\n";
}

// Plays a scenario in the process of its own, writing its report page and its recording when asked.
// Nothing is printed: what `test` prints is the same whatever -j is.
ScenarioResult playScenario(const TestCommand::Options& options, const std::vector<Scenario>& scenarios,
                            std::size_t index) {
  const Scenario& scenario = scenarios[index];
  SessionOptions session = options.session;
  // Each scenario writes under its own name, which keeps the files of scenarios played at once
  // apart.
  session.outDir = options.session.outDir / scenario.name;
  auto stopped = [&](const std::string& message) {
    ScenarioResult result;
    result.name = scenario.name;
    result.file = scenario.file;
    result.error = ScenarioError{0, message};
    return result;
  };

  FrameOutputs pictures;
  std::optional<fs::path> recordFile;
  if (!options.recordDir.empty()) {
    // A name may hold folders: "a/x" is recorded to a/x.webp under the recordings folder.
    recordFile = options.recordDir / (scenario.name + ".webp");
    if (auto error = pictures.prepare({std::nullopt, recordFile, {options.recordScale, options.recordLossless}, options.fps})) {
      return stopped(*error);
    }
  }
  std::optional<ReportRecorder> report;
  NullSink noReport;
  if (!options.reportDir.empty()) {
    // The link climbs two levels, so pageFolder() has to give a path two folders deep for it to
    // reach the index that writeIndex() puts in the report folder.
    report.emplace(ReportRecorder::Options{options.reportDir / IndexPage::pageFolder(index, scenario.name),
                                           options.reportScale, "../../index.html"},
                   session);
    if (auto error = report->prepare()) return stopped(*error);
  }

  ScenarioResult result = ScenarioPlayer::play(scenario, session, report ? static_cast<EventSink&>(*report) : noReport,
                                               pictures.recorder());
  if (result.error && result.error->line == 0) return result;
  NullSink unprinted;
  auto recordingError = pictures.finish(unprinted, result.virtualSeconds);
  // The scenario's own error is kept; trouble with the recording or the report becomes the error
  // only when there is none yet.
  if (recordingError && !result.error) result.error = ScenarioError{0, *recordingError};
  if (!report) return result;
  std::optional<std::string> reportError;
  if (recordFile && !recordingError) reportError = report->addRecording(*recordFile);
  if (!reportError) reportError = report->finish(scenario.text, result);
  if (reportError && !result.error) result.error = ScenarioError{0, *reportError};
  return result;
}

// The index page of the report, each row linking to the page its scenario's process wrote.
std::optional<std::string> writeIndex(const fs::path& folder, const std::vector<Scenario>& scenarios,
                                      const std::vector<ScenarioResult>& results) {
  std::vector<IndexPage::Row> rows;
  for (std::size_t i = 0; i < results.size(); ++i) {
    IndexPage::Row row{results[i], std::nullopt};
    // Must be built from the same index and name as in playScenario(), or the pages the children
    // wrote are not found. A scenario without a page still gets its row, just without a link.
    std::string page = IndexPage::pageFolder(i, scenarios[i].name) + "/index.html";
    std::error_code ec;
    if (fs::is_regular_file(folder / page, ec)) row.page = page;
    rows.push_back(std::move(row));
  }
  std::string html = IndexPage::write(rows);
  return OutputFile::replace(folder / "index.html", std::vector<std::uint8_t>(html.begin(), html.end()));
}

// Zero or a negative number asks for one process per online processor, or a single one when the
// system cannot tell.
int processCount(int jobs) {
  if (jobs > 0) return jobs;
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace

int TestCommand::run(const Options& options, std::ostream& out, std::ostream& err) {
  std::string error;
  auto found = ScenarioFiles::collect(options.paths, error);
  if (!found) {
    err << "tapdeck-sim: " << error << "\n";
    return kExitBadInput;
  }
  if (found->empty()) {
    err << "tapdeck-sim: no *.scenario files found\n";
    return kExitBadInput;
  }
  // All texts are read before anything plays, so one unreadable file stops the whole run; the
  // children then have the texts in the memory they get from the fork.
  std::vector<Scenario> scenarios;
  for (const ScenarioFiles::Found& file : *found) {
    std::string reason;
    auto text = ScenarioFiles::read(file.path, reason);
    if (!text) {
      err << "tapdeck-sim: cannot read scenario " << file.path.string() << ": " << reason << "\n";
      return kExitBadInput;
    }
    scenarios.push_back({file.name, file.path.string(), std::move(*text), file.path.parent_path()});
  }
  // A device that cannot be set up fails every scenario alike, and the warnings about its vCard file
  // are the same for every scenario: say so once.
  std::vector<std::string> warnings;
  // The device made here is dropped at once, as only the success and the warnings matter. The
  // children pass no warnings stream to the player, so nothing is said twice.
  bool canSetUp = DeviceSetup::create(options.session.files, error, &warnings) != nullptr;
  for (const std::string& warning : warnings) err << warning << "\n";
  if (!canSetUp) {
    err << "tapdeck-sim: " << error << "\n";
    return kExitBadInput;
  }

  if (!options.reportDir.empty()) {
    if (auto reportError = ReportRecorder::makeFolder(options.reportDir)) {
      err << "tapdeck-sim: " << *reportError << "\n";
      return kExitBadInput;
    }
  }
  if (!options.recordDir.empty()) {
    std::error_code ec;
    fs::create_directories(options.recordDir, ec);
    if (!fs::is_directory(options.recordDir, ec)) {
      err << "tapdeck-sim: cannot make the recordings folder " << options.recordDir.string() << "\n";
      return kExitBadInput;
    }
  }

  // A forked child gets a copy of whatever is still buffered, so the buffer is emptied first.
  out.flush();
  std::vector<ScenarioResult> results;
  // Runs in the child. Bytes that are not UTF-8 are replaced when dumping; by default dump() would
  // throw, and the child would end with exit status 3 instead of its result.
  auto play = [&](std::size_t index) {
    return playScenario(options, scenarios, index)
        .toJson()
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  // Runs in the parent, called in index order, so results[i] belongs to scenarios[i]; writeIndex()
  // depends on that.
  auto report = [&](std::size_t index, const ProcessPool::ChildEnd& end) {
    results.push_back(resultOf(scenarios[index], end));
    printResult(results.back(), out);
    out.flush();
  };
  // Installed before the pool starts, which looks at Interruption::signal() as it loops.
  Interruption::install();
  ProcessPool::run(scenarios.size(), processCount(options.jobs), play, report);
  // After a signal the pool may have returned with results missing, so no totals, JUnit file or
  // index are written from them.
  if (Interruption::signal()) {
    err << "tapdeck-sim: " << Interruption::message() << "\n";
    return Interruption::exitStatus();
  }

  std::size_t passed = 0;
  for (const ScenarioResult& result : results) passed += result.status() == ScenarioResult::Status::Passed;
  out << passed << " passed, " << results.size() - passed << " failed\n";

  if (options.junitFile) {
    std::error_code ec;
    if (options.junitFile->has_parent_path()) fs::create_directories(options.junitFile->parent_path(), ec);
    std::ofstream junit(*options.junitFile, std::ios::binary | std::ios::trunc);
    junit << JUnitWriter::write(results, "tapdeck-sim");
    // Closing flushes what is left, so the check after it also catches a write that fails only
    // then, as on a full disk.
    junit.close();
    if (!junit) {
      err << "tapdeck-sim: cannot write " << options.junitFile->string() << "\n";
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
  return passed == results.size() ? kExitPassed : kExitFailed;
}

}  // namespace sim
