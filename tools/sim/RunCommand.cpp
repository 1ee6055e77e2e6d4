/*
 * Plays one scenario from start to end and maps the outcome to an exit status. The scenario comes
 * from standard input, a file or the built-in tour. Picture and report outputs are prepared before
 * play, so a failure there stops the run early. During play, events go to the printer and, if
 * asked for, to the report. Afterwards the pictures are finished first, then the report, and the
 * messages and status come last.
 */
#include "tools/sim/RunCommand.h"

#include <iostream>
#include <iterator>
#include <memory>

#include "tools/sim/Interruption.h"
#include "tools/sim/Tour.h"
#include "tools/sim/events/EventFanOut.h"
#include "tools/sim/events/JsonLinesPrinter.h"
#include "tools/sim/events/TextPrinter.h"
#include "tools/sim/runner/ScenarioFiles.h"
#include "tools/sim/runner/ScenarioPlayer.h"
#include "tools/sim/record/FrameOutputs.h"
#include "tools/sim/report/ReportRecorder.h"

namespace sim {

namespace fs = std::filesystem;

int RunCommand::run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  Scenario scenario{"tour", "tour", kTour, "."};
  if (options.scenario == "-") {
    scenario.name = scenario.file = "<stdin>";
    // Stream buffer iterators skip no white space, so the text keeps its line breaks.
    scenario.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
      err << "tapdeck-sim: cannot read the scenario from standard input\n";
      return kExitScenarioError;
    }
  } else if (!options.scenario.empty()) {
    std::string reason;
    auto text = ScenarioFiles::read(options.scenario, reason);
    if (!text) {
      err << "tapdeck-sim: cannot read scenario " << options.scenario << ": " << reason << "\n";
      return kExitScenarioError;
    }
    // A path such as runs/home.txt gives the name "home" and the folder "runs".
    scenario = {fs::path(options.scenario).stem().string(), options.scenario, std::move(*text),
                fs::path(options.scenario).parent_path()};
  }

  Interruption::install();
  FrameOutputs pictures;
  if (auto picturesError = pictures.prepare({options.framesDir, options.recordFile,
                                             {options.recordScale, options.recordLossless}, options.fps})) {
    err << "tapdeck-sim: " << *picturesError << "\n";
    return kExitScenarioError;
  }

  std::optional<ReportRecorder> report;
  if (!options.reportDir.empty()) {
    report.emplace(ReportRecorder::Options{options.reportDir, options.reportScale, std::nullopt}, options.session);
    if (auto reportError = report->prepare()) {
      err << "tapdeck-sim: " << *reportError << "\n";
      return kExitScenarioError;
    }
  }

  std::unique_ptr<EventSink> printer;
  if (options.json) {
    printer = std::make_unique<JsonLinesPrinter>(out);
  } else {
    printer = std::make_unique<TextPrinter>(out);
  }
  EventFanOut sinks;
  sinks.add(*printer);
  if (report) sinks.add(*report);
  ScenarioResult result = ScenarioPlayer::play(scenario, options.session, sinks, pictures.recorder(), &err);
  // An interrupted run ends here, before the pictures and the report are finished, and takes its
  // status from the interruption.
  if (Interruption::signal()) {
    out.flush();
    err << "tapdeck-sim: " << Interruption::message() << "\n";
    return Interruption::exitStatus();
  }
  if (result.error && result.error->line == 0) {
    err << "tapdeck-sim: " << result.error->message << "\n";
    return kExitScenarioError;
  }
  auto picturesError = pictures.finish(*printer, result.virtualSeconds);
  std::optional<std::string> reportError;
  // The recording joins the report only once the pictures have been finished without an error. If
  // they failed, the report is still finished without it.
  if (report && options.recordFile && !picturesError) reportError = report->addRecording(*options.recordFile);
  if (report && !reportError) reportError = report->finish(scenario.text, result);
  if (report && !reportError) {
    std::error_code ec;
    // Sent to the printer alone, because the report is already complete.
    printer->onEvent({Event::Kind::Report, 0, result.virtualSeconds,
                      {{"path", fs::absolute(report->page(), ec).lexically_normal().string()}}});
  }
  // Flushed before the messages, so that events come ahead of them when both streams share a
  // terminal.
  out.flush();
  for (const std::string& message : result.messages()) err << message << "\n";
  // A failed output overrides the scenario's own status. When both failed, the pictures' error is
  // the one shown.
  if (picturesError || reportError) {
    err << "tapdeck-sim: " << (picturesError ? *picturesError : *reportError) << "\n";
    return kExitScenarioError;
  }
  return result.exitStatus();
}

}  // namespace sim
