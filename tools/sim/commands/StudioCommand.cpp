/*
 * Declares the studio subcommand and turns its parsed values into Studio::Options. The constructor
 * gives CLI11 references to members of Line, parsing fills them, and options() then merges them
 * with what device_ holds. Call options() only after the app has parsed; parsed() tells whether
 * this subcommand was given.
 */
#include "tools/sim/commands/StudioCommand.h"

#include "tools/sim/commands/PictureOptionsCli.h"

namespace sim {

// CLI11 writes into options_ and seed_ by reference during parsing, so this object must stay alive
// and in place until then; a copy would not receive the values.
StudioCommand::Line::Line(CLI::App& app, const std::filesystem::path& sampleRoot, std::filesystem::path builtInLayer)
    : device_(sampleRoot, std::move(builtInLayer)) {
  command_ = app.add_subcommand("studio", "Serve a page on 127.0.0.1 to play, inspect, write and step through scenarios");
  command_->add_option("scenario", options_.scenario, "A scenario to step through (FILE.scenario)")
      ->type_name("FILE.scenario");
  device_.addTo(*command_);
  command_->add_option("--port", options_.port, "The port on 127.0.0.1 to listen on (0: a free one)")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  command_->add_option("--out", options_.outDir,
                       "Where snapshots, recordings and the files of a stepped scenario go (default: a new folder "
                       "studio-NNN)")
      ->type_name("DIR")
      ->check(nonEmpty());
  command_->add_option("--write", options_.writeTo, "Write the first recorded scenario into FILE.scenario, a new file")
      ->type_name("FILE.scenario")
      ->check(nonEmpty());
  // Read into seed_ rather than options_: seed_ starts at 0, which a user may also give, so only
  // the option itself tells the two cases apart.
  seedOption_ = command_->add_option("--seed", seed_, "Seed the random source (as run --seed)");
  command_->footer(R"(
Prints studio: http://127.0.0.1:PORT/?token=TOKEN and serves the page there until SIGINT or SIGTERM. The
token is new at each start and needed by every request; requests from another origin or naming another
host are refused (403).
The page: the live screen (a click touches, a drag scrolls the row or drags the first app card; space
presents or dismisses, r rotates, 1 2 3 switch devices, s snapshots), its elements and state, the events
as run prints them; Record writes what is played as a scenario (as play --write); a scenario given or
opened from the page is listed line by line, each line's moment, or any time of it, played again.
Exit status: 0, 2 when the device cannot be set up, FILE is missing, --write exists or the port is
taken, 130 and 143 after SIGINT and SIGTERM.)");
}

Studio::Options StudioCommand::Line::options() const {
  Studio::Options options = options_;
  options.files = device_.files();
  options.device = device_.device();
  // True when --seed was given: --seed 0 sets the seed to 0, and without the option the seed
  // already in options_ stays.
  if (*seedOption_) options.seed = seed_;
  return options;
}

}  // namespace sim
