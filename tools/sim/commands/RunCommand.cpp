/*
 * Plays one scenario and answers its exit status. The scenario is read and the places to be
 * written are checked before Playback prepares, plays into a printer and finishes the outputs.
 * Events go to out through that printer, while warnings, failures and errors go to err. On the
 * command line side, CLI11 writes into the members of Line, and options() puts them together into
 * what run takes.
 */
#include "tools/sim/commands/RunCommand.h"

#include <iostream>
#include <iterator>
#include <memory>
#include <set>

#include "tools/sim/commands/ParamOptionCli.h"
#include "tools/sim/commands/PictureOptionsCli.h"
#include "tools/sim/events/JsonLinesPrinter.h"
#include "tools/sim/events/TextPrinter.h"
#include "tools/sim/runner/Playback.h"
#include "tools/sim/runner/ScenarioFiles.h"
#include "tools/sim/runner/UnusedParams.h"
#include "tools/sim/scenario/CommandTable.h"
#include "tools/sim/scenario/Tour.h"
#include "tools/sim/support/Interruption.h"
#include "tools/sim/support/OutputPaths.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOutput = R"(Output: 'log: TEXT', 'open: URL', 'tap: X Y -> WHAT', 'snapshot: FILE', 'state: {JSON}', 'expect: ok ...'
and 'expect: FAIL ...', one a line; with --json one JSON object a line.
Exit status: 0; 1 when an expectation failed ('file:line: expected ..., got ...' on standard error);
2 with 'file:line: message' when a line cannot be carried out (nothing after it runs).
The root is never changed: a run works on a scratch copy.
--contacts FILE.vcf puts the people of a vCard file on that copy; a card that cannot be read is skipped
with 'FILE:LINE: reason', a file with no readable card or a favourites name that matches nobody exits 2.)";

// The scenario the options name: a file, standard input, or the tour. Answers an error message.
std::optional<std::string> readScenario(const std::string& given, std::istream& in, Scenario& scenario) {
  // The tour is the starting value, which the two cases below replace. Standard input changes the
  // name, file and text but keeps the folder ".", having none of its own.
  scenario = {"tour", "tour", kTour, "."};
  if (given == "-") {
    scenario.name = scenario.file = "<stdin>";
    scenario.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return "cannot read the scenario from standard input";
  } else if (!given.empty()) {
    std::string reason;
    auto text = ScenarioFiles::read(given, reason);
    if (!text) return "cannot read scenario " + given + ": " + reason;
    // For a/b/login.scenario the name is login, the file stays as given and the folder is a/b. A
    // bare login.scenario has an empty folder, not ".".
    scenario = {fs::path(given).stem().string(), given, std::move(*text), fs::path(given).parent_path()};
  }
  return std::nullopt;
}

// Every place the run will write to, checked before anything plays.
std::optional<std::string> checkOutputs(const RunCommand::Options& options) {
  // The out folder is checked on every run, the other places when they were asked for. The first
  // error ends the checks.
  if (auto error = OutputPaths::checkFolder(options.session.outDir)) return error;
  if (options.recordFile) {
    if (auto error = OutputPaths::checkFile(*options.recordFile, "the recording ")) return error;
  }
  if (options.framesDir) {
    if (auto error = OutputPaths::checkFolder(*options.framesDir, "the frames folder ")) return error;
  }
  if (!options.reportDir.empty()) {
    if (auto error = OutputPaths::checkFolder(options.reportDir, "the report folder ")) return error;
  }
  return std::nullopt;
}

}  // namespace

