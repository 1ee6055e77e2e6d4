#include "tools/sim/runner/ChangeWatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "tools/sim/support/Interruption.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// What a save, a new file, a deletion or a rename in a folder makes, and the folder's own end. A file
// is looked at once written and closed rather than at each write; `touch` counts as a change.
constexpr std::uint32_t kEvents = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                  IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

}  // namespace

ChangeWatcher::ChangeWatcher() {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) error_ = std::string("cannot watch files for changes: ") + std::strerror(errno);
}

ChangeWatcher::~ChangeWatcher() {
  if (fd_ >= 0) close(fd_);
}

std::optional<std::string> ChangeWatcher::watchFolder(const fs::path& folder, bool recursive) {
  if (fd_ < 0) return error_;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return std::nullopt;
  int wd = inotify_add_watch(fd_, folder.c_str(), kEvents);
  if (wd < 0) {
    std::string reason = std::strerror(errno);
    if (errno == ENOSPC) reason += " (the limit of inotify watches, fs.inotify.max_user_watches, is reached)";
    return "cannot watch " + folder.string() + ": " + reason;
  }
  auto [it, added] = watched_.emplace(wd, Watched{folder, recursive});
  if (!added) it->second.recursive = it->second.recursive || recursive;
  std::optional<std::string> firstError;
  if (!recursive) return firstError;
  auto options = fs::directory_options::skip_permission_denied;
  for (auto entry = fs::directory_iterator(folder, options, ec); !ec && entry != fs::directory_iterator();
       entry.increment(ec)) {
    // A link to a folder is not followed: it could lead back up and round for ever.
    if (entry->is_symlink(ec) || !entry->is_directory(ec)) continue;
    auto error = watchFolder(entry->path(), true);
    if (error && !firstError) firstError = error;
  }
  return firstError;
}

std::optional<std::vector<ChangeWatcher::Change>> ChangeWatcher::wait(std::chrono::milliseconds quiet) {
  std::vector<Change> changes;
  while (changes.empty()) {
    bool readable = false;
    if (!waitReadable(std::chrono::milliseconds(-1), readable)) return std::nullopt;
    readEvents(changes);
  }
  for (bool readable = true; readable;) {
    if (!waitReadable(quiet, readable)) return std::nullopt;
    if (readable) readEvents(changes);
  }
  std::sort(changes.begin(), changes.end());
  // The same path, seen once as a file and once as a folder (deleted, then made anew), counts as a folder.
  std::vector<Change> unique;
  for (const Change& change : changes) {
    if (!unique.empty() && unique.back().path == change.path) {
      unique.back().folder = unique.back().folder || change.folder;
    } else {
      unique.push_back(change);
    }
  }
  return unique;
}

bool ChangeWatcher::waitReadable(std::chrono::milliseconds timeout, bool& readable) const {
  readable = false;
  if (fd_ < 0) return !Interruption::signal();
  // The signals stay blocked from the look at Interruption until ppoll lets them through, so that one
  // arriving in between wakes the wait instead of being noticed only after it.
  sigset_t interrupting;
  sigset_t before;
  sigemptyset(&interrupting);
  for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interrupting, number);
  pthread_sigmask(SIG_BLOCK, &interrupting, &before);
  pollfd polled{fd_, POLLIN, 0};
  int ready = 0;
  if (!Interruption::signal()) {
    timespec limit{static_cast<time_t>(timeout.count() / 1000),
                   static_cast<long>(timeout.count() % 1000) * 1000000};
    ready = ppoll(&polled, 1, timeout.count() < 0 ? nullptr : &limit, &before);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (Interruption::signal()) return false;
  readable = ready > 0 && (polled.revents & POLLIN);
  return true;
}

void ChangeWatcher::readEvents(std::vector<Change>& changes) {
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (ssize_t offset = 0; offset < n;) {
      inotify_event event;
      std::memcpy(&event, buffer + offset, sizeof event);
      std::string name(buffer + offset + sizeof event, strnlen(buffer + offset + sizeof event, event.len));
      offset += static_cast<ssize_t>(sizeof event + event.len);
      if (event.mask & IN_Q_OVERFLOW) {
        changes.push_back({fs::path(), false});
        continue;
      }
      auto it = watched_.find(event.wd);
      if (it == watched_.end()) continue;
      if (event.mask & IN_IGNORED) {
        watched_.erase(it);
        continue;
      }
      if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
        changes.push_back({it->second.path, true});
        // A folder renamed away is watched no more: under its old path it would name the wrong files.
        inotify_rm_watch(fd_, event.wd);
        watched_.erase(it);
        continue;
      }
      if (name.empty()) continue;
      const fs::path& folder = it->second.path;
      Change change{folder == "." ? fs::path(name) : folder / name, (event.mask & IN_ISDIR) != 0};
      if (change.folder && it->second.recursive && (event.mask & (IN_CREATE | IN_MOVED_TO))) {
        watchFolder(change.path, true);
      }
      changes.push_back(std::move(change));
    }
  }
}

}  // namespace sim
