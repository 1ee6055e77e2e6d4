#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/sim/report/IndexPage.h"
#include "tools/sim/report/ReportSummary.h"
#include "tools/sim/runner/ScenarioSet.h"
#include "tools/sim/runner/SuiteOptions.h"
#include "tools/sim/scenario/ScenarioResult.h"

namespace sim {

class DeviceSetup;
class ReportStage;
struct RunFacts;

// `test`'s rounds: the scenarios read, some or all of them played, and the outputs that cover them
// all. A round that plays some keeps the latest result of the others, so that the closing count, the
// JUnit file and the report's index always speak of every scenario of the paths given.
class TestRounds {
 public:
  explicit TestRounds(SuiteOptions options) : options_(std::move(options)) {}

  // Reads the scenarios of the paths anew and checks that no two would write the same file and that
  // the outputs can be written. The message when that fails; the scenarios read before stay then.
  std::optional<std::string> read();
  const ScenarioSet& current() const { return set_; }
  // With --last-failed, when nothing is to be played: what to say instead.
  const std::optional<std::string>& nothingToPlay() const { return nothingToPlay_; }
  // With --last-failed, what to say before playing: what failed last time, and why what does not play
  // again does not.
  const std::vector<std::string>& lastFailedLines() const { return lastFailedLines_; }
  // The names the ${NAME}s of the scenarios read asked for.
  const std::set<std::string>& usedParameters() const { return usedParameters_; }
  // Whether the scenario at `index` has a result of an earlier round, under the name it has now.
  bool hasResult(std::size_t index) const;

  // Plays the scenarios `chosen` marks (by index in current()), printing a line for each in file order,
  // then the closing count over every scenario, and writes the JUnit file and the report's index anew.
  // `test`'s exit status; after an interrupting signal, the signal's, with nothing more written.
  int play(const std::vector<bool>& chosen, std::ostream& out, std::ostream& err);

 private:
  struct Latest {
    ScenarioResult result;
    std::string page;  // the report page's path relative to the report folder
  };

  // What one round says of every scenario: the latest result of each, in file order, its row of the
  // report's index and its entry in the report's summary.
  struct Outcome {
    std::vector<ScenarioResult> results;
    std::vector<IndexPage::Row> rows;
    ReportSummary::Summary summary;
  };

  std::optional<std::string> pick(const ScenarioSet& set, std::vector<std::size_t>& chosen);
  void sayNotes(std::ostream& out);
  void prepareProcesses(const DeviceSetup& prepared, const std::vector<std::size_t>& played) const;
  std::vector<ScenarioResult> playInPool(const SuiteOptions& each, const std::vector<std::size_t>& played,
                                         std::ostream& out) const;
  void keepResults(const std::vector<std::size_t>& played, std::vector<ScenarioResult>& results,
                   std::ostream& out);
  Outcome latestOfEvery(const ReportStage* stage, const std::vector<std::size_t>& played);
  std::optional<std::string> writeJUnit(const std::vector<ScenarioResult>& all, const RunFacts& facts) const;
  std::optional<std::string> installReport(ReportStage& stage, const Outcome& outcome,
                                           const RunFacts& facts) const;
  bool pageWritten(const ReportStage& stage, const std::vector<std::size_t>& played, std::size_t index,
                   const std::string& page) const;
  std::optional<std::string> writeCutShort(ReportStage& stage, const std::vector<std::size_t>& played,
                                           const std::vector<ScenarioResult>& results,
                                           const IndexPage::Facts& facts) const;
  std::optional<std::string> recordFailures(const std::vector<std::size_t>& played,
                                            const std::vector<ScenarioResult>& results, std::ostream& err) const;

  SuiteOptions options_;
  ScenarioSet set_;
  // The names of every scenario file of the paths (without a combination), before any is picked.
  std::vector<std::string> allScenarios_;
  // Where each of set_ stands among the scenarios picked before the shard's split, and how many those
  // are: what a report's summary tells `merge`.
  std::vector<std::size_t> suitePositions_;
  std::size_t suiteSize_ = 0;
  std::optional<std::string> nothingToPlay_;
  std::vector<std::string> lastFailedLines_;
  std::set<std::string> usedParameters_;
  // By the scenario file's absolute path and the name it plays under.
  std::map<std::pair<std::filesystem::path, std::string>, Latest> latest_;
  // The notes printed already, each said once over the rounds.
  std::set<std::string> saidNotes_;
};

}  // namespace sim