int RunCommand::run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  Scenario scenario;
  if (auto error = readScenario(options.scenario, in, scenario)) {
    err << "tapdeck-sim: " << *error << "\n";
    return kExitScenarioError;
  }

  // This expansion serves just to learn which parameters the scenario uses. An unused one is a
  // warning, printed before anything plays, and leaves the exit status alone.
  if (!options.session.params.empty()) {
    const std::set<std::string> used = ScenarioFiles::expand(scenario, options.session).usedParameters;
    for (const std::string& warning : unusedParamWarnings(options.session.params, used)) {
      err << "tapdeck-sim: " << warning << "\n";
    }
  }

  // Comes after the scenario is read, so it does not cover waiting for standard input, and before
  // the device is prepared, so a signal during that or the play is found below.
  Interruption::install();
  if (auto error = checkOutputs(options)) {
    err << "tapdeck-sim: " << *error << "\n";
    return kExitScenarioError;
  }
  PlaybackOutputs outputs{options.pictures, options.framesDir, options.recordFile, std::nullopt, std::nullopt};
  // Options marks no report by an empty path, so the folder is handed on only when it has a name.
  if (!options.reportDir.empty()) outputs.reportDir = options.reportDir;
  Playback playback(options.session, outputs);
  if (auto error = playback.prepare()) {
    err << "tapdeck-sim: " << *error << "\n";
    return kExitScenarioError;
  }

  std::unique_ptr<EventSink> printer;
  if (options.json) {
    printer = std::make_unique<JsonLinesPrinter>(out);
  } else {
    printer = std::make_unique<TextPrinter>(out);
  }
  ScenarioResult result = playback.play(scenario, *printer, &err);
  // Looked at before the result: an interrupted run skips finish and takes its status from the
  // interruption, whatever the checks gave. Flushing out first keeps the events ahead of the
  // message when both streams go to one terminal.
  if (Interruption::signal()) {
    out.flush();
    err << "tapdeck-sim: " << Interruption::message() << "\n";
    return Interruption::exitStatus();
  }
  if (result.error && result.error->line == 0) {
    err << "tapdeck-sim: " << result.error->message << "\n";
    return kExitScenarioError;
  }
  std::vector<std::string> notes;
  // finish is given the printer too, so out is flushed after it. Its error is kept until the notes
  // and the failures are printed, then decides the status: a run whose checks passed still answers
  // 2.
  auto outputError = playback.finish(scenario, result, *printer, notes);
  out.flush();
  for (const std::string& note : notes) err << "tapdeck-sim: " << note << "\n";
  for (const std::string& message : result.messages()) err << message << "\n";
  if (outputError) {
    err << "tapdeck-sim: " << *outputError << "\n";
    return kExitScenarioError;
  }
  return result.exitStatus();
}

RunCommand::Line::Line(CLI::App& app, const fs::path& sampleRoot, const fs::path& builtInLayer)
    : session_(sampleRoot, builtInLayer) {
  command_ = app.add_subcommand("run", "Play a scenario (a file, '-' for standard input, or the built-in tour)");
  command_->add_option("scenario", options_.scenario, "The scenario file; without one the built-in tour plays");
  session_.addTo(*command_);
  // Bound to a plain string that options() turns into an optional. As an empty value is refused
  // here, an empty string afterwards can only mean that the option was not given; --record works
  // the same way.
  command_->add_option("--frames", framesDir_,
                       "Draw the whole run as numbered pictures (frame-00000.png ...) into this folder: one after each "
                       "command and one every 1/FPS s during a wait")
      ->check(nonEmpty());
  command_->add_option("--record", recordFile_,
                       "Record the whole run as one animated picture, a .webp or .gif file: one frame every 1/FPS s of "
                       "virtual time during a wait and one after each command")
      ->check(nonEmpty());
  // The three texts are matched by position (fps, scale, lossless); swapping two would compile and
  // mislabel the options.
  addRecordingOptions(*command_, options_.pictures,
                      {"Frames a second for --frames and --record", "The recording's size as a part of the device's pixels",
                       "A lossless WebP recording (lossy at quality 90 without)"});
  command_->add_option("--report", options_.reportDir,
                       "Write a report page into this folder (index.html and the pictures it shows): each line with its "
                       "events, checks, the screen and the state after it")
      ->check(nonEmpty());
  addReportScaleOption(*command_, options_.pictures);
  command_->add_flag("--json", options_.json, "Print each event as a JSON object on a line of its own");
  addParamOption(*command_, params_);
  command_->footer(languageHelp() + kOutput);
}

RunCommand::Options RunCommand::Line::options() const {
  Options options = options_;
  options.session = session_.options();
  // Has to follow the line above, which replaces the whole session and would wipe the parameters.
  options.session.params = paramValues(params_);
  // Left unset when not given, because run takes any value that is set, even an empty path, as a
  // wish for that output.
  if (!framesDir_.empty()) options.framesDir = framesDir_;
  if (!recordFile_.empty()) options.recordFile = recordFile_;
  return options;
}

}  // namespace sim
