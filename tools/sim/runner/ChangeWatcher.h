#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// Tells which files of some folders changed, through the kernel's inotify. It watches folders rather
// than files, so that a file an editor saves by writing another and renaming it over, a file that is
// made anew and one that is deleted are all seen.
class ChangeWatcher {
 public:
  struct Change {
    // The folder's path as it was given to watchFolder, joined with the entry's name. Empty when the
    // kernel's queue overflowed and any file may have changed.
    std::filesystem::path path;
    bool folder = false;  // the entry is a folder (made, deleted or renamed), or a watched folder itself
    bool operator<(const Change& other) const { return path < other.path; }
    bool operator==(const Change& other) const = default;
  };

  ChangeWatcher();
  ~ChangeWatcher();
  ChangeWatcher(const ChangeWatcher&) = delete;
  ChangeWatcher& operator=(const ChangeWatcher&) = delete;

  // Why the watcher cannot work (no inotify instance), if so.
  const std::optional<std::string>& error() const { return error_; }

  // Watches the entries of a folder and, when recursive, of every folder under it, those made later
  // included. A folder already watched keeps the path it was first given with. A path that is not a
  // folder (yet) is left out: watching again later picks it up. The message, when the kernel refuses.
  std::optional<std::string> watchFolder(const std::filesystem::path& folder, bool recursive);

  // Waits for a change, then until `quiet` passes without another, so that one save that makes a burst
  // of events (write, rename, attributes) makes one answer. The changes, sorted, each path once.
  // Nothing when a signal arrives first (see Interruption), which it wakes on at once.
  std::optional<std::vector<Change>> wait(std::chrono::milliseconds quiet);

 private:
  struct Watched {
    std::filesystem::path path;
    bool recursive = false;
  };

  // Waits for the descriptor to be readable, at most `timeout` (forever when negative), with the
  // interrupting signals let through only during the wait. False when a signal arrived.
  bool waitReadable(std::chrono::milliseconds timeout, bool& readable) const;
  void readEvents(std::vector<Change>& changes);

  int fd_ = -1;
  std::optional<std::string> error_;
  std::map<int, Watched> watched_;
};

}  // namespace sim
