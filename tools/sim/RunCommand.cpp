#include "tools/sim/RunCommand.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "foundation/Random.h"
#include "tools/sim/DeviceSetup.h"
#include "tools/sim/FrameRecorder.h"
#include "tools/sim/ScenarioParser.h"
#include "tools/sim/Simulator.h"
#include "tools/sim/Tour.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readAll(std::istream& stream) {
  std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) return std::nullopt;
  return text;
}

}  // namespace

int RunCommand::run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  std::string name = "tour";
  std::string text = kTour;
  if (options.scenario == "-") {
    name = "<stdin>";
    auto read = readAll(in);
    if (!read) {
      err << "tapdeck-sim: cannot read the scenario from standard input\n";
      return kExitScenarioError;
    }
    text = std::move(*read);
  } else if (!options.scenario.empty()) {
    name = options.scenario;
    std::ifstream file(options.scenario, std::ios::binary);
    auto read = file ? readAll(file) : std::nullopt;
    if (!read) {
      err << "tapdeck-sim: cannot read the scenario " << options.scenario << "\n";
      return kExitScenarioError;
    }
    text = std::move(*read);
  }
  ScenarioParser::Result parsed = ScenarioParser::parse(text);

  std::string setupError;
  std::vector<std::string> setupWarnings;
  auto setup = DeviceSetup::create(options.files, setupError, &setupWarnings);
  for (const std::string& warning : setupWarnings) err << warning << "\n";
  if (!setup) {
    err << "tapdeck-sim: " << setupError << "\n";
    return kExitScenarioError;
  }
  if (options.seed) {
    foundation::seedRandom(*options.seed);
  } else {
    foundation::unseedRandom();
  }

  std::optional<FrameRecorder> frames;
  if (options.framesDir) {
    frames.emplace(*options.framesDir, options.fps);
    if (auto framesError = frames->prepare()) {
      err << "tapdeck-sim: " << *framesError << "\n";
      return kExitScenarioError;
    }
  }

  std::optional<ScenarioError> error;
  {
    Simulator simulator(*setup, {options.device, options.outDir, frames ? &*frames : nullptr}, out);
    error = simulator.run(parsed.commands);
  }
  if (frames) {
    std::error_code ec;
    out << "frames: " << frames->framesWritten() << " in " << fs::absolute(frames->folder(), ec).string() << "\n";
  }
  if (!error) error = parsed.error;
  out.flush();
  if (error) {
    err << ScenarioParser::format(name, *error) << "\n";
    return kExitScenarioError;
  }
  return kExitOk;
}

}  // namespace sim
