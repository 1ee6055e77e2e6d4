#include "tools/sim/runner/ProcessPool.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <vector>

#include "tools/sim/support/Interruption.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

struct Running {
  std::size_t index;
  pid_t pid;
  int fd;
  std::string output;
  Clock::time_point started;
  // When it was sent SIGTERM for running too long, and whether SIGKILL followed.
  std::optional<Clock::time_point> stoppedAt;
  bool killed = false;
};

// How long a job asked to stop for its time may take to end before it is killed.
constexpr std::chrono::seconds kGraceAfterTimeout{1};

// Stops the children past their time; the wait in milliseconds until the next one is due, at most
// `longest`.
int stopLateChildren(std::vector<Running>& running, double secondsEach, int longest) {
  if (secondsEach <= 0) return longest;
  const auto limit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(secondsEach));
  const Clock::time_point now = Clock::now();
  Clock::duration wait = std::chrono::milliseconds(longest);
  for (Running& child : running) {
    if (!child.stoppedAt && now >= child.started + limit) {
      kill(child.pid, SIGTERM);
      child.stoppedAt = now;
    }
    if (child.stoppedAt && !child.killed && now >= *child.stoppedAt + kGraceAfterTimeout) {
      kill(child.pid, SIGKILL);
      child.killed = true;
    }
    Clock::time_point due = child.stoppedAt ? *child.stoppedAt + kGraceAfterTimeout : child.started + limit;
    if (!child.killed) wait = std::min(wait, std::max(due - now, Clock::duration::zero()));
  }
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
}

void writeAll(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

// In the child: runs the job, hands its answer to the parent and ends without running the parent's
// exit handlers or flushing its buffers.
[[noreturn]] void runChild(const ProcessPool::Job& job, std::size_t index, int fd) {
  int status = 0;
  try {
    writeAll(fd, job(index));
  } catch (...) {
    status = 3;
  }
  close(fd);
  _exit(status);
}

// In the child: makes it end when the parent does, however the parent ended (SIGKILL too, when nothing
// of the parent runs to stop its children). The kernel sends SIGTERM, which stops a job between two
// steps so that it removes its scratch files and writes nothing more, or SIGKILL when SIGTERM is
// ignored. A parent that ended before this is seen by the child having another parent now.
void endWithParent(pid_t parent) {
  struct sigaction terminate {};
  sigaction(SIGTERM, nullptr, &terminate);
  prctl(PR_SET_PDEATHSIG, terminate.sa_handler == SIG_IGN ? SIGKILL : SIGTERM);
  if (getppid() != parent) _exit(1);
}

ProcessPool::ChildEnd reap(Running& child) {
  close(child.fd);
  int status = 0;
  while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  ProcessPool::ChildEnd end{std::move(child.output), std::nullopt};
  end.timedOut = child.stoppedAt.has_value();
  if (WIFSIGNALED(status)) end.failure = "signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) end.failure = "exit status " + std::to_string(WEXITSTATUS(status));
  return end;
}

// Starts the job at `index` in a process of its own, which writes what the job answers into a pipe the
// parent reads; when no process can be started, the job's end says why.
void start(const ProcessPool::Job& job, std::size_t index, pid_t parent, std::vector<Running>& running,
           std::map<std::size_t, ProcessPool::ChildEnd>& ended) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    ended[index] = ProcessPool::ChildEnd{"", std::string("cannot start a process: ") + std::strerror(errno)};
    return;
  }
  pid_t pid = fork();
  if (pid < 0) {
    ended[index] = ProcessPool::ChildEnd{"", std::string("cannot start a process: ") + std::strerror(errno)};
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (pid == 0) {
    endWithParent(parent);
    close(fds[0]);
    for (const Running& other : running) close(other.fd);
    runChild(job, index, fds[1]);
  }
  close(fds[1]);
  running.push_back(Running{index, pid, fds[0], "", Clock::now(), std::nullopt, false});
}

// Waits for the running children to write or end (stopping those past their time), reads what they
// wrote, and moves each that has ended into `ended`. Whether one of those ends asks to stop the rest.
bool readAndReap(std::vector<Running>& running, std::map<std::size_t, ProcessPool::ChildEnd>& ended,
                 const ProcessPool::Limits& limits) {
  bool stopAsked = false;
  std::vector<pollfd> polled;
  for (const Running& child : running) polled.push_back(pollfd{child.fd, POLLIN, 0});
  // A signal may come just before the wait: look again now and then.
  constexpr int kSignalCheckMilliseconds = 200;
  const int wait = stopLateChildren(running, limits.secondsEach, kSignalCheckMilliseconds);
  if (poll(polled.data(), polled.size(), wait) < 0 && errno != EINTR) {
    // Without a way to wait for them, the running children are stopped and each ends as a failure,
    // so that every job still has an end.
    std::string reason = std::string("the runner cannot wait for the process: ") + std::strerror(errno);
    for (Running& child : running) {
      kill(child.pid, SIGKILL);
      reap(child);
      ended[child.index] = ProcessPool::ChildEnd{"", reason};
    }
    running.clear();
    polled.clear();
  }
  for (std::size_t i = polled.size(); i-- > 0;) {
    if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[4096];
    ssize_t n = read(running[i].fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      running[i].output.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    ended[running[i].index] = reap(running[i]);
    const ProcessPool::ChildEnd& end = ended[running[i].index];
    if (limits.stopsTheRest && limits.stopsTheRest(running[i].index, end)) stopAsked = true;
    running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return stopAsked;
}

}  // namespace

void ProcessPool::run(std::size_t count, int processes, const Job& job, const Done& done) {
  run(count, processes, job, done, Limits{});
}

void ProcessPool::run(std::size_t count, int processes, const Job& job, const Done& done, const Limits& limits) {
  if (processes < 1) processes = 1;
  std::vector<Running> running;
  std::map<std::size_t, ChildEnd> ended;
  std::size_t nextToStart = 0;
  std::size_t nextToReport = 0;
  const pid_t parent = getpid();
  bool stopAsked = false;
  while (nextToReport < count) {
    // Once stopsTheRest has said so, every job not started yet ends as never started.
    for (; stopAsked && nextToStart < count; ++nextToStart) {
      ChildEnd never{"", std::nullopt};
      never.notStarted = true;
      ended[nextToStart] = never;
    }
    while (running.size() < static_cast<std::size_t>(processes) && nextToStart < count) {
      start(job, nextToStart++, parent, running, ended);
    }

    if (Interruption::signal()) {
      // The children stop as the parent does, each removing its own scratch files.
      for (Running& child : running) kill(child.pid, Interruption::signal());
      for (Running& child : running) reap(child);
      return;
    }
    if (!running.empty() && readAndReap(running, ended, limits)) stopAsked = true;

    for (auto it = ended.find(nextToReport); it != ended.end(); it = ended.find(nextToReport)) {
      done(nextToReport, it->second);
      ended.erase(it);
      ++nextToReport;
    }
  }
}

}  // namespace sim
