/*
 * Declares the test subcommand and assembles the SuiteOptions that TestSuite plays. Plain values
 * are bound straight to options_, while the device, orientation and shard texts go through
 * callbacks that throw CLI::ValidationError, so a bad one ends the parse before anything plays.
 * The session's options, the parameters and the JUnit file are held apart and joined by options(),
 * which is to be called after parsing.
 */
#include "tools/sim/commands/TestCommand.h"

#include <functional>

#include "tools/sim/commands/ParamOptionCli.h"
#include "tools/sim/commands/PictureOptionsCli.h"
#include "tools/sim/commands/TestOptionsCli.h"
#include "tools/sim/runner/DeviceMatrix.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// These two lists need static lifetime: the callbacks matrixLists() makes keep a reference to them
// and run long after it has returned.
const std::vector<std::string> kDevices{"iphone4", "iphone5", "ipad"};
const std::vector<std::string> kOrientations{"portrait", "landscape"};

// Each --devices or --orientations list ("a,b": names of `allowed` separated by commas, none of them
// empty; the option may be given more than once), its names added to `names`.
std::function<void(const std::vector<std::string>&)> matrixLists(const std::string& option,
                                                                 const std::vector<std::string>& allowed,
                                                                 std::vector<std::string>& names) {
  // The option's name is copied into the callback, but `allowed` and `names` are held by
  // reference. Both must outlive the parse, so pass a list at namespace scope and a member of
  // Line, not a temporary.
  return [option, &allowed, &names](const std::vector<std::string>& lists) {
    for (const std::string& list : lists) {
      std::string error;
      auto parsed = DeviceMatrix::parseList(list, allowed, error);
      // Thrown inside the callback, the error reaches the caller of the parse like one of CLI11's
      // own. Names from earlier lists have been added by then, so the options are not to be used
      // after a failed parse.
      if (!parsed) throw CLI::ValidationError(option, error);
      // Appending joins repeated options: --devices iphone4,iphone5 --devices ipad leaves iphone4,
      // iphone5, ipad in that order. A name repeated in a later list is added again, as nothing
      // here looks for duplicates.
      names.insert(names.end(), parsed->begin(), parsed->end());
    }
  };
}

}  // namespace

