#include "tools/sim/runner/TestWatch.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>

#include "tools/sim/runner/AffectedScenarios.h"
#include "tools/sim/runner/ChangeWatcher.h"
#include "tools/sim/runner/SuiteExit.h"
#include "tools/sim/runner/TestRounds.h"
#include "tools/sim/runner/UnusedParams.h"
#include "tools/sim/support/Interruption.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// How long the files must stay unchanged before a round starts: one save often makes several events.
constexpr std::chrono::milliseconds kQuiet{100};

std::string timeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

// Watches every folder whose files the rounds depend on: the folders given (and those under them,
// where scenario files are found), the folders of the scenario files given and of the files the
// scenarios read (and of those their symbolic links lead to), and the device's root and backup, all
// of each. The first message, if the kernel
// refused one.
std::optional<std::string> watchAll(ChangeWatcher& watcher, const SuiteOptions& options,
                                    const ScenarioSet& set) {
  std::optional<std::string> firstError;
  auto watch = [&](const fs::path& folder, bool recursive) {
    auto error = watcher.watchFolder(folder.empty() ? fs::path(".") : folder, recursive);
    if (error && !firstError) firstError = error;
  };
  for (const std::string& given : options.paths) {
    std::error_code ec;
    fs::path path = fs::path(given).lexically_normal();
    if (fs::is_directory(path, ec)) {
      watch(path, true);
    } else {
      watch(path.parent_path(), false);
    }
  }
  for (const auto& inputs : set.inputs) {
    for (const ScenarioInput& input : inputs) watch(input.path.parent_path(), false);
  }
  // And of those their symbolic links lead to (a folder watched already keeps the path it was given).
  for (std::size_t i = 0; i < set.scenarios.size(); ++i) {
    for (const fs::path& file : AffectedScenarios::filesRead(set, i)) watch(file.parent_path(), false);
  }
  for (const fs::path& path : AffectedScenarios::deviceSources(options)) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      watch(path, true);
    } else {
      watch(path.parent_path(), false);
    }
  }
  return firstError;
}

// The end of the watch on an interrupting signal, said once: a round stopped while its scenarios
// played has said it already, one that came after them has not.
int interrupted(int roundStatus, std::ostream& err) {
  if (roundStatus != Interruption::exitStatus()) err << "tapdeck-sim: " << Interruption::message() << "\n";
  return Interruption::exitStatus();
}

}  // namespace

int TestWatch::run(const SuiteOptions& options, std::ostream& out, std::ostream& err) {
  TestRounds rounds(options);
  if (auto error = rounds.read()) {
    err << "tapdeck-sim: " << *error << "\n";
    return SuiteExit::kBadInput;
  }
  for (const std::string& warning : unusedParamWarnings(options.session.params, rounds.usedParameters())) {
    err << "tapdeck-sim: " << warning << "\n";
  }
  // Watched from before the first round, so that a change made while it plays, or as soon as it has
  // printed its count, is not missed.
  ChangeWatcher watcher;
  std::optional<std::string> error = watcher.error();
  if (!error) error = watchAll(watcher, options, rounds.current());
  if (error) {
    err << "tapdeck-sim: " << *error << "\n";
    return SuiteExit::kBadInput;
  }
  int status = rounds.play(std::vector<bool>(rounds.current().scenarios.size(), true), out, err);
  if (Interruption::signal()) return interrupted(status, err);
  if (status == SuiteExit::kBadInput) return status;
  // The changes since the last round that played: a round that cannot play (the scenarios clash or
  // cannot be read) leaves what changed before it to the next one that can.
  std::vector<ChangeWatcher::Change> unplayed;
  for (;;) {
    auto changes = watcher.wait(kQuiet);
    if (!changes) return interrupted(0, err);
    unplayed.insert(unplayed.end(), changes->begin(), changes->end());
    std::sort(unplayed.begin(), unplayed.end());
    unplayed.erase(std::unique(unplayed.begin(), unplayed.end()), unplayed.end());
    // The scenarios both before and after the change: a deleted one counts as much as a new one.
    AffectedScenarios affected(options, unplayed);
    affected.look(rounds.current());
    std::optional<std::string> readError = rounds.read();
    const ScenarioSet& set = rounds.current();
    affected.look(set);
    if (!readError) unplayed.clear();
    std::vector<bool> chosen(set.scenarios.size());
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      chosen[i] = affected.all() || affected.touches(set.scenarios[i]) || !rounds.hasResult(i);
    }
    if (affected.any()) {
      out << "-- " << timeOfDay() << " changed: " << affected.described() << "\n";
      if (readError) {
        err << "tapdeck-sim: " << *readError << "\n";
      } else {
        status = rounds.play(chosen, out, err);
        if (Interruption::signal()) return interrupted(status, err);
      }
      out.flush();
    }
    // New folders, and the folders of files the scenarios have come to name.
    auto watchError = watchAll(watcher, options, set);
    if (watchError && affected.any()) err << "tapdeck-sim: " << *watchError << "\n";
  }
}

}  // namespace sim
