/*
 * Builds the list of scenarios to play from the paths given, and reads their text. collect()
 * gathers files path by path, then drops repeats, then settles names; that order matters, since
 * one file listed twice could never be told apart by its path. Reading is separate: expand()
 * passes read() on as a callback, so included files meet the same checks. No state is kept between
 * calls, and errors come back through the string arguments.
 */
#include "tools/sim/runner/ScenarioFiles.h"

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "tools/sim/support/AbsolutePath.h"

namespace sim {

namespace fs = std::filesystem;

std::optional<std::vector<ScenarioFiles::Found>> ScenarioFiles::collect(const std::vector<std::string>& paths,
                                                                        std::string& error) {
  std::vector<Found> result;
  for (const std::string& given : paths) {
    std::error_code ec;
    fs::file_status status = fs::status(given, ec);
    if (!fs::exists(status)) {
      error = given + " does not exist";
      return std::nullopt;
    }
    if (!fs::is_directory(status)) {
      // A file given is taken as it is, whatever its extension and even from a steps folder: the
      // filters below apply to folders only.
      result.push_back({fs::path(given).stem().string(), given, true});
      continue;
    }
    std::vector<Found> inFolder;
    auto options = fs::directory_options::skip_permission_denied;
    // The entries' relative paths start below the given folder, so its own name would go unnoticed
    // by inStepsFolder() and is checked here.
    const bool givenIsSteps = absolutePath(given).filename() == kStepsFolder;
    for (auto it = fs::recursive_directory_iterator(given, options, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      // A folder whose name ends in ".scenario" is not listed itself, but the walk still goes down
      // into it.
      if (it->path().extension() != ".scenario" || it->is_directory(ec)) continue;
      // Under "suite", the file "suite/login/a.scenario" gets the name "login/a".
      fs::path relative = it->path().lexically_relative(given);
      if (givenIsSteps || inStepsFolder(relative)) continue;
      relative.replace_extension();
      inFolder.push_back({relative.generic_string(), it->path(), false});
    }
    // An error while walking ends the loop, and the whole collection is refused rather than
    // returning part of a folder.
    if (ec) {
      error = "cannot list " + given + ": " + ec.message();
      return std::nullopt;
    }
    // Directory order is unspecified, so sorting keeps runs repeatable. Each folder is sorted
    // apart, which preserves the order of the paths given.
    std::sort(inFolder.begin(), inFolder.end(), [](const Found& a, const Found& b) { return a.name < b.name; });
    result.insert(result.end(), inFolder.begin(), inFolder.end());
  }
  withoutRepeats(result);
  makeNamesUnique(result);
  return result;
}

// The walk and its tests mirror those in collect() and must change with them. It stops at the
// first match, and passes over files and folders it cannot list without reporting them.
bool ScenarioFiles::holdsSharedSteps(const std::vector<std::string>& paths) {
  for (const std::string& given : paths) {
    std::error_code ec;
    if (!fs::is_directory(given, ec)) continue;
    const bool givenIsSteps = absolutePath(given).filename() == kStepsFolder;
    auto options = fs::directory_options::skip_permission_denied;
    for (auto it = fs::recursive_directory_iterator(given, options, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->path().extension() != ".scenario" || it->is_directory(ec)) continue;
      if (givenIsSteps || inStepsFolder(it->path().lexically_relative(given))) return true;
    }
  }
  return false;
}

ScenarioExpansion::Result ScenarioFiles::expand(const Scenario& scenario, const SessionOptions& options) {
  return ScenarioExpansion::expand({scenario.file, scenario.text, scenario.folder}, options.params,
                                   [](const fs::path& path, std::string& reason) { return read(path, reason); });
}

bool ScenarioFiles::inStepsFolder(const fs::path& relative) {
  // Only the folders count, and each must match whole: "steps/a.scenario" is inside,
  // "a/steps.scenario" and "mysteps/a.scenario" are not.
  for (const fs::path& part : relative.parent_path()) {
    if (part == kStepsFolder) return true;
  }
  return false;
}

// One file is one file however it was reached: by two spellings of its path, through a link, or given
// and also found in a folder given. It stays where it first came, given if it was given at all.
void ScenarioFiles::withoutRepeats(std::vector<Found>& found) {
  auto realPath = [](const fs::path& path) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(path, ec);
    return ec ? absolutePath(path) : real;
  };
  // A file that is not a link is its folder's real path and its name: each folder is resolved once, not
  // each file of a suite (a dozen system calls a file).
  std::map<fs::path, fs::path> realFolders;
  auto identity = [&](const fs::path& path) {
    std::error_code ec;
    // A link has to be resolved itself, since its target may have another name in another folder;
    // the shortcut through the folder would take it for a separate file.
    if (!path.has_filename() || fs::is_symlink(fs::symlink_status(path, ec)) || ec) return realPath(path);
    auto [folder, added] = realFolders.try_emplace(path.parent_path());
    // A bare file name has an empty parent, which stands for the current folder.
    if (added) folder->second = realPath(path.parent_path().empty() ? fs::path(".") : path.parent_path());
    return folder->second / path.filename();
  };
  std::map<fs::path, std::size_t> firstOf;
  std::vector<Found> kept;
  for (Found& file : found) {
    // The index stored is the place the file takes in kept if it is new; for a known file emplace
    // leaves the earlier index alone.
    auto [it, added] = firstOf.emplace(identity(file.path), kept.size());
    if (added) {
      kept.push_back(std::move(file));
    } else {
      // With "suite" and then "suite/a.scenario" given, one entry remains, in the folder's
      // position and under the folder's name for it, but marked as given.
      kept[it->second].given = kept[it->second].given || file.given;
    }
  }
  found = std::move(kept);
}

std::optional<std::string> ScenarioFiles::read(const fs::path& path, std::string& reason) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    reason = "no such file";
    return std::nullopt;
  }
  if (fs::is_directory(status)) {
    reason = "it is a folder";
    return std::nullopt;
  }
  // Checked before opening, because opening a FIFO to read would block until something writes to
  // it.
  if (!fs::is_regular_file(status)) {
    reason = "not a regular file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    reason = "read error";
    return std::nullopt;
  }
  const gchar* end = nullptr;
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &end)) {
    auto line = 1 + std::count(static_cast<const char*>(text.data()), end, '\n');
    reason = "line " + std::to_string(line) + " is not UTF-8 text";
    return std::nullopt;
  }
  return text;
}

