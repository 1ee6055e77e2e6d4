// The programs as a user meets them: exit statuses and messages for bad input.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/helpers/sim_files.h"
#include "support/ShellCommand.h"

extern char** environ;

namespace {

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
      {TAPDECK_SIM_EXECUTABLE " run --seed -1", 2},
      {TAPDECK_SIM_EXECUTABLE " run --seed 18446744073709551616", 2},  // one past the largest
      {TAPDECK_SIM_EXECUTABLE " run --seed 0x10", 2},
      {TAPDECK_SIM_EXECUTABLE " test --seed +5 .", 2},
      {TAPDECK_SIM_EXECUTABLE " run --orientation 5", 2},
      {TAPDECK_SIM_EXECUTABLE " test --orientation sideways .", 2},
      // A matrix's list and the one value of the same dimension are refused together.
      {TAPDECK_SIM_EXECUTABLE " test --devices ipad,iphone4 --device iphone5 .", 2},
      {TAPDECK_SIM_EXECUTABLE " test --orientations portrait --orientation landscape .", 2},
      {TAPDECK_SIM_EXECUTABLE " test --devices ipad,pixel .", 2},
      {TAPDECK_SIM_EXECUTABLE " test --orientations portrait,sideways .", 2},
  };
  for (const Case& c : cases) {
    ShellOutcome outcome = runShell(c.command);
    EXPECT_EQ(outcome.status, c.status) << c.command << "\n" << outcome.output;
  }
}

// The lists of a device matrix name each value; an empty one, wherever it stands, is refused alike.
TEST(Programs, AMatrixListWithAnEmptyNameIsRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"--devices ''", "--devices: '' has an empty name (names: iphone4, iphone5, ipad, separated by commas)"},
      {"--devices iphone4,,ipad",
       "--devices: 'iphone4,,ipad' has an empty name (names: iphone4, iphone5, ipad, separated by commas)"},
      {"--devices ipad,", "--devices: 'ipad,' has an empty name"},
      {"--devices ,ipad", "--devices: ',ipad' has an empty name"},
      {"--devices ipad,pixel", "--devices: 'pixel' is not one of iphone4, iphone5, ipad"},
      {"--orientations portrait,,landscape",
       "--orientations: 'portrait,,landscape' has an empty name (names: portrait, landscape, separated by commas)"},
      {"--orientations ''", "--orientations: '' has an empty name"},
  };
  for (const auto& [arguments, message] : cases) {
    ShellOutcome outcome = runShell(std::string(TAPDECK_SIM_EXECUTABLE) + " test " + arguments + " /nowhere");
    EXPECT_EQ(outcome.status, 2) << arguments << "\n" << outcome.output;
    EXPECT_NE(outcome.output.find(message), std::string::npos) << arguments << "\n" << outcome.output;
  }
}

#ifdef TAPDECK_SIM_HAS_PLAY
// Without a display, play says so in its own words only (no video driver's complaint before it).
TEST(Programs, PlayWithoutADisplaySaysSoAlone) {
  ShellOutcome outcome = runShell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR= " TAPDECK_SIM_EXECUTABLE
                               " play");
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(outcome.output,
            "tapdeck-sim: cannot open a window: no display (DISPLAY or WAYLAND_DISPLAY must name one)\n");
}
#endif

namespace fs = std::filesystem;

