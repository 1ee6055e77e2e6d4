#include "tools/sim/runner/ScenarioPlayer.h"

#include <chrono>

#include "foundation/Random.h"
#include "tools/sim/DeviceSetup.h"
#include "tools/sim/ScenarioParser.h"
#include "tools/sim/Simulator.h"

namespace sim {

ScenarioResult ScenarioPlayer::play(const Scenario& scenario, const SessionOptions& options, EventSink& sink,
                                    FrameRecorder* frames, std::ostream* warnings) {
  auto start = std::chrono::steady_clock::now();
  ScenarioResult result;
  result.name = scenario.name;
  result.file = scenario.file;
  ScenarioParser::Result parsed = ScenarioParser::parse(scenario.text);

  std::string setupError;
  std::vector<std::string> setupWarnings;
  auto setup = DeviceSetup::create(options.files, setupError, &setupWarnings);
  if (warnings) {
    for (const std::string& warning : setupWarnings) *warnings << warning << "\n";
  }
  if (!setup) {
    result.error = ScenarioError{0, setupError};
    return result;
  }
  if (options.seed) {
    foundation::seedRandom(*options.seed);
  } else {
    foundation::unseedRandom();
  }

  {
    Simulator::Options simulatorOptions;
    simulatorOptions.device = options.device;
    simulatorOptions.outDir = options.outDir;
    simulatorOptions.referenceDir = scenario.folder;
    simulatorOptions.updateSnapshots = options.updateSnapshots;
    simulatorOptions.frames = frames;
    simulatorOptions.warnings = warnings;
    Simulator simulator(*setup, simulatorOptions, sink);
    Simulator::Outcome outcome = simulator.run(parsed.commands, options.keepGoing);
    result.failures = std::move(outcome.failures);
    result.error = std::move(outcome.error);
    // The commands before a bad line run; the bad line is reported when the run gets to it.
    bool stoppedEarly = result.error || (!result.failures.empty() && !options.keepGoing);
    if (!stoppedEarly && parsed.error) result.error = parsed.error;
    result.virtualSeconds = simulator.now();
  }
  result.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

}  // namespace sim
