#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/sim/scenario/IncludedPlace.h"

namespace sim {

// One thing that happened during a run, as printers and reports receive it.
struct Event {
  enum class Kind {
    Log,       // text: a line the extension wrote to the system log
    Open,      // url: a URL the extension opened
    Tap,       // x, y: the window point; hit: "ContactButton tag 2" or "nothing"; note: null, or why a
               // view aimed at took no touch ("UIButton tag 0 is moving until t=1.60")
    Snapshot,  // path: a picture written (by `snapshot`, or a reference by `expect snapshot` when updating)
    State,     // state: the state JSON (`state` without a file)
    Expect,    // passed, expected, got, message ("expected ..., got ...")
    Frames,     // count, folder: the frames written by a run with --frames
    Recording,  // path, frames, seconds: the animated recording written by a run with --record
    Report,     // path: the report page written by a run with --report
    Speak,      // text: what a screen reader says on reaching an element ("Marcus Reed, button")
    Tree,       // lines: the view tree, one view a line (`tree` without a file)
  };

  Kind kind = Kind::Log;
  int line = 0;     // the scenario line that caused it, 0 for none
  double time = 0;  // virtual seconds
  nlohmann::json fields = nlohmann::json::object();
  // For a line an include brought in, where it was written (`line` is then the scenario's include line).
  std::shared_ptr<const IncludedPlace> included = nullptr;

  // "log", "open", "tap", "snapshot", "state", "expect", "frames", "recording", "report", "speak", "tree".
  static std::string_view kindName(Kind kind);
};

}  // namespace sim
