#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "tools/contacts/ContactsDevice.h"
#include "tools/sim/RunCommand.h"
#ifdef TAPDECK_SIM_PLAY
#include "tools/sim/PlayWindow.h"
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* kLanguage = R"(
Scenario: one command a line, '#' starts a comment.
  device iphone4|iphone5|ipad    choose the device (before the host starts)
  orientation N                  1 to 4, portrait (1) or landscape (3)
  start                          build the switcher (implied by the first command that needs it)
  present                        present the switcher
  dismiss [cell-first]           dismiss it (controller first, or the home card's cell first)
  new-root                       give the switcher window a new root view controller
  tap contact K                  touch the avatar whose tag is K
  tap option M                   touch the M-th option button (from 1)
  tap X Y                        touch a point of the window
  scroll X                       drag the contact row to content offset X
  drag-card V                    scroll an app card vertically to offset V
  scroll-cards X                 scroll the card row to offset X
  wait S                         advance the virtual clock by S seconds
  set KEY VALUE                  write a setting: true, false, a number or "text"
  unset KEY                      remove a setting
  settings none|garbage          delete the settings file, or fill it with bytes that do not parse
  snapshot FILE.png              draw the screen into a PNG file (under --out)
  state [FILE]                   the state as JSON, to a file (under --out) or standard output
Output: 'log: TEXT', 'open: URL', 'tap: X Y -> WHAT' and 'snapshot: FILE', one a line.
Exit status: 0, or 2 with 'file:line: message' when a line cannot be carried out (nothing after it runs).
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

// --contacts FILE [--favourites CHOICE] of run and play: the device's favourites and address book made
// from a vCard file in place of the root's. Answers the --contacts option.
CLI::Option* addContactsOptions(CLI::App* command, contacts::ContactsDevice::Source& contacts, CLI::Option* backup) {
  CLI::Option* file = command->add_option(
      "--contacts", contacts.file,
      "A vCard file (.vcf) exported from a phone or a mail program: its people become the favourites and the "
      "address book (the root gives the rest, such as the settings)");
  file->excludes(backup);
  command->add_option("--favourites", contacts.favourites,
                      "With --contacts, which cards become favourites: all (every card with a phone number), a number N "
                      "(the first N of them) or names separated by commas")
      ->needs(file)
      ->capture_default_str();
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"tapdeck-sim: the app switcher of a simulated phone with the Tapdeck extension loaded"};
  app.require_subcommand(1);

  sim::RunCommand::Options options;
  options.files.root = buildFolder(TAPDECK_SIM_SAMPLE_FROM_BIN, TAPDECK_SIM_SAMPLE_DEVICE);
  fs::path builtInLayer = buildFolder(TAPDECK_SIM_LAYER_FROM_BIN, TAPDECK_SIM_DEVICE_LAYER);
  std::string backup;
  std::string framesDir;
  std::uint64_t seed = 0;
  bool bare = false;

  CLI::App* run = app.add_subcommand("run", "Play a scenario (a file, '-' for standard input, or the built-in tour)");
  run->add_option("scenario", options.scenario, "The scenario file; without one the built-in tour plays");
  run->add_option("--root", options.files.root,
                  "A device root: a folder standing for the phone's file system, holding the user's files "
                  "(User/Library/Preferences/..., User/Library/AddressBook/...)")
      ->capture_default_str();
  run->add_option("--device", options.device, "iphone4 (320x480), iphone5 (320x568) or ipad (768x1024)")
      ->check(CLI::IsMember({"iphone4", "iphone5", "ipad"}))
      ->capture_default_str();
  CLI::Option* seedOption = run->add_option("--seed", seed, "Seed the random source so that runs repeat exactly");
  run->add_option("--out", options.outDir, "Where snapshots and state files with relative names go")
      ->capture_default_str();
  run->add_option("--from-backup", backup,
                  "Take the favourites file and the address book from an unencrypted device backup folder");
  run->add_option("--frames", framesDir,
                  "Draw the whole run as numbered pictures (frame-00000.png ...) into this folder: one after each "
                  "command and one every 1/FPS s during a wait");
  run->add_option("--fps", options.fps, "Frames a second for --frames")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  contacts::ContactsDevice::Source runContacts;
  CLI::Option* runContactsOption = addContactsOptions(run, runContacts, run->get_option("--from-backup"));
  run->add_flag("--bare", bare,
                "Leave out the built-in layer beneath the root (the extension library and its images)");
  run->footer(kLanguage);

#ifdef TAPDECK_SIM_PLAY
  sim::PlayWindow::Options playOptions;
  playOptions.files.root = options.files.root;
  std::string playBackup;
  CLI::App* play = app.add_subcommand("play", "Open a window with the switcher to try with the mouse and the keyboard");
  play->add_option("--root", playOptions.files.root, "A device root (see run --help)")->capture_default_str();
  play->add_option("--device", playOptions.device, "iphone4, iphone5 or ipad")
      ->check(CLI::IsMember({"iphone4", "iphone5", "ipad"}))
      ->capture_default_str();
  play->add_option("--from-backup", playBackup,
                   "Take the favourites file and the address book from an unencrypted device backup folder");
  contacts::ContactsDevice::Source playContacts;
  CLI::Option* playContactsOption = addContactsOptions(play, playContacts, play->get_option("--from-backup"));
  play->footer(R"(
Mouse: a click touches (an avatar fans its options out, an option opens its URL); drag the contact row
sideways to scroll it; drag an app card up (the row fades).
Keys: space presents or dismisses the switcher, r rotates, 1 2 3 switch to the iphone4, iphone5 and ipad,
q or Escape quits. Opened URLs and log lines are printed and shown in the window.
Exit status: 0, 2 when the device cannot be set up, 3 when no window can be opened (no display).)");
#endif

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    int status = app.exit(error);
    return status == 0 ? 0 : sim::RunCommand::kExitScenarioError;
  }

#ifdef TAPDECK_SIM_PLAY
  if (play->parsed()) {
    if (!playBackup.empty()) playOptions.files.backup = playBackup;
    if (*playContactsOption) playOptions.files.contacts = playContacts;
    playOptions.files.builtInLayer = builtInLayer;
    return sim::PlayWindow::run(playOptions, std::cout, std::cerr);
  }
#endif
  if (*seedOption) options.seed = seed;
  if (!backup.empty()) options.files.backup = backup;
  if (*runContactsOption) options.files.contacts = runContacts;
  if (!framesDir.empty()) options.framesDir = framesDir;
  if (!bare) options.files.builtInLayer = builtInLayer;
  return sim::RunCommand::run(options, std::cin, std::cout, std::cerr);
}
