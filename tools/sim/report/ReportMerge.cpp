/*
 * Works out a merge without touching a file. First the entries of the inputs are checked and the
 * conflicts gathered into one message; only a set without conflicts goes on to the second step,
 * which lists the merged summary and the folders to copy. Both steps share a map keyed by place in
 * the suite, which also sorts the result whatever order the inputs came in.
 */
#include "tools/sim/report/ReportMerge.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "tools/sim/report/IndexPage.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// A page's folder, when the page is a file in a folder of its own under the report's folder.
std::optional<std::string> pageFolderOf(const std::string& page) {
  // Normalising folds inner steps first: "a/../b/index.html" becomes "b/index.html", with folder
  // "b", so a ".." still there afterwards leads out of the report. A bare "index.html" has no
  // folder and is refused.
  const fs::path path = fs::path(page).lexically_normal();
  if (path.empty() || path.is_absolute() || path.parent_path().empty()) return std::nullopt;
  for (const fs::path& part : path) {
    if (part == "..") return std::nullopt;
  }
  return path.parent_path().string();
}

}  // namespace

std::optional<ReportMerge::Plan> ReportMerge::plan(const std::vector<Input>& inputs, const RunIdentity& run,
                                                   std::string& error) {
  if (inputs.empty()) {
    error = "no report folder to merge";
    return std::nullopt;
  }
  std::vector<std::string> problems;
  const std::size_t suiteSize = inputs.front().summary.suiteSize;
  for (const Input& input : inputs) {
    if (input.summary.suiteSize != suiteSize) {
      problems.push_back(inputs.front().folder + " is of a suite of " + std::to_string(suiteSize) + " scenarios, " +
                         input.folder + " of " + std::to_string(input.summary.suiteSize));
    }
  }

  struct Held {
    std::size_t input;
    const ReportSummary::Entry* entry;
  };
  std::map<std::string, Held> byName;
  std::map<std::size_t, Held> byPosition;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    for (const ReportSummary::Entry& entry : inputs[i].summary.entries) {
      const std::string& name = entry.result.name;
      if (entry.page && !pageFolderOf(*entry.page)) {
        problems.push_back("'" + name + "' in " + inputs[i].folder + " has its page outside the report: " + *entry.page);
      }
      auto [named, newName] = byName.emplace(name, Held{i, &entry});
      if (!newName) {
        const std::string& first = inputs[named->second.input].folder;
        problems.push_back("'" + name + "' in " + (first == inputs[i].folder ? first + " twice" : first + " and " + inputs[i].folder));
        // The place of a repeated name is not looked at, or a scenario found in two inputs would
        // be reported a second time for its place.
        continue;
      }
      auto [placed, newPlace] = byPosition.emplace(entry.position, Held{i, &entry});
      if (!newPlace) {
        problems.push_back("scenario " + std::to_string(entry.position + 1) + " of the suite is '" +
                           placed->second.entry->result.name + "' in " + inputs[placed->second.input].folder + ", '" +
                           name + "' in " + inputs[i].folder);
      }
    }
  }
  if (!problems.empty()) {
    error = "report folders that overlap or disagree:";
    for (const std::string& problem : problems) error += "\n  " + problem;
    return std::nullopt;
  }

  Plan plan;
  plan.summary.suiteSize = suiteSize;
  plan.summary.run = run;
  for (const auto& [position, held] : byPosition) {
    // A copy, as its page is changed below while the inputs stay as they were.
    ReportSummary::Entry entry = *held.entry;
    if (entry.page) {
      const std::string to = IndexPage::pageFolder(position, entry.result.name);
      // pageFolderOf has an answer here, because an entry for which it has none was listed as a
      // problem above and ended the call.
      plan.copies.push_back({held.input, *pageFolderOf(*entry.page), to});
      entry.page = to + "/" + fs::path(*entry.page).filename().string();
    }
    plan.summary.entries.push_back(std::move(entry));
  }
  return plan;
}

}  // namespace sim
