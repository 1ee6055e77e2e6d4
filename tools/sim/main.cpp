#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "tools/contacts/ContactsDevice.h"
#include "tools/sim/RunCommand.h"
#include "tools/sim/cli/SessionOptionsCli.h"
#include "tools/sim/runner/TestCommand.h"
#ifdef TAPDECK_SIM_PLAY
#include "tools/sim/PlayWindow.h"
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* kLanguage = R"(
Scenario: one command a line, '#' starts a comment.
  device iphone4|iphone5|ipad    choose the device (before the host starts)
  contacts FILE.vcf [CHOICE]     the favourites and address book from a vCard file (before the host starts;
                                 the file next to the scenario; CHOICE as for --favourites, default all)
  orientation N                  1 to 4, portrait (1) or landscape (3)
  start                          build the switcher (implied by the first command that needs it)
  present                        present the switcher
  dismiss [cell-first]           dismiss it (controller first, or the home card's cell first)
  new-root                       give the switcher window a new root view controller
  tap contact K | "NAME"         touch the avatar whose tag is K, or whose name is NAME
  tap option M | call|message|mail   touch the M-th option button (from 1), or the one that does that
  tap X Y                        touch a point of the window
  scroll X                       drag the contact row to content offset X
  drag-card V                    scroll an app card vertically to offset V
  scroll-cards X                 scroll the card row to offset X
  wait S | idle                  advance the virtual clock by S seconds, or until nothing moves (at most 10 s)
  set KEY VALUE                  write a setting: true, false, a number or "text"
  unset KEY                      remove a setting
  settings none|garbage          delete the settings file, or fill it with bytes that do not parse
  snapshot FILE.png              draw the screen into a PNG file (under --out)
  state [FILE]                   the state as JSON, to a file (under --out) or as a 'state:' line
  expect open URL                exactly that URL was opened since the last 'expect open'/'expect no-open'
  expect no-open                 no URL was opened since then
  expect log "TEXT"              that log line was written since the last 'expect log'
  expect PATH OP VALUE           a check on the state JSON: sliders[-1].contact_parent == 2, log.length >= 1;
                                 OP: == != < <= > >= ~= (within 0.01); VALUE: number, "text", true, false, null
  expect snapshot FILE.png [PCT] the screen matches the reference FILE.png (next to the scenario) but for at
                                 most PCT % of pixels (default 0.1); --update-snapshots writes it instead
Output: 'log: TEXT', 'open: URL', 'tap: X Y -> WHAT', 'snapshot: FILE', 'state: {JSON}', 'expect: ok ...'
and 'expect: FAIL ...', one a line; with --json one JSON object a line.
Exit status: 0; 1 when an expectation failed ('file:line: expected ..., got ...' on standard error);
2 with 'file:line: message' when a line cannot be carried out (nothing after it runs).
The root is never changed: a run works on a scratch copy.
--contacts FILE.vcf puts the people of a vCard file on that copy; a card that cannot be read is skipped
with 'FILE:LINE: reason', a file with no readable card or a favourites name that matches nobody exits 2.)";

fs::path executableFolder() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path(ec) : self.parent_path();
}