// Paths that cannot be used, wherever the command line names them: a message and status 2, never an
// uncaught exception.
TEST(Programs, PathsThatCannotBeUsedAreRefusedWithAMessage) {
  TempFolder temp;
  const fs::path folder = temp.path();
  fs::create_directories(folder / "a-folder.scenario");
  std::ofstream(folder / "a-file") << "not a folder";
  std::ofstream(folder / "snapshot.scenario") << "present\nsnapshot x.png\n";
  std::ofstream(folder / "state.scenario") << "present\nstate a-folder.scenario\n";
  const std::string sim = TAPDECK_SIM_EXECUTABLE;
  const std::string at = " '" + folder.string() + "/";
  struct Case {
    std::string arguments;
    std::string message;
  };
  const Case cases[] = {
      {"run" + at + "a-folder.scenario'", "cannot read scenario"},
      {"run" + at + "missing.scenario'", "cannot read scenario"},
      {"test" + at + "missing.scenario'", "missing.scenario"},
      {"run" + at + "snapshot.scenario' --root" + at + "a-file'", "is not a folder"},
      {"run" + at + "snapshot.scenario' --from-backup" + at + "a-file'", "is not a folder"},
      {"run" + at + "snapshot.scenario' --out" + at + "a-file'", "cannot write"},
      {"run" + at + "state.scenario' --out" + at + "'", "cannot write"},
      {"run" + at + "snapshot.scenario' --frames" + at + "a-file'", "frames folder"},
      {"run" + at + "snapshot.scenario' --record" + at + "a-folder.scenario/x.mp4'", "webp"},
      {"run" + at + "snapshot.scenario' --contacts" + at + "a-folder.scenario'", "not a file"},
      {"test" + at + "snapshot.scenario' --junit" + at + "a-file/junit.xml'", "cannot write"},
      {"test" + at + "snapshot.scenario' --shard 5/4", "--shard: '5/4' is not a shard: part 5 of 4 does not exist"},
      {"test" + at + "snapshot.scenario' --shard 0/4", "'0/4' is not a shard: expected I/N"},
      {"test" + at + "snapshot.scenario' --shard 2", "'2' is not a shard"},
      // The run's limits, its patterns and a list, each refused with the option named.
      {"test" + at + "snapshot.scenario' --max-failures 0", "--max-failures: Value 0 not in range 1 to 1000000"},
      {"test" + at + "snapshot.scenario' --max-failures some", "--max-failures: Value some not in range"},
      {"test" + at + "snapshot.scenario' --timeout 0", "--timeout: seconds of real time are wanted, more than 0 and at most 86400 (3, 0.5), not '0'"},
      {"test" + at + "snapshot.scenario' --timeout -1", "--timeout: seconds of real time are wanted"},
      {"test" + at + "snapshot.scenario' --timeout 1e3", "not '1e3'"},
      {"test" + at + "snapshot.scenario' --timeout 86401", "not '86401'"},
      {"test" + at + "snapshot.scenario' --grep call --grep '/(/'", "--grep: '/(/' is not a regular expression: "},
      {"test" + at + "snapshot.scenario' --grep-invert '/[a/'", "--grep-invert: '/[a/' is not a regular expression: "},
      {"test" + at + "snapshot.scenario' --grep ''", "--grep: an empty text would pick every scenario"},
      {"test" + at + "snapshot.scenario' --list --watch", "--list plays nothing: it does not go with --watch, which plays"},
      {"merge --junit" + at + "merged.xml'" + at + "a-file'", "a-file is not a JUnit file of tapdeck-sim test"},
      {"merge --junit" + at + "merged.xml'" + at + "missing.xml'", "cannot read"},
  };
  for (const Case& c : cases) {
    ShellOutcome outcome = runShell(sim + " " + c.arguments + " </dev/null");
    EXPECT_EQ(outcome.status, 2) << c.arguments << "\n" << outcome.output;
    EXPECT_NE(outcome.output.find(c.message), std::string::npos) << c.arguments << "\n" << outcome.output;
  }
}

