/*
 * Forks, runs the work in the child and carries its text back to the parent through a pipe. The
 * child reports by exit status: 0 when the whole text was written, 1 when the work threw a
 * standard exception or a write failed.
 */
#include "tools/sim/studio/ForkedWork.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace sim {

std::optional<std::string> ForkedWork::answer(const std::function<std::string()>& work, std::string& error) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return std::nullopt;
  }
  pid_t child = ::fork();
  if (child < 0) {
    error = std::string("cannot start a process: ") + std::strerror(errno);
    ::close(ends[0]);
    ::close(ends[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(ends[0]);
    int status = 0;
    try {
      std::string text = work();
      std::size_t written = 0;
      // A write may take only part of the text, so the rest is sent from where it stopped.
      while (written < text.size()) {
        ssize_t n = ::write(ends[1], text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          status = 1;
          break;
        }
        written += static_cast<std::size_t>(n);
      }
    } catch (const std::exception&) {
      status = 1;
    }
    ::close(ends[1]);
    // No exit handlers: they belong to the parent (its server, its device's scratch copy).
    ::_exit(status);
  }
  ::close(ends[1]);
  std::string text;
  char buffer[65536];
  // Read to the end before waiting: a child whose answer overfills the pipe blocks until somebody
  // reads, and would never exit.
  for (;;) {
    ssize_t n = ::read(ends[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(ends[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit status, so its text, perhaps cut short, is dropped too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "the process that played the scenario failed";
    return std::nullopt;
  }
  return text;
}

}  // namespace sim
