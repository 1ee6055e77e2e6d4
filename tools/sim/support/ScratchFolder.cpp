/*
 * Owns one temporary folder through path_ alone: a path there is a folder to remove, an empty one
 * means there is none. After make(), files are written under path(), and moveInto() renames them
 * out one at a time and removes the folder. make() and move assignment first remove the folder
 * held before.
 */
#include "tools/sim/support/ScratchFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace sim {

namespace fs = std::filesystem;

ScratchFolder::~ScratchFolder() { remove(); }

ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}

ScratchFolder& ScratchFolder::operator=(ScratchFolder&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

std::optional<std::string> ScratchFolder::make(const fs::path& parent, const std::string& label) {
  remove();
  std::string pattern = (parent / ("." + label + ".XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return "cannot write in " + parent.string() + ": " + std::strerror(errno);
  path_ = pattern;
  return std::nullopt;
}

bool ScratchFolder::holds(const std::string& name) const {
  std::error_code ec;
  return isMade() && fs::exists(path_ / name, ec);
}

std::optional<std::string> ScratchFolder::moveInto(const fs::path& target) {
  if (!isMade()) return std::nullopt;
  std::error_code ec;
  for (fs::directory_iterator entry(path_, ec), end; !ec && entry != end; entry.increment(ec)) {
    const fs::path to = target / entry->path().filename();
    fs::rename(entry->path(), to, ec);
    // Files moved before this one stay in `target`; the rest stay here until remove().
    if (ec) return "cannot write " + to.string() + ": " + ec.message();
  }
  // The loop also ends when reading the folder fails, which must not pass for its end.
  if (ec) return "cannot read " + path_.string() + ": " + ec.message();
  remove();
  return std::nullopt;
}

void ScratchFolder::remove() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  path_.clear();
}

}  // namespace sim
