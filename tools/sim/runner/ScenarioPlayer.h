#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "tools/sim/events/EventSink.h"
#include "tools/sim/record/FrameRecorder.h"
#include "tools/sim/scenario/ScenarioResult.h"
#include "tools/sim/session/SessionOptions.h"

namespace sim {

struct Scenario {
  std::string name;
  std::string file;  // as messages name it
  std::string text;
  std::filesystem::path folder;  // where its reference pictures are
  // Under a device matrix, the combination it plays in, put before the extension of every file its
  // lines name ("ipad-landscape": row@ipad-landscape.png); empty otherwise.
  std::string pictureSuffix{};
};

// Plays one scenario on a fresh scratch copy of the device, the random source seeded (or not) as the
// options say, sending its events to a sink. A scenario with a line that cannot be read does not play.
// Warnings about the vCard files it is given (by a `contacts` line, and by --contacts unless
// `deviceWarnings` is false) go to `warnings` if given.
class ScenarioPlayer {
 public:
  static ScenarioResult play(const Scenario& scenario, const SessionOptions& options, EventSink& sink,
                             FrameRecorder* frames = nullptr, std::ostream* warnings = nullptr,
                             bool deviceWarnings = true);
};

}  // namespace sim
