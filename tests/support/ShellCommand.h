#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

// A command run by the shell, as the tests of the programs run them.
struct ShellOutcome {
  int status = -1;     // the exit status; 128 + the signal's number for one a signal ended
  std::string output;  // standard output and standard error together
};

inline ShellOutcome runShell(const std::string& command) {
  ShellOutcome outcome;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) outcome.output.append(buffer, n);
  int status = pclose(pipe);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}