// The options refer to members of this object, and the --shard callback holds `this`, so a Line
// must stay alive and in place until the app has parsed.
TestCommand::Line::Line(CLI::App& app, const fs::path& sampleRoot, const fs::path& builtInLayer)
    : session_(sampleRoot, builtInLayer) {
  command_ = app.add_subcommand("test", "Play scenario files and folders of them as tests");
  command_->add_option("paths", options_.paths, "Scenario files, and folders whose *.scenario files are played")
      ->required();
  // Has to come before --devices and --orientations: excludes() looks its argument up among the
  // options already added and throws when --device or --orientation is not there yet.
  session_.addTo(*command_);
  // --devices together with --device is a parse error, so one device and a list of them cannot
  // compete.
  command_
      ->add_option_function<std::vector<std::string>>(
          "--devices", matrixLists("--devices", kDevices, options_.devices),
          "Play each scenario on each of these devices, named 'NAME [DEVICE]' (iphone4, iphone5, ipad; "
          "separated by commas)")
      ->excludes("--device")
      ->option_text("LIST");
  command_
      ->add_option_function<std::vector<std::string>>(
          "--orientations", matrixLists("--orientations", kOrientations, options_.orientations),
          "Play each scenario held each of these ways, named 'NAME [ORIENTATION]' (portrait, landscape; "
          "separated by commas)")
      ->excludes("--orientation")
      ->option_text("LIST");
  // The range refuses 0 and below, the values that processCount() in TestRounds turns into the
  // number of cores.
  command_->add_option("-j,--jobs", options_.jobs, "Scenarios played at once, each in a process of its own "
                                                   "(default: the number of cores)")
      ->check(CLI::Range(1, 1024));
  // An empty junitFile_ means that no report is wanted, so an empty value has to be refused here;
  // options() would otherwise drop it in silence.
  command_->add_option("--junit", junitFile_, "Write a JUnit XML report to this file")->check(nonEmpty());
  command_->add_option("--report", options_.reportDir,
                       "Write a report into this folder: index.html with a row per scenario, failures first, each "
                       "linking to the scenario's page")
      ->check(nonEmpty());
  // The report's scale and the recording options below fill the same options_.pictures, so a
  // default changed there can reach both.
  addReportScaleOption(*command_, options_.pictures);
  command_->add_option("--record-dir", options_.recordDir,
                       "Record each scenario as an animated WebP, DIR/NAME.webp (shown on its page with --report)")
      ->check(nonEmpty());
  addRecordingOptions(*command_, options_.pictures,
                      {"Frames a second for --record-dir", "The recordings' size as a part of the device's pixels",
                       "Lossless WebP recordings (lossy at quality 90 without)"});
  // A callback is used because the text has to become a Shard. When parse() answers nothing, its
  // reason goes into the exception, so after a successful parse options_.shard is empty only if
  // --shard was not given.
  command_
      ->add_option_function<std::string>(
          "--shard",
          [this](const std::string& text) {
            std::string error;
            options_.shard = Shard::parse(text, error);
            if (!options_.shard) throw CLI::ValidationError("--shard", error);
          },
          "Play only part I of N of the scenarios (I/N, 1 <= I <= N), split by name: the N parts are disjoint, "
          "together the whole list, and their sizes differ by at most one")
      ->option_text("I/N");
  addGrepOptions(*command_, options_.grep, options_.grepInvert);
  addRunLimitOptions(*command_, options_.list, options_.maxFailures, options_.timeoutSeconds);
  // The parameters stay raw texts while parsing; options() converts them with paramValues().
  addParamOption(*command_, params_);
  command_->add_flag("--watch", options_.watch,
                     "Then play again what each change affects (the scenarios, the files they read, the root) "
                     "until Ctrl-C");
  command_->add_flag("--last-failed", options_.lastFailed,
                     "Play only the scenarios that failed when last played by a test of the same paths (kept in "
                     "--out/last-run.json)");
  command_->footer(R"(
Each scenario plays on a fresh copy of the device; its relative files go under --out/NAME/.
Output: 'ok NAME (0.12 s)' or 'FAIL NAME: FILE:LINE: message' a scenario, in file order, then 'N passed, M failed'
(and 'report: FILE' with --report).
With --watch, each later round starts with '-- HH:MM:SS changed: PATH' and prints the lines of the scenarios
played again (a changed scenario; a changed picture or vCard file: the scenarios that name it; a changed root
file: all), then the count over every scenario; --junit and --report are written anew each round.
--grep and --grep-invert pick by name or tag (none picked: exit 2); --shard splits what they picked.
--last-failed plays what failed of those when last played (a shard: what it played itself), after a line
naming what failed and one for each failure that does not play, saying why (none plays: exit 0).
With --devices and --orientations, each scenario plays once per combination, named 'NAME [DEVICE ORIENTATION]',
and every file its lines name (snapshot, state, tree, expect snapshot) gets '@DEVICE-ORIENTATION' before its
extension; a scenario with its own device or orientation line plays the combinations it allows and says so once.
--grep and --shard see the combinations' names; a failure plays again where device and orientation agree.
With --shard I/N, the lines, the count, --junit and --report cover that part alone (merge joins them).
Files under a folder named 'steps' are shared steps for include lines: found in a folder, they do not play alone.
--grep and --grep-invert may be repeated (any of them matches); '/PATTERN/' is an ECMAScript regular expression.
--list prints what would play and plays nothing. With --max-failures N, once N have failed no other starts: the
rest are 'SKIP NAME: not played' (JUnit skipped). --timeout S stops a scenario after S s of real time: it fails
at its line. No retries: with the same --seed a run is exact, so a failure repeats.
Exit status: 0 when all passed, 1 otherwise, 2 when a path does not exist or cannot be read, or a scenario that
would play has an include loop, includes nested too deep or a parameter without a value (each is named, and
nothing plays then), or, with --update-snapshots, two scenarios draw a reference picture they share differently
(it is not written); --watch ends only on a signal: 130 for Ctrl-C (SIGINT).)");
}

// Works on a copy, so options_ is left as parsed and the call can be repeated.
SuiteOptions TestCommand::Line::options() const {
  SuiteOptions options = options_;
  options.session = session_.options();
  // Must follow the line above, which replaces the whole session and would wipe parameters set
  // earlier.
  options.session.params = paramValues(params_);
  // Left unset without --junit: an empty path stored here would count as a file that was asked
  // for.
  if (!junitFile_.empty()) options.junitFile = junitFile_;
  return options;
}

}  // namespace sim
