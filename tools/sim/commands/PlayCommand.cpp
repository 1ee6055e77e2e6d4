/*
 * Describes the play subcommand to CLI11 and turns what was parsed into the options of PlayWindow.
 * The device's settings are gathered by device_, while --write goes straight into options_;
 * options() joins the two, so it is meant to be called after parsing.
 */
#include "tools/sim/commands/PlayCommand.h"

#include "tools/sim/commands/PictureOptionsCli.h"
#include "tools/sim/play/WindowLibrary.h"

namespace sim {

PlayCommand::Line::Line(CLI::App& app, const std::filesystem::path& sampleRoot, std::filesystem::path builtInLayer)
    : device_(sampleRoot, std::move(builtInLayer)) {
  command_ = app.add_subcommand("play", "Open a window with the switcher to try with the mouse and the keyboard");
  device_.addTo(*command_);
  // Parsing refuses an empty name but does not look at whether the file exists. type_name changes
  // just the placeholder shown in the help.
  command_->add_option("--write", options_.writeTo,
                       "Write what is played as a scenario into FILE.scenario, a new file (see below)")
      ->type_name("FILE.scenario")
      ->check(nonEmpty());
  // The keys and exit statuses are plain text that nothing ties to the window's behaviour, so a
  // change there has to be repeated here.
  command_->footer(R"(
Mouse: a click touches (an avatar fans its options out, an option opens its URL); drag the contact row
sideways to scroll it; drag an app card up (the row fades). The label of the element under the pointer
shows at the bottom of the window.
Keys: space presents or dismisses the switcher, r rotates, 1 2 3 switch to the iphone4, iphone5 and ipad,
v starts and stops a recording of the screen (written to tapdeck-NNN.webp in the current folder, the first
free number), s writes a snapshot (tapdeck-NNN.png), i outlines every visible element with its label,
q or Escape quits (writing a recording that runs).
Opened URLs, log lines and the files written are printed and shown in the window.
With --write FILE.scenario, each action becomes a line of FILE as it happens: a click that reaches a labelled
element tap "LABEL", another click tap X Y, drags scroll X or drag-card V (a drag held while e or t is
pressed is written first, at its offset then), space present or dismiss, r orientation N,
the virtual time between two actions wait S (to the millisecond), each opened URL expect open URL; e adds
expect snapshot NAME-N.png (writing that reference beside FILE), t an expect visible line for each visible
element. tapdeck-sim run FILE (with the same --root or --from-backup) plays it to the same screen; the
--contacts file is named in it. Devices cannot be switched while writing.
Exit status: 0, 2 when the device cannot be set up or FILE is empty or exists already (it is not replaced),
3 when no window can be opened (no display).)");
}

PlayWindow::Options PlayCommand::Line::options() const {
  // Fills a copy, so the parsed options stay untouched and a second call gives the same answer.
  // The library's path comes from the layer's parent: x/layer gives x, whereas x/layer/ would give
  // x/layer, so the layer's path must not end in a separator.
  PlayWindow::Options options = options_;
  options.files = device_.files();
  options.device = device_.device();
  // Beside the built-in layer: in lib/tapdeck/ of an install, at the top of a build tree.
  options.windowLibrary = device_.builtInLayer().parent_path() / WindowLibrary::kFileName;
  return options;
}

}  // namespace sim
