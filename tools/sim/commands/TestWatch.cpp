#include "tools/sim/commands/TestWatch.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <iterator>
#include <set>

#include "tools/sim/commands/TestRounds.h"
#include "tools/sim/runner/ChangeWatcher.h"
#include "tools/sim/support/Interruption.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// How long the files must stay unchanged before a round starts: one save often makes several events.
constexpr std::chrono::milliseconds kQuiet{100};

fs::path absolutePath(const fs::path& path) {
  std::error_code ec;
  fs::path full = fs::absolute(path, ec);
  return (ec ? path : full).lexically_normal();
}

// The path is `folder` or lies under it (both absolute and normalised).
bool within(const fs::path& path, const fs::path& folder) {
  auto end = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first;
  // "a/b/" ends with an empty part, which "a/b/c" does not have.
  return end == folder.end() || (std::next(end) == folder.end() && end->empty());
}

std::string timeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

// Where the device is made from: a change there changes every scenario's device.
std::vector<fs::path> deviceFiles(const TestCommand::Options& options) {
  const DeviceSetup::Options& files = options.session.files;
  std::vector<fs::path> paths{files.root};
  if (files.backup) paths.push_back(*files.backup);
  if (files.contacts) paths.push_back(files.contacts->file);
  return paths;
}

// Watches every folder whose files the rounds depend on: the folders given (and those under them,
// where scenario files are found), the folders of the scenario files given and of the files the
// scenarios read, and the device's root and backup, all of each. The first message, if the kernel
// refused one.
std::optional<std::string> watchAll(ChangeWatcher& watcher, const TestCommand::Options& options,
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
  for (const fs::path& path : deviceFiles(options)) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      watch(path, true);
    } else {
      watch(path.parent_path(), false);
    }
  }
  return firstError;
}

// What a batch of changes asks to play again: nothing, some scenarios or all of them.
class Affected {
 public:
  Affected(const TestCommand::Options& options, const std::vector<ChangeWatcher::Change>& changes) {
    for (const std::string& given : options.paths) givenPaths_.push_back(absolutePath(given));
    for (const fs::path& path : deviceFiles(options)) devicePaths_.push_back(absolutePath(path));
    for (const ChangeWatcher::Change& change : changes) {
      fs::path path = change.path.empty() ? fs::path() : absolutePath(change.path);
      changed_.push_back({change, path});
    }
  }

  // Marks what a change to the scenarios of a set touches, and says whether anything was.
  void look(const ScenarioSet& set) {
    for (Changed& changed : changed_) {
      if (changed.path.empty() || touchesDevice(changed.path)) {
        all_ = true;
        changed.relevant = true;
        continue;
      }
      // A scenario file: one of the given, or one the folders given would hold.
      bool scenarioFile = !changed.change.folder && changed.path.extension() == ".scenario";
      for (const fs::path& given : givenPaths_) {
        if (changed.path == given || (scenarioFile && within(changed.path, given))) changed.relevant = true;
      }
      for (std::size_t i = 0; i < set.scenarios.size(); ++i) {
        if (within(absolutePath(set.scenarios[i].file), changed.path)) mark(set, i, changed);
        for (const ScenarioInput& input : set.inputs[i]) {
          if (within(absolutePath(input.path), changed.path)) mark(set, i, changed);
        }
      }
    }
  }

  bool any() const {
    return std::any_of(changed_.begin(), changed_.end(),
                       [](const Changed& changed) { return changed.relevant; });
  }
  bool all() const { return all_; }
  // The scenario files the changes touch, by their absolute paths.
  bool touches(const Scenario& scenario) const { return touched_.count(absolutePath(scenario.file)) > 0; }
  // "a.scenario, pictures/b.png": the paths of the changes that matter, as they were watched.
  std::string described() const {
    std::string text;
    for (const Changed& changed : changed_) {
      if (!changed.relevant) continue;
      if (!text.empty()) text += ", ";
      text += changed.change.path.empty() ? std::string("(too many changes to tell)")
                                          : changed.change.path.string();
    }
    return text;
  }

 private:
  struct Changed {
    ChangeWatcher::Change change;
    fs::path path;  // absolute
    bool relevant = false;
  };

  bool touchesDevice(const fs::path& path) const {
    return std::any_of(devicePaths_.begin(), devicePaths_.end(),
                       [&](const fs::path& device) { return within(path, device); });
  }
  void mark(const ScenarioSet& set, std::size_t index, Changed& changed) {
    changed.relevant = true;
    touched_.insert(absolutePath(set.scenarios[index].file));
  }

  std::vector<fs::path> givenPaths_;
  std::vector<fs::path> devicePaths_;
  std::vector<Changed> changed_;
  std::set<fs::path> touched_;
  bool all_ = false;
};

// The end of the watch on an interrupting signal, said once: a round stopped while its scenarios
// played has said it already, one that came after them has not.
int interrupted(int roundStatus, std::ostream& err) {
  if (roundStatus != Interruption::exitStatus()) err << "tapdeck-sim: " << Interruption::message() << "\n";
  return Interruption::exitStatus();
}

}  // namespace

int TestWatch::run(const TestCommand::Options& options, std::ostream& out, std::ostream& err) {
  TestRounds rounds(options);
  if (auto error = rounds.read()) {
    err << "tapdeck-sim: " << *error << "\n";
    return TestCommand::kExitBadInput;
  }
  // Watched from before the first round, so that a change made while it plays, or as soon as it has
  // printed its count, is not missed.
  ChangeWatcher watcher;
  std::optional<std::string> error = watcher.error();
  if (!error) error = watchAll(watcher, options, rounds.current());
  if (error) {
    err << "tapdeck-sim: " << *error << "\n";
    return TestCommand::kExitBadInput;
  }
  int status = rounds.play(std::vector<bool>(rounds.current().scenarios.size(), true), out, err);
  if (Interruption::signal()) return interrupted(status, err);
  if (status == TestCommand::kExitBadInput) return status;
  for (;;) {
    auto changes = watcher.wait(kQuiet);
    if (!changes) return interrupted(0, err);
    // The scenarios both before and after the change: a deleted one counts as much as a new one.
    Affected affected(options, *changes);
    affected.look(rounds.current());
    std::optional<std::string> readError = rounds.read();
    const ScenarioSet& set = rounds.current();
    affected.look(set);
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