// What the command line itself gets wrong is said in the tool's words, with the status: an option that
// takes one value given twice, a --param given two values, one that nothing uses (a warning); a quoted
// --param value is taken as a scenario line takes it; `help` alone lists the topics.
TEST(Programs, CommandLineMistakesAreSaidInTheToolsWords) {
  TempFolder temp;
  const fs::path folder = temp.path();
  fs::create_directories(folder / "suite");
  std::ofstream(folder / "suite/log.scenario") << "present\nexpect log \"${WHO}\"\n";
  const std::string sim = TAPDECK_SIM_EXECUTABLE;
  const std::string scenario = " '" + (folder / "suite/log.scenario").string() + "'";
  const std::string suite = " '" + (folder / "suite").string() + "' --out '" + (folder / "out").string() + "'";
  struct Case {
    std::string arguments;
    int status;
    std::string output;  // the start of what it prints
  };
  const Case cases[] = {
      {"run" + scenario + " --seed 1 --seed 2", 2, "tapdeck-sim: --seed is given 2 times; it takes one value: give it once\n"},
      {"test" + suite + " --jobs 1 -j 2", 2, "tapdeck-sim: --jobs is given 2 times; it takes one value"},
      {"test" + suite + " --report a --report b", 2, "tapdeck-sim: --report is given 2 times"},
      {"run" + scenario + " --param WHO=1 --param WHO=2", 2, "--param: WHO is given two values, '1' and '2': give it one"},
      {"run" + scenario + " --param WHO='\"anna' --seed 1", 2, "--param: unterminated quoted text: 'WHO=\"anna'"},
      {"run" + scenario + " --param 'WHO=\"[-] Tapdeck : TapdeckView added.\"' --param WHO='[-] Tapdeck : TapdeckView added.'",
       0, "log: [-] Tapdeck : TapdeckView added.\nexpect: ok"},
      {"run" + scenario + " --param WHO=x --param WH0=y", 1,
       "tapdeck-sim: warning: --param WH0: no ${WH0} in what was read uses it\n"},
      {"test" + suite + " --param WHO=x --param WH0=y", 1,
       "tapdeck-sim: warning: --param WH0: no ${WH0} in what was read uses it\n"},
      {"help", 0, "Topics: 'tapdeck-sim help TOPIC' prints one.\n  language "},
  };
  for (const Case& c : cases) {
    ShellOutcome outcome = runShell(sim + " " + c.arguments + " </dev/null");
    EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.output;
    EXPECT_EQ(outcome.output.substr(0, c.output.size()), c.output) << c.arguments;
  }
}

