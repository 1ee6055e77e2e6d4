#include "tools/sim/support/OutputPaths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace fs = std::filesystem;

namespace {

// The first part of the path that exists and is not a folder, if any.
std::optional<fs::path> partThatIsAFile(const fs::path& folder) {
  fs::path part;
  for (const fs::path& name : folder) {
    part /= name;
    std::error_code ec;
    fs::file_status status = fs::status(part, ec);
    if (!fs::exists(status)) return std::nullopt;
    if (!fs::is_directory(status)) return part;
  }
  return std::nullopt;
}

// Why nothing can be written in an existing folder, if nothing can: trying is the only sure test
// (permissions, read-only mounts and special file systems such as /proc all answer here).
std::optional<std::string> tryWriting(const fs::path& folder) {
  std::string probe = (folder / ".tapdeck-sim-probe-XXXXXX").string();
  int fd = mkstemp(probe.data());
  if (fd < 0) return std::strerror(errno);
  close(fd);
  unlink(probe.c_str());
  return std::nullopt;
}

}  // namespace

// Why a folder cannot be written in, if it cannot.
std::optional<std::string> OutputPaths::checkFolder(const fs::path& folder, const std::string& what) {
  const fs::path shown = folder.empty() ? fs::path(".") : folder;
  const std::string start = "cannot write in " + what + shown.string() + ": ";
  if (auto file = partThatIsAFile(shown)) return start + file->string() + " is not a folder";
  std::error_code ec;
  fs::create_directories(shown, ec);
  if (ec) return "cannot make " + what + shown.string() + ": " + ec.message();
  if (auto error = tryWriting(shown)) return start + *error;
  return std::nullopt;
}

std::optional<std::string> OutputPaths::checkFolderToMake(const fs::path& folder, const std::string& what) {
  const fs::path shown = folder.empty() ? fs::path(".") : folder;
  const std::string start = "cannot write in " + what + shown.string() + ": ";
  if (auto file = partThatIsAFile(shown)) return start + file->string() + " is not a folder";
  // The deepest folder of the path that exists is where the rest would be made.
  fs::path existing = shown.is_absolute() ? shown.root_path() : fs::path(".");
  fs::path part = existing;
  for (const fs::path& name : shown.relative_path()) {
    part /= name;
    std::error_code ec;
    if (!fs::is_directory(part, ec)) break;
    existing = part;
  }
  if (auto error = tryWriting(existing)) return start + *error;
  return std::nullopt;
}

std::optional<std::string> OutputPaths::checkFileToMake(const fs::path& file, const std::string& what) {
  const std::string start = "cannot write " + what + file.string() + ": ";
  std::error_code ec;
  if (fs::is_directory(file, ec)) return start + "it is a folder";
  fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (auto error = checkFolderToMake(folder)) return start + error->substr(error->find(": ") + 2);
  return std::nullopt;
}

std::optional<std::string> OutputPaths::checkFile(const fs::path& file, const std::string& what) {
  const std::string start = "cannot write " + what + file.string() + ": ";
  std::error_code ec;
  if (fs::is_directory(file, ec)) return start + "it is a folder";
  fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (auto error = checkFolder(folder)) return start + error->substr(error->find(": ") + 2);
  return std::nullopt;
}

}  // namespace sim
