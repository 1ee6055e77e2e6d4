#include "tools/sim/RunCommand.h"

#include <iostream>
#include <iterator>
#include <memory>

#include "tools/sim/FrameRecorder.h"
#include "tools/sim/Tour.h"
#include "tools/sim/events/JsonLinesPrinter.h"
#include "tools/sim/events/TextPrinter.h"
#include "tools/sim/runner/ScenarioFiles.h"
#include "tools/sim/runner/ScenarioPlayer.h"

namespace sim {

namespace fs = std::filesystem;

int RunCommand::run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  Scenario scenario{"tour", "tour", kTour, "."};
  if (options.scenario == "-") {
    scenario.name = scenario.file = "<stdin>";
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
    scenario = {fs::path(options.scenario).stem().string(), options.scenario, std::move(*text),
                fs::path(options.scenario).parent_path()};
  }

  std::optional<FrameRecorder> frames;
  if (options.framesDir) {
    frames.emplace(*options.framesDir, options.fps);
    if (auto framesError = frames->prepare()) {
      err << "tapdeck-sim: " << *framesError << "\n";
      return kExitScenarioError;
    }
  }

  std::unique_ptr<EventSink> printer;
  if (options.json) {
    printer = std::make_unique<JsonLinesPrinter>(out);
  } else {
    printer = std::make_unique<TextPrinter>(out);
  }
  ScenarioResult result = ScenarioPlayer::play(scenario, options.session, *printer, frames ? &*frames : nullptr);
  if (result.error && result.error->line == 0) {
    err << "tapdeck-sim: " << result.error->message << "\n";
    return kExitScenarioError;
  }
  if (frames) {
    std::error_code ec;
    printer->onEvent(Event{Event::Kind::Frames, 0, result.virtualSeconds,
                           {{"count", frames->framesWritten()}, {"folder", fs::absolute(frames->folder(), ec).string()}}});
  }
  out.flush();
  for (const std::string& message : result.messages()) err << message << "\n";
  return result.exitStatus();
}

}  // namespace sim
