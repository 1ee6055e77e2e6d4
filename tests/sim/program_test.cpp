// The programs as a user meets them: exit statuses and messages for bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Outcome {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Goes through the shell, so quotes, redirections and env work in the command text. The output is
// read to its end before pclose, since closing the pipe early would cut off a program that is
// still writing. If the pipe cannot be opened, the status stays -1, which matches no expected
// status.
Outcome runCommand(const std::string& command) {
  Outcome outcome;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) outcome.output.append(buffer, n);
  int status = pclose(pipe);
  // A death by signal is kept apart from an ordinary exit: an uncaught exception ends in SIGABRT,
  // 128 + 6 = 134, and so cannot pass for the expected 2.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

TEST(Programs, BadInputExitsTwoAndHelpZero) {
  struct Case {
    const char* command;
    int status;
  };
  const Case cases[] = {
      {TAPDECK_MAKE_DEVICE_EXECUTABLE " --help", 0},
      {TAPDECK_MAKE_DEVICE_EXECUTABLE " --no-such-option", 2},
      {TAPDECK_MAKE_DEVICE_EXECUTABLE " --layer /tmp", 2},  // --sample missing
      {TAPDECK_MAKE_DEVICE_EXECUTABLE " --layer /dev/null/layer --sample /dev/null/sample", 2},
      {TAPDECK_SIM_EXECUTABLE " --help", 0},
      {TAPDECK_SIM_EXECUTABLE " run --no-such-option", 2},
  };
  for (const Case& c : cases) {
    Outcome outcome = runCommand(c.command);
    EXPECT_EQ(outcome.status, c.status) << c.command << "\n" << outcome.output;
  }
}

#ifdef TAPDECK_SIM_HAS_PLAY
// Without a display, play says so in its own words only (no video driver's complaint before it).
TEST(Programs, PlayWithoutADisplaySaysSoAlone) {
  Outcome outcome = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR= " TAPDECK_SIM_EXECUTABLE
                               " play");
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(outcome.output,
            "tapdeck-sim: cannot open a window: no display (DISPLAY or WAYLAND_DISPLAY must name one)\n");
}
#endif

}  // namespace