// A folder of the build, found from the executable so that the build tree can be moved, else at the
// place it was built.
fs::path buildFolder(const char* fromExecutable, const char* absolute) {
  std::error_code ec;
  fs::path near = (executableFolder() / fromExecutable).lexically_normal();
  if (fs::is_directory(near, ec)) return near;
  return absolute;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"tapdeck-sim: the app switcher of a simulated phone with the Tapdeck extension loaded"};
  app.require_subcommand(1);
  const fs::path sampleRoot = buildFolder(TAPDECK_SIM_SAMPLE_FROM_BIN, TAPDECK_SIM_SAMPLE_DEVICE);
  const fs::path builtInLayer = buildFolder(TAPDECK_SIM_LAYER_FROM_BIN, TAPDECK_SIM_DEVICE_LAYER);

  sim::RunCommand::Options runOptions;
  sim::SessionOptionsCli runSession(sampleRoot, builtInLayer);
  std::string framesDir;
  std::string recordFile;
  CLI::App* run = app.add_subcommand("run", "Play a scenario (a file, '-' for standard input, or the built-in tour)");
  run->add_option("scenario", runOptions.scenario, "The scenario file; without one the built-in tour plays");
  runSession.addTo(*run);
  run->add_option("--frames", framesDir,
                  "Draw the whole run as numbered pictures (frame-00000.png ...) into this folder: one after each "
                  "command and one every 1/FPS s during a wait");
  run->add_option("--record", recordFile,
                  "Record the whole run as one animated picture, a .webp or .gif file: one frame every 1/FPS s of "
                  "virtual time during a wait and one after each command");
  run->add_option("--fps", runOptions.fps, "Frames a second for --frames and --record")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  run->add_option("--record-scale", runOptions.recordScale, "The recording's size as a part of the device's pixels")
      ->check(CLI::Range(0.01, 1.0))
      ->capture_default_str();
  run->add_flag("--record-lossless", runOptions.recordLossless, "A lossless WebP recording (lossy at quality 90 without)");
  run->add_option("--report", runOptions.reportDir,
                  "Write a report page into this folder (index.html and the pictures it shows): each line with its "
                  "events, checks, the screen and the state after it");
  run->add_option("--report-scale", runOptions.reportScale, "The report's pictures as a part of the device's pixels")
      ->check(CLI::Range(0.01, 1.0))
      ->capture_default_str();
  run->add_flag("--json", runOptions.json, "Print each event as a JSON object on a line of its own");
  run->footer(kLanguage);

  sim::TestCommand::Options testOptions;
  sim::SessionOptionsCli testSession(sampleRoot, builtInLayer);
  CLI::App* test = app.add_subcommand("test", "Play scenario files and folders of them as tests");
  test->add_option("paths", testOptions.paths, "Scenario files, and folders whose *.scenario files are played")
      ->required();
  testSession.addTo(*test);
  test->add_option("-j,--jobs", testOptions.jobs, "Scenarios played at once, each in a process of its own "
                                                  "(default: the number of cores)")
      ->check(CLI::Range(1, 1024));
  std::string junitFile;
  test->add_option("--junit", junitFile, "Write a JUnit XML report to this file");
  test->add_option("--report", testOptions.reportDir,
                   "Write a report into this folder: index.html with a row per scenario, failures first, each linking "
                   "to the scenario's page");
  test->add_option("--report-scale", testOptions.reportScale, "The report's pictures as a part of the device's pixels")
      ->check(CLI::Range(0.01, 1.0))
      ->capture_default_str();
  test->add_option("--record-dir", testOptions.recordDir,
                   "Record each scenario as an animated WebP, DIR/NAME.webp (shown on its page with --report)");
  test->add_option("--fps", testOptions.fps, "Frames a second for --record-dir")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  test->add_option("--record-scale", testOptions.recordScale, "The recordings' size as a part of the device's pixels")
      ->check(CLI::Range(0.01, 1.0))
      ->capture_default_str();
  test->add_flag("--record-lossless", testOptions.recordLossless, "Lossless WebP recordings (lossy at quality 90 without)");
  test->footer(R"(
Each scenario plays on a fresh copy of the device; its relative files go under --out/NAME/.
Output: 'ok NAME (0.12 s)' or 'FAIL NAME: FILE:LINE: message' a scenario, in file order, then 'N passed, M failed'
(and 'report: FILE' with --report).
Exit status: 0 when all passed, 1 otherwise, 2 when a path does not exist or cannot be read.)");

#ifdef TAPDECK_SIM_PLAY
  sim::PlayWindow::Options playOptions;
  playOptions.files.root = sampleRoot;
  std::string playBackup;
  CLI::App* play = app.add_subcommand("play", "Open a window with the switcher to try with the mouse and the keyboard");
  play->add_option("--root", playOptions.files.root, "A device root (see run --help)")->capture_default_str();
  play->add_option("--device", playOptions.device, "iphone4, iphone5 or ipad")
      ->check(CLI::IsMember({"iphone4", "iphone5", "ipad"}))
      ->capture_default_str();
  play->add_option("--from-backup", playBackup,
                   "Take the favourites file and the address book from an unencrypted device backup folder");
  contacts::ContactsDevice::Source playContacts;
  CLI::Option* playContactsOption =
      sim::SessionOptionsCli::addContactsOptions(*play, playContacts, play->get_option("--from-backup"));
  play->footer(R"(
Mouse: a click touches (an avatar fans its options out, an option opens its URL); drag the contact row
sideways to scroll it; drag an app card up (the row fades).
Keys: space presents or dismisses the switcher, r rotates, 1 2 3 switch to the iphone4, iphone5 and ipad,
v starts and stops a recording of the screen (written to tapdeck-NNN.webp in the current folder, the first
free number), s writes a snapshot (tapdeck-NNN.png), q or Escape quits (writing a recording that runs).
Opened URLs, log lines and the files written are printed and shown in the window.
Exit status: 0, 2 when the device cannot be set up, 3 when no window can be opened (no display).)");
#endif

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    int status = app.exit(error);
    return status == 0 ? 0 : sim::RunCommand::kExitScenarioError;
  }

  // Each error a command foresees has a message of its own; this is the last word on any other, after
  // the scratch copy of the device has been removed on the way out.
  try {
#ifdef TAPDECK_SIM_PLAY
    if (play->parsed()) {
      if (!playBackup.empty()) playOptions.files.backup = playBackup;
      if (*playContactsOption) playOptions.files.contacts = playContacts;
      playOptions.files.builtInLayer = builtInLayer;
      return sim::PlayWindow::run(playOptions, std::cout, std::cerr);
    }
#endif
    if (test->parsed()) {
      testOptions.session = testSession.options();
      if (!junitFile.empty()) testOptions.junitFile = junitFile;
      return sim::TestCommand::run(testOptions, std::cout, std::cerr);
    }
    runOptions.session = runSession.options();
    if (!framesDir.empty()) runOptions.framesDir = framesDir;
    if (!recordFile.empty()) runOptions.recordFile = recordFile;
    return sim::RunCommand::run(runOptions, std::cin, std::cout, std::cerr);
  } catch (const std::exception& error) {
    std::cerr << "tapdeck-sim: " << error.what() << "\n";
    return sim::RunCommand::kExitScenarioError;
  }
}