void ScenarioFiles::makeNamesUnique(std::vector<Found>& found) {
  // A file's path without ".scenario", as a list of parts to take endings of.
  auto partsOf = [](const Found& file) {
    // Made absolute so that there are enough folders to tell files apart, even when the path given
    // was a bare name.
    fs::path path = fs::absolute(file.path).lexically_normal();
    path.replace_extension();
    return std::vector<fs::path>(path.begin(), path.end());
  };
  auto ending = [](const std::vector<fs::path>& parts, std::size_t count) {
    fs::path result;
    // The count is capped at the number of parts, so a shorter path is compared whole and the
    // unsigned subtraction cannot wrap.
    for (std::size_t i = parts.size() - std::min(count, parts.size()); i < parts.size(); ++i) result /= parts[i];
    return result.generic_string();
  };
  std::map<std::string, std::vector<std::size_t>> byName;
  for (std::size_t i = 0; i < found.size(); ++i) byName[found[i].name].push_back(i);
  for (auto& [name, indexes] : byName) {
    if (indexes.size() < 2) continue;
    std::vector<std::vector<fs::path>> parts;
    for (std::size_t index : indexes) parts.push_back(partsOf(found[index]));
    for (std::size_t k = 0; k < indexes.size(); ++k) {
      // Each file lengthens its ending until no other in the group has the same at that length.
      // For /s/a/x, /s/b/x and /t/b/x, one part gives "x" for all; two give "a/x" to the first,
      // while the others need three: "s/b/x" and "t/b/x".
      for (std::size_t count = 1; count <= parts[k].size(); ++count) {
        std::string candidate = ending(parts[k], count);
        bool shared = false;
        for (std::size_t other = 0; other < indexes.size(); ++other) {
          shared = shared || (other != k && ending(parts[other], count) == candidate);
        }
        // The full path is accepted even if shared, so the search ends with a name in every case.
        if (!shared || count == parts[k].size()) {
          found[indexes[k]].name = candidate;
          break;
        }
      }
    }
  }
}

}  // namespace sim