// Starts a program with TMPDIR set, its output into files of the folder.
pid_t spawnWithTemporaryFolder(const std::vector<std::string>& arguments, const fs::path& tmpdir, const fs::path& folder) {
  std::vector<std::string> environment{"TMPDIR=" + tmpdir.string()};
  for (char** variable = environ; *variable; ++variable) {
    if (std::string(*variable).rfind("TMPDIR=", 0) != 0) environment.emplace_back(*variable);
  }
  auto pointers = [](std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& text : strings) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
  };
  std::vector<std::string> argv = arguments;
  std::vector<char*> argPointers = pointers(argv);
  std::vector<char*> envPointers = pointers(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (folder / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (folder / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, argPointers[0], &actions, nullptr, argPointers.data(), envPointers.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Stopped by a signal in the middle of a run, the programs remove their scratch copies of the device
// (and a test's children theirs) and end with 128 + the signal, as shells expect.
TEST(Programs, ASignalStopsARunAndLeavesNoScratchCopy) {
  TempFolder temp;
  const fs::path folder = temp.path();
  fs::create_directories(folder / "tmp");
  fs::create_directories(folder / "suite");
  // Long in real time: frames drawn through a long wait, or many snapshots.
  std::ofstream(folder / "long.scenario") << "present\nwait 1000\n";
  for (const char* name : {"a.scenario", "b.scenario", "c.scenario"}) {
    std::ofstream scenario(folder / "suite" / name);
    scenario << "present\n";
    for (int i = 0; i < 5000; ++i) scenario << "snapshot x.png\n";
  }
  const std::string sim = TAPDECK_SIM_EXECUTABLE;
  const std::vector<std::string> run{sim, "run", (folder / "long.scenario").string(), "--frames", (folder / "frames").string()};
  const std::vector<std::string> test{sim, "test", (folder / "suite").string(), "-j", "2", "--out", (folder / "out").string()};
  std::vector<std::string> recorded = test;
  recorded.insert(recorded.end(), {"--record-dir", (folder / "recordings").string()});
  struct Case {
    const char* name;
    std::vector<std::string> command;
    int signal;
    std::size_t scratchCopies;  // made before the signal is sent
    // A signal ignored when the program is started, sent before the one that stops it: it stays ignored.
    int ignoredAtStart = 0;
  };
  const Case cases[] = {
      {"run, SIGINT", run, SIGINT, 1},
      {"run, SIGTERM", run, SIGTERM, 1},
      {"run, SIGHUP", run, SIGHUP, 1},
      {"test with two children, SIGTERM to the parent only", test, SIGTERM, 2},
      {"test recording, SIGINT: no recording cut short", recorded, SIGINT, 2},
      {"run under nohup: SIGHUP stays ignored", run, SIGTERM, 1, SIGHUP},
      {"run started with '&' in a script: SIGINT stays ignored", run, SIGTERM, 1, SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    if (c.ignoredAtStart) sigaction(c.ignoredAtStart, &ignore, &before);
    pid_t pid = spawnWithTemporaryFolder(c.command, folder / "tmp", folder);
    if (c.ignoredAtStart) sigaction(c.ignoredAtStart, &before, nullptr);
    ASSERT_GT(pid, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (entriesIn(folder / "tmp") < c.scratchCopies && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(entriesIn(folder / "tmp"), c.scratchCopies) << "the run never made its scratch copy";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (c.ignoredAtStart) {
      kill(pid, c.ignoredAtStart);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      int early = 0;
      EXPECT_EQ(waitpid(pid, &early, WNOHANG), 0) << "the ignored signal stopped the run";
    }
    kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    std::ifstream err(folder / "err.txt");
    std::string errors(std::istreambuf_iterator<char>(err), {});
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << errors;
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal) << errors;
    EXPECT_NE(errors.find("tapdeck-sim: interrupted by SIG"), std::string::npos) << errors;
    EXPECT_EQ(entriesIn(folder / "tmp"), 0u) << "a scratch copy was left behind";
    EXPECT_EQ(entriesIn(folder / "recordings"), 0u) << "a recording cut short looks complete";
  }
}


// `test` writes its scenarios' pages into a hidden folder in the report folder, put in place at the end:
// the folder of a scenario's page there, or a path that does not exist before the folder is made.
fs::path stagedPageIn(const fs::path& report, const std::string& scenarioFolder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(report, ec)) {
    if (entry.path().filename().string().rfind(".tapdeck-sim-report-", 0) == 0) {
      return entry.path() / "scenarios" / scenarioFolder;
    }
  }
  return report / ".tapdeck-sim-report-not-made-yet";
}

// A report is written whole or not at all: stopped by a signal (for `test`, before any scenario has
// ended), a run leaves the report folder as it was, an earlier report in it whole (its pages and
// pictures), without the run's own pictures, pages or scratch files.
TEST(Programs, ASignalLeavesNoPartOfAReport) {
  TempFolder temp;
  const fs::path folder = temp.path();
  fs::create_directories(folder / "suite");
  fs::create_directories(folder / "earlier");
  // The earlier report: a few lines, a picture each.
  std::ofstream(folder / "earlier" / "taps.scenario") << "present\nwait idle\ntap contact 2\nwait idle\n";
  // Every line changes the screen: a picture a line, for a long time.
  {
    std::ofstream scenario(folder / "suite" / "taps.scenario");
    scenario << "present\nwait idle\n";
    for (int i = 0; i < 5000; ++i) scenario << "tap contact 2\nwait 0.05\n";
  }
  const std::string sim = TAPDECK_SIM_EXECUTABLE;
  const fs::path report = folder / "report";
  auto stagedPage = [&] { return stagedPageIn(report, "001-taps"); };
  auto run = [&](const char* scenarios) {
    return std::vector<std::string>{sim, "run", (folder / scenarios / "taps.scenario").string(), "--report", report.string()};
  };
  auto test = [&](const char* scenarios) {
    return std::vector<std::string>{sim, "test", (folder / scenarios).string(), "--report", report.string()};
  };
  struct Case {
    const char* name;
    std::vector<std::string> earlier;
    std::vector<std::string> command;
    std::function<fs::path()> pageFolder;
    int signal;
  };
  const Case cases[] = {
      {"run, SIGTERM", run("earlier"), run("suite"), [&] { return report; }, SIGTERM},
      {"run, SIGINT", run("earlier"), run("suite"), [&] { return report; }, SIGINT},
      {"test, SIGTERM", test("earlier"), test("suite"), stagedPage, SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(report);
    pid_t earlier = spawnWithTemporaryFolder(c.earlier, folder, folder);
    ASSERT_GT(earlier, 0);
    int earlierStatus = -1;
    ASSERT_EQ(waitpid(earlier, &earlierStatus, 0), earlier);
    ASSERT_TRUE(WIFEXITED(earlierStatus) && WEXITSTATUS(earlierStatus) == 0) << "the earlier report was not written";
    const std::map<std::string, std::string> before = regularFilesUnder(report);
    std::size_t pictures = 0;
    for (const auto& [name, bytes] : before) pictures += name.find("line-") != std::string::npos;
    EXPECT_GE(pictures, 2u) << "the earlier report has no pictures";

    pid_t pid = spawnWithTemporaryFolder(c.command, folder, folder);
    ASSERT_GT(pid, 0);
    // Until the run has written some of its report.
    const std::size_t earlierEntries = entriesIn(c.pageFolder());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (entriesIn(c.pageFolder()) < earlierEntries + 3 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(entriesIn(c.pageFolder()), earlierEntries + 3) << "the run wrote nothing of its report";
    kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
    const std::map<std::string, std::string> after = regularFilesUnder(report);
    auto names = [](const std::map<std::string, std::string>& files) {
      std::vector<std::string> result;
      for (const auto& [name, bytes] : files) result.push_back(name);
      return result;
    };
    EXPECT_EQ(names(after), names(before));
    for (const auto& [name, bytes] : before) {
      auto found = after.find(name);
      EXPECT_TRUE(found != after.end() && found->second == bytes) << name << " changed";
    }
  }
}

// The processes whose parent is `parent` and that have not ended (a zombie has ended).
std::vector<pid_t> livingChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text(std::istreambuf_iterator<char>(stat), {});
    // pid (command) state ppid ...: the command may hold spaces and parentheses.
    std::size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 1));
    char state = 0;
    pid_t ppid = 0;
    fields >> state >> ppid;
    if (ppid == parent && state != 'Z') children.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return children;
}

bool living(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text(std::istreambuf_iterator<char>(stat), {});
  std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// A runner ended outright (SIGKILL: nothing of it runs to stop its children) takes its players with it:
// they end, remove their scratch copies and write nothing more of the report.
TEST(Programs, ARunnerKilledOutrightLeavesNoPlayerRunning) {
  TempFolder temp;
  const fs::path folder = temp.path();
  fs::create_directories(folder / "tmp");
  {
    fs::create_directories(folder / "suite");
    std::ofstream scenario(folder / "suite" / "taps.scenario");
    scenario << "present\nwait idle\n";
    for (int i = 0; i < 5000; ++i) scenario << "tap contact 2\nwait 0.05\n";
  }
  const fs::path report = folder / "report";
  pid_t runner = spawnWithTemporaryFolder({TAPDECK_SIM_EXECUTABLE, "test", (folder / "suite").string(), "-j", "1",
                                           "--out", (folder / "out").string(), "--report", report.string()},
                                          folder / "tmp", folder);
  ASSERT_GT(runner, 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (entriesIn(stagedPageIn(report, "001-taps")) < 3 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const fs::path page = stagedPageIn(report, "001-taps");
  ASSERT_GE(entriesIn(page), 3u) << "the player wrote nothing of its page";
  const std::vector<pid_t> players = livingChildrenOf(runner);
  ASSERT_EQ(players.size(), 1u);
  // The runner's scratch copy and the player's.
  const std::size_t scratchCopies = entriesIn(folder / "tmp");
  kill(runner, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(runner, &status, 0), runner);

  deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (living(players[0]) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(living(players[0])) << "the player outlived its runner";
  // Each file's size: what a player still at work would change.
  auto sizes = [&] {
    std::map<std::string, std::size_t> result;
    for (const auto& [name, bytes] : filesUnder(report)) result[name] = bytes.size();
    return result;
  };
  const std::map<std::string, std::size_t> afterTheEnd = sizes();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(sizes(), afterTheEnd) << "the report changed after the runner was gone";
  EXPECT_FALSE(fs::exists(page / "index.html")) << "a page was written after the runner was gone";
  // Nothing of the runner ran to remove its own copy.
  EXPECT_EQ(entriesIn(folder / "tmp"), scratchCopies - 1) << "the player left its scratch copy";
  if (living(players[0])) kill(players[0], SIGKILL);
}

}  // namespace
