/*
 * Plays one scenario from its text to its result: the lines are expanded to commands, a device is
 * set up, the random source is seeded or unseeded, and an engine runs the commands in a session on
 * that device. An error before the engine starts returns a result that holds the name, the file
 * and that error, with the times left at their defaults.
 */
#include "tools/sim/runner/ScenarioPlayer.h"

#include <chrono>

#include "foundation/Random.h"
#include "tools/sim/engine/ScenarioEngine.h"
#include "tools/sim/runner/ScenarioFiles.h"
#include "tools/sim/runner/DeviceMatrix.h"
#include "tools/sim/scenario/ScenarioParser.h"
#include "tools/sim/session/DeviceSetup.h"
#include "tools/sim/session/HostSession.h"

namespace sim {

ScenarioResult ScenarioPlayer::play(const Scenario& scenario, const SessionOptions& options, EventSink& sink,
                                    FrameRecorder* frames, std::ostream* warnings, bool deviceWarnings) {
  auto start = std::chrono::steady_clock::now();
  ScenarioResult result;
  result.name = scenario.name;
  result.file = scenario.file;
  ScenarioExpansion::Result parsed = ScenarioFiles::expand(scenario, options);
  // A line that cannot be read stops the scenario before anything plays.
  if (parsed.error) {
    result.error = parsed.error;
    return result;
  }
  // Renamed after the expansion, as SuiteReading::runsOf() does to work out the outputs, so the
  // files written here carry the names checked there.
  parsed.commands = DeviceMatrix::renamed(std::move(parsed.commands), scenario.pictureSuffix);

  std::string setupError;
  std::vector<std::string> setupWarnings;
  auto setup = DeviceSetup::create(options.files, setupError, &setupWarnings);
  // Said before the setup is checked, so the warnings appear even when the setup fails.
  if (warnings && deviceWarnings) {
    for (const std::string& warning : setupWarnings) *warnings << warning << "\n";
  }
  if (!setup) {
    result.error = ScenarioError{0, setupError};
    return result;
  }
  if (options.seed) {
    foundation::seedRandom(*options.seed);
  } else {
    // The random source belongs to the process, so without this a seed from an earlier play would
    // carry over.
    foundation::unseedRandom();
  }

  {
    // The session uses the setup, which outlives this block; session and engine end with it, so
    // their teardown counts in realSeconds.
    HostSession session(*setup, options.device, options.orientation);
    ScenarioEngine::Options engineOptions;
    engineOptions.outDir = options.outDir;
    engineOptions.referenceDir = scenario.folder;
    engineOptions.updateSnapshots = options.updateSnapshots;
    engineOptions.referencesAside = options.referencesAside;
    engineOptions.frames = frames;
    engineOptions.warnings = warnings;
    engineOptions.root = DeviceSetup::describe(options.files);
    ScenarioEngine engine(session, engineOptions, sink);
    ScenarioEngine::Outcome outcome = engine.run(parsed.commands, options.keepGoing);
    result.failures = std::move(outcome.failures);
    result.error = std::move(outcome.error);
    result.virtualSeconds = engine.now();
  }
  result.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

}  // namespace sim
