/*
 * Works out which scenarios a batch of file changes concerns. The constructor turns the given
 * paths, the device's sources and the changes into absolute paths. Each call of look then compares
 * them with the files a set's scenarios read, setting flags and adding scenario files but never
 * clearing any, so results from several sets add up. The queries any, all, touches and described
 * only read that state, so they answer for the sets looked at so far.
 */
#include "tools/sim/runner/AffectedScenarios.h"

#include <algorithm>
#include <iterator>

#include "tools/sim/support/AbsolutePath.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// The path is `folder` or lies under it (both absolute and normalised).
bool within(const fs::path& path, const fs::path& folder) {
  // Compares part by part rather than as text, so "/a/bc" is not within "/a/b": the parts "bc" and
  // "b" differ before the folder's parts run out.
  auto end = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first;
  // "a/b/" ends with an empty part, which "a/b/c" does not have.
  return end == folder.end() || (std::next(end) == folder.end() && end->empty());
}

}  // namespace

AffectedScenarios::AffectedScenarios(const SuiteOptions& options,
                                     const std::vector<ChangeWatcher::Change>& changes) {
  for (const std::string& given : options.paths) givenPaths_.push_back(absolutePath(given));
  for (const fs::path& path : deviceSources(options)) devicePaths_.push_back(absolutePath(path));
  for (const ChangeWatcher::Change& change : changes) {
    // An empty path is kept empty because look takes it as the sign that any file may have
    // changed.
    fs::path path = change.path.empty() ? fs::path() : absolutePath(change.path);
    changed_.push_back({change, path});
  }
}

std::vector<fs::path> AffectedScenarios::deviceSources(const SuiteOptions& options) {
  const DeviceSetup::Options& files = options.session.files;
  std::vector<fs::path> paths{files.root};
  if (files.backup) paths.push_back(*files.backup);
  if (files.contacts) paths.push_back(files.contacts->file);
  return paths;
}

std::vector<fs::path> AffectedScenarios::filesRead(const ScenarioSet& set, std::size_t index) {
  std::vector<fs::path> files{absolutePath(set.scenarios[index].file)};
  for (const ScenarioInput& input : set.inputs[index]) files.push_back(absolutePath(input.path));
  // The count is taken before the loop appends link targets, so only the paths named at first are
  // resolved. A file that canonical cannot resolve, such as a deleted one, keeps just its named
  // path.
  for (std::size_t i = 0, named = files.size(); i < named; ++i) {
    std::error_code ec;
    fs::path target = fs::canonical(files[i], ec);
    if (!ec && target != files[i]) files.push_back(target);
  }
  return files;
}

void AffectedScenarios::look(const ScenarioSet& set) {
  std::vector<std::vector<fs::path>> read;
  for (std::size_t i = 0; i < set.scenarios.size(); ++i) read.push_back(filesRead(set, i));
  for (Changed& changed : changed_) {
    if (changed.path.empty() || touchesDevice(changed.path)) {
      // This sets all_ without filling touched_, so a caller has to ask all() as well as
      // touches().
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
      for (const fs::path& file : read[i]) {
        // The changed path is the folder argument here, so a renamed or deleted folder touches
        // every scenario that reads a file below it, while a changed file matches only itself.
        if (within(file, changed.path)) mark(set.scenarios[i], changed);
      }
    }
  }
}

bool AffectedScenarios::any() const {
  return std::any_of(changed_.begin(), changed_.end(), [](const Changed& changed) { return changed.relevant; });
}

bool AffectedScenarios::touches(const Scenario& scenario) const {
  return touched_.count(absolutePath(scenario.file)) > 0;
}

std::string AffectedScenarios::described() const {
  std::string text;
  for (const Changed& changed : changed_) {
    if (!changed.relevant) continue;
    if (!text.empty()) text += ", ";
    text += changed.change.path.empty() ? std::string("(too many changes to tell)") : changed.change.path.string();
  }
  return text;
}

bool AffectedScenarios::touchesDevice(const fs::path& path) const {
  return std::any_of(devicePaths_.begin(), devicePaths_.end(),
                     [&](const fs::path& device) { return within(path, device); });
}

void AffectedScenarios::mark(const Scenario& scenario, Changed& changed) {
  changed.relevant = true;
  touched_.insert(absolutePath(scenario.file));
}

}  // namespace sim
