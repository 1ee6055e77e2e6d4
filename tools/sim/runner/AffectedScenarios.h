#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/sim/runner/ChangeWatcher.h"
#include "tools/sim/runner/ScenarioSet.h"
#include "tools/sim/runner/SuiteOptions.h"

namespace sim {

// What a batch of file changes asks `test --watch` to play again: nothing, some scenarios or all of
// them. A scenario file touches itself, a file a scenario reads touches that scenario, a file of the
// device's sources (root, backup, vCard file) touches every one.
class AffectedScenarios {
 public:
  AffectedScenarios(const SuiteOptions& options, const std::vector<ChangeWatcher::Change>& changes);

  // Where the device is made from: a change there changes every scenario's device.
  static std::vector<std::filesystem::path> deviceSources(const SuiteOptions& options);

  // The files a scenario reads, itself first, each as named and, when that leads through a symbolic
  // link elsewhere, as the file it leads to: a change to either touches the scenario.
  static std::vector<std::filesystem::path> filesRead(const ScenarioSet& set, std::size_t index);

  // Marks what the changes touch among the scenarios of a set. Called with the set from before the
  // changes and the one after, a deleted scenario counts as much as a new one.
  void look(const ScenarioSet& set);

  bool any() const;
  bool all() const { return all_; }
  // The scenario files the changes touch, by their absolute paths.
  bool touches(const Scenario& scenario) const;
  // "a.scenario, pictures/b.png": the paths of the changes that matter, as they were watched.
  std::string described() const;

 private:
  struct Changed {
    ChangeWatcher::Change change;
    std::filesystem::path path;  // absolute
    bool relevant = false;
  };

  bool touchesDevice(const std::filesystem::path& path) const;
  void mark(const Scenario& scenario, Changed& changed);

  std::vector<std::filesystem::path> givenPaths_;
  std::vector<std::filesystem::path> devicePaths_;
  std::vector<Changed> changed_;
  std::set<std::filesystem::path> touched_;
  bool all_ = false;
};

}  // namespace sim
